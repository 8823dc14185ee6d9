#include "world/own_cnst.h"

#include "world/own_cnst_template.h"

void OwnCnst::SetOwner(int32_t owner) {
    const int32_t old = owner_;
    owner_ = owner;
    OnOwnerChange(owner, old);
}

void OwnCnst::OnOwnerChange(int32_t, int32_t) {}
void OwnCnst::OnNewDay() {}
void OwnCnst::OnNewWeek(const WeekEvent&) {}

int32_t OwnCnst::VisionRadius() const { return template_ ? template_->vision_radius : 0; }
