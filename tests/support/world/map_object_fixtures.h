// The fixtures of the map objects' tests: a small world with heroes to send to visitable and
// ownable constructions, map items and wandering guards. The world's tests hold the rules, the
// screens' the dialogs a visit shows, the computer players' the choices they make.
#pragma once

#include <memory>
#include <vector>

#include "support/world/small_world.h"
#include "world/map_guard.h"
#include "world/map_item.h"
#include "world/own_cnst.h"
#include "world/own_cnst_template.h"
#include "world/vis_cnst.h"
#include "world/vis_cnst_template.h"

class VisCnstTest : public SmallWorld {
protected:
    void SetUp() override {
        SmallWorld::SetUp();
        MakeMap(20, 20);
        for (int i = 0; i < 3; ++i) AddHeroTemplate(0);
        db().BuildHeroPool();
    }
    // Templates live as long as the test.
    template <class T, class... A>
    T* Template(A... args) {
        T* t = new T(args...);
        templates_.emplace_back(t);
        return t;
    }
    VisCnst* Add(VisCnstTemplate* t, Point cell) {
        VisCnst* c = ObjectAs<VisCnst>(t->CreateInstance(world(), cell));
        world().AddVisCnst(c);
        return c;
    }
    // A site that gives experience, with texts 1 and 2 at a first visit and 3 after it.
    VisCnst* AddExperienceSite(Point cell) {
        return Add(Template<ExperienceCnstTemplate>(i16(0), u16(0), i16(1), i16(2), i16(3)), cell);
    }
    // A dwelling of three creatures of type 8.
    CreatureDwelling* AddDwelling(Point cell) {
        return static_cast<CreatureDwelling*>(
            Add(Template<CreatureDwellingTemplate>(i16(0), u16(8), i16(1), i16(2), i16(3), 3), cell));
    }
    Hero* HeroOf(Player* owner) {
        Hero* h = PlaceHero(next_, owner, Point(1 + next_, 1));
        ++next_;
        return h;
    }

    std::vector<std::unique_ptr<VisCnstTemplate>> templates_;
    u16 next_ = 0;
};

class OwnCnstTest : public SmallWorld {
protected:
    void SetUp() override {
        SmallWorld::SetUp();
        MakeMap(16, 16);
        for (int i = 0; i < 3; ++i) AddHeroTemplate(0);
        db().BuildHeroPool();
        bonuses[Stat::Attack] = 2;
        bonuses[38] = 1000;  // daily gold
        bonuses[40] = 2;
    }
    Hero* HeroOf(Player* owner) {
        Hero* h = PlaceHero(next_, owner, Point(2 + next_, 2));
        ++next_;
        h->GetArmy().Clear();
        h->GetArmy().SetSlot(0, 17, 20);
        return h;
    }
    OwnCnst* AddMine(const OwnCnstTemplate& t, Point cell) {
        OwnCnst* c = ObjectAs<OwnCnst>(const_cast<OwnCnstTemplate&>(t).CreateInstance(world(), cell));
        world().AddOwnCnst(c);
        return c;
    }

    StatBlock bonuses;
    u16 next_ = 0;
};

class MapItemTest : public SmallWorld {
protected:
    void SetUp() override {
        SmallWorld::SetUp();
        MakeMap(16, 16);
        for (int i = 0; i < 2; ++i) AddHeroTemplate(0);
        db().BuildHeroPool();
    }
    Hero* HeroOf(Player* owner) {
        Hero* h = PlaceHero(next_, owner, Point(2 + next_, 2));
        ++next_;
        return h;
    }
    u16 next_ = 0;
};

class MapGuardTest : public SmallWorld {
protected:
    void SetUp() override {
        SmallWorld::SetUp();
        MakeMap(16, 16);
        for (int i = 0; i < 4; ++i) AddHeroTemplate(0);
        db().BuildHeroPool();
    }
    MapGuard* AddGuard(Point cell, int creature, int count, int roll, int disposition, u8 fixed = 0) {
        MapGuard* g = new MapGuard(world(), cell, creature, count, roll, disposition, fixed);
        world().AddMapGuard(g);
        return g;
    }
    Hero* HeroWith(Player* owner, int creature, int count) {
        Hero* h = PlaceHero(nextHero_, owner, Point(5 + nextHero_, 5));
        ++nextHero_;
        h->GetArmy().Clear();
        h->GetArmy().SetSlot(0, creature, count);
        return h;
    }

private:
    u16 nextHero_ = 0;
};
