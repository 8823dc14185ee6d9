// twtool battle ATTACKER DEFENDER [--seed N] [--attack A] [--defence D] [--morale M] [--luck L]
// [--texts LANGUAGE_FILE] [--quiet]: an automatic battle between two armies given as "creature x count" lists, e.g.
// "0x20,5x3"; prints the result, the written-back armies and the log.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/platform/text_table.h"
#include "game/game.h"
#include "tools/lib/battle_harness.h"
#include "tools/twtool/command.h"

namespace {

// A slot with a negative creature is empty and is skipped. The others print as slot:creature x
// count, so 3 of creature 5 in slot 2 appear as " 2:5x3".
void PrintArmy(const char* name, const Army& army) {
    std::printf("%s:", name);
    bool any = false;
    for (int i = 0; i < Army::kSlots; ++i) {
        if (army[i].creature < 0) continue;
        std::printf(" %d:%dx%d", i, army[i].creature, army[i].count);
        any = true;
    }
    std::printf("%s\n", any ? "" : " (empty)");
}

int Battle(const twtool::Args& args) {
    twtool::BattleSetup setup;
    std::string armies[2];
    int given = 0;
    bool quiet = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        // Reset for each argument, so a stat chosen by one option cannot carry over to the next.
        // -1 means that the argument is not a stat option.
        int stat = -1;
        if (a == "--attack") stat = Stat::Attack;
        if (a == "--defence") stat = Stat::Defence;
        if (a == "--morale") stat = Stat::Morale;
        if (a == "--luck") stat = Stat::Luck;
        if (a == "--quiet") {
            quiet = true;
        } else if (a == "--texts" && hasValue) {
            const std::string path = args[++i];
            std::u16string wide(path.begin(), path.end());
            // The texts go into the global table while the arguments are still being parsed, so
            // they are in place before RunBattle, and an unreadable file ends the command without
            // a battle.
            if (!TheTextTable.LoadFile(String(wide.c_str()))) {
                std::fprintf(stderr, "twtool battle: cannot read the language file '%s'\n", path.c_str());
                return 1;
            }
        } else if (a == "--seed" && hasValue) {
            setup.seed = static_cast<u32>(std::strtoul(args[++i].c_str(), nullptr, 10));
        } else if (stat >= 0 && hasValue) {
            const int v = std::atoi(args[++i].c_str());
            // One option sets both sides: "--attack 3" gives attacker and defender an attack of 3
            // each.
            setup.attackerStats[stat] = v;
            setup.defenderStats[stat] = v;
        } else if (given < 2 && a.rfind("--", 0) != 0) {
            // given < 2 keeps the index inside armies. A third army, an unknown option or an
            // option without its value ends in the error branch below.
            armies[given++] = a;
        } else {
            std::fprintf(stderr, "twtool battle: unexpected argument '%s'\n", a.c_str());
            return 2;
        }
    }
    // The count is tested first, so ParseArmy runs only when both lists were given. It fills setup
    // directly, and a list it refuses stops the command before the battle.
    if (given != 2 || !twtool::ParseArmy(armies[0], &setup.attacker) ||
        !twtool::ParseArmy(armies[1], &setup.defender)) {
        std::fprintf(stderr, "twtool battle: give two armies like 0x20,5x3 (creature 0..44 x count)\n");
        return 2;
    }
    const twtool::BattleRun run = twtool::RunBattle(TheGameCore, setup);
    // Only 1 counts as a win for the attacker; any other outcome is reported for the defender. In
    // the same way, an endKind other than 0 or 1 prints as a surrender.
    std::printf("outcome: %s\n", run.outcome == 1 ? "attacker won" : "defender won");
    std::printf("end: %s\n", run.endKind == 0 ? "fought out" : run.endKind == 1 ? "retreat" : "surrender");
    std::printf("rounds: %d\n", run.rounds);
    std::printf("winner losses: %d\nloser losses: %d\nexperience: %d\n", run.winnerLosses, run.loserLosses,
                run.experience);
    // These armies come from run, not from setup, so they show what is left after the battle.
    PrintArmy("attacker", run.attacker);
    PrintArmy("defender", run.defender);
    if (!quiet)
        for (const String& line : run.log) std::printf("%s\n", twtool::ToUtf8(line).c_str());
    return 0;
}

}  // namespace

TWTOOL_COMMAND(
    "battle",
    "ATTACKER DEFENDER [--seed N] [--attack A] [--defence D] [--morale M] [--luck L] [--texts FILE] [--quiet]", Battle);
