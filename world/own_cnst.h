// A construction a hero captures by visiting it; while owned it belongs to its owner's list,
// while neutral to the World's. Its visit, guards and weekly growth are completed with the
// map objects.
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
    virtual void OnOwnerChange(int32_t new_owner, int32_t old_owner);
    virtual void OnNewDay();
    virtual void OnNewWeek(const WeekEvent& event);

    int32_t VisionRadius() const;
    const OwnCnstTemplate* Template() const { return template_; }
    int32_t Owner() const { return owner_; }
    Army& Guards() { return guards_; }
    const Army& Guards() const { return guards_; }

private:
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
