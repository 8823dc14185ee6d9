/*
 * Stands in for the game's screen switching in tests: it records requests and holds screens the
 * test puts in.
 */
#include "support/screens/screen_test_game.h"

ScreenTestGame::ScreenTestGame() { SetChoices(&screenChoices_); }

int ScreenTestGame::LoadGame(const MapHeader&) {
    ++loads;
    return 0;
}

void ScreenTestGame::SwitchScreen(i32 index) {
    switches.push_back(index);
    // An index out of range is still recorded but leaves the current screen alone.
    if (index >= 0 && index < kScreenCount) current_ = index;
}

GameScreen* ScreenTestGame::ScreenAt(i32 index) const {
    return index < 0 || index >= kScreenCount ? nullptr : screens_[index];
}

void ScreenTestGame::PutScreen(i32 index, GameScreen* screen) {
    if (index >= 0 && index < kScreenCount) screens_[index] = screen;
}

void ScreenTestGame::ClearRecords() {
    AiTestCore::ClearRecords();
    switches.clear();
    meetings.clear();
    loads = gamesBegun = quits = gameOvers = 0;
    current_ = -1;
    // The screens are only forgotten here, not deleted.
    for (GameScreen*& screen : screens_) screen = nullptr;
}
