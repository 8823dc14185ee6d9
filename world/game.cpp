#include "world/game.h"

#include "advmap/adventure_screen.h"
#include "combat/auto_battle_host.h"
#include "combat/battle_side.h"

#include "engine/platform/text_table.h"
#include "engine/ui/message_dialog.h"
#include "world/ai_player.h"
#include "world/hero.h"
#include "world/player.h"

Game::Game() = default;
Game::~Game() { EndCombat(); }

void Game::StartCombat(const BattleSides& sides) {
    // Every battle without a shown combat screen (and, with no viewed player, every battle at
    // all) is fought out at once.
    RunBattle(new AutoBattleHost(), sides);
}

void Game::RunBattle(BattleHost* host, const BattleSides& sides) {
    if (!host) return;
    if (battleHost_ && battleHost_ != host) EndCombat();
    battleHost_ = host;
    host->StartBattle(sides.attacker, sides.defender);
}

void Game::EndCombat() {
    BattleHost* host = battleHost_;
    battleHost_ = nullptr;
    delete host;
}

Game TheGame;

UiRoot* DialogRoot() { return nullptr; }

String GameText(int number) { return number < 0 ? String() : TheTextTable.Get(static_cast<u32>(number)); }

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

void Game::OnTurnChange(Player* player, bool) {
    if (adventureScreen_) adventureScreen_->OnPlayerTurn(player);
}
void Game::OnHeroAdded() {
    if (adventureScreen_) adventureScreen_->UpdateHeroButtons();
}
void Game::OnHeroRemoved(Hero* hero) {
    if (adventureScreen_) adventureScreen_->UpdateHeroButtons();
    if (AIPlayer* ai = ObjectAs<AIPlayer>(world_.CurrentPlayer())) ai->RefreshDangerMap(hero);
}
void Game::OnCastleAdded() {
    if (adventureScreen_) adventureScreen_->UpdateCastleButtons();
}
void Game::OnCastleRemoved() {
    if (adventureScreen_) adventureScreen_->UpdateCastleButtons();
}
void Game::OnHeroMoved(Hero*) {}
static bool VisibleToLocal(const World& world, Point cell) {
    const Player* local = world.LocalPlayer();
    return local && !local->Fog().IsHidden(cell.x, cell.y);
}
void Game::CentreOnHero(Hero* hero) {
    if (adventureScreen_ && hero && VisibleToLocal(world_, hero->Cell()))
        adventureScreen_->GetMapView().CenterOn(hero->Cell(), Point(0, 0));
}
void Game::CentreOnPoint(Point cell) {
    if (adventureScreen_ && VisibleToLocal(world_, cell)) adventureScreen_->GetMapView().CenterOn(cell, Point(0, 0));
}
void Game::PlayMapAnimation(int, Point) {}
void Game::ShowMapText(const String& text, Point cell) {
    if (adventureScreen_) adventureScreen_->AddMapText(text, cell);
}
void Game::ShowScreenText(const String& text) {
    if (adventureScreen_) adventureScreen_->AddScreenText(text);
}
