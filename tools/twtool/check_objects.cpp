// twtool check for objects.dat and Avatars.dat.
#include <cstdio>
#include <strings.h>

#include "engine/util/array.h"
#include "tools/lib/objects_data.h"
#include "tools/twtool/check_format.h"
#include "world/artifact.h"
#include "world/avatar.h"
#include "world/castle_type.h"
#include "world/data_reader.h"
#include "world/game_database.h"
#include "world/hero_template.h"
#include "world/own_cnst_template.h"
#include "world/spell.h"
#include "world/vis_cnst_template.h"

namespace {

bool IsObjects(const std::string& path, const std::vector<uint8_t>& bytes) {
    if (bytes.size() >= 4 && bytes[0] == 0x7F && bytes[1] == 0xC8 && bytes[2] == 0xAB && bytes[3] == 0xAE) return true;
    return strcasecmp(twtool::BaseName(path).c_str(), "objects.dat") == 0;
}

bool IsAvatars(const std::string& path, const std::vector<uint8_t>&) {
    return strcasecmp(twtool::BaseName(path).c_str(), "Avatars.dat") == 0;
}

void PrintCells(const Array<CellOffset>& cells) {
    std::printf(" cells");
    for (const CellOffset& c : cells) std::printf(" (%d,%d)", c.dx, c.dy);
}

void PrintStats(const StatBlock& s) {
    bool any = false;
    for (int i = 0; i < Stat::Count; ++i) {
        if (s[i] == 0) continue;
        std::printf("%s%s=%d", any ? " " : " stats ", tools::StatName(i), s[i]);
        any = true;
    }
}

int CheckObjects(const std::string& path, const std::vector<uint8_t>& bytes) {
    GameDatabase db;
    if (!db.ParseObjects(bytes.data(), static_cast<uint32_t>(bytes.size()))) {
        std::fprintf(stderr, "%s: refused: %s\n", path.c_str(), db.LoadError());
        return 1;
    }
    std::printf("%s: %u hero templates, %u VisCnst templates, %u OwnCnst templates, %u castle types, "
                "%u artifacts, %u obstacle types, %u spells\n",
                path.c_str(), db.hero_pool.TemplateCount(), db.vis_cnst_templates.Count(),
                db.own_cnst_templates.Count(), db.castle_types.Count(), db.artifacts.Count(),
                db.obstacle_types.Count(), db.spells.Count());
    for (const HeroTemplate* h : db.hero_pool.templates) {
        std::printf("hero %u: class %d name %d portraits %u/%u", h->index, h->hero_class, h->name_text, h->portrait,
                    h->large_portrait);
        PrintStats(h->stats);
        std::printf(" skills");
        for (const SecondarySkill& s : h->skills) std::printf(" %u:%u", s.skill, s.level);
        std::printf(" spells");
        for (uint16_t id : h->spells) std::printf(" %u", id);
        std::printf(" hire");
        for (int r = 0; r < Resources::kCount; ++r) std::printf(" %d", h->hire_cost[r]);
        std::printf("\n");
    }
    for (u32 i = 0; i < db.vis_cnst_templates.Count(); ++i) {
        const VisCnstTemplate* t = db.vis_cnst_templates[i];
        if (!t) {
            std::printf("viscnst %u: (unknown kind, no template)\n", i);
            continue;
        }
        std::printf("viscnst %u: kind %d name %d texts %d %d %d", i, t->kind, t->name_text, t->first_visit_text1,
                    t->first_visit_text2, t->visited_text);
        if (auto* m = ObjectAs<MovementCnstTemplate>(t)) std::printf(" movement %d", m->movement);
        if (auto* m = ObjectAs<ManaCnstTemplate>(t)) std::printf(" mana factor %d", m->mana_factor);
        if (auto* m = ObjectAs<MoraleLuckCnstTemplate>(t)) std::printf(" morale %d luck %d", m->morale, m->luck);
        if (auto* m = ObjectAs<StatBonusCnstTemplate>(t))
            std::printf(" stats %d %d %d %d", m->stats[0], m->stats[1], m->stats[2], m->stats[3]);
        if (auto* m = ObjectAs<CreatureDwellingTemplate>(t)) std::printf(" creature %d", m->creature);
        PrintCells(t->cells);
        std::printf("\n");
    }
    for (u32 i = 0; i < db.own_cnst_templates.Count(); ++i) {
        const OwnCnstTemplate* t = db.own_cnst_templates[i];
        if (!t) {
            std::printf("owncnst %u: (unknown kind, no template)\n", i);
            continue;
        }
        std::printf("owncnst %u: kind %d vision %u name %d info %d picture %u", i, t->kind, t->vision_radius,
                    t->name_text, t->info_text, t->picture);
        if (auto* b = ObjectAs<BonusOwnCnstTemplate>(t)) PrintStats(b->bonuses);
        PrintCells(t->cells);
        std::printf("\n");
    }
    for (const CastleType* t : db.castle_types) {
        std::printf("castle type %u: faction %d size class %d orientation %d name %d", t->index, t->faction,
                    t->size_class, t->orientation, t->name_text);
        PrintCells(t->cells);
        std::printf("\n");
    }
    for (u32 i = 0; i < db.artifacts.Count(); ++i) {
        const Artifact* a = db.artifacts[i];
        if (!a) {
            std::printf("artifact %u: (not of kind 1, no artifact)\n", i);
            continue;
        }
        std::printf("artifact %u: name %d description %d picture %u value %d slot %d level %d skill %d", i,
                    a->name_text, a->description_text, a->picture, a->value, a->slot_type, a->required_level,
                    a->required_skill);
        if (a->kind == 1) PrintStats(static_cast<const BonusArtifact*>(a)->bonuses);
        std::printf("\n");
    }
    for (u32 i = 0; i < db.obstacle_types.Count(); ++i) {
        const ObstacleType& o = db.obstacle_types[i];
        std::printf("obstacle %u: terrains 0x%02X sprite %u offset (%d,%d) width %u\n", i, o.terrain_mask, o.sprite,
                    o.dx, o.dy, o.width);
    }
    return 0;
}

int CheckAvatars(const std::string& path, const std::vector<uint8_t>& bytes) {
    DataReader reader(bytes.data(), static_cast<uint32_t>(bytes.size()));
    Array<Avatar*> avatars;
    const bool ok = ParseAvatars(reader, avatars);
    if (ok) {
        std::printf("%s: %u avatars\n", path.c_str(), avatars.Count());
        for (u32 i = 0; i < avatars.Count(); ++i) {
            const Avatar* a = avatars[i];
            std::printf("avatar %u: name %d pieces", i, a->name_text);
            for (const AvatarPiece& p : a->pieces) std::printf(" %u@(%d,%d)/%u", p.sprite, p.dx, p.dy, p.layer);
            PrintCells(a->cells);
            std::printf(" flags");
            for (const AvatarCell& f : a->flag_points) std::printf(" (%d,%d)", f.dx, f.dy);
            std::printf("\n");
        }
    } else {
        std::fprintf(stderr, "%s: refused: %s\n", path.c_str(), reader.Error());
    }
    for (Avatar* a : avatars) delete a;
    return ok ? 0 : 1;
}

}  // namespace

TWTOOL_CHECK_FORMAT("objects.dat", IsObjects, CheckObjects);
TWTOOL_CHECK_FORMAT("Avatars.dat", IsAvatars, CheckAvatars);
