/*
 * Plays battles on the real combat screen without a person: SetUp builds a small world with two
 * players, the Start methods hand two sides to the game, and the pen helpers turn orders into taps
 * at screen positions. Time moves on when a test runs frames, mostly through RunUntil, and OnPass
 * answers modal windows during those passes with the handler given to AnswerDialogs. A test
 * therefore sets its handler, starts a battle, waits for the player's turn and then gives an
 * order. The measuring helpers compare against the last drawn frame, so the screen has to be drawn
 * before they are used.
 */
#include "game/game.h"
#include "combat_screen_scene.h"

#include <algorithm>
#include <cstdlib>
#include <typeinfo>

#include "ai/combat_ai.h"
#include "combat/battle_actor.h"
#include "combat/battle_host.h"
#include "engine/ui/icon_tab_bar.h"
#include "screens/combat/battlefield_input.h"
#include "screens/combat/combat_toolbar.h"
#include "combat/object_sides.h"
#include "engine/platform/program_paths.h"
#include "engine/gfx/sprite_store.h"
#include "engine/ui/button.h"
#include "engine/ui/dialog.h"
#include "screens/level_up_dialog.h"
#include "engine/ui/modal_window.h"
#include "engine/ui/ui_root.h"
#include "world/creature_info.h"
#include "world/building.h"
#include "world/castle.h"
#include "world/map_guard.h"
#include "world/world.h"

bool CombatScreenScene::contentLoaded = false;

// Loading is done once for the whole suite. A failure is only remembered here and is reported by
// SetUp in each test.
void CombatScreenScene::SetUpTestSuite() { contentLoaded = UiHarness::LoadGameContent(); }

void CombatScreenScene::TearDownTestSuite() { UiHarness::FreeGameContent(); }

void CombatScreenScene::SetUp() {
    SmallWorld::SetUp();
    ASSERT_TRUE(contentLoaded);
    ui.reset(new UiHarness(TheApplication, &TheGame));
    ASSERT_TRUE(ui->Ok());
    // The hook holds this fixture's address; TearDown takes it off before anything is destroyed.
    ui->OnEachPass([this] { OnPass(); });
    MakeMap(16, 16);
    AddHeroTemplate(0);
    AddHeroTemplate(1);
    AddHeroTemplate(2);
    // The three templates get portraits 1335, 1343, 1351 and large ones 1383, 1391, 1399, set
    // before the hero pool is built from them.
    for (u16 i = 0; i < 3; ++i) {
        db().heroPool.templates[i]->portrait = static_cast<u16>(1335 + 8 * i);
        db().heroPool.templates[i]->largePortrait = static_cast<u16>(1383 + 8 * i);
    }
    db().BuildHeroPool();
    human = AddPlayer(0, PlayerKind::Human);
    computer = AddPlayer(1, PlayerKind::Computer);
    world().SetLocalPlayer(human);
    world().SetCurrentPlayer(human);
    hero = PlaceHero(0, human, Point(2, 2));
    hero->customName = String(u"Aldric");
    enemyHero = PlaceHero(1, computer, Point(6, 2));
    enemyHero->customName = String(u"Morwen");
    reserve = PlaceHero(2, human, Point(14, 14));
    refuge = AddOwnCastle(Point(10, 10), String(u"Harbour"));
    human->GetResources()[0] = 50000;
}

void CombatScreenScene::TearDown() {
    // Handlers often refer to locals of the test body, which are gone by now, so no pass may reach
    // them any more.
    ui->OnEachPass(nullptr);
    // A test may stop in the middle of a battle. Its sides are deleted here and replaced by empty
    // ones, so the host holds no dangling pointers when the combat is ended.
    if (BattleHost* host = TheGame.CurrentBattleHost()) {
        host->battle.sides.DeleteBoth();
        host->battle.sides = BattleSides();
        TheGame.EndCombat();
    }
    TheGame.ClearGameOver();
    TheGame.DeleteScreens();
    TheGame.Update(Fixed());  // the finished hosts go
    ui.reset();
    SmallWorld::TearDown();
}

Castle* CombatScreenScene::AddOwnCastle(const Point& cell, const String& name) {
    Castle* castle = new Castle(world(), AddCastleType(0, 1), cell, name);
    castle->SetOwner(human->ColourId());
    world().AddCastle(castle);
    return castle;
}

// The world is told of the move while the hero still reports his old cell; only then is he lifted
// and put down on the new one.
void CombatScreenScene::PutReserveIn(const Point& cell) {
    world().MoveHero(reserve->Cell(), cell);
    reserve->TakeOffMap(false);
    reserve->PutOnMap(human, cell, 0);
}

// Takes sides made with new and passes them to the game. The one pump lets the combat screen come
// up before the caller looks for it.
void CombatScreenScene::Start(BattleSide* attacker, BattleSide* defender) {
    BattleSides sides;
    sides.attacker = attacker;
    sides.defender = defender;
    TheGame.StartCombat(sides);
    ui->Pump();
}

void CombatScreenScene::StartAgainstHero(const Army& mine, const Army& theirs) {
    hero->GetArmy() = mine;
    enemyHero->GetArmy() = theirs;
    Start(new HeroSide(hero, 0), new HeroSide(enemyHero, 1));
}

void CombatScreenScene::StartAgainstGuard(const Army& mine, int creature, int count) {
    hero->GetArmy() = mine;
    guard = new MapGuard(world(), Point(3, 3), creature, count, 0, MapGuard::Hostile, 1);
    world().AddMapGuard(guard);
    Start(new HeroSide(hero, 0), new MapGuardSide(guard));
}

void CombatScreenScene::StartSiege(const Army& mine, const Army& garrison, bool moat, bool towers) {
    hero->GetArmy() = mine;
    enemyCastle = new Castle(world(), AddCastleType(1, 3), Point(6, 6), String(u"Crag"));
    enemyCastle->SetOwner(computer->ColourId());
    world().AddCastle(enemyCastle);
    enemyCastle->Garrison() = garrison;
    // A castle type without the building is passed over silently. The buildings are set before the
    // sides are made, so the battle opens with them standing.
    auto build = [this](int type) {
        if (Building* b = enemyCastle->FindBuilding(type)) b->SetState(BuildingState::Built);
    };
    if (moat) build(52);
    if (towers) {
        build(53);
        build(54);
        build(55);
    }
    BattleSides sides;
    BattleSides::HeroVsCastle(&sides, hero, enemyCastle);
    Start(sides.attacker, sides.defender);
}

// The index is checked first because the cast is unchecked; callers get null on any other screen.
CombatScreen* CombatScreenScene::Screen() const {
    if (TheGame.CurrentScreenIndex() != Game::Combat) return nullptr;
    return static_cast<CombatScreen*>(TheGame.CurrentScreen());
}

// False already while the battle is ending, even though the combat screen is still current.
bool CombatScreenScene::BattleRunning() const {
    CombatScreen* s = Screen();
    return s && s->Host() && !s->Ending();
}

bool CombatScreenScene::PlayersTurn() const {
    CombatScreen* s = Screen();
    return s && s->PlayerControls() && !s->Animating() && !s->Ending() && !s->GetBattle()->ActionsRunning();
}

// The condition is tested before each frame and once more after the last, so one that already
// holds costs no frame. A failed frame gives false at once, without another test. Fifty frames
// wait 50 * 30 = 1500 in all.
bool CombatScreenScene::RunUntil(const std::function<bool()>& done, int frames) {
    for (int i = 0; i < frames; ++i) {
        if (done()) return true;
        ui->Wait(30);
        if (!ui->Frame()) return false;
    }
    return done();
}

// True also when the battle is over, so callers check BattleRunning before they use the screen.
bool CombatScreenScene::WaitForTurn(int frames) {
    return RunUntil([this] { return !BattleRunning() || PlayersTurn(); }, frames);
}

Point CombatScreenScene::CellCentre(const Point& cell) {
    const Point o = CombatScreen::CellOrigin(cell);
    return Point(o.x + 10, o.y + 9);
}

void CombatScreenScene::TapCell(const Point& cell) {
    const Point c = CellCentre(cell);
    ui->Tap(c.x, c.y);
    ui->Pump();
}

// The pen goes down on the target and is lifted at an offset from it; the direction of the offset
// chooses the side the blow comes from.
void CombatScreenScene::StrikeFrom(const Point& target, int dx, int dy) {
    const Point c = CellCentre(target);
    ui->PenDown(c.x, c.y);
    ui->PenMove(c.x + dx, c.y + dy);
    ui->PenUp(c.x + dx, c.y + dy);
    ui->Pump();
}

// Gives one order by a fixed preference: strike, shoot, walk towards the enemy, defend. It needs a
// combat screen and does nothing when no stack is acting.
void CombatScreenScene::OrderByPen() {
    CombatScreen* s = Screen();
    Battle& b = *s->GetBattle();
    BattleUnit* u = b.ActingUnit();
    if (!u) return;
    if (!u->meleeOptions.IsEmpty()) {
        const UnitOption& o = u->meleeOptions[0];
        // The first pen offset around the target that the mask accepts.
        for (int r : {12, 20})
            for (int dy = -r; dy <= r; dy += 4)
                for (int dx : {-r, r, -r / 2, r / 2, 0}) {
                    // The low 16 bits hold the directions open to this strike. The first offset
                    // tried is (-12, -12); the wider ring of 20 is used if nothing at 12 fits, and
                    // if that fails too the stack goes on to shoot or walk.
                    if (MeleeDirectionFromPen(dx, dy, o.value & 0xFFFF) == -1) continue;
                    StrikeFrom(o.cell, dx, dy);
                    return;
                }
    }
    if (s->GetMode() == CombatScreen::ModeShoot && !u->shotOptions.IsEmpty()) {
        TapCell(u->shotOptions[0].cell);
        return;
    }
    if (s->GetMode() != CombatScreen::ModeMelee) TapToolbar(CombatToolbar::kModeSelector);
    // Towards the nearest living enemy.
    const BattleArmy& enemies = b.ArmyOf(1 - u->SideIndex());
    Point best = kNonePoint;
    int bestDistance = 1 << 20;
    for (int y = 0; y < kBattleRows; ++y)
        for (int x = 0; x < kBattleColumns; ++x) {
            // The stack's own cells are left out, since going there would be no move.
            if (!(u->grid.At(x, y) & CellReachable) || u->Occupies(Point(x, y))) continue;
            for (const BattleUnit* e : enemies.units) {
                if (e->IsSlain()) continue;
                const int d = HexDistance(Point(x, y), e->cell);
                // Strictly less, so among equal distances the first cell from the top left is kept
                // and the choice is repeatable.
                if (d < bestDistance) {
                    bestDistance = d;
                    best = Point(x, y);
                }
            }
        }
    // With nowhere to go the stack defends, which still uses up the turn and keeps FightByPen
    // moving.
    if (best != kNonePoint)
        TapCell(best);
    else
        TapToolbar(CombatToolbar::kDefend);
}

// False when a wait runs out, or when the battle still goes on after the given number of orders.
bool CombatScreenScene::FightByPen(int turns) {
    for (int i = 0; i < turns; ++i) {
        if (!WaitForTurn()) return false;
        if (!BattleRunning()) return true;
        OrderByPen();
    }
    return !BattleRunning();
}

void CombatScreenScene::TapView(const View* view) {
    const Rect r = view->GetScreenRect();
    ui->Tap(r.x + r.width / 2, r.y + r.height / 2);
}

void CombatScreenScene::TapToolbar(int id) {
    // The selector is one view with several tabs, so its centre could hit another one; the tap
    // goes 5 from its left edge instead.
    if (id == CombatToolbar::kModeSelector) {
        // The first tab.
        const Rect r = Screen()->Toolbar()->modeSelector->GetScreenRect();
        ui->Tap(r.x + 5, r.y + r.height / 2);
    } else {
        TapView(Screen()->Toolbar()->FindChild(id));
    }
    ui->Pump();
}

void CombatScreenScene::AnswerDialogs(Answer answer) {
    answer_ = std::move(answer);
    // A window already open counts as new again and is put to the new handler.
    shown_ = nullptr;
}

void CombatScreenScene::OnPass() {
    ModalWindow* top = ui->Root().TopModal();
    if (!top || !answer_) return;
    // A new window is answered once it has been drawn; an answered one gets a few passes to
    // take the tap.
    if (top != shown_) {
        shown_ = top;
        shownPass_ = static_cast<int>(ui->Passes());
        return;
    }
    // A window first seen at pass 10 is answered at pass 12. The mark is then set to 15, so if it
    // is still open it is answered again at pass 17, and a handler may be called more than once
    // for one window.
    if (static_cast<int>(ui->Passes()) - shownPass_ < 2) return;
    shownPass_ = static_cast<int>(ui->Passes()) + 3;
    seen.push_back(top);
    // A hero who rose a level after a won battle takes the first skill offered.
    if (dynamic_cast<LevelUpDialog*>(top)) {
        for (int id : {LevelUpDialog::kChoiceA, LevelUpDialog::kChoiceB, static_cast<int>(DialogOk)})
            if (View* button = top->FindChild(id)) {
                TapView(button);
                return;
            }
    }
    const int id = answer_(top);
    if (id >= 0) {
        if (View* button = top->FindChild(id)) TapView(button);
        return;
    }
    // Closed all the same, so that a test never hangs on it.
    ADD_FAILURE() << "a window nobody answers: " << typeid(*top).name();
    // The failure is already recorded; any usable button will do to let the test finish.
    for (View* child : top->children)
        if (child->enabled && child->visible && dynamic_cast<Button*>(child)) {
            TapView(child);
            return;
        }
}

// Draws the figure alone and counts how many of its pixels the frame shows unchanged: 550 of 1000
// gives 0.55. A figure drawn in other colours, such as a marked one, counts as hidden.
double CombatScreenScene::VisibleShare(const BattleUnit& u) {
    // The base depends on the facing and the offset on the state: creature 5 with facing 0 that is
    // being hit uses 785 + 5 + 90 = 880.
    SpriteId id = static_cast<SpriteId>((u.facing == 0 ? 785 : 1010) + u.creatureType);
    if (u.state == MELEE || u.state == SHOOTING) id += 45;
    if (u.state == RECEIVING_DAMAGE) id += 90;
    const Point o = CombatScreen::CellOrigin(u.cell);
    // With the cell's origin at 100, a one-cell figure starts at 89; a two-cell one at 78 with
    // facing 0 and at 100 otherwise.
    const i32 left = u.size != 2 ? o.x - 11 : (u.facing == 0 ? o.x - 22 : o.x);
    constexpr u16 kUnset = 0xF81F;
    // The sprite draws only inside its own box at its anchor: the box is all that is looked at.
    const Point anchor = TheSpriteStore.GetAnchor(id);
    const Size size = TheSpriteStore.GetSize(id);
    const i32 x0 = std::max(0, left + anchor.x), y0 = std::max(0, o.y + anchor.y);
    const i32 x1 = std::min(320, left + anchor.x + size.width), y1 = std::min(240, o.y + anchor.y + size.height);
    // Wholly outside the frame: nothing can be seen, and the picture below would have no size.
    if (x1 <= x0 || y1 <= y0) return 0.0;
    // Drawn alone on a picture of that box, which clips it as the frame's edges do.
    Image16 alone(Size(x1 - x0, y1 - y0));
    alone.Fill(kUnset);
    TheSpriteStore.Draw(id, alone, left - x0, o.y - y0);
    int drawn = 0, seen = 0;
    for (i32 y = y0; y < y1; ++y)
        for (i32 x = x0; x < x1; ++x) {
            const u16 p = alone.At(x - x0, y - y0);
            if (p == kUnset) continue;
            ++drawn;
            seen += ui->Pixel(x, y) == p;
        }
    return drawn ? double(seen) / drawn : 0.0;
}

std::vector<int> CombatScreenScene::TallestOneCellCreatures(size_t n) {
    std::vector<std::pair<i32, int>> tall;
    for (int c = 0; c < kCreatureTypeCount; ++c)
        if (kCreatureInfo[c].size == 1)
            tall.push_back({TheSpriteStore.GetSize(static_cast<SpriteId>(785 + c)).height, int(c)});
    // A stable sort keeps creatures of equal height in type order, so the same ones are chosen
    // each time. Fewer than n come back when there are not enough.
    std::stable_sort(tall.begin(), tall.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<int> out;
    for (size_t i = 0; i < tall.size() && out.size() < n; ++i) out.push_back(tall[i].second);
    return out;
}

Rect CombatScreenScene::CountBox(const BattleUnit& u) {
    return CombatScreen::CountBoxOf(CombatScreen::CellOrigin(u.cell), 240, u.count);
}

void CombatScreenScene::Shot(const std::string& name) {
    // Pictures are saved only when this variable names a folder. Runs that use the same name write
    // to the same file.
    const char* folder = std::getenv("TW_COMBAT_SHOTS");
    if (!folder) return;
    ui->SaveBmp(std::string(folder) + "/" + name + ".bmp");
}
