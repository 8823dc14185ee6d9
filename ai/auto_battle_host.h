// The host of a battle that no shown player takes part in: the combat AI commands both sides and
// the whole battle is resolved at once, without drawing.
#pragma once

#include "combat/battle_host.h"

class AutoBattleHost : public BattleHost {
public:
    // A battle that reaches this many rounds ends as a win for the defender.
    static constexpr i32 kRoundCap = 200;

    explicit AutoBattleHost(GameCore& core) : BattleHost(core) {}

    void OnStart() override {}
    void Run() override;
    void OnFinish() override {}
    void AddLogLine(const String&) override {}
    void ShowFloatingText(const String&, const Point&) override {}
    // Nobody reads the texts of a battle fought unseen.
    bool WantsTexts() const override { return false; }
};
