// A construction a hero captures by visiting it (a mine, a watchtower); while owned it belongs
// to its owner's list, while neutral to the World's. Up to seven guard stacks fight any hero of
// another player; they grow weekly while the construction is neutral, and the owner's heroes
// exchange troops with them.
#pragma once

#include "engine/util/types.h"

#include "world/army.h"
#include "world/construction.h"

class OwnCnstTemplate;
struct WeekEvent;

class OwnCnst : public Construction {
public:
    TW_TYPE_TAG(OwnCnst)

    OwnCnst(World& world, const OwnCnstTemplate* cnst_template, Point cell)
        : Construction(world, cell), template_(cnst_template) {}

    // Stores the owner (colour id, -1 neutral), then OnOwnerChange (new, previous).
    void SetOwner(i32 owner);

    // A hero reaches the construction: his player answers whether he fights its guards and
    // arranges the garrison of his own. 1: the hero may go on; 0: a battle was started or the
    // fight refused.
    int OnVisit(Hero* hero) override;
    virtual void OnOwnerChange(i32 new_owner, i32 old_owner);
    virtual void OnNewDay();
    virtual void OnNewWeek(const WeekEvent& event);
    // The capture message, told to the hero's player.
    virtual void ShowInfo(Hero* hero);

    i32 VisionRadius() const;
    const OwnCnstTemplate* Template() const { return template_; }
    i32 Owner() const { return owner_; }
    Army& Guards() { return guards_; }
    const Army& Guards() const { return guards_; }

private:
    void Capture(Hero* hero);

    Army guards_;
    const OwnCnstTemplate* template_;
    i32 owner_ = -1;
};

// Kind 1: its template's bonuses go to the owning player's bonus block while he holds it.
class BonusOwnCnst : public OwnCnst {
public:
    using OwnCnst::OwnCnst;
    void OnOwnerChange(i32 new_owner, i32 old_owner) override;
};
