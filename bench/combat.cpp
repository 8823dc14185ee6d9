// Battles: the reach flood of a unit (fast and plain forms on the same fields), a whole
// automatic battle of seven stacks against seven, and a siege of a castle.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "ai/combat_ai.h"
#include "ai/auto_battle_host.h"
#include "combat/battle.h"
#include "combat/battle_side.h"
#include "combat/battle_unit.h"
#include "combat/hex_pathfinder.h"
#include "combat/turn_queue.h"
#include "engine/platform/text_table.h"
#include "engine/util/setting_guard.h"
#include "tools/lib/battle_harness.h"
#include "tools/lib/play.h"
#include "world/castle.h"
#include "game/game.h"
#include "world/hero.h"
#include "world/player.h"
#include "world/random_seed.h"
#include "world/world.h"

namespace {

// Units of one and two cells, walking and flying, on fields with obstacles, units and a moat.
struct ReachScene {
    // One side is shared by all the units. The destructor's body deletes them before the members
    // are destroyed, so the side outlives the units that hold its address.
    twtool::PlainBattleSide side{TheGameCore, 0, Army(), StatBlock()};
    std::vector<BattleUnit*> units;
    std::vector<bool> unlimited;
    ReachScene() {
        const int creatures[] = {0, 3, 24, 4, 15, 22};
        RandomSeed rng(4242);
        // The creature repeats every six scenes and the unlimited flag every four, so of the 32
        // scenes the unlimited ones only meet creatures 0, 15 and 24. The fixed seed gives both
        // forms the same fields.
        for (int scene = 0; scene < 32; ++scene) {
            BattleUnit* u = new BattleUnit(CreatureStack(creatures[scene % 6], 1), 0, &side, nullptr,
                                           TheGameCore.GetWorld().Seed());
            u->facing = rng.Random(2);
            u->cell = Point(1 + rng.Random(11), rng.Random(11));
            const bool moat = rng.Random(3) == 0;
            for (i32 y = 0; y < kBattleRows; ++y)
                for (i32 x = 0; x < kBattleColumns; ++x) {
                    // One roll decides the cell through rising thresholds. A roll of 27 is moat on
                    // a field with a moat and free on one without; 32 and above is free on both.
                    const int r = rng.Random(100);
                    u8 code = CellFree;
                    if (r < 12)
                        code = CellBlocked;
                    else if (r < 18)
                        code = CellOwnUnit;
                    else if (r < 24)
                        code = CellEnemyUnit;
                    else if (moat && r < 32)
                        code = CellMoat;
                    u->grid.At(x, y) = code;
                }
            // The random fill may have put an obstacle or another unit under this one, so its own
            // cells are freed last. SecondCell is asked only once the facing and cell are set.
            u->grid.At(u->cell.x, u->cell.y) = CellFree;
            if (u->size == 2) u->grid.At(u->SecondCell().x, u->SecondCell().y) = CellFree;
            units.push_back(u);
            unlimited.push_back(scene % 4 == 0);
        }
    }
    ~ReachScene() {
        for (BattleUnit* u : units) delete u;
    }
};

// One flood, averaged over the scenes.
void Reach(benchmark::State& state, bool plain) {
    ReachScene scenes;
    // Copies of the untouched fields, in the order of scenes.units, so index i means the same
    // scene in both.
    std::vector<std::vector<u8>> grids;
    for (BattleUnit* u : scenes.units)
        grids.emplace_back(u->grid.Cells(), u->grid.Cells() + kBattleColumns * kBattleRows);
    size_t i = 0;
    for (auto _ : state) {
        BattleUnit* u = scenes.units[i];
        // The field is put back before each flood, so a pass never starts from what an earlier one
        // left in the grid. The copy falls inside the timed loop, in both forms alike.
        std::memcpy(u->grid.Cells(), grids[i].data(), grids[i].size());
        if (plain)
            HexPathfinder(u).ComputeReachPlain(scenes.unlimited[i]);
        else
            HexPathfinder(u).ComputeReach(scenes.unlimited[i]);
        benchmark::DoNotOptimize(u->reach.Cells());
        // The scenes are taken in turn, so the reported time is a mean over the mix; it weighs
        // them evenly only when many more than 32 iterations run.
        i = (i + 1) % scenes.units.size();
    }
}
void BM_ReachFlood(benchmark::State& state) { Reach(state, false); }
void BM_ReachFloodStraightforward(benchmark::State& state) { Reach(state, true); }
BENCHMARK(BM_ReachFlood)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReachFloodStraightforward)->Unit(benchmark::kMicrosecond);

// The game's texts, as in a game: the battle log is made of them.
void LoadTexts() {
    // A table that already holds texts is kept, so repeated benchmarks in one process load the
    // file once.
    if (TheTextTable.Count() != 0) return;
    const std::string path = std::string(TW_GAME_DIR) + "/english.lng";
    // The path is widened character by character, which is right only for ASCII paths.
    TheTextTable.LoadFile(String(std::u16string(path.begin(), path.end()).c_str()));
}

// Seven stacks a side, fought out by the combat AI on both sides; the plain form floods every
// reach the plain way.
void SevenStacksIn(benchmark::State& state, BattleForms battleForms) {
    LoadTexts();
    twtool::BattleSetup setup;
    for (int s = 0; s < Army::kSlots; ++s) {
        // Stacks grow with the slot: slot 0 sets 12 of creature 0 against 14 of creature 1, slot 6
        // sets 36 of creature 18 against 32 of creature 19.
        setup.attacker.SetSlot(s, s * 3, 12 + s * 4);
        setup.defender.SetSlot(s, 1 + s * 3, 14 + s * 3);
    }
    SettingGuard forms(TheGame.battleForms, battleForms);
    u32 seed = 1;
    double rounds = 0;
    for (auto _ : state) {
        // Seeds count up from 1 in each run, so the n-th battle has the same seed in both forms.
        // The iteration counts can still differ, and with them the average number of rounds.
        setup.seed = seed++;
        twtool::BattleRun run = twtool::RunBattle(TheGameCore, setup);
        rounds += run.rounds;
        benchmark::DoNotOptimize(run.rounds);
    }
    state.counters["rounds"] = benchmark::Counter(rounds, benchmark::Counter::kAvgIterations);
}
void SevenStacks(benchmark::State& state, bool plain) { SevenStacksIn(state, BattleForms{plain}); }
// form: 0 the fast reach, 1 the plain reach.
void BM_AutoBattleSevenStacksForms(benchmark::State& state) { SevenStacksIn(state, BattleForms{state.range(0) == 1}); }
void BM_AutoBattleSevenStacks(benchmark::State& state) { SevenStacks(state, false); }
void BM_AutoBattleSevenStacksStraightforward(benchmark::State& state) { SevenStacks(state, true); }
BENCHMARK(BM_AutoBattleSevenStacks)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AutoBattleSevenStacksStraightforward)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AutoBattleSevenStacksForms)->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);

// A hero of one computer player besieging a castle of another on the largest map, seven stacks
// against a full garrison; fought out like an automatic battle, its result left unapplied.
void Siege(benchmark::State& state, bool plain) {
    twtool::PlayOptions options;
    options.map = std::string(TW_GAME_DIR) + "/Maps/sixfold_realm.twm";
    options.seed = 1;
    std::string error;
    if (!twtool::StartComputerGame(options, &error)) return state.SkipWithError("no map");
    World& world = TheGame.GetWorld();
    Hero* hero = nullptr;
    Castle* castle = nullptr;
    for (Player* p : world.Players()) {
        // The castle branch is tried only once a hero is found, so the castle comes from a player
        // later in the list than the hero's. Castles of earlier players are passed over.
        if (!hero && p->Heroes().First())
            hero = p->Heroes().First();
        else if (hero && !castle && p->Castles().First() && hero->Owner() != p)
            castle = p->Castles().First();
    }
    // The game has started by now, so this exit has to end it too before skipping.
    if (!hero || !castle) {
        twtool::EndComputerGame();
        return state.SkipWithError("no hero or castle");
    }
    Army attack, garrison;
    for (int s = 0; s < Army::kSlots; ++s) {
        attack.SetSlot(s, s * 3, 15 + s * 4);
        garrison.SetSlot(s, 1 + s * 3, 12 + s * 3);
    }
    u32 seed = 1;
    double rounds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The armies are written anew for each battle, so losses in one cannot carry into the
        // next. They are set again on the built sides below, where a side may have no army and is
        // then left alone.
        hero->GetArmy() = attack;
        castle->Garrison() = garrison;
        TheGameCore.GetWorld().Seed().SetState(seed++);
        BattleSides sides;
        BattleSides::HeroVsCastle(&sides, hero, castle);
        if (Army* a = sides.attacker->GetArmy()) *a = attack;
        if (Army* d = sides.defender->GetArmy()) *d = garrison;
        // Building the sides and the host is kept off the clock; Setup and Start below are timed
        // along with the fighting.
        AutoBattleHost* host = new AutoBattleHost(TheGameCore);
        state.ResumeTiming();
        Battle& b = host->battle;
        // The form is set on this battle directly, before Setup, rather than through the game-wide
        // setting that the seven-stack battles use.
        b.forms = BattleForms{plain};
        b.Setup(sides);
        b.Start();
        // The guard counts passes, not turns: starting a round uses one up as well. It bounds the
        // loop even if neither a victory nor the round cap comes.
        for (int guard = 0; guard < 20000 && b.CheckVictory() == 0 && b.round <= AutoBattleHost::kRoundCap; ++guard) {
            // With nobody left to act, a new round is opened and its first turn begun, then the
            // loop conditions are tested again before anyone acts.
            if (b.ActingEntry() == nullptr) {
                b.NewRound();
                b.BeginTurn();
                continue;
            }
            BattleResult r;
            const i32 spell = CombatAI::ChooseSpell(b);
            // A result of 0 ends the fight here. The spell has been chosen by then, but no action
            // has.
            if (CombatAI::ShouldRetreat(b, &r) == 0) break;
            // An action is chosen only when no spell was. TurnMovedOn skips the EndTurn below,
            // which would otherwise end a second turn in the same pass.
            if (spell == 0 && CombatAI::ChooseAction(b) == CombatAI::TurnMovedOn) continue;
            while (b.ActionsRunning()) delete b.AdvanceActions();
            // The actions just played out may have decided the battle, in which case no further
            // turn is ended.
            if (b.CheckVictory() != 0) break;
            b.EndTurn();
        }
        rounds += b.round;
        // Read while the host still exists, since b refers to the battle inside it.
        const bool siege = b.fortification != nullptr;
        state.PauseTiming();
        // The host goes before the sides, because its battle was set up with them. All of this is
        // off the clock.
        delete host;
        sides.DeleteBoth();
        state.ResumeTiming();
        // Without a fortification this was not a siege, so the run is reported as an error instead
        // of giving a misleading time.
        if (!siege) {
            state.SkipWithError("no siege");
            break;
        }
    }
    state.counters["rounds"] = benchmark::Counter(rounds, benchmark::Counter::kAvgIterations);
    twtool::EndComputerGame();
}
void BM_AutoSiege(benchmark::State& state) { Siege(state, false); }
void BM_AutoSiegeStraightforward(benchmark::State& state) { Siege(state, true); }
BENCHMARK(BM_AutoSiege)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AutoSiegeStraightforward)->Unit(benchmark::kMicrosecond);

}  // namespace
