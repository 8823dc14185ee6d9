/*
 * Stands in for the game by writing down battles, messages and hero steps in public fields that a
 * test reads afterwards. ClearRecords puts those fields back to their starting values between
 * tests.
 */
#include "support/world/test_core.h"

#include "world/hero.h"

Player* PlainComputerPlayers::MakeComputerPlayer(GameCore& core, i32 colourId, i32 flagPicture, i32 mapWidth,
                                                 i32 mapHeight) {
    return new PlainComputerPlayer(core.GetWorld(), colourId, flagPicture, mapWidth, mapHeight);
}

// The maker is a member of this object, so the pointer is valid just as long as the game itself.
TestCore::TestCore() { computerPlayerMaker = &plainComputers_; }

TestCore::~TestCore() = default;

void TestCore::ClearRecords() {
    battlesStarted = 0;
    lastAttacker = nullptr;
    eliminated.clear();
    victories = defeats = 0;
    messages.clear();
    showsSteps = false;
    stepShown = true;
    startedSteps.clear();
}

void TestCore::OnHeroStepStarts(Hero*, const PathStep& step) {
    startedSteps.push_back(Point(step.x, step.y));
    // With showsSteps set, the step stays unshown until the test sets stepShown to true.
    stepShown = !showsSteps;
}

void TestCore::Started(Hero* hero) {
    ++battlesStarted;
    lastAttacker = hero;
}

void TestCore::RunBattle(BattleHost*, const BattleSides&) {}

void TestCore::EndCombat() {}

void TestCore::ShowMessage(const Player* player, const String& title, const String& text, i32) {
    messages.push_back({player, title, text});
}

// The second text is not recorded.
void TestCore::ShowTwoTextMessage(const Player* player, const String& title, const String& text1, const String&) {
    messages.push_back({player, title, text1});
}
