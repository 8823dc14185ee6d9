#pragma once
// A world fixture whose visits and encounters are shown: a headless harness with the game's
// dialogs answered by script, and the player being viewed, who sees them.
//
//   using VisCnstTest = WithDialogs<::VisCnstTest>;
//   TEST_F(VisCnstTest, ...) {
//       Hero* hero = HeroOf(ViewedPlayer());
//       dialogs.Answer({DialogNo});
//       site->OnVisit(hero);
#include <gtest/gtest.h>

#include "support/engine/ui_harness.h"
#include "support/screens/dialog_answerer.h"
#include "world/player.h"
#include "world/world.h"

template <class Fixture>
class WithDialogs : public Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        ASSERT_TRUE(ui.Ok());
    }

    // The first player (colour 0), made the one being viewed.
    Player* ViewedPlayer() {
        Player* p = this->AddPlayer(0);
        this->world().SetLocalPlayer(p);
        return p;
    }

    UiHarness ui;
    DialogAnswerer dialogs{ui};
};
