// A construction a hero captures by visiting it (a mine, a watchtower); while owned it belongs
// to its owner's list, while neutral to the World's. Up to seven guard stacks fight any hero of
// another player; they grow weekly while the construction is neutral, and the owner's heroes
// exchange troops with them.
#pragma once

#include <cstdint>

#include "world/army.h"
#include "world/construction.h"

class OwnCnstTemplate;
struct WeekEvent;

class OwnCnst : public Construction {
public:
    TW_TYPE_TAG(OwnCnst)

    OwnCnst(const OwnCnstTemplate* cnst_template, Point cell) : Construction(cell), template_(cnst_template) {}

    // Stores the owner (colour id, -1 neutral), then OnOwnerChange (new, previous).
    void SetOwner(int32_t owner);

    // A hero reaches the construction: his player answers whether he fights its guards and
    // arranges the garrison of his own. 1: the hero may go on; 0: a battle was started or the
    // fight refused.
    int OnVisit(Hero* hero) override;
    virtual void OnOwnerChange(int32_t new_owner, int32_t old_owner);
    virtual void OnNewDay();
    virtual void OnNewWeek(const WeekEvent& event);
    // The capture message, told to the hero's player.
    virtual void ShowInfo(Hero* hero);

    int32_t VisionRadius() const;
    const OwnCnstTemplate* Template() const { return template_; }
    int32_t Owner() const { return owner_; }
    Army& Guards() { return guards_; }
    const Army& Guards() const { return guards_; }

private:
    void Capture(Hero* hero);

    Army guards_;
    const OwnCnstTemplate* template_;
    int32_t owner_ = -1;
};

// Kind 1: its template's bonuses go to the owning player's bonus block while he holds it.
class BonusOwnCnst : public OwnCnst {
public:
    using OwnCnst::OwnCnst;
    void OnOwnerChange(int32_t new_owner, int32_t old_owner) override;
};
