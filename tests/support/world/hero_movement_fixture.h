// A hero's walk on a seen 24 x 24 map: a human hero at (5, 5) with a computer rival, and the
// sites, castles and taps the walking tests put in his way.
#pragma once

#include <gtest/gtest.h>

#include "support/world/small_world.h"
#include "world/castle.h"
#include "world/map_guard.h"
#include "world/map_header.h"
#include "world/map_item.h"
#include "world/own_cnst.h"
#include "world/own_cnst_template.h"
#include "world/vis_cnst.h"
#include "world/vis_cnst_template.h"
#include "world/world.h"

class HeroMovementTest : public SmallWorld {
protected:
    void SetUp() override {
        SmallWorld::SetUp();
        for (int i = 0; i < 4; ++i) AddHeroTemplate(0);
        db().BuildHeroPool();
        MakeMap(24, 24);
        human = AddPlayer(0);
        rival = AddPlayer(1, PlayerKind::Computer);
        // The whole map has been seen; heroes see 3 cells around them.
        human->Fog().Fill(FogMap::Seen);
        rival->Fog().Fill(FogMap::Seen);
        hero = Walker(0, human, Point(5, 5));
        world().BeginGame();
    }
    void TearDown() override {
        delete siteTemplate;
        world().Clear();
        for (OwnCnstTemplate* t : db().ownCnstTemplates) delete t;
        db().ownCnstTemplates.Clear();
        SmallWorld::TearDown();
    }

    Hero* Walker(u16 type, Player* owner, Point cell) {
        Hero* h = PlaceHero(type, owner, cell);
        h->Base()[Stat::Vision] = 3;
        h->movementPoints = 500;
        owner->RecomputeVisibility();
        owner->SetChanged();
        return h;
    }

    Castle* AddCastleAt(Point cell, int owner) {
        CastleType* type = const_cast<CastleType*>(AddCastleType(0, 1));
        type->cells.Append(CellOffset{-1, 0});
        type->cells.Append(CellOffset{0, -1});
        Castle* castle = new Castle(world(), type, cell, String(u"Keep"));
        if (owner != -1) castle->SetOwner(owner);
        world().AddCastle(castle);
        for (Player* p : world().Players()) p->SetChanged();
        return castle;
    }

    // Two taps: plan, then walk.
    void Walk(Point target) {
        hero->MoveTo(target);
        ASSERT_FALSE(hero->path.IsEmpty()) << "no route to " << target.x << "," << target.y;
        hero->MoveTo(target);
    }

    // A site of two cells with its entry at the cell; the cell left of it cannot be walked.
    VisCnst* AddSiteAt(Point entry) {
        siteTemplate = new VisCnstTemplate(0, 0, 0, 0, 0, 0);
        siteTemplate->cells.Append(CellOffset{0, 0});
        siteTemplate->cells.Append(CellOffset{-1, 0});
        VisCnst* site = static_cast<VisCnst*>(siteTemplate->CreateInstance(world(), entry));
        world().AddVisCnst(site);
        world().SetTerrainCost(entry.x - 1, entry.y, -128);
        Refresh();
        return site;
    }

    // Every player knows what is in sight now, as after a turn's start.
    void Refresh() {
        for (Player* p : world().Players()) {
            p->RecomputeVisibility();
            p->ClearObjectChanges();
            p->SetChanged();
        }
    }

    Player* human = nullptr;
    Player* rival = nullptr;
    Hero* hero = nullptr;
    VisCnstTemplate* siteTemplate = nullptr;
};
