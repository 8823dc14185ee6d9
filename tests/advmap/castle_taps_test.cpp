// Taps on castles on the adventure map: the body of an own castle selects it and, once it is
// the current castle, opens the castle screen; a foreign castle's body does nothing, while its
// entrance is a target for the hero like any other cell.
#include <gtest/gtest.h>

#include <memory>

#include "advmap/adventure_screen.h"
#include "engine/platform/application.h"
#include "engine/platform/program_paths.h"
#include "engine/ui/ui_root.h"
#include "support/screens/test_shell.h"
#include "support/world/small_world.h"
#include "support/engine/ui_harness.h"
#include "world/castle.h"
#include "support/screens/screen_test_game.h"
#include "world/player.h"
#include "world/world.h"

namespace {

class CastleTaps : public SmallWorld {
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
        other = AddPlayer(1, PlayerKind::Computer);
        world().SetCurrentPlayer(me);
        world().SetLocalPlayer(me);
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
        screen = std::make_unique<AdventureScreen>(&ui.Root(), TheTestShell());
        ui.Root().SetMainView(screen.get());
        screen->OnPlayerTurn(me);
        screen->GetMapView().CenterOn(Point(10, 12));
        ui.Pump();
    }
    void TearDown() override {
        ui.Root().SetMainView(nullptr);
        screen.reset();
        if (loaded) UiHarness::FreeGameContent();
        SmallWorld::TearDown();
    }
    void TapCell(Point cell) {
        const Point p = screen->GetMapView().CellToScreen(cell) + Point(20, 10);
        ui.Tap(p.x, p.y);
        ui.Pump();
    }
    bool HeroHasRoute() const { return hero->path.LastStepConst() != nullptr; }

    UiHarness ui{TheApplication, nullptr};
    bool loaded = false;
    Player* me = nullptr;
    Player* other = nullptr;
    Castle* first = nullptr;
    Castle* second = nullptr;
    Castle* foreign = nullptr;
    Hero* hero = nullptr;
    std::unique_ptr<AdventureScreen> screen;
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

}  // namespace
