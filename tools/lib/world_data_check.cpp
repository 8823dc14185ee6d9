/*
 * Lists the records of a world file as text, parsing bytes that are already in memory; the path
 * serves only in messages. A refused file prints nothing on out. An accepted one gets a summary
 * line, then one line per record, put together from several prints: the helpers begin with a space
 * and leave the newline to the caller. Text and sprite numbers are printed as stored, without
 * looking up what they refer to.
 */
#include "tools/lib/world_data_check.h"

#include <cstdio>

#include "engine/util/array.h"
#include "tools/lib/objects_data.h"
#include "world/artifact.h"
#include "world/avatar.h"
#include "world/castle_type.h"
#include "world/data_reader.h"
#include "world/game_database.h"
#include "world/hero_template.h"
#include "world/own_cnst_template.h"
#include "world/spell.h"
#include "world/vis_cnst_template.h"

namespace tools {

namespace {

// The word "cells" appears even for an empty list, unlike the stats below, which vanish when there
// are none.
void PrintCells(FILE* out, const Array<CellOffset>& cells) {
    std::fprintf(out, " cells");
    for (const CellOffset& c : cells) std::fprintf(out, " (%d,%d)", c.dx, c.dy);
}

// Prints only stats that are not zero, negative ones included. The flag puts the heading before
// the first one alone: with values 0, 2, 0, 3 the heading precedes the 2 and a plain space
// precedes the 3. If all are zero, nothing is printed.
void PrintStats(FILE* out, const StatBlock& s) {
    bool any = false;
    for (int i = 0; i < Stat::Count; ++i) {
        if (s[i] == 0) continue;
        std::fprintf(out, "%s%s=%d", any ? " " : " stats ", StatName(i), s[i]);
        any = true;
    }
}

}  // namespace

int CheckObjectsFile(const std::string& path, const std::vector<u8>& bytes, FILE* out, FILE* err) {
    GameDatabase db;
    if (!db.ParseObjects(bytes.data(), static_cast<u32>(bytes.size()))) {
        std::fprintf(err, "%s: refused: %s\n", path.c_str(), db.LoadError());
        return 1;
    }
    std::fprintf(out,
                 "%s: %u hero templates, %u VisCnst templates, %u OwnCnst templates, %u castle types, "
                 "%u artifacts, %u obstacle types, %u spells\n",
                 path.c_str(), db.heroPool.TemplateCount(), db.visCnstTemplates.Count(), db.ownCnstTemplates.Count(),
                 db.castleTypes.Count(), db.artifacts.Count(), db.obstacleTypes.Count(), db.spells.Count());
    for (const HeroTemplate* h : db.heroPool.templates) {
        std::fprintf(out, "hero %u: class %d name %d portraits %u/%u", h->index, h->heroClass, h->nameText, h->portrait,
                     h->largePortrait);
        PrintStats(out, h->stats);
        std::fprintf(out, " skills");
        // Each skill is a pair of number and level, so skill 3 at level 2 prints as 3:2.
        for (const SecondarySkill& s : h->skills) std::fprintf(out, " %u:%u", s.skill, s.level);
        std::fprintf(out, " spells");
        for (u16 id : h->spells) std::fprintf(out, " %u", id);
        std::fprintf(out, " hire");
        // The costs are told apart by position alone, so zeros are printed too.
        for (int r = 0; r < Resources::kCount; ++r) std::fprintf(out, " %d", h->hireCost[r]);
        std::fprintf(out, "\n");
    }
    // Walks by position because an entry can be null and then has no index of its own to print.
    // The gap gets its own line, which keeps the listed numbers equal to the positions in the
    // file's list.
    for (u32 i = 0; i < db.visCnstTemplates.Count(); ++i) {
        const VisCnstTemplate* t = db.visCnstTemplates[i];
        if (!t) {
            std::fprintf(out, "viscnst %u: (unknown kind, no template)\n", i);
            continue;
        }
        std::fprintf(out, "viscnst %u: kind %d name %d texts %d %d %d", i, t->kind, t->nameText, t->firstVisitText1,
                     t->firstVisitText2, t->visitedText);
        // The fields above are common to all templates; the tests from here add those of the
        // particular class. They rely on ObjectAs giving null for a template of another class. A
        // template that matches none shows just the common fields and its cells.
        if (auto* m = ObjectAs<MovementCnstTemplate>(t)) std::fprintf(out, " movement %d", m->movement);
        if (auto* m = ObjectAs<ManaCnstTemplate>(t)) std::fprintf(out, " mana factor %d", m->manaFactor);
        if (auto* m = ObjectAs<MoraleLuckCnstTemplate>(t)) std::fprintf(out, " morale %d luck %d", m->morale, m->luck);
        // These four values have no names beside them, so zeros stay in to keep each in its place.
        if (auto* m = ObjectAs<StatBonusCnstTemplate>(t))
            std::fprintf(out, " stats %d %d %d %d", m->stats[0], m->stats[1], m->stats[2], m->stats[3]);
        if (auto* m = ObjectAs<CreatureDwellingTemplate>(t)) std::fprintf(out, " creature %d", m->creature);
        PrintCells(out, t->cells);
        std::fprintf(out, "\n");
    }
    for (u32 i = 0; i < db.ownCnstTemplates.Count(); ++i) {
        const OwnCnstTemplate* t = db.ownCnstTemplates[i];
        if (!t) {
            std::fprintf(out, "owncnst %u: (unknown kind, no template)\n", i);
            continue;
        }
        std::fprintf(out, "owncnst %u: kind %d vision %u name %d info %d picture %u", i, t->kind, t->visionRadius,
                     t->nameText, t->infoText, t->picture);
        // Other kinds have no bonuses to show and go straight on to the cells.
        if (auto* b = ObjectAs<BonusOwnCnstTemplate>(t)) PrintStats(out, b->bonuses);
        PrintCells(out, t->cells);
        std::fprintf(out, "\n");
    }
    for (const CastleType* t : db.castleTypes) {
        std::fprintf(out, "castle type %u: faction %d size class %d orientation %d name %d", t->index, t->faction,
                     t->sizeClass, t->orientation, t->nameText);
        PrintCells(out, t->cells);
        std::fprintf(out, "\n");
    }
    for (u32 i = 0; i < db.artifacts.Count(); ++i) {
        const Artifact* a = db.artifacts[i];
        if (!a) {
            std::fprintf(out, "artifact %u: (not of kind 1, no artifact)\n", i);
            continue;
        }
        std::fprintf(out, "artifact %u: name %d description %d picture %u value %d slot %d level %d skill %d", i,
                     a->nameText, a->descriptionText, a->picture, a->value, a->slotType, a->requiredLevel,
                     a->requiredSkill);
        // static_cast checks nothing at run time, so the kind must be tested first: it is what
        // tells that the object is a BonusArtifact.
        if (a->kind == 1) PrintStats(out, static_cast<const BonusArtifact*>(a)->bonuses);
        std::fprintf(out, "\n");
    }
    for (u32 i = 0; i < db.obstacleTypes.Count(); ++i) {
        const ObstacleType& o = db.obstacleTypes[i];
        // The mask is in hexadecimal so that its bits can be read off: a mask of 5 prints as 0x05,
        // bits 0 and 2.
        std::fprintf(out, "obstacle %u: terrains 0x%02X sprite %u offset (%d,%d) width %u\n", i, o.terrainMask,
                     o.sprite, o.dx, o.dy, o.width);
    }
    return 0;
}

int CheckAvatarsFile(const std::string& path, const std::vector<u8>& bytes, FILE* out, FILE* err) {
    // The reader has to outlive the parse, since it holds the reason for a refusal.
    DataReader reader(bytes.data(), static_cast<u32>(bytes.size()));
    Array<Avatar*> avatars;
    const bool ok = ParseAvatars(reader, avatars);
    if (ok) {
        std::fprintf(out, "%s: %u avatars\n", path.c_str(), avatars.Count());
        for (u32 i = 0; i < avatars.Count(); ++i) {
            const Avatar* a = avatars[i];
            std::fprintf(out, "avatar %u: name %d pieces", i, a->nameText);
            // A piece reads as sprite@(dx,dy)/layer: sprite 12 one step up in layer 2 is
            // 12@(0,-1)/2.
            for (const AvatarPiece& p : a->pieces) std::fprintf(out, " %u@(%d,%d)/%u", p.sprite, p.dx, p.dy, p.layer);
            PrintCells(out, a->cells);
            std::fprintf(out, " flags");
            for (const AvatarCell& f : a->flagPoints) std::fprintf(out, " (%d,%d)", f.dx, f.dy);
            std::fprintf(out, "\n");
        }
    } else {
        std::fprintf(err, "%s: refused: %s\n", path.c_str(), reader.Error());
    }
    // The list holds bare pointers owned here, so whatever it contains is freed after a refusal as
    // well.
    for (Avatar* a : avatars) delete a;
    return ok ? 0 : 1;
}

}  // namespace tools
