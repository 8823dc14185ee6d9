// What the world asks a player, and what it shows him, while his heroes act: the choices the
// rules leave to him and the news only he is told. Every player has one: the screens answer
// for the player being viewed (FirstOfferChoices keeps what is offered first when there are no
// screens), AIPlayer for a computer player, UnshownChoices for a human no one is shown.
#pragma once

#include "engine/util/types.h"

#include "engine/util/array.h"

class Castle;
class Hero;
class OwnCnst;
class Player;
class String;
class TreasureChestItem;
struct CreatureStack;
struct LevelUpChoice;
struct WeekEvent;

// The reward a hero takes from a treasure chest, and how much of it.
// How a guarded site's question counts its guards: in army-size words or in exact numbers; the
// number is the count style of the creature labels.
enum class GuardCount : i32 { Words = 1, Exact = 2 };

struct ChestReward {
    enum Kind : i32 { None = 0, Gold = 1, Experience = 2 };
    i32 kind = None;
    i32 amount = 0;
};

// How a hero meets the guards of a map item: he fights them, leaves the item, or takes it
// past them (where no one is shown, the guards of items do not fight).
enum class ItemGuardAnswer : i32 { Leave = 0, Fight = 1, Take = 2 };

class PlayerChoices {
public:
    virtual ~PlayerChoices() = default;

    // The skill the hero learns or improves of the (up to) two offered; -1 for none.
    virtual int ChooseLevelUpSkill(Hero* hero, const LevelUpChoice& choice) = 0;
    // Creatures offer to join the hero (the question under its title): whether he takes them.
    virtual bool ChooseToJoin(Hero* hero, const CreatureStack& stack, const String& title, const String& question) = 0;
    // Creatures that join an army with no free slot: the player makes room or lets them go.
    virtual void PlaceJoiningCreatures(Hero* hero, const CreatureStack& stack) = 0;
    // Guards that would flee the hero: whether he lets them go (else he fights them).
    virtual bool ChooseToLetGo(Hero* hero, const String& question) = 0;
    // Whether the hero fights the guards of a site; a construction's are counted in army-size
    // words, a map item's exactly.
    virtual bool ChooseToFightGuards(const String& site, const CreatureStack* guards, i32 frame, GuardCount count) = 0;
    // The guards of a map item the hero reached; the player is asked as for a guarded site.
    virtual ItemGuardAnswer ChooseAtItemGuards(const String& item, const CreatureStack* guards);
    virtual ChestReward ChooseChestReward(Hero* hero, const TreasureChestItem* chest) = 0;
    // The hero comes again to a site he has visited: whether its effect applies again (else he
    // is told it was visited).
    virtual bool ChooseToVisitAgain(Hero* hero) = 0;
    // The hero moves creatures between his army and his player's construction.
    virtual void ArrangeGarrison(Hero* hero, OwnCnst* construction) = 0;
    // The castle a town portal takes the hero to; null when the player gives up.
    virtual Castle* ChooseTravelTarget(Player* owner, const String& title) = 0;

protected:
    PlayerChoices() = default;
    PlayerChoices(const PlayerChoices&) = default;
    PlayerChoices& operator=(const PlayerChoices&) = default;
};

// The answers for the player being viewed when there are no screens to ask him: the first
// offer, a fight, the gold, and a visited site turns the hero away.
class FirstOfferChoices : public PlayerChoices {
public:
    int ChooseLevelUpSkill(Hero* hero, const LevelUpChoice& choice) override;
    bool ChooseToJoin(Hero*, const CreatureStack&, const String&, const String&) override { return true; }
    void PlaceJoiningCreatures(Hero*, const CreatureStack&) override {}
    bool ChooseToLetGo(Hero*, const String&) override { return false; }
    bool ChooseToFightGuards(const String&, const CreatureStack*, i32, GuardCount) override { return true; }
    ChestReward ChooseChestReward(Hero* hero, const TreasureChestItem* chest) override;
    bool ChooseToVisitAgain(Hero*) override { return false; }
    void ArrangeGarrison(Hero*, OwnCnst*) override {}
    Castle* ChooseTravelTarget(Player*, const String&) override { return nullptr; }
};

// The answers of a player no one is shown the question: the rules' own, the first offer but
// for these. Creatures that offer to join are refused, the guards of an item let him take it,
// a chest gives nothing, a visited site acts again, and either offered skill is drawn.
class UnshownChoices : public FirstOfferChoices {
public:
    int ChooseLevelUpSkill(Hero* hero, const LevelUpChoice& choice) override;
    bool ChooseToJoin(Hero*, const CreatureStack&, const String&, const String&) override { return false; }
    ItemGuardAnswer ChooseAtItemGuards(const String&, const CreatureStack*) override { return ItemGuardAnswer::Take; }
    ChestReward ChooseChestReward(Hero*, const TreasureChestItem*) override { return ChestReward(); }
    bool ChooseToVisitAgain(Hero*) override { return true; }
};
