/*
 * Runs one seeded automatic battle and copies its result into a plain struct. RunBattle seeds the
 * world's generator, builds two sides that point at the armies in the run, and starts the battle
 * with a recording host that fills the same run through callbacks. ParseArmy and ToUtf8 convert
 * the text going in and out.
 */
#include "tools/lib/battle_harness.h"

#include <cstdlib>

#include "ai/auto_battle_host.h"
#include "world/game_core.h"
#include "world/creature_info.h"
#include "tools/lib/language_writer.h"

namespace twtool {

namespace {

// Holds a bare pointer to the caller's run, which must outlive the battle.
class RecordingHost : public AutoBattleHost {
public:
    RecordingHost(GameCore& core, BattleRun* run) : AutoBattleHost(core), run_(run) {}

    bool WantsTexts() const override { return true; }
    void AddLogLine(const String& line) override { run_->log.push_back(line); }
    void OnFinish() override {
        run_->outcome = result.outcome;
        run_->endKind = result.endKind;
        // Without a winner the side index is -1, since 0 and 1 are real sides.
        run_->winnerSide = result.winner ? result.winner->sideIndex : -1;
        run_->winnerLosses = result.winnerLosses;
        run_->loserLosses = result.loserLosses;
        run_->experience = result.experience;
        run_->rounds = battle.round;
        run_->attackerDamage = battle.sides.attacker ? battle.sides.attacker->damageTotal : 0;
        run_->defenderDamage = battle.sides.defender ? battle.sides.defender->damageTotal : 0;
    }

private:
    BattleRun* run_;
};

}  // namespace

BattleRun RunBattle(GameCore& core, const BattleSetup& setup) {
    BattleRun run;
    RandomSeed& random = core.GetWorld().Seed();
    // Seeding comes before the sides are built, so draws from here on start at the setup's seed.
    random.SetState(setup.seed);
    BattleSides sides;
    sides.attacker = new PlainBattleSide(core, 0, setup.attacker, setup.attackerStats, -1, &run.attacker);
    sides.defender = new PlainBattleSide(core, 1, setup.defender, setup.defenderStats, -1, &run.defender);
    RunBattleWithHost(new RecordingHost(core, &run), sides);
    run.seedAfter = random.State();
    return run;
}

// Clears the army first and fills slots from 0, so false can leave it partly filled. Empty text
// gives false.
bool ParseArmy(const std::string& text, Army* army) {
    army->Clear();
    int slot = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find(',', pos);
        if (end == std::string::npos) end = text.size();
        const std::string item = text.substr(pos, end - pos);
        const size_t x = item.find('x');
        if (x == std::string::npos || slot >= Army::kSlots) return false;
        char* stop = nullptr;
        // Base 10 matters: in "0x10" it stops at the x and reads creature 0, count 10, where base
        // 0 would read hexadecimal 16.
        const long creature = std::strtol(item.c_str(), &stop, 10);
        if (stop != item.c_str() + x) return false;
        const long count = std::strtol(item.c_str() + x + 1, &stop, 10);
        if (*stop != '\0' || creature < 0 || creature >= kCreatureTypeCount || count <= 0 || count > 0x7FFFFFFF)
            return false;
        army->SetSlot(slot++, static_cast<i32>(creature), static_cast<i32>(count));
        pos = end + 1;
    }
    return slot > 0;
}

std::string ToUtf8(const String& text) { return tools::Utf16ToUtf8(std::u16string(text.Chars(), text.Length())); }

}  // namespace twtool
