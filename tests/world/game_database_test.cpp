/*
 * Builds small data files in memory, reads them back through GameDatabase or ParseAvatars, and
 * checks what is accepted and what is refused. Most object tests fill a tools::ObjectsData, turn
 * it into bytes with the tools' writer and hand those to Parse, while others spell the bytes out
 * or damage good ones. A parse gives 1 or 0, and after a 0 LoadError() holds the reason. Sample()
 * is the shared starting point, so the expected values and the spoiled fields further down depend
 * on its contents and order. The last test reads real files from disk and needs TW_GAME_DIR from
 * the build.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/util/string.h"
#include "tools/lib/avatars_data.h"
#include "tools/lib/language_writer.h"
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

namespace {

using Bytes = std::vector<u8>;

int Parse(GameDatabase& db, const Bytes& b) { return db.ParseObjects(b.data(), static_cast<u32>(b.size())); }

// A small file of every section: one record each, plus the fields the tests look at.
tools::ObjectsData Sample() {
    // Fields not set here keep the defaults of the record types. The refusal tests reach in by
    // position, such as visCnsts[1] for the dwelling, so swapping two push_backs changes what they
    // spoil.
    tools::ObjectsData d;
    tools::HeroRecord h;
    h.heroClass = 2;
    h.name = 1100;
    h.portrait = 1400;
    h.largePortrait = 1401;
    h.stats = {{7, 2}, {17, 1}};
    h.skills = {{8, 1}, {3, 0}};
    // With 58 spells the ids run from 0 to 57, so 58 is one past the end. It sits in the middle to
    // show that the ids after it are still read.
    h.spells = {12, 58, 3};
    h.hireCost[0] = 2500;
    h.hireCost[6] = 1;
    d.heroes.push_back(h);

    // The kind decides which class is built: 4 gives a MoraleLuckCnstTemplate, and 8 below gives a
    // CreatureDwellingTemplate.
    tools::VisCnstRecord morale;
    morale.kind = 4;
    morale.name = 1200;
    morale.morale = -1;
    morale.luck = 2;
    morale.cells = {{0, 0}, {-1, 0}};
    d.visCnsts.push_back(morale);
    tools::VisCnstRecord dwelling;
    dwelling.kind = 8;
    dwelling.creature = 44;
    dwelling.cells = {{0, 0}};
    d.visCnsts.push_back(dwelling);

    tools::OwnCnstRecord tower;  // kind 0: no stat list
    tower.vision = 10;
    tower.cells = {{0, 0}, {0, -1}};
    d.ownCnsts.push_back(tower);
    tools::OwnCnstRecord mine;
    mine.kind = 1;
    mine.bonuses = {{38, 750}};
    mine.cells = {{0, 0}};
    d.ownCnsts.push_back(mine);

    tools::CastleRecord castle;
    castle.faction = 3;
    castle.sizeClass = 2;
    castle.orientation = 1;
    castle.cells = {{0, 0}, {-1, -1}, {-2, -2}};
    d.castles.push_back(castle);

    tools::ArtifactRecord sword;
    sword.slotType = 4;
    sword.requiredLevel = 5;
    sword.bonuses = {{0, 2}, {36, -1}};
    d.artifacts.push_back(sword);

    tools::ObstacleRecord rock;
    rock.terrainMask = 0x05;
    rock.sprite = 1500;
    rock.dx = -2;
    rock.dy = -18;
    rock.width = 2;
    d.obstacles.push_back(rock);
    return d;
}

// Four magic bytes, then six two-byte counts of zero: 4 + 6 x 2 = 16 bytes, the shortest file that
// is accepted. The first count is at bytes 4 and 5.
Bytes MagicAndZeroCounts() { return Bytes{0x7F, 0xC8, 0xAB, 0xAE, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}; }

}  // namespace

TEST(GameDatabase, MagicAndSixZeroCountsGiveEmptyListsAndStill58Spells) {
    GameDatabase db;
    ASSERT_EQ(Parse(db, MagicAndZeroCounts()), 1) << db.LoadError();
    EXPECT_EQ(db.heroPool.TemplateCount(), 0u);
    EXPECT_EQ(db.visCnstTemplates.Count(), 0u);
    EXPECT_EQ(db.ownCnstTemplates.Count(), 0u);
    EXPECT_EQ(db.castleTypes.Count(), 0u);
    EXPECT_EQ(db.artifacts.Count(), 0u);
    EXPECT_EQ(db.obstacleTypes.Count(), 0u);
    // The file has no spell section; the spells are there whatever it holds.
    EXPECT_EQ(db.spells.Count(), 58u);
}

TEST(GameDatabase, ReadsEveryRecordAsWritten) {
    GameDatabase db;
    ASSERT_EQ(Parse(db, tools::WriteObjectsDat(Sample())), 1) << db.LoadError();

    const HeroTemplate* h = db.heroPool.TemplateAt(0);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->index, 0);
    EXPECT_EQ(h->heroClass, 2);
    EXPECT_EQ(h->nameText, 1100);
    EXPECT_EQ(h->largePortrait, 1401);
    EXPECT_EQ(h->stats[7], 2);
    // A stat the record does not list reads as 0.
    EXPECT_EQ(h->stats[0], 0);
    ASSERT_EQ(h->skills.Count(), 2u);
    EXPECT_EQ(h->skills[0].skill, 8);
    EXPECT_EQ(h->skills[0].level, 1);
    ASSERT_EQ(h->spells.Count(), 2u);  // the id 58 is read and dropped
    EXPECT_EQ(h->spells[0], 12);
    EXPECT_EQ(h->spells[1], 3);
    EXPECT_EQ(h->hireCost[0], 2500);
    EXPECT_EQ(h->hireCost[6], 1);

    // ObjectAs gives null for an object of another class, so the null check also proves that the
    // kind built the right type.
    const auto* morale = ObjectAs<MoraleLuckCnstTemplate>(db.visCnstTemplates[0]);
    ASSERT_NE(morale, nullptr);
    EXPECT_EQ(morale->morale, -1);
    EXPECT_EQ(morale->luck, 2);
    EXPECT_EQ(morale->cells.Count(), 2u);
    const auto* dwelling = ObjectAs<CreatureDwellingTemplate>(db.visCnstTemplates[1]);
    ASSERT_NE(dwelling, nullptr);
    EXPECT_EQ(dwelling->creature, 44);
    // The index is the place in the whole list, not among templates of the same kind.
    EXPECT_EQ(dwelling->index, 1);

    const OwnCnstTemplate* tower = db.ownCnstTemplates[0];
    ASSERT_NE(ObjectAs<OwnCnstTemplate>(tower), nullptr);
    EXPECT_EQ(tower->visionRadius, 10);
    ASSERT_EQ(tower->cells.Count(), 2u);
    EXPECT_EQ(tower->cells[1].dy, -1);
    const auto* mine = ObjectAs<BonusOwnCnstTemplate>(db.ownCnstTemplates[1]);
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->bonuses[38], 750);

    const CastleType* castle = db.CastleTypeAt(0);
    ASSERT_NE(castle, nullptr);
    EXPECT_EQ(castle->nameText, 489);
    EXPECT_EQ(castle->orientation, 1);
    ASSERT_EQ(castle->cells.Count(), 3u);  // read after the type joined its list
    EXPECT_EQ(castle->cells[2].dx, -2);

    // static_cast checks no type and keeps a null pointer null. The check of kind below is what
    // shows that the object really is a BonusArtifact.
    const auto* sword = static_cast<const BonusArtifact*>(db.ArtifactAt(0));
    ASSERT_NE(sword, nullptr);
    EXPECT_EQ(sword->kind, 1);
    EXPECT_EQ(sword->slotType, 4);
    EXPECT_EQ(sword->bonuses[36], -1);
    // The sword asks for level 5, so 5 is just enough and 4 is one short. The -1 stands for no
    // skill.
    EXPECT_TRUE(sword->CanBeUsedWith(5, -1));
    EXPECT_FALSE(sword->CanBeUsedWith(4, -1));

    ASSERT_EQ(db.obstacleTypes.Count(), 1u);
    EXPECT_EQ(db.obstacleTypes[0].terrainMask, 0x05);
    EXPECT_EQ(db.obstacleTypes[0].dy, -18);
    EXPECT_EQ(db.obstacleTypes[0].width, 2);
}

TEST(GameDatabase, StatListsZeroFirstKeepTheLastRepeatAndSignExtend) {
    tools::ObjectsData d;
    tools::HeroRecord none;  // n = 0: every value stays 0
    d.heroes.push_back(none);
    tools::HeroRecord twice;
    // Stat 4 is listed twice and ends as 30: a repeat replaces the earlier value and is not added
    // to it, which would give 40.
    twice.stats = {{4, 10}, {4, 30}, {5, -2}};
    d.heroes.push_back(twice);
    GameDatabase db;
    ASSERT_EQ(Parse(db, tools::WriteObjectsDat(d)), 1) << db.LoadError();
    // Comparing whole blocks covers every stat at once.
    EXPECT_EQ(db.heroPool.TemplateAt(0)->stats, StatBlock());
    EXPECT_EQ(db.heroPool.TemplateAt(1)->stats[4], 30);
    EXPECT_EQ(db.heroPool.TemplateAt(1)->stats[5], -2);  // 0xFFFE
}

TEST(GameDatabase, OtherKindsLeaveNullEntriesAndLaterRecordsKeepTheirPlaces) {
    tools::ObjectsData d;
    tools::VisCnstRecord unknown;
    unknown.kind = 10;  // no numbers of its own; its cells are consumed
    unknown.cells = {{0, 0}, {-1, 0}};
    d.visCnsts.push_back(unknown);
    tools::VisCnstRecord signpost;
    signpost.kind = 7;
    signpost.name = 77;
    signpost.cells = {{0, 0}};
    d.visCnsts.push_back(signpost);
    tools::OwnCnstRecord odd;
    odd.kind = 2;  // no stat list
    odd.cells = {{0, 0}};
    d.ownCnsts.push_back(odd);
    d.ownCnsts.push_back(tools::OwnCnstRecord());
    d.ownCnsts.back().cells = {{0, 0}};
    tools::ArtifactRecord kind2;
    kind2.kind = 2;            // ends after its required-skill byte
    kind2.bonuses = {{0, 9}};  // not written for kind 2
    d.artifacts.push_back(kind2);
    tools::ArtifactRecord ring;
    ring.name = 1300;
    ring.slotType = 5;
    ring.bonuses = {{33, 2}};
    d.artifacts.push_back(ring);

    GameDatabase db;
    // An unknown kind is no error: the parse succeeds and only that entry is null. Its bytes must
    // still be read to the right length, or the next record would start at the wrong place.
    ASSERT_EQ(Parse(db, tools::WriteObjectsDat(d)), 1) << db.LoadError();
    ASSERT_EQ(db.visCnstTemplates.Count(), 2u);
    // The null holds place 0 so that the signpost stays number 1. Code that walks these lists has
    // to expect null entries.
    EXPECT_EQ(db.visCnstTemplates[0], nullptr);
    ASSERT_NE(ObjectAs<MessageCnstTemplate>(db.visCnstTemplates[1]), nullptr);
    EXPECT_EQ(db.visCnstTemplates[1]->index, 1);
    EXPECT_EQ(db.visCnstTemplates[1]->nameText, 77);
    ASSERT_EQ(db.ownCnstTemplates.Count(), 2u);
    EXPECT_EQ(db.ownCnstTemplates[0], nullptr);
    EXPECT_NE(db.ownCnstTemplates[1], nullptr);
    ASSERT_EQ(db.artifacts.Count(), 2u);
    EXPECT_EQ(db.artifacts[0], nullptr);
    ASSERT_NE(db.artifacts[1], nullptr);
    EXPECT_EQ(db.artifacts[1]->nameText, 1300);
    EXPECT_EQ(static_cast<const BonusArtifact*>(db.artifacts[1])->bonuses[33], 2);
}

TEST(GameDatabase, RefusesRecordsWithIndexesOutOfRange) {
    struct Case {
        const char* what;
        // The lambdas capture nothing, so a plain function pointer can hold them. Each one spoils
        // a single field and leaves the rest of the sample valid, so no other field can cause the
        // refusal.
        void (*spoil)(tools::ObjectsData&);
        const char* record;  // the refusal names it
    } cases[] = {
        {"hero class 6", [](tools::ObjectsData& d) { d.heroes[0].heroClass = 6; }, "hero template 0"},
        {"skill 22", [](tools::ObjectsData& d) { d.heroes[0].skills[1].first = 22; }, "hero template 0"},
        {"skill level 4", [](tools::ObjectsData& d) { d.heroes[0].skills[0].second = 4; }, "hero template 0"},
        {"stat index 45", [](tools::ObjectsData& d) { d.heroes[0].stats[1].index = 45; }, "hero template 0"},
        {"creature 45", [](tools::ObjectsData& d) { d.visCnsts[1].creature = 45; }, "VisCnst template 1"},
        {"bonus stat 60", [](tools::ObjectsData& d) { d.ownCnsts[1].bonuses[0].index = 60; }, "OwnCnst template 1"},
        {"faction 6", [](tools::ObjectsData& d) { d.castles[0].faction = 6; }, "castle type 0"},
        {"size class 0", [](tools::ObjectsData& d) { d.castles[0].sizeClass = 0; }, "castle type 0"},
        {"size class 4", [](tools::ObjectsData& d) { d.castles[0].sizeClass = 4; }, "castle type 0"},
        {"orientation 2", [](tools::ObjectsData& d) { d.castles[0].orientation = 2; }, "castle type 0"},
        {"slot type 9", [](tools::ObjectsData& d) { d.artifacts[0].slotType = 9; }, "artifact 0"},
        {"required skill 22", [](tools::ObjectsData& d) { d.artifacts[0].requiredSkill = 22; }, "artifact 0"},
        {"artifact stat 45", [](tools::ObjectsData& d) { d.artifacts[0].bonuses[0].index = 45; }, "artifact 0"},
        {"obstacle width 3", [](tools::ObjectsData& d) { d.obstacles[0].width = 3; }, "obstacle type 0"},
    };
    // Each case starts from a new sample and a new database, so no damage carries over. Some
    // values are one past what Sample() uses successfully: creature 44 loads and 45 does not, and
    // the same goes for width 2 and 3.
    for (const Case& c : cases) {
        tools::ObjectsData d = Sample();
        c.spoil(d);
        GameDatabase db;
        EXPECT_EQ(Parse(db, tools::WriteObjectsDat(d)), 0) << c.what;
        // The message must name the record by its place in its own section, counted from 0.
        EXPECT_NE(std::string(db.LoadError()).find(c.record), std::string::npos) << c.what << ": " << db.LoadError();
        // Nothing of the refused file stays behind.
        EXPECT_EQ(db.heroPool.TemplateCount() + db.visCnstTemplates.Count() + db.ownCnstTemplates.Count() +
                      db.castleTypes.Count() + db.artifacts.Count() + db.obstacleTypes.Count(),
                  0u)
            << c.what;
        // The spells do not come from the file, so a refusal leaves them in place.
        EXPECT_EQ(db.spells.Count(), 58u);
    }
}

TEST(GameDatabase, RefusesTruncatedFilesAtEveryLengthAndBadMagicOrTrailingBytes) {
    const Bytes good = tools::WriteObjectsDat(Sample());
    // Every proper prefix must fail, from no bytes at all to one byte short. At n = 0 the vector
    // is empty and its data pointer may be null, so the parser has to cope with that too.
    for (size_t n = 0; n < good.size(); ++n) {
        GameDatabase db;
        Bytes cut(good.begin(), good.begin() + static_cast<long>(n));
        ASSERT_EQ(Parse(db, cut), 0) << "cut at " << n;
        ASSERT_STRNE(db.LoadError(), "");
    }
    Bytes extra = good;
    extra.push_back(0);
    // One database takes the three bad files below in turn, so a refusal must leave it ready for
    // another parse.
    GameDatabase db;
    EXPECT_EQ(Parse(db, extra), 0);
    Bytes bad_magic = good;
    bad_magic[0] ^= 1;
    EXPECT_EQ(Parse(db, bad_magic), 0);
    EXPECT_NE(std::string(db.LoadError()).find("magic"), std::string::npos);
    // A huge count with no records behind it is refused before any record is read.
    Bytes huge = MagicAndZeroCounts();
    // Both bytes of the first count become FF, which claims 65535 records in a file that ends
    // after its counts.
    huge[4] = 0xFF;
    huge[5] = 0xFF;
    EXPECT_EQ(Parse(db, huge), 0);
}

TEST(GameDatabase, UnloadCanRunTwice) {
    GameDatabase db;
    ASSERT_EQ(Parse(db, tools::WriteObjectsDat(Sample())), 1);
    db.Unload();
    // Unlike a refused parse, Unload empties the spells as well.
    EXPECT_EQ(db.spells.Count(), 0u);
    EXPECT_EQ(db.artifacts.Count(), 0u);
    EXPECT_EQ(db.heroPool.TemplateCount(), 0u);
    db.Unload();
    EXPECT_EQ(db.castleTypes.Count(), 0u);
}

TEST(Avatars, PieceRecordsPutTheLayerBeforeTheOffsets) {
    // One avatar: name 5, one piece 2A 01 | 00 | 05 00 | FD FF, one cell entry, one flag point.
    const Bytes file = {1, 0, 5, 0, 1, 0x2A, 0x01, 0x00, 0x05, 0x00, 0xFD, 0xFF,
                        1, 9, 1, 0, 2, 0,    1,    0xF4, 0xFF, 0xE2, 0xFF};
    DataReader r(file.data(), static_cast<u32>(file.size()));
    Array<Avatar*> avatars;
    ASSERT_TRUE(ParseAvatars(r, avatars)) << r.Error();
    ASSERT_EQ(avatars.Count(), 1u);
    const Avatar* a = avatars[0];
    EXPECT_EQ(a->nameText, 5);
    ASSERT_EQ(a->pieces.Count(), 1u);
    EXPECT_EQ(a->pieces[0].sprite, 298);
    EXPECT_EQ(a->pieces[0].layer, 0);
    EXPECT_EQ(a->pieces[0].dx, 5);
    EXPECT_EQ(a->pieces[0].dy, -3);
    ASSERT_EQ(a->cells.Count(), 1u);  // five bytes: the ignored one, then dx and dy
    EXPECT_EQ(a->cells[0].dx, 1);
    EXPECT_EQ(a->cells[0].dy, 2);
    ASSERT_EQ(a->flagPoints.Count(), 1u);  // four bytes
    EXPECT_EQ(a->flagPoints[0].dx, -12);
    EXPECT_EQ(a->flagPoints[0].dy, -30);
    // The array holds plain pointers, and the caller deletes the avatars.
    for (Avatar* p : avatars) delete p;
}

TEST(Avatars, WriterRoundTripsAndBrokenFilesAreRefused) {
    std::vector<tools::AvatarRecord> records(3);
    records[0].name = 10;  // no pieces: draws nothing but still names its cells
    records[0].flags = {{-4, -40}};
    records[1].name = 11;
    // The order is sprite, layer, dx, dy, the same as in the file.
    records[1].pieces = {{1400, 1, -3, 4}, {1401, 0, 0, 0}};
    records[1].cells = {{0, 0}, {-1, 0}};
    records[2].name = 12;
    const Bytes good = tools::WriteAvatarsDat(records);

    DataReader r(good.data(), static_cast<u32>(good.size()));
    Array<Avatar*> avatars;
    ASSERT_TRUE(ParseAvatars(r, avatars)) << r.Error();
    ASSERT_EQ(avatars.Count(), 3u);
    EXPECT_EQ(avatars[0]->pieces.Count(), 0u);
    EXPECT_EQ(avatars[0]->flagPoints.Count(), 1u);
    EXPECT_EQ(avatars[1]->pieces[0].sprite, 1400);
    EXPECT_EQ(avatars[1]->pieces[0].dx, -3);
    EXPECT_EQ(avatars[1]->pieces[1].layer, 0);
    for (Avatar* a : avatars) delete a;

    // Each shorter length must be refused with a message. Avatars read before the failure can
    // remain in the list, so it is freed after a refusal too.
    for (size_t n = 0; n < good.size(); ++n) {
        DataReader cut(good.data(), static_cast<u32>(n));
        Array<Avatar*> partial;
        EXPECT_FALSE(ParseAvatars(cut, partial)) << "cut at " << n;
        EXPECT_STRNE(cut.Error(), "");
        for (Avatar* a : partial) delete a;
    }
    Bytes extra = good;
    extra.push_back(7);
    DataReader tail(extra.data(), static_cast<u32>(extra.size()));
    Array<Avatar*> more;
    EXPECT_FALSE(ParseAvatars(tail, more));
    for (Avatar* a : more) delete a;
}

TEST(GameDatabase, LoadsTheGamesOwnFilesFromTheProgramFolder) {
    std::u16string folder;
    // The slash is added because the folder is passed with its ending separator, as in the missing
    // folder below. Each char becomes one UTF-16 unit, which keeps the path intact as long as it
    // is ASCII.
    for (char c : std::string(TW_GAME_DIR) + "/") folder += static_cast<char16_t>(c);
    GameDatabase db;
    ASSERT_EQ(db.LoadFrom(String(folder.c_str())), 1) << db.LoadError();
    // Only non-empty lists are asked for, so the game's data can grow or shrink without breaking
    // the test.
    EXPECT_GT(db.avatars.Count(), 0u);
    EXPECT_GT(db.heroPool.TemplateCount(), 0u);

    GameDatabase missing;
    EXPECT_EQ(missing.LoadFrom(String(u"/nonexistent/")), 0);
    EXPECT_STRNE(missing.LoadError(), "");
}
