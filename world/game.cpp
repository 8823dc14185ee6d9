/*
 * Fights each battle without a screen and reports the end of a player through modal dialogs.
 * StartCombat makes a host and hands it to RunBattle, which takes ownership in battleHost_ and
 * starts it; EndCombat deletes it. Most map hooks do nothing here.
 */
#include "world/game.h"

#include "combat/auto_battle_host.h"
#include "combat/battle_side.h"

#include "engine/platform/text_table.h"
#include "engine/ui/message_dialog.h"
#include "world/ai_player.h"

Game::Game() = default;
Game::~Game() { EndCombat(); }

void Game::StartCombat(const BattleSides& sides) {
    // Every battle without a shown combat screen (and, with no viewed player, every battle at
    // all) is fought out at once.
    RunBattle(new AutoBattleHost(), sides);
}

void Game::RunBattle(BattleHost* host, const BattleSides& sides) {
    if (!host) return;
    // A different host still held is deleted first; passing the current one again keeps it and
    // starts it anew.
    if (battleHost_ && battleHost_ != host) EndCombat();
    battleHost_ = host;
    host->StartBattle(sides.attacker, sides.defender);
}

void Game::EndCombat() {
    BattleHost* host = battleHost_;
    // Cleared before the delete, so CurrentBattleHost gives null while the host is being
    // destroyed.
    battleHost_ = nullptr;
    delete host;
}

Game TheGame;

UiRoot* DialogRoot() { return nullptr; }

String GameText(int number) { return number < 0 ? String() : TheTextTable.Get(static_cast<u32>(number)); }

void Game::ShowPlayerEliminated(int colour) {
    // Colour 2 puts text 193 into the pattern of text 66.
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
void Game::OnHeroRemoved(Hero* hero) {
    // The danger map refreshed is the current player's, whoever owned the hero.
    if (AIPlayer* ai = ObjectAs<AIPlayer>(world_.CurrentPlayer())) ai->RefreshDangerMap(hero);
}
void Game::OnCastleAdded() {}
void Game::OnCastleRemoved() {}
void Game::OnHeroMoved(Hero*) {}
void Game::CentreOnHero(Hero*) {}
void Game::CentreOnPoint(Point) {}
void Game::PlayMapAnimation(int, Point) {}
void Game::ShowMapText(const String&, Point) {}
void Game::ShowScreenText(const String&) {}
