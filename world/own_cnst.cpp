#include "world/own_cnst.h"

#include "engine/ui/message_dialog.h"
#include "engine/ui/picture_message_dialog.h"
#include "world/game_core.h"
#include "world/hero.h"
#include "world/own_cnst_template.h"
#include "world/player.h"
#include "world/week_event.h"

void OwnCnst::SetOwner(int32_t owner) {
    const int32_t old = owner_;
    owner_ = owner;
    OnOwnerChange(owner, old);
}

int OwnCnst::OnVisit(Hero* hero, bool interactive) {
    Player* player = hero ? hero->Owner() : nullptr;
    if (!player) return 1;
    const int32_t colour = player->ColourId();
    if (colour != owner_) {
        if (!guards_.IsEmpty()) {
            bool fight = true;
            if (interactive) {
                fight = TheGameCore.Choices().ChooseToFightGuards(GameText(template_ ? template_->name_text : -1),
                                                                  &guards_[0], colour, 1);
            }
            if (fight) {
                TheGameCore.StartBattle(hero, this);
            }
            return 0;
        }
        Capture(hero, interactive);
        return 1;
    }
    if (interactive) {
        TheGameCore.Choices().ArrangeGarrison(hero, this);
    } else {
        ShowInfo(hero, false);
    }
    return 1;
}

void OwnCnst::Capture(Hero* hero, bool interactive) {
    World& world = TheGameCore.GetWorld();
    Player* player = hero->Owner();
    if (owner_ == -1) {
        world.UnlinkNeutralOwnCnst(this);
    } else if (Player* old = world.FindPlayer(owner_)) {
        old->UnlinkOwnedObject(this);
        old->RecomputeVisibility();
    }
    SetOwner(player->ColourId());
    player->AddOwnedObject(this);
    ShowInfo(hero, interactive);
}

void OwnCnst::ShowInfo(Hero* hero, bool show) {
    if (!show || !template_) return;
    const int32_t frame = hero && hero->Owner() ? hero->Owner()->ColourId() : -1;
    const String title = GameText(template_->name_text);
    const String text = GameText(template_->info_text);
    if (template_->picture == OwnCnstTemplate::kNoPicture) {
        MessageDialog dialog(DialogRoot(), title, text, frame);
        dialog.RunModal();
    } else {
        PictureMessageDialog dialog(DialogRoot(), title, text, template_->picture, frame);
        dialog.RunModal();
    }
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
    World& world = TheGameCore.GetWorld();
    if (old_owner != -1)
        if (Player* p = world.FindPlayer(old_owner))
            for (int i = 0; i < Stat::Count; ++i) p->Bonus()[i] -= t->bonuses[i];
    if (new_owner != -1)
        if (Player* p = world.FindPlayer(new_owner))
            for (int i = 0; i < Stat::Count; ++i) p->Bonus()[i] += t->bonuses[i];
}
