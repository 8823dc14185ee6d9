// The test game of the screens: the computer players' test game (support/ai/ai_test_core.h)
// with the local player's questions asked in the screens' dialogs, as in the game, and the shell
// the screens are given. It builds no screens: a switch is recorded and makes the slot asked for
// the current one, and a screen a test made and put in its slot is handed out for it.
#pragma once

#include <utility>
#include <vector>

#include "screens/game_shell.h"
#include "screens/screen_choices.h"
#include "support/ai/ai_test_core.h"

class ScreenTestGame : public AiTestCore, public GameShell {
public:
    ScreenTestGame();

    GameCore& Core() override { return *this; }
    using GameCore::Database;
    using GameCore::GetWorld;

    // Games are not read here: a load is counted and refused.
    int LoadGame(const MapHeader& header) override;
    void BeginLoadedGame() override { ++gamesBegun; }
    void ReturnToMainMenu() override { SwitchScreen(MainMenu); }
    void Quit() override { ++quits; }
    void SwitchScreen(i32 index) override;
    i32 CurrentScreenIndex() const override { return current_; }
    GameScreen* CurrentScreen() const override { return ScreenAt(current_); }
    GameScreen* ScreenAt(i32 index) const override;
    void SetGameOver() override { ++gameOvers; }
    // The meetings the world reports, the hero who came first.
    void OnHeroesMeet(Hero* hero, Hero* other) override { meetings.emplace_back(hero, other); }

    // The screen handed out for the slot (null: none); the test keeps it.
    void PutScreen(i32 index, GameScreen* screen);
    // Also forgets the switches, the slots and the shell's counts.
    void ClearRecords() override;

    std::vector<i32> switches;
    std::vector<std::pair<Hero*, Hero*>> meetings;
    int loads = 0;
    int gamesBegun = 0;
    int quits = 0;
    int gameOvers = 0;

private:
    ScreenChoices screenChoices_;
    i32 current_ = -1;
    GameScreen* screens_[kScreenCount] = {};
};

extern ScreenTestGame& TheScreenTestGame;
