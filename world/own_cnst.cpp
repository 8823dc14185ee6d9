/*
 * Runs the life of a capturable construction: a visit leads to a fight, a capture or a garrison
 * exchange, and a capture moves the object between owner lists. Ownership changes pass through
 * SetOwner, whose hook lets the bonus variant shift its stats from the old player to the new one.
 * The value -1 in owner_ means neutral, and it decides both which list is left on capture and
 * whether the guards grow.
 */
#include "world/own_cnst.h"

#include "world/game_core.h"
#include "world/hero.h"
#include "world/own_cnst_template.h"
#include "world/player.h"
#include "world/week_event.h"

// owner_ already holds the new value when the hook runs, so the previous owner reaches it only as
// an argument. The hook is called even when the two are equal.
void OwnCnst::SetOwner(i32 owner) {
    const i32 old = owner_;
    owner_ = owner;
    OnOwnerChange(owner, old);
}

int OwnCnst::OnVisit(Hero* hero) {
    Player* player = hero ? hero->Owner() : nullptr;
    if (!player) return 1;
    const i32 colour = player->ColourId();
    if (colour != owner_) {
        if (!guards_.IsEmpty()) {
            if (hero->Choices().ChooseToFightGuards(GameText(template_ ? template_->nameText : -1), &guards_[0], colour,
                                                    GuardCount::Words)) {
                GetWorld().Core().StartBattle(hero, this);
            }
            // The hero stops here whether he accepted the fight or refused it; ownership is not
            // touched on this path.
            return 0;
        }
        Capture(hero);
        return 1;
    }
    hero->Choices().ArrangeGarrison(hero, this);
    return 1;
}

// The object leaves its old list before it joins the new one, because it carries a single pair of
// list links. The old player's visibility is recomputed after the unlinking, when the construction
// no longer counts among his objects.
void OwnCnst::Capture(Hero* hero) {
    World& world = GetWorld();
    Player* player = hero->Owner();
    if (owner_ == -1) {
        world.UnlinkNeutralOwnCnst(this);
    } else if (Player* old = world.FindPlayer(owner_)) {
        old->UnlinkOwnedObject(this);
        old->RecomputeVisibility();
    }
    SetOwner(player->ColourId());
    player->AddOwnedObject(this);
    ShowInfo(hero);
}

void OwnCnst::ShowInfo(Hero* hero) {
    if (!template_ || !hero) return;
    // The u16 marker 0xFFFF would widen to 65535, so it is turned into -1 for the message call.
    const i32 picture = template_->picture == OwnCnstTemplate::kNoPicture ? -1 : template_->picture;
    GetWorld().Core().ShowMessage(hero->Owner(), GameText(template_->nameText), GameText(template_->infoText), picture);
}

void OwnCnst::OnOwnerChange(i32, i32) {}
void OwnCnst::OnNewDay() {}

void OwnCnst::OnNewWeek(const WeekEvent&) {
    if (owner_ != -1) return;
    // Empty slots are passed over, so growth enlarges existing stacks but never starts a new one.
    for (int i = 0; i < Army::kSlots; ++i)
        if (!guards_[i].IsEmpty()) guards_[i].Grow(1);
}

i32 OwnCnst::VisionRadius() const { return template_ ? template_->visionRadius : 0; }

void BonusOwnCnst::OnOwnerChange(i32 new_owner, i32 old_owner) {
    if (new_owner == old_owner) return;
    // As matches exact tags, so a template that is not a BonusOwnCnstTemplate gives null here and
    // no stats change.
    const BonusOwnCnstTemplate* t = ObjectAs<BonusOwnCnstTemplate>(Template());
    if (!t) return;
    World& world = GetWorld();
    // A bonus to every hero's vision changes their sight where they stand.
    if (old_owner != -1)
        if (Player* p = world.FindPlayer(old_owner)) {
            // Takes off exactly what the capture added, which holds only while the template's
            // bonuses stay unchanged. Going from owner 2 to owner 5 subtracts from 2 and then adds
            // to 5; going from -1 to 5 only adds.
            for (int i = 0; i < Stat::Count; ++i) p->Bonus()[i] -= t->bonuses[i];
            p->RefreshSight();
        }
    if (new_owner != -1)
        if (Player* p = world.FindPlayer(new_owner)) {
            for (int i = 0; i < Stat::Count; ++i) p->Bonus()[i] += t->bonuses[i];
            p->RefreshSight();
        }
}
