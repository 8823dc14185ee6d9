// The build, army, mage guild and tavern pages of the castle screen.
#pragma once

#include "engine/ui/button.h"
#include "engine/ui/command_listener.h"
#include "engine/ui/list_box.h"
#include "screens/castle_screen.h"

class ArmyStrip;
class CastleButton;
class CastleBuildings;
class DwellingBuilding;
class GameDatabase;
class HeroButton;
class SkinnedScrollBar;
class Spell;
class Tavern;
class TextButton;
class ToggleButton;
class World;

// ---- build page --------------------------------------------------------------------------------

// What the selected building is, needs and costs, and the Build button.
class BuildInfoPanel : public View {
public:
    static constexpr i32 kBuildId = 113;

    BuildInfoPanel(UiRoot* root, CommandListener* listener, const Rect& rect);
    void Draw() override;
    // The Build button is offered only for a building that can be built now.
    void Update();

    CastleBuildings* buildings = nullptr;
    i32 index = -1;
    TextButton* buildButton = nullptr;
};

// One row per building of the castle, coloured by its state.
class BuildingList : public ListBox {
public:
    static constexpr i32 kRowHeight = 16;

    BuildingList(UiRoot* root, CommandListener* listener, const Rect& rect, i32 id);
    void DrawBackground(const Rect& rect) override;
    void DrawItem(i32 row, bool selected, const Rect& rect) override;
    i32 GetItemHeight() override { return kRowHeight; }
    i32 GetItemCount() override;

    Castle* castle = nullptr;
};

class BuildPage : public CastlePage, public CommandListener {
public:
    static constexpr i32 kListId = 111;
    static constexpr i32 kScrollId = 112;

    BuildPage(UiRoot* root, CastleScreen* screen);
    void Draw() override;
    void SetCastle(Castle* value) override;
    void Refresh() override;
    void OnCommand(Control* sender, i32 code, i32 value) override;

    BuildingList* List() const { return list; }
    BuildInfoPanel* Panel() const { return panel; }

    CastleScreen* screen;
    BuildInfoPanel* panel = nullptr;
    BuildingList* list = nullptr;
    SkinnedScrollBar* scrollBar = nullptr;
};

// The colour of a building's name in the list, by its state.
u16 BuildingStateColour(i32 state);
// The icon beside a building's name, by its state; 0 for none.
u32 BuildingStateIcon(i32 state);

// ---- army page ---------------------------------------------------------------------------------

class DwellingButton : public Button {
public:
    DwellingButton(UiRoot* root, CommandListener* listener, const Rect& rect, i32 id);
    void Draw() override;

    DwellingBuilding* dwelling = nullptr;
};

// The castle's built dwellings, two rows of three; a tap opens recruiting.
class DwellingsGrid : public View, public CommandListener {
public:
    static constexpr i32 kButtons = 6;
    static constexpr i32 kFirstId = 50;

    // Recruits for the players of the world.
    DwellingsGrid(UiRoot* root, const Rect& rect, i32 id, World& world);
    void SetCastle(Castle* value);
    void OnCommand(Control* sender, i32 code, i32 value) override;

    Castle* castle = nullptr;
    DwellingButton* buttons[kButtons] = {};

private:
    World& world_;
};

class ArmyPage : public CastlePage, public CommandListener {
public:
    static constexpr i32 kGridId = 101;
    static constexpr i32 kGarrisonId = 102;
    static constexpr i32 kHeroArmyId = 103;
    static constexpr i32 kCastleButtonId = 110;
    static constexpr i32 kSplitId = 111;
    static constexpr i32 kHeroButtonId = 112;

    ArmyPage(UiRoot* root, World& world);
    void SetCastle(Castle* value) override;
    void Refresh() override { SetCastle(castle); }
    void OnCommand(Control* sender, i32 code, i32 value) override;

    ArmyStrip* garrison = nullptr;
    ArmyStrip* heroArmy = nullptr;
    DwellingsGrid* grid = nullptr;
    ToggleButton* split = nullptr;
    CastleButton* castleButton = nullptr;
    HeroButton* heroButton = nullptr;
};

// ---- mage guild page ---------------------------------------------------------------------------

class GuildSpellButton : public Button {
public:
    GuildSpellButton(UiRoot* root, CommandListener* listener, const Rect& rect, i32 id);
    void Draw() override;
    // The spell number shown, -1 for none.
    i32 SpellIndex() const;

    Spell* spell = nullptr;
};

// The spells of the built guild levels, level 1 the bottom row of a pyramid.
class MageGuildPage : public CastlePage, public CommandListener {
public:
    static constexpr i32 kLevels = 5;
    static constexpr i32 kButtons = 15;
    static constexpr i32 kFirstId = 110;

    // Offers the spells of the database.
    MageGuildPage(UiRoot* root, const GameDatabase& database);
    void SetCastle(Castle* value) override;
    void Refresh() override { SetCastle(castle); }
    void OnCommand(Control* sender, i32 code, i32 value) override;

    // The first button of a level (1..5) and the level's button count.
    static i32 FirstButtonOf(i32 level);
    static i32 ButtonsOf(i32 level) { return 6 - level; }

    GuildSpellButton* buttons[kButtons] = {};

private:
    const GameDatabase& database_;
};

// ---- tavern page -------------------------------------------------------------------------------

class TavernPage : public CastlePage, public CommandListener {
public:
    static constexpr i32 kHireId = 110;

    explicit TavernPage(UiRoot* root);
    void Draw() override;
    void SetCastle(Castle* value) override;
    void Refresh() override { SetCastle(castle); }
    void OnCommand(Control* sender, i32 code, i32 value) override;

    TextButton* hireButton = nullptr;
    Tavern* tavern = nullptr;
};
