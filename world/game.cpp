#include "world/game.h"

#include "engine/ui/message_dialog.h"

Game::Game() = default;
Game::~Game() = default;

Game& TheGame() {
    static Game game;
    return game;
}

UiRoot* DialogRoot() { return nullptr; }

String GameText(int) { return String(); }

void Game::ShowPlayerEliminated(int colour) {
    MessageDialog dialog(DialogRoot(), String(), String::Format(GameText(66), GameText(191 + colour)), colour);
    dialog.RunModal();
}

void Game::ShowDefeat() {
    MessageDialog dialog(DialogRoot(), GameText(32), GameText(65), -1);
    dialog.RunModal();
    SetGameOver();
}

void Game::ShowVictory() {
    MessageDialog dialog(DialogRoot(), GameText(31), GameText(64), -1);
    dialog.RunModal();
    SetGameOver();
}

void Game::OnTurnChange(Player*, bool) {}
void Game::OnHeroAdded() {}
void Game::OnHeroRemoved(Hero*) {}
void Game::OnCastleAdded() {}
void Game::OnCastleRemoved() {}
void Game::OnHeroMoved(Hero*) {}
void Game::CentreOnHero(Hero*) {}
void Game::CentreOnPoint(Point) {}
void Game::PlayMapAnimation(int, Point) {}
void Game::ShowMapText(const String&, Point) {}
void Game::ShowScreenText(const String&) {}
