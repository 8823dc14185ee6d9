// Taps on castles and constructions on the adventure map: the body of an own castle selects it
// and, once it is the current castle, opens the castle screen; a foreign castle's body does
// nothing, while its entrance is a target for the hero like any other cell. A building's picture
// rising over the cells behind its footprint means the building, not the cell behind it (empty,
// or holding something the building hides), to a tap and to help alike.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "advmap/adventure_screen.h"
#include "advmap/info_popups.h"
#include "advmap/map_draw_list.h"
#include "engine/platform/application.h"
#include "engine/platform/program_paths.h"
#include "engine/platform/settings.h"
#include "engine/ui/ui_root.h"
#include "support/screens/test_shell.h"
#include "support/world/small_world.h"
#include "support/engine/ui_harness.h"
#include "world/avatar.h"
#include "world/castle.h"
#include "support/screens/screen_test_game.h"
#include "world/castle_type.h"
#include "world/fog_map.h"
#include "world/game_core.h"
#include "world/map_grid.h"
#include "world/map_guard.h"
#include "world/map_item.h"
#include "world/own_cnst.h"
#include "world/own_cnst_template.h"
#include "world/player.h"
#include "world/world.h"

namespace {

// The adventure screen of the player's turn over a small map, with the game's pictures.
class MapTaps : public SmallWorld {
protected:
    void SetUp() override {
        SmallWorld::SetUp();
        ASSERT_TRUE(ui.Ok());
        loaded = UiHarness::LoadGameContent();
        ASSERT_TRUE(loaded) << "the built game folder holds fonts, texts and pictures";
        MakeMap(24, 24);
        AddHeroTemplate(0);
        db().BuildHeroPool();
        me = AddPlayer(0);
        world().SetCurrentPlayer(me);
        world().SetLocalPlayer(me);
    }
    void ShowScreen() {
        screen = std::make_unique<AdventureScreen>(&ui.Root(), TheTestShell());
        ui.Root().SetMainView(screen.get());
        screen->OnPlayerTurn(me);
    }
    void TearDown() override {
        ui.Root().SetMainView(nullptr);
        screen.reset();
        if (loaded) UiHarness::FreeGameContent();
        SmallWorld::TearDown();
    }
    bool HeroHasRoute() const { return hero->path.LastStepConst() != nullptr; }

    UiHarness ui{TheApplication, nullptr};
    bool loaded = false;
    Player* me = nullptr;
    Hero* hero = nullptr;
    std::unique_ptr<AdventureScreen> screen;
};

class CastleTaps : public MapTaps {
protected:
    void SetUp() override {
        MapTaps::SetUp();
        if (HasFatalFailure()) return;
        other = AddPlayer(1, PlayerKind::Computer);
        CastleType* type = const_cast<CastleType*>(AddCastleType(0, 1));
        for (CellOffset c : {CellOffset{0, 0}, CellOffset{0, -1}, CellOffset{-1, -1}, CellOffset{1, -1}})
            type->cells.Append(c);
        auto place = [&](Point cell, int owner) {
            Castle* castle = new Castle(world(), type, cell, String(u"Keep"));
            castle->SetOwner(owner);
            world().AddCastle(castle);
            for (CellOffset c : type->cells)
                if (c.dx != 0 || c.dy != 0) world().SetTerrainCost(cell.x + c.dx, cell.y + c.dy, -1);
            return castle;
        };
        first = place(Point(10, 10), 0);
        second = place(Point(14, 10), 0);
        foreign = place(Point(10, 15), 1);
        hero = PlaceHero(0, me, Point(6, 12));
        ASSERT_NE(hero, nullptr);
        hero->movementPoints = 1000;
        me->SetCurrentHero(hero);
        me->SetCurrentCastle(second);
        me->Fog().Reveal(10, 12, 12);
        ShowScreen();
        screen->GetMapView().CenterOn(Point(10, 12));
        ui.Pump();
    }
    void TapCell(Point cell) {
        const Point p = screen->GetMapView().CellToScreen(cell) + Point(20, 10);
        ui.Tap(p.x, p.y);
        ui.Pump();
    }

    Player* other = nullptr;
    Castle* first = nullptr;
    Castle* second = nullptr;
    Castle* foreign = nullptr;
};

TEST_F(CastleTaps, OwnBodySelectsThenOpensForeignBodyDoesNothing) {
    const int before = TheScreenTestGame.CurrentScreenIndex();
    struct Step {
        const char* label;
        Point cell;
        Castle* current;  // the current castle after the tap
        bool opened;      // the castle screen is shown
        bool route;       // the hero has a planned route
    } steps[] = {
        {"foreign body", Point(10, 14), nullptr, false, false},
        {"foreign body, other side", Point(11, 14), nullptr, false, false},
        {"own body: selects", Point(9, 9), nullptr, false, false},
        {"own body again: opens", Point(10, 9), nullptr, true, false},
    };
    steps[0].current = steps[1].current = second;
    steps[2].current = steps[3].current = first;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.label);
        TapCell(s.cell);
        EXPECT_EQ(me->CurrentCastle(), s.current);
        EXPECT_EQ(TheScreenTestGame.CurrentScreenIndex() == GameShell::CastleView, s.opened);
        if (!s.opened) {
            EXPECT_EQ(TheScreenTestGame.CurrentScreenIndex(), before);
        }
        EXPECT_EQ(HeroHasRoute(), s.route);
        EXPECT_EQ(hero->Cell(), Point(6, 12));
    }
}

TEST_F(CastleTaps, ForeignEntranceIsATargetForTheHero) {
    TapCell(Point(10, 15));
    ASSERT_TRUE(HeroHasRoute());
    EXPECT_EQ(Point(hero->path.LastStepConst()->x, hero->path.LastStepConst()->y), Point(10, 15));
    EXPECT_EQ(me->CurrentCastle(), second);
    EXPECT_NE(TheScreenTestGame.CurrentScreenIndex(), GameShell::CastleView);
}

String GameFolder() {
    const std::string ascii = std::string(TW_GAME_DIR) + "/";
    return String(std::u16string(ascii.begin(), ascii.end()).c_str());
}

class BuildingTaps : public MapTaps {
protected:
    void SetUp() override {
        MapTaps::SetUp();
        if (HasFatalFailure()) return;
        savedHelpButton = TheSettings.helpButton;
        TheSettings.helpButton = BTN_PROG1;
        if (db().avatars.Count() == 0) {
            ASSERT_TRUE(db().LoadAvatarsFile(String::Concat(GameFolder(), String(u"Avatars.dat")).Chars()));
        }
        hero = PlaceHero(0, me, Point(4, 16));
        ASSERT_NE(hero, nullptr);
        hero->movementPoints = 1000;
        me->SetCurrentHero(hero);
        me->Fog().Reveal(12, 12, 14);
        ShowScreen();
    }
    // The shipped avatar with this name whose pictures stand upright.
    u32 AvatarNamed(i16 nameText) {
        for (u32 i = 0; i < db().avatars.Count(); ++i) {
            const Avatar* a = db().avatars[i];
            if (!a || a->nameText != nameText) continue;
            for (const AvatarPiece& piece : a->pieces)
                if (piece.layer != 0) return i;
        }
        return MapGrid::kNoAvatar;
    }
    void SetAvatar(Point cell, u32 avatar) {
        u32& word = world().At(cell.x, cell.y);
        word = (word & 0xFFFF) | avatar << 16;
    }
    // The highest pixel of the column through the entry cell's middle that the building's
    // picture changes, over a cell outside its footprint: found by drawing the map with and
    // without the picture.
    bool PointOverTheCellsBehind(Point entry, u32 avatar, Point* pen) {
        screen->GetMapView().CenterOn(entry);
        const i32 x = screen->GetMapView().CellToScreen(entry).x + 20;
        auto draw = [&](u32 a) {
            SetAvatar(entry, a);
            screen->dirty = 1;
            ui.Pump();
            std::vector<u16> column;
            for (i32 y = 0; y < 240; ++y) column.push_back(ui.Back().At(x, y));
            return column;
        };
        const std::vector<u16> without = draw(MapGrid::kNoAvatar);
        const std::vector<u16> with = draw(avatar);
        for (i32 y = 16; y < 218; ++y) {
            if (with[static_cast<size_t>(y)] == without[static_cast<size_t>(y)]) continue;
            const Point cell = screen->CellAt(Point(x, y));
            if (world().ObjectAt(cell) != nullptr && ObjectAs<MapItem>(world().ObjectAt(cell)) == nullptr) return false;
            *pen = Point(x, y);
            return true;
        }
        return false;
    }
    // Whether the building's picture shows at the pen as the map is drawn now (fog included).
    bool PictureShowsAt(Point entry, u32 avatar, Point pen) {
        auto draw = [&](u32 a) {
            SetAvatar(entry, a);
            screen->dirty = 1;
            ui.Pump();
            return ui.Back().At(pen.x, pen.y);
        };
        const u16 without = draw(MapGrid::kNoAvatar);
        return draw(avatar) != without;
    }
    void TearDown() override {
        TheSettings.helpButton = savedHelpButton;
        MapTaps::TearDown();
    }
    void Tap(Point p) {
        ui.Tap(p.x, p.y);
        ui.Pump();
    }
    // What help tells of at the pen: the building or castle of its pop-up, else the text of a
    // text pop-up (the ground's name, a map item's name, uncharted territory).
    struct Help {
        const void* object = nullptr;
        String text;
    };
    Help HelpAt(Point p) {
        ui.KeyDown(BTN_PROG1);
        ui.Pump();
        ui.PenDown(p.x, p.y);
        ui.Pump();
        Help help;
        Popup* popup = screen->InfoPopup();
        if (auto* own = dynamic_cast<OwnCnstInfoPopup*>(popup))
            help.object = own->construction;
        else if (auto* keep = dynamic_cast<CastleInfoPopup*>(popup))
            help.object = keep->castle;
        else if (auto* guard = dynamic_cast<MapGuardInfoPopup*>(popup))
            help.object = guard->guard;
        else if (auto* text = dynamic_cast<TextInfoPopup*>(popup))
            help.text = text->text;
        else
            ADD_FAILURE() << "a pop-up of the ground, a building or an item";
        ui.PenUp(p.x, p.y);
        ui.KeyUp(BTN_PROG1);
        ui.Pump();
        return help;
    }

    i32 savedHelpButton = -1;
};

// A mine of the shipped maps: a tap on the top of its picture, over an empty cell behind it,
// plans the way onto its entry, to take it, and help there tells of the mine; a chest on that
// cell keeps the tap and the help, though the picture hides it. The fog draws what was seen
// before darker and what was never seen black: a mine seen before answers as one in sight,
// while black over the cell behind it keeps the tap for that cell, as any black the pen meets
// does.
TEST_F(BuildingTaps, ATapOnAMinesPictureOverTheCellsBehindPlansTheWayIntoIt) {
    const u32 avatar = AvatarNamed(1134);  // Gold Mine
    ASSERT_NE(avatar, MapGrid::kNoAvatar);
    auto* footprint = new OwnCnstTemplate(1134, 0, 1135, 0, 2);
    db().ownCnstTemplates.Append(footprint);
    for (CellOffset d : {CellOffset{0, 0}, CellOffset{-1, 0}, CellOffset{0, -1}, CellOffset{-1, -1}})
        footprint->cells.Append(d);
    const Point entry(12, 12);
    OwnCnst* mine = new OwnCnst(world(), footprint, entry);
    world().AddOwnCnst(mine);
    Point pen;
    ASSERT_TRUE(PointOverTheCellsBehind(entry, avatar, &pen));
    const Point behind = screen->CellAt(pen);
    ASSERT_EQ(world().ObjectAt(behind), nullptr) << "the pen is over a cell outside the footprint";
    FogMap& fog = me->Fog();
    enum Fog { InSight, SeenBefore, BehindNeverSeen };
    for (const Fog state : {InSight, SeenBefore, BehindNeverSeen}) {
        SCOPED_TRACE(state == InSight ? "in sight" : state == SeenBefore ? "seen before" : "behind never seen");
        fog.Fill(state == InSight ? FogMap::Visible : state == SeenBefore ? FogMap::Seen : FogMap::Unexplored);
        if (state == BehindNeverSeen) {
            fog.Reveal(entry.x, entry.y, 0);
            ASSERT_FALSE(fog.IsHidden(entry.x, entry.y));
            ASSERT_TRUE(fog.IsUnexplored(behind.x, behind.y));
        }
        ASSERT_EQ(PictureShowsAt(entry, avatar, pen), state != BehindNeverSeen) << "what the player sees at the pen";
        const Help help = HelpAt(pen);
        hero->ResetPath();
        Tap(pen);
        const PathStep* last = hero->path.LastStepConst();
        if (state == BehindNeverSeen) {
            EXPECT_TRUE(last == nullptr || Point(last->x, last->y) == behind) << "no way planned into the mine";
            EXPECT_EQ(help.text, String(u"Uncharted territory"));
            continue;
        }
        ASSERT_NE(last, nullptr) << "the tap planned a way";
        EXPECT_EQ(Point(last->x, last->y), entry);
        EXPECT_EQ(last->kind, PathStepKind::Enter);
        EXPECT_EQ(help.object, mine) << "help tells of the mine the tap goes into";
    }
    fog.Fill(FogMap::Visible);
    TreasureChestItem* chest = new TreasureChestItem(world(), behind, 1000);
    world().AddMapItem(chest);
    SCOPED_TRACE("a chest behind the mine");
    hero->ResetPath();
    Tap(pen);
    const PathStep* last = hero->path.LastStepConst();
    ASSERT_NE(last, nullptr) << "the tap planned a way";
    EXPECT_EQ(Point(last->x, last->y), behind);
    EXPECT_EQ(HelpAt(pen).text, GameText(chest->GetNameTextId()));
}

// A castle's towers rise over the cells behind it: a tap there is a tap on its body, which
// opens the current castle, and plans no walk behind it, and help there tells of the castle;
// also while the hero stands in its gate, as he does at the start of a game.
TEST_F(BuildingTaps, ATapOnACastlesTowersOverTheCellsBehindOpensIt) {
    const Point entry(12, 12);
    CastleType* type = const_cast<CastleType*>(AddCastleType(0, 1));
    for (CellOffset d : {CellOffset{0, 0}, CellOffset{-1, 0}, CellOffset{0, -1}, CellOffset{-1, -1}})
        type->cells.Append(d);
    Castle* castle = new Castle(world(), type, entry, String(u"Keep"));
    castle->SetOwner(me->ColourId());
    world().AddCastle(castle);
    me->SetCurrentCastle(castle);
    // The picture the maps give a castle of its faction and size.
    const u32 castleAvatar = AvatarNamed(486);
    ASSERT_NE(castleAvatar, MapGrid::kNoAvatar);
    for (const bool inside : {false, true}) {
        SCOPED_TRACE(inside ? "the hero in the gate" : "the hero outside");
        if (inside) {
            world().MoveHero(hero->Cell(), entry);
            hero->x = entry.x;
            hero->y = entry.y;
            ASSERT_EQ(castle->GetVisitingHero(), hero);
        }
        Point pen;
        ASSERT_TRUE(PointOverTheCellsBehind(entry, castleAvatar, &pen));
        ASSERT_EQ(world().ObjectAt(screen->CellAt(pen)), nullptr) << "the pen is over a cell outside the footprint";
        EXPECT_EQ(HelpAt(pen).object, castle) << "help tells of the castle, not of the ground behind it";
        Tap(pen);
        EXPECT_EQ(TheScreenTestGame.CurrentScreenIndex(), GameShell::CastleView);
        EXPECT_TRUE(hero->path.IsEmpty()) << "no way planned behind the castle";
        TheScreenTestGame.SwitchScreen(GameShell::Adventure);
    }
}

// A map item's picture rises over the cells behind its own too (the chest's lid, an artifact's
// corner), and so does a guard's figure; both are drawn only in sight. Where one shows over an
// empty cell, a tap plans the way to it and help tells of it; where the fog leaves it out (seen
// before, not in sight), the cell behind keeps both.
TEST_F(BuildingTaps, AnItemsOrGuardsPictureOverTheCellsBehindTakesTheTapAndTheHelp) {
    const Point at(12, 12);
    struct Case {
        const char* label;
        MapObject* (*make)(World& world, Point cell);
        i32* (*avatar)(MapObject* object);
        void (*remove)(World& world, MapObject* object);
    } cases[] = {
        {"a chest",
         [](World& w, Point cell) -> MapObject* {
             MapItem* item = new TreasureChestItem(w, cell, 1000);
             w.AddMapItem(item);
             return item;
         },
         [](MapObject* o) { return &static_cast<MapItem*>(o)->avatar; },
         [](World& w, MapObject* o) { w.RemoveMapItem(static_cast<MapItem*>(o)); }},
        {"an artifact",
         [](World& w, Point cell) -> MapObject* {
             MapItem* item = new ArtifactItem(w, cell, 0);
             item->avatar = 1491;  // the picture the shipped artifacts give the chainmail vest
             w.AddMapItem(item);
             return item;
         },
         [](MapObject* o) { return &static_cast<MapItem*>(o)->avatar; },
         [](World& w, MapObject* o) { w.RemoveMapItem(static_cast<MapItem*>(o)); }},
        {"a guard",
         [](World& w, Point cell) -> MapObject* {
             MapGuard* guard = new MapGuard(w, cell, 40, 12, 50, MapGuard::Hostile, 0);
             w.AddMapGuard(guard);
             return guard;
         },
         [](MapObject* o) { return &static_cast<MapGuard*>(o)->avatar; },
         [](World& w, MapObject* o) { w.RemoveMapGuard(static_cast<MapGuard*>(o)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        MapObject* object = c.make(world(), at);
        i32& picture = *c.avatar(object);
        me->Fog().Fill(FogMap::Visible);
        screen->GetMapView().CenterOn(at);
        // The first pixel, row by row, that the picture changes over an empty cell behind it.
        const i32 avatar = picture;
        auto draw = [&](i32 a) {
            picture = a;
            screen->dirty = 1;
            ui.Pump();
            std::vector<u16> pixels;
            for (i32 y = 0; y < 240; ++y)
                for (i32 x = 0; x < 320; ++x) pixels.push_back(ui.Pixel(x, y));
            return pixels;
        };
        const std::vector<u16> without = draw(-1);
        const std::vector<u16> with = draw(avatar);
        Point pen = kNonePoint;
        for (i32 i = 320 * 16; i < 320 * 218 && pen.IsNone(); ++i) {
            const Point p(i % 320, i / 320);
            const Point cell = screen->CellAt(p);
            if (with[static_cast<size_t>(i)] != without[static_cast<size_t>(i)] && world().ObjectAt(cell) == nullptr &&
                MapDepthKey(cell.x, cell.y) < MapDepthKey(at.x, at.y))
                pen = p;
        }
        ASSERT_FALSE(pen.IsNone()) << "the picture rises over a cell behind it";
        const Point behind = screen->CellAt(pen);
        MapItem* item = dynamic_cast<MapItem*>(object);
        for (const bool inSight : {true, false}) {
            SCOPED_TRACE(inSight ? "in sight" : "seen before");
            me->Fog().Fill(inSight ? FogMap::Visible : FogMap::Seen);
            hero->ResetPath();
            Tap(pen);
            const PathStep* last = hero->path.LastStepConst();
            ASSERT_NE(last, nullptr) << "the tap planned a way";
            EXPECT_EQ(Point(last->x, last->y), inSight ? at : behind);
            const Help help = HelpAt(pen);
            if (!inSight)
                EXPECT_EQ(help.text, GameText(world().CellNameText(behind)));
            else if (item)
                EXPECT_EQ(help.text, GameText(item->GetNameTextId()));
            else
                EXPECT_EQ(help.object, object);
        }
        c.remove(world(), object);
    }
}

}  // namespace
