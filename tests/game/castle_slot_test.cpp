// The castle screen in the game's slot: a hero entering his own castle opens it there, and the
// close button takes the game back to the map.
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/control.h"
#include "engine/ui/ui_root.h"
#include "game/game.h"
#include "screens/castle_screen.h"
#include "support/engine/ui_harness.h"
#include "support/world/small_world.h"
#include "world/castle.h"
#include "world/world.h"

namespace {

class CastleSlotTest : public SmallWorld {
protected:
    void TearDown() override {
        TheGame.DeleteScreens();
        SmallWorld::TearDown();
    }

    UiHarness ui;
};

TEST_F(CastleSlotTest, AHeroEnteringACastleOpensItAndCloseReturnsToTheMap) {
    MakeMap(24, 24);
    Player* player = AddPlayer(0);
    world().SetLocalPlayer(player);
    world().SetCurrentPlayer(player);
    // Two castles of his, the first one current.
    Castle* castles[2] = {};
    const Point cells[2] = {Point(4, 4), Point(14, 14)};
    for (int i = 0; i < 2; ++i) {
        castles[i] = new Castle(world(), AddCastleType(0, 1), cells[i], String(u"Keep"));
        castles[i]->SetOwner(player->ColourId());
        world().AddCastle(castles[i]);
        castles[i]->UpdateBuildAvailability();
    }
    Castle* other = castles[1];
    player->SetCurrentCastle(castles[0]);
    const u16 type = AddHeroTemplate(0);
    db().BuildHeroPool();
    Hero* hero = PlaceHero(type, player, Point(9, 9));
    ASSERT_NE(hero, nullptr);
    hero->EnterCastle(other, true);
    ASSERT_EQ(TheGame.CurrentScreenIndex(), Game::CastleView);
    CastleScreen* screen = static_cast<CastleScreen*>(TheGame.CurrentScreen());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->GetCastle(), other);

    // The status bar's game-menu command means nothing here.
    Button menu(&ui.Root(), nullptr, Rect(0, 0, 1, 1), 65638, VIEW_VISIBLE | VIEW_ENABLED);
    screen->OnCommand(&menu, NotifyTap, 0);
    EXPECT_EQ(TheGame.CurrentScreenIndex(), Game::CastleView);

    screen->OnCommand(static_cast<Control*>(screen->TabBar()->FindChild(CastleTabBar::kCloseId)), NotifyTap, 0);
    EXPECT_EQ(TheGame.CurrentScreenIndex(), Game::Adventure);
    EXPECT_EQ(TheGame.ScreenAt(Game::CastleView), nullptr);
}

}  // namespace
