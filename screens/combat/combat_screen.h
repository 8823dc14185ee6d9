// The game's screen 2 while a battle is shown: the battlefield with its ground, walls, obstacles
// and stacks, the turn strip, the grid and the reach and target hints, rising battle texts, the
// status line and the cursors; below it the combat toolbar or, while a spell is aimed, the spell
// bar. The screen drives the interactive battle frame by frame (turns, queued actions, the end),
// turns the stylus into the player's commands and keeps the combat log.
#pragma once

#include "combat/battle_result.h"
#include "engine/gfx/image16.h"
#include "engine/gfx/text_style.h"
#include "engine/ui/floating_text.h"
#include "engine/ui/game_screen.h"
#include "engine/util/array.h"
#include "engine/util/point.h"
#include "engine/util/string.h"

class Battle;
class GameShell;
class BattleSide;
class BattleUnit;
class CombatSpell;
class CombatToolbar;
class CombatUnitInfoPopup;
class Hero;
class InteractiveBattleHost;
class SpellTargetBar;
struct ObstacleType;
struct UnitOption;

// An obstacle placed on the field: a type of the game's obstacle list and its (left) cell.
struct BattleObstacle {
    u16 type;
    i32 column;
    i32 row;
};

// The index, in list order, of every obstacle type that may stand on the terrain.
void ObstacleTypesForTerrain(const Array<ObstacleType>& types, Array<u16>& out, i32 terrain);
// The index of the first equal cell, or -1.
i32 IndexOfCell(const Array<Point>& cells, const Point& cell);

class CombatScreen : public GameScreen {
public:
    enum Mode : i32 { ModeMelee = 0, ModeShoot = 1, ModeInfo = 2 };

    static constexpr i32 kToolbarHeight = 21;
    static constexpr i32 kSkyHeight = 30;
    static constexpr i32 kStripSlots = 10;
    static constexpr i32 kStripSlotTop = 1;
    static constexpr i32 kStripSlotHeight = 26;
    static constexpr i32 kMaxObstacles = 5;
    // Every rising battle text lives 2 s.
    static constexpr i32 kFloatingLifetimeRaw = 131072;

    CombatScreen(UiRoot* root, GameShell& shell);
    ~CombatScreen() override;

    void Draw() override;
    void OnPenDown(const Point& point) override;
    void OnPenUp(const Point& point) override;
    void OnPenMove(const Point& point) override;
    void OnPenCancel() override;
    bool OnKeyDown(HardwareButton button) override;
    bool OnKeyUp(HardwareButton button) override;
    bool Update(const Fixed& elapsed) override;
    void OnCommand(Control* sender, i32 code, i32 value) override;

    // Binds the screen to the battle, renders the ground and places the obstacles.
    void SetupBattlefield(InteractiveBattleHost* host, i32 terrain);
    void DrawBackground();
    void AddFloatingText(const String& text, const Point& cell);
    void AddLogLine(const String& line);

    // Turn flow. ProcessTurn hands the acting entry its turn; 0 when the battle ended (the
    // screen is gone for the caller, who returns at once).
    i32 ProcessTurn();
    void BeginAnimation();
    void EndAnimation();
    // After the queued actions have played: the victory check, else the next turn. False when
    // the battle ended or no turn could start (the screen stops updating this pass).
    bool EndActionsTurn();
    // The result dialog, then the end of the battle. Callers return at once afterwards.
    void ShowBattleResult(BattleResult result);

    // Spell aiming: 1 when it began, 0 when the spell has nothing to aim at.
    i32 BeginSpellTargeting(CombatSpell* spell);
    void FinishSpellTargeting(const Point& cell);

    // Cell geometry on the screen.
    static Point CellOrigin(const Point& cell);
    static Point PixelToCell(const Point& point);
    // A stack's count: its text, the style it is written in, and its box for the cell origin on
    // a frame of that height.
    static String CountText(i32 count);
    static TextStyle CountStyle();
    static Rect CountBoxOf(const Point& origin, i32 frameHeight, i32 count);
    // The box with its count, coloured by the stack's effects (1 good, 2 bad, 0 both, else none).
    static void DrawCountBox(Image16& target, const Point& origin, i32 count, i32 polarity);
    // The hint line, in the terrain's colours, centred in its band for the cell under the pen
    // (the none point when the pen is up) on a frame of that height.
    static Rect StatusLineRect(i32 frameHeight, const Point& hoverCell);
    static void DrawStatusLine(Image16& target, const String& text, i32 terrain, const Point& hoverCell);
    // The ground tile variant (0..3) of tile row i, column j.
    static i32 GroundVariant(i32 row, i32 column);
    // The draw-list key of a stack (its cell order; a striking or shooting stack later).
    static i32 UnitDrawKey(const BattleUnit& unit);

    Battle* GetBattle() const;
    InteractiveBattleHost* Host() const { return host; }
    CombatToolbar* Toolbar() const { return toolbar; }
    SpellTargetBar* TargetBar() const { return targetBar; }
    CombatUnitInfoPopup* InfoPopup() const { return infoPopup; }
    const String& StatusText() const { return statusText; }
    const Array<BattleObstacle>& Obstacles() const { return obstacles; }
    const Array<String>& Log() const { return log; }
    FloatingTextList& FloatingTexts() { return floatingTexts; }
    const Image16& Background() const { return background; }
    i32 Terrain() const { return terrain; }
    i32 GetMode() const { return mode; }
    bool PlayerControls() const { return playerControls != 0; }
    bool Animating() const { return animating != 0; }
    bool Ending() const { return ending != 0; }
    i32 MeleeDirection() const { return meleeDirection; }
    const UnitOption* MeleeTarget() const { return meleeTarget; }
    const UnitOption* ShotTarget() const { return shotTarget; }
    Point HoverCell() const { return hoverCell; }
    // The hero a side's toolbar button shows: a hero side's hero, or the hero in a besieged castle.
    static Hero* SideHero(BattleSide* side);

private:
    GameShell& shell_;

    void DrawTurnStrip(Image16& target);
    bool HintsShown() const;
    void DrawHints(Image16& target, bool hints);
    void DrawDrawList(Image16& target, bool hints);
    void DrawFloatingTexts(Image16& target);
    void DrawCursors(Image16& target);
    void PlaceObstacles();
    void UpdateFloatingTexts(const Fixed& elapsed);

    // Commands of the toolbar.
    void ShowHeroInfo(i32 sideIndex);
    void OpenSpellBook();
    void ShowMessage(i32 text, i32 frame);

    // Battlefield input.
    BattleUnit* ActingUnit() const;
    void SetDamageHint(BattleUnit* unit, BattleUnit* target, bool shot, i32 divisor);
    void SetSpellHint();
    void OpenInfoPopup();
    void CloseInfoPopup();

public:
    SpellTargetBar* targetBar = nullptr;
    CombatToolbar* toolbar = nullptr;
    i32 mode = ModeMelee;
    InteractiveBattleHost* host = nullptr;
    i32 terrain = 0;
    Point penPoint = kNonePoint;
    Point hoverCell = kNonePoint;
    Image16 background;
    Image16 stripImage;
    u8 infoKey = 0;
    u8 playerControls = 0;
    String statusText;
    Array<BattleObstacle> obstacles;
    FloatingTextList floatingTexts;
    Array<String> log;
    CombatUnitInfoPopup* infoPopup = nullptr;
    Fixed animationTime;
    u8 animating = 0;
    const UnitOption* meleeTarget = nullptr;
    i32 meleeDirection = -1;
    const UnitOption* shotTarget = nullptr;
    Array<Point> targetCells;
    // Set from the moment the result is shown: the battle no longer advances.
    u8 ending = 0;
};

// The direction (0..11) a melee strike comes from, chosen by the pen's offset (dx, dy) from the
// target cell's centre and allowed by the mask; -1 for none.
i32 MeleeDirectionFromPen(i32 dx, i32 dy, i32 mask);
