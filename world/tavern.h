// The tavern (type 42): it offers one hero of the castle's faction for hire, drawn anew
// every week, and tells a rumour.
#pragma once

#include "world/building.h"

class Hero;

class Tavern : public Building {
public:
    TW_TYPE_TAG(Tavern)

    static constexpr int kMaxHeroes = 4;
    static constexpr int kRumours = 39;

    Tavern(Castle* castle, i32 type) : Building(castle, type) {}
    // The hero still offered goes with the tavern.
    ~Tavern() override;

    void Save(MemoryStream& out) const override;
    // A hero type the pool no longer holds: the record is read past and a new offer drawn.
    bool Load(MemoryStream& in) override;
    void OnBuilt() override;
    void OnNewWeek(const WeekEvent& event) override;

    Hero* GetHero() const { return hero_; }
    // The hero offered before goes back to the pool; then the given hero is offered, or
    // with none one of the faction's pool heroes is drawn.
    void SetHero(Hero* hero);
    bool CanHire() const;
    // Callers check CanHire first.
    Hero* HireHero();

    i32 Rumour() const { return rumour_; }

private:
    void DrawOffer();

    Hero* hero_ = nullptr;
    i32 rumour_ = 0;
};
