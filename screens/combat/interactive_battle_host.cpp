/*
 * Carries a battle from start to finish, either on the combat screen or, when none is bound, in a
 * single call with the combat AI acting for both sides. OnStart switches the shell and binds the
 * screen, Run hands over to the screen's turns or fights the battle out, and OnFinish returns to
 * the adventure map. The screen pointer decides between the two ways; while it is null, log lines
 * and floating texts are dropped.
 */
#include "screens/combat/interactive_battle_host.h"

#include "ai/combat_ai.h"
#include "ai/auto_battle_host.h"
#include "combat/battle_side.h"
#include "screens/combat/combat_screen.h"
#include "engine/platform/application.h"
#include "engine/platform/program_paths.h"
#include "screens/game_shell.h"
#include "world/map_header.h"
#include "world/player.h"
#include "world/map_object.h"

InteractiveBattleHost::InteractiveBattleHost(GameShell& shell) : BattleHost(shell.Core()), shell_(shell) {}

bool InteractiveBattleHost::ShowsBattle(World& world, const BattleSides& sides) {
    if (!TheApplication.IsInitialised()) return false;
    Player* viewed = world.LocalPlayer();
    if (!viewed || viewed->GetKind() != PlayerKind::Human) return false;
    for (BattleSide* side : {sides.attacker, sides.defender})
        if (side && side->PlayerIndex() == viewed->ColourId()) return true;
    return false;
}

void InteractiveBattleHost::AttachScreen(CombatScreen* s, i32 t) {
    screen = s;
    terrain = t;
    if (screen) screen->SetupBattlefield(this, terrain);
}

i32 InteractiveBattleHost::ChooseTerrain() {
    World& world = shell_.GetWorld();
    for (BattleSide* side : {battle.sides.defender, battle.sides.attacker}) {
        // The sides of these kinds stand for an object on the map.
        Object* thing = side && side->kind >= BattleSide::KindHero && side->kind <= BattleSide::KindMapGuard
                            ? side->GetMapObject()
                            : nullptr;
        const MapObject* object = static_cast<const MapObject*>(thing);
        // A side whose object is missing or lies outside the map is passed over, and the other
        // side's position is tried.
        if (!object || !world.InBounds(object->x, object->y)) continue;
        const u32 word = world.At(object->x, object->y);
        // Corners 2, 5, 1 and 3 give ground 5; a highest corner of 8 would be cut to 6.
        i32 best = 0;
        for (int corner = 0; corner < 4; ++corner) {
            const i32 t = MapGrid::CornerTerrain(word, corner);
            if (t > best) best = t;
        }
        // Seven battle grounds exist.
        return best > 6 ? 6 : best;
    }
    return 0;
}

void InteractiveBattleHost::OnStart() {
    shell_.SwitchScreen(GameShell::Combat);
    // The screen is taken only if the switch really happened. Otherwise a null pointer is bound,
    // and Run falls back to the automatic fight.
    CombatScreen* s = shell_.CurrentScreenIndex() == GameShell::Combat
                          ? static_cast<CombatScreen*>(shell_.ScreenAt(GameShell::Combat))
                          : nullptr;
    AttachScreen(s, ChooseTerrain());
}

void InteractiveBattleHost::Run() {
    if (screen) {
        screen->ProcessTurn();
        return;
    }
    // Without a screen to show it on, the battle is fought out at once by the combat AI.
    BattleResult r;
    for (;;) {
        // The same end rule as in the screen's ProcessTurn: past the round cap the defender wins.
        i32 v = battle.CheckVictory();
        if (v == 0 && battle.round > AutoBattleHost::kRoundCap) v = BattleResult::DefenderWon;
        if (v != 0) {
            r.outcome = v;
            break;
        }
        if (!battle.ActingEntry()) {
            battle.NewRound();
            battle.BeginTurn();
            continue;
        }
        const i32 spell = CombatAI::ChooseSpell(battle);
        if (CombatAI::ShouldRetreat(battle, &r) == 0) break;
        // An action is chosen only if no spell was cast. After TurnMovedOn the turn has already
        // passed, so the loop must skip the EndTurn below.
        if (spell == 0 && CombatAI::ChooseAction(battle) == CombatAI::TurnMovedOn) continue;
        while (battle.ActionsRunning()) delete battle.AdvanceActions();
        // Once the queued actions have taken effect there may be a winner; the turn is then left
        // alone and the top of the loop picks up the outcome.
        if (battle.CheckVictory() == 0) battle.EndTurn();
    }
    battle.ComputeResult(&r);
    FinishBattle(r);
}

void InteractiveBattleHost::OnFinish() {
    shell_.SwitchScreen(GameShell::Adventure);
    screen = nullptr;
}

void InteractiveBattleHost::AddLogLine(const String& line) {
    if (screen) screen->AddLogLine(line);
}

void InteractiveBattleHost::ShowFloatingText(const String& text, const Point& cell) {
    if (screen) screen->AddFloatingText(text, cell);
}
