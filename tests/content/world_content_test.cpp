// Our own world data, as the game loads it from the program folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <unistd.h>

#include "engine/util/string.h"
#include "tools/lib/file_bytes.h"
#include "tools/lib/objects_data.h"
#include "tools/lib/verify_world.h"
#include "world/artifact.h"
#include "world/avatar.h"
#include "world/castle_type.h"
#include "world/game_core.h"
#include "world/game_database.h"
#include "world/hero_template.h"
#include "world/own_cnst_template.h"
#include "world/vis_cnst_template.h"

namespace {

// Loads the whole database afresh for each test. The load is an ASSERT, so a failed load stops the
// test before its body runs and the message carries LoadError().
class WorldContent : public ::testing::Test {
protected:
    void SetUp() override {
        // Widens the path one char at a time, which is right for plain ASCII paths. The folder is
        // handed over with a closing slash.
        std::u16string folder;
        for (char c : std::string(TW_GAME_DIR) + "/") folder += static_cast<char16_t>(c);
        ASSERT_EQ(db.LoadFrom(String(folder.c_str())), 1) << db.LoadError();
    }
    // The text ids of the avatars' names. Avatars that share a name fall together in the set, so
    // it serves to ask whether a name exists and not how many avatars there are.
    std::set<int> AvatarNames() const {
        std::set<int> names;
        for (const Avatar* a : db.avatars) names.insert(a->nameText);
        return names;
    }
    GameDatabase db;
};

// The first cell must be the object's own cell (0,0), and the rest may lie only to the left of it
// or above. The ASSERT keeps cells[0] from being read on an empty list. It leaves just this
// helper, so the caller goes on to its next template, and what tells them apart in the messages.
void ExpectFootprint(const Array<CellOffset>& cells, const std::string& what) {
    ASSERT_GT(cells.Count(), 0u) << what;
    EXPECT_EQ(cells[0].dx, 0) << what;
    EXPECT_EQ(cells[0].dy, 0) << what;
    for (const CellOffset& c : cells) {
        EXPECT_LE(c.dx, 0) << what;  // never (1,0), (0,1) or (1,1): the cells a hero enters from
        EXPECT_LE(c.dy, 0) << what;
    }
}

}  // namespace

TEST_F(WorldContent, HeroesEightPerClassReadyToPlay) {
    ASSERT_EQ(db.heroPool.TemplateCount(), 48u);
    int per_class[6] = {};
    for (const HeroTemplate* h : db.heroPool.templates) {
        // These two are ASSERTs because the class is the index into per_class on the next step.
        ASSERT_GE(h->heroClass, 0);
        ASSERT_LT(h->heroClass, 6);
        ++per_class[h->heroClass];
        EXPECT_GT(h->stats[Stat::Vision], 0) << h->index;
        // The four school masteries stand next to each other in the stats, starting at
        // SchoolMastery.
        for (int school = 0; school < 4; ++school) EXPECT_EQ(h->stats[Stat::SchoolMastery + school], 1) << h->index;
        EXPECT_GE(h->stats[Stat::SpellLevelLimit], 1) << h->index;
        EXPECT_LE(h->skills.Count(), 8u) << h->index;
        EXPECT_GT(h->hireCost[0], 0) << h->index;
        EXPECT_NE(h->portrait, h->largePortrait) << h->index;
    }
    for (int c = 0; c < 6; ++c) EXPECT_EQ(per_class[c], 8) << "class " << c;
}

TEST_F(WorldContent, ConstructionsCoverEveryKindAndResource) {
    std::set<int> kinds, dwelling_creatures;
    for (const VisCnstTemplate* t : db.visCnstTemplates) {
        ASSERT_NE(t, nullptr);
        kinds.insert(t->kind);
        // ObjectAs gives null for a template of another type, so just the dwellings add their
        // creature.
        if (auto* d = ObjectAs<CreatureDwellingTemplate>(t)) dwelling_creatures.insert(d->creature);
        ExpectFootprint(t->cells, "VisCnst template " + std::to_string(t->index));
    }
    // An exact count of distinct kinds: it fails when a kind has no template left and also when an
    // eleventh kind turns up.
    EXPECT_EQ(kinds.size(), 10u);
    EXPECT_GE(dwelling_creatures.size(), 2u);

    bool mine[7] = {};
    bool lookout = false;
    for (const OwnCnstTemplate* t : db.ownCnstTemplates) {
        ASSERT_NE(t, nullptr);
        ExpectFootprint(t->cells, "OwnCnst template " + std::to_string(t->index));
        if (auto* b = ObjectAs<BonusOwnCnstTemplate>(t)) {
            // One template may pay several resources, and each with a positive income counts as
            // having a mine.
            for (int r = 0; r < 7; ++r)
                if (b->bonuses[Stat::Income + r] > 0) mine[r] = true;
        } else {
            // Only templates without bonuses are asked here, so a mine that also sees far does not
            // pass for a lookout.
            lookout = lookout || t->visionRadius > 0;
        }
    }
    for (int r = 0; r < 7; ++r) EXPECT_TRUE(mine[r]) << "no mine for resource " << r;
    EXPECT_TRUE(lookout);

    // Indexed by faction and size class. Sizes are checked from 1 to 3, so column 0 is left out of
    // the check.
    bool castle[6][4] = {};
    for (const CastleType* t : db.castleTypes) {
        castle[t->faction][t->sizeClass] = true;
        ExpectFootprint(t->cells, "castle type " + std::to_string(t->index));
    }
    for (int f = 0; f < 6; ++f)
        for (int s = 1; s <= 3; ++s) EXPECT_TRUE(castle[f][s]) << "faction " << f << " size " << s;
}

TEST_F(WorldContent, ArtifactsAndObstacles) {
    ASSERT_GE(db.artifacts.Count(), 30u);
    std::set<int> slots;
    int with_level = 0, with_skill = 0;
    for (const Artifact* a : db.artifacts) {
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->kind, 1);
        slots.insert(a->slotType);
        // The comparisons add 0 or 1. A level of 0 means no demand, while skills are numbered from
        // 0, so there a negative value means none.
        with_level += a->requiredLevel > 0;
        with_skill += a->requiredSkill >= 0;
    }
    EXPECT_EQ(slots.size(), 9u);
    EXPECT_GT(with_level, 0);
    EXPECT_GT(with_skill, 0);

    // Gathers the terrains of all obstacles in one mask. Each of the seven low bits must be set by
    // at least one obstacle, and higher bits are masked off before the comparison.
    u16 terrains = 0;
    for (const ObstacleType& o : db.obstacleTypes) terrains |= o.terrainMask;
    EXPECT_EQ(terrains & 0x7F, 0x7F);
}

TEST_F(WorldContent, EveryConstructionAndCastleTypeHasAnAvatar) {
    const std::set<int> names = AvatarNames();
    for (const VisCnstTemplate* t : db.visCnstTemplates) EXPECT_TRUE(names.count(t->nameText)) << t->index;
    for (const OwnCnstTemplate* t : db.ownCnstTemplates) EXPECT_TRUE(names.count(t->nameText)) << t->index;
    for (const CastleType* t : db.castleTypes) EXPECT_TRUE(names.count(t->nameText)) << t->index;
    // Scenery besides: more avatars than constructions and castles.
    EXPECT_GT(db.avatars.Count(), db.visCnstTemplates.Count() + db.ownCnstTemplates.Count() + db.castleTypes.Count());
    for (const Avatar* a : db.avatars) EXPECT_GT(a->pieces.Count(), 0u);
}

TEST(WorldDataVerifier, NamesARecordWhoseTextIsMissing) {
    namespace fs = std::filesystem;
    // The process id keeps test programs running at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("tw_verify_world_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // Everything but objects.dat comes from the real game folder, so the record written below is
    // what the verifier has to stumble over.
    for (const char* name : {"vrk.cfg", "Avatars.dat"})
        fs::copy_file(fs::path(TW_GAME_DIR) / name, dir / name, fs::copy_options::overwrite_existing);
    for (const auto& e : fs::directory_iterator(TW_GAME_DIR))
        if (e.path().extension() == ".lng")
            fs::copy_file(e.path(), dir / e.path().filename(), fs::copy_options::overwrite_existing);

    tools::ObjectsData d;
    tools::HeroRecord h;
    h.name = 30000;  // far beyond the language file
    d.heroes.push_back(h);
    std::string error;
    ASSERT_TRUE(tools::WriteFileBytes((dir / "objects.dat").string(), tools::WriteObjectsDat(d), &error)) << error;

    tools::RequiredList none;
    tools::VerifyReport report;
    tools::VerifyWorldData(dir.string(), none, &report);
    // Must be an ASSERT: the next line reads the first failure.
    ASSERT_FALSE(report.Ok());
    EXPECT_NE(report.Failures()[0].find("hero template 0 name"), std::string::npos) << report.Failures()[0];

    // A text the language file has but the start does not check for: a file without it would
    // start a game with a nameless hero.
    d.heroes[0].name = kHighestGameText + 1;
    ASSERT_TRUE(tools::WriteFileBytes((dir / "objects.dat").string(), tools::WriteObjectsDat(d), &error)) << error;
    // A new report for the second run, so that its first failure cannot be the one found before.
    tools::VerifyReport above;
    tools::VerifyWorldData(dir.string(), none, &above);
    ASSERT_FALSE(above.Ok());
    EXPECT_NE(above.Failures()[0].find("above the highest text"), std::string::npos) << above.Failures()[0];

    // The real data must pass the same verifier, which shows that the two failures above come from
    // the altered names.
    tools::VerifyReport good;
    tools::VerifyWorldData(TW_GAME_DIR, none, &good);
    EXPECT_TRUE(good.Ok()) << (good.Failures().empty() ? "" : good.Failures()[0]);
    fs::remove_all(dir);
}
