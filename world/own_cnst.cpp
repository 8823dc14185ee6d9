#include "world/own_cnst.h"

#include "world/game.h"
#include "world/own_cnst_template.h"
#include "world/player.h"
#include "world/week_event.h"

void OwnCnst::SetOwner(int32_t owner) {
    const int32_t old = owner_;
    owner_ = owner;
    OnOwnerChange(owner, old);
}

void OwnCnst::OnOwnerChange(int32_t, int32_t) {}
void OwnCnst::OnNewDay() {}

void OwnCnst::OnNewWeek(const WeekEvent&) {
    if (owner_ != -1) return;
    for (int i = 0; i < Army::kSlots; ++i)
        if (!guards_[i].IsEmpty()) guards_[i].Grow(1);
}

int32_t OwnCnst::VisionRadius() const { return template_ ? template_->vision_radius : 0; }

void BonusOwnCnst::OnOwnerChange(int32_t new_owner, int32_t old_owner) {
    if (new_owner == old_owner) return;
    const BonusOwnCnstTemplate* t = ObjectAs<BonusOwnCnstTemplate>(Template());
    if (!t) return;
    World& world = TheGame.GetWorld();
    if (old_owner != -1)
        if (Player* p = world.FindPlayer(old_owner))
            for (int i = 0; i < Stat::Count; ++i) p->Bonus()[i] -= t->bonuses[i];
    if (new_owner != -1)
        if (Player* p = world.FindPlayer(new_owner))
            for (int i = 0; i < Stat::Count; ++i) p->Bonus()[i] += t->bonuses[i];
}
