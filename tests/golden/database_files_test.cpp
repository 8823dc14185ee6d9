// objects.dat and Avatars.dat written byte by byte from their layouts and read by the game's
// loaders; every value a record holds is checked.
#include <gtest/gtest.h>

#include "support/engine/byte_writer.h"
#include "world/artifact.h"
#include "world/avatar.h"
#include "world/castle_type.h"
#include "world/data_reader.h"
#include "world/game_database.h"
#include "world/hero_template.h"
#include "world/own_cnst_template.h"
#include "world/vis_cnst_template.h"

namespace {

// A stat list: u16 n, n x {u16 index, s16 value}.
struct StatEntry {
    u16 index;
    // Signed, so reductions such as -2 come back as written, while the index before it is
    // unsigned.
    i16 value;
};
// The count comes from the list itself, so it can't disagree with the pairs that follow. {{0, 2},
// {7, -2}} goes out as 2, 0, 2, 7, -2, and an empty list still writes its 0 count, which the
// reader needs to stay in step.
void StatList(ByteWriter& w, std::initializer_list<StatEntry> entries) {
    w.U16(static_cast<u32>(entries.size()));
    for (const StatEntry& e : entries) w.U16(e.index).S16(e.value);
}
// A cell list: u16 n, n x {s16 dx, s16 dy}.
void CellList(ByteWriter& w, std::initializer_list<CellOffset> cells) {
    w.U16(static_cast<u32>(cells.size()));
    for (const CellOffset& c : cells) w.S16(c.dx).S16(c.dy);
}
// Everything but the named stats is 0.
void ExpectStats(const StatBlock& got, std::initializer_list<StatEntry> want, const char* what) {
    // Relies on a default StatBlock being all 0. The wanted values are then assigned, not added,
    // so the loop over Stat::Count also catches a value that landed in a stat nobody named.
    StatBlock expected;
    for (const StatEntry& e : want) expected[e.index] = e.value;
    for (int i = 0; i < Stat::Count; ++i) EXPECT_EQ(got[i], expected[i]) << what << " stat " << i;
}
// Compares in file order. The count is asserted first so that got[i] stays in range; a failed
// ASSERT leaves this helper only, and the calling test carries on with its other checks.
void ExpectCells(const Array<CellOffset>& got, std::initializer_list<CellOffset> want, const char* what) {
    ASSERT_EQ(got.Count(), want.size()) << what;
    u32 i = 0;
    for (const CellOffset& c : want) {
        EXPECT_EQ(got[i].dx, c.dx) << what << " cell " << i;
        EXPECT_EQ(got[i].dy, c.dy) << what << " cell " << i;
        ++i;
    }
}

// Writes all six sections into one buffer in the order the loader takes them, parses once, then
// compares field by field. Neighbouring fields mostly get different numbers, so two swapped fields
// or a wrong width show up as a mismatch.
TEST(GoldenFiles, ObjectsFileGivesEveryRecordField) {
    GameDatabase database;
    auto db = [&]() -> GameDatabase& { return database; };
    ByteWriter w;
    w.U32(0xAEABC87F);

    // Section 1: two hero templates.
    w.U16(2);
    // Class, portrait, large portrait and name text. The record holds no index of its own; the
    // checks expect it to be the record's position, 0 and then 1.
    w.U8(3).U16(1400).U16(1401).S16(1100);
    StatList(w, {{0, 2}, {7, -2}, {44, 300}});
    // A u8 count, then {skill, level} byte pairs: skill 8 at level 1, skill 3 at level 0.
    w.U8(2).U8(8).U8(1).U8(3).U8(0);
    // The spell list has u16 count and ids, unlike the byte-sized skill list. Three ids are
    // written but only 12 and 3 are expected back, so the reader must consume 58 to stay aligned
    // with the costs.
    w.U16(3).U16(12).U16(58).U16(3);
    w.U32(2500).U32(0).U32(0).U32(0).U32(0).U32(0).U32(1);
    w.U8(5).U16(1410).U16(1411).S16(-7);
    StatList(w, {});
    // Empty lists keep their counts at their own widths, one byte for skills and two for spells; a
    // reader that skipped either would read the seven costs shifted.
    w.U8(0);
    w.U16(0);
    w.U32(1).U32(2).U32(3).U32(4).U32(5).U32(6).U32(7);

    // Section 2: one VisCnst template of every kind with its own numbers.
    w.U16(10);
    for (int kind = 0; kind < 10; ++kind) {
        // The header shared by all kinds: kind, name, two first visit texts and visited text. Kind
        // 3 writes 3, 1203, 1303, 1313, -4.
        w.U16(kind).S16(1200 + kind).S16(1300 + kind).S16(1310 + kind).S16(-1 - kind);
        // The kind's own values sit between the header and the cell list, with a size that depends
        // on the kind. Kinds 0, 2, 6, 7 and 9 add nothing, so their cells follow the header
        // directly.
        switch (kind) {
            case 1: w.S16(-400); break;
            case 3: w.S16(3); break;
            case 4: w.S8(-2).S8(3); break;
            case 5: w.U32(1).U32(2).U32(3).U32(4); break;
            case 8: w.U16(44); break;
            default: break;
        }
        // The second cell carries the kind, (-4, 1) for kind 4, so cells attached to the wrong
        // template are noticed.
        if (kind == 0)
            CellList(w, {{0, 0}, {-1, 0}, {0, -1}});
        else
            CellList(w, {{0, 0}, {static_cast<i16>(-kind), 1}});
    }

    // Section 3: a plain and a bonus OwnCnst template.
    w.U16(2);
    // Kind 0 goes straight from its picture to its cells, while kind 1 below has a stat list in
    // between; the reader has to branch on the kind to find the cells.
    w.U16(0).U8(12).S16(1500).S16(1501).U16(0xFFFF);
    CellList(w, {{0, 0}, {1, 1}});
    w.U16(1).U8(4).S16(1502).S16(1503).U16(777);
    StatList(w, {{38, 1000}, {40, 2}});
    CellList(w, {{0, 0}});

    // Section 4: two castle types.
    w.U16(2);
    // Faction, size class and orientation. No name is stored in the record.
    w.U8(3).U8(2).U8(1);
    CellList(w, {{0, 0}, {-1, -1}, {-2, -2}});
    w.U8(0).U8(1).U8(0);
    CellList(w, {});

    // Section 5: a kind-2 record (no bonus list) then a bonus artifact.
    w.U16(2);
    // This record ends at the required skill. If the loader looked for a bonus list here, it would
    // take the next record's name, 1602, as the entry count.
    w.S16(1600).S16(1601).U16(900).U16(2).U8(9).U8(1).U16(0).S8(-1);
    w.S16(1602).S16(1603).U16(901).U16(1).U8(200).U8(8).U16(7).S8(5);
    // Stat 36 appears twice on purpose: the check below expects 3, the later value, and not the
    // sum 2.
    StatList(w, {{0, 2}, {36, -1}, {36, 3}});

    // Section 6: one obstacle type.
    w.U16(1);
    w.U16(0x45).U16(1234).S16(-3).S16(7).U8(2).U8(9);

    // Everything below indexes into the loaded tables, so a failed parse must end the test here;
    // the loader's own error text is printed with it.
    ASSERT_EQ(db().ParseObjects(w.Bytes().data(), static_cast<u32>(w.Size())), 1) << db().LoadError();

    ASSERT_EQ(db().heroPool.TemplateCount(), 2u);
    const HeroTemplate* h = db().heroPool.TemplateAt(0);
    EXPECT_EQ(h->index, 0);
    EXPECT_EQ(h->heroClass, 3);
    EXPECT_EQ(h->portrait, 1400);
    EXPECT_EQ(h->largePortrait, 1401);
    EXPECT_EQ(h->nameText, 1100);
    ExpectStats(h->stats, {{0, 2}, {7, -2}, {44, 300}}, "hero 0");
    ASSERT_EQ(h->skills.Count(), 2u);
    EXPECT_EQ(h->skills[0].skill, 8);
    EXPECT_EQ(h->skills[0].level, 1);
    EXPECT_EQ(h->skills[1].skill, 3);
    EXPECT_EQ(h->skills[1].level, 0);
    // With 58 gone the list closes up, so spell 3 is expected at position 1, not 2.
    ASSERT_EQ(h->spells.Count(), 2u) << "spell 58 is read and dropped";
    EXPECT_EQ(h->spells[0], 12);
    EXPECT_EQ(h->spells[1], 3);
    const i32 cost0[7] = {2500, 0, 0, 0, 0, 0, 1};
    for (int r = 0; r < 7; ++r) EXPECT_EQ(h->hireCost[r], cost0[r]) << "hero 0 cost " << r;
    const HeroTemplate* h1 = db().heroPool.TemplateAt(1);
    EXPECT_EQ(h1->index, 1);
    EXPECT_EQ(h1->heroClass, 5);
    EXPECT_EQ(h1->portrait, 1410);
    EXPECT_EQ(h1->largePortrait, 1411);
    EXPECT_EQ(h1->nameText, -7);
    ExpectStats(h1->stats, {}, "hero 1");
    EXPECT_EQ(h1->skills.Count(), 0u);
    EXPECT_EQ(h1->spells.Count(), 0u);
    for (int r = 0; r < 7; ++r) EXPECT_EQ(h1->hireCost[r], r + 1) << "hero 1 cost " << r;

    ASSERT_EQ(db().visCnstTemplates.Count(), 10u);
    for (int kind = 0; kind < 10; ++kind) {
        SCOPED_TRACE(kind);
        const VisCnstTemplate* t = db().visCnstTemplates[kind];
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->kind, kind);
        // The index is the place in the section; it equals the kind only because the templates
        // were written in kind order.
        EXPECT_EQ(t->index, kind);
        EXPECT_EQ(t->nameText, 1200 + kind);
        EXPECT_EQ(t->firstVisitText1, 1300 + kind);
        EXPECT_EQ(t->firstVisitText2, 1310 + kind);
        EXPECT_EQ(t->visitedText, -1 - kind);
        if (kind == 0)
            ExpectCells(t->cells, {{0, 0}, {-1, 0}, {0, -1}}, "vis 0");
        else
            ExpectCells(t->cells, {{0, 0}, {static_cast<i16>(-kind), 1}}, "vis");
    }
    // These fields come from the values written per kind, so they test both the class the loader
    // created and its own reading. Kind 4's two signed bytes are morale, then luck.
    EXPECT_EQ(ObjectAs<MovementCnstTemplate>(db().visCnstTemplates[1])->movement, -400);
    EXPECT_EQ(ObjectAs<ManaCnstTemplate>(db().visCnstTemplates[3])->manaFactor, 3);
    EXPECT_EQ(ObjectAs<MoraleLuckCnstTemplate>(db().visCnstTemplates[4])->morale, -2);
    EXPECT_EQ(ObjectAs<MoraleLuckCnstTemplate>(db().visCnstTemplates[4])->luck, 3);
    const StatBonusCnstTemplate* five = ObjectAs<StatBonusCnstTemplate>(db().visCnstTemplates[5]);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(five->stats[i], i + 1);
    EXPECT_EQ(ObjectAs<CreatureDwellingTemplate>(db().visCnstTemplates[8])->creature, 44);
    // Kinds 2, 6, 7 and 9 have no values of their own, so only the created class can be checked.
    EXPECT_NE(ObjectAs<ExperienceCnstTemplate>(db().visCnstTemplates[2]), nullptr);
    EXPECT_NE(ObjectAs<PlayerMessageCnstTemplate>(db().visCnstTemplates[6]), nullptr);
    EXPECT_NE(ObjectAs<MessageCnstTemplate>(db().visCnstTemplates[7]), nullptr);
    EXPECT_NE(ObjectAs<SkillTeacherTemplate>(db().visCnstTemplates[9]), nullptr);

    ASSERT_EQ(db().ownCnstTemplates.Count(), 2u);
    const OwnCnstTemplate* tower = db().ownCnstTemplates[0];
    EXPECT_EQ(tower->kind, 0);
    EXPECT_EQ(tower->index, 0);
    EXPECT_EQ(tower->visionRadius, 12);
    EXPECT_EQ(tower->nameText, 1500);
    EXPECT_EQ(tower->infoText, 1501);
    // Must come back as 65535; a signed 16-bit field would give -1 and fail.
    EXPECT_EQ(tower->picture, 0xFFFF);
    ExpectCells(tower->cells, {{0, 0}, {1, 1}}, "tower");
    const BonusOwnCnstTemplate* mine = ObjectAs<BonusOwnCnstTemplate>(db().ownCnstTemplates[1]);
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->kind, 1);
    EXPECT_EQ(mine->index, 1);
    EXPECT_EQ(mine->visionRadius, 4);
    EXPECT_EQ(mine->nameText, 1502);
    EXPECT_EQ(mine->infoText, 1503);
    EXPECT_EQ(mine->picture, 777);
    ExpectStats(mine->bonuses, {{38, 1000}, {40, 2}}, "mine");
    ExpectCells(mine->cells, {{0, 0}}, "mine");

    ASSERT_EQ(db().castleTypes.Count(), 2u);
    const CastleType* c0 = db().castleTypes[0];
    EXPECT_EQ(c0->index, 0);
    EXPECT_EQ(c0->faction, 3);
    EXPECT_EQ(c0->sizeClass, 2);
    EXPECT_EQ(c0->orientation, 1);
    // Derived from the faction: 486 + 3 = 489 here, and 486 + 0 for the second type.
    EXPECT_EQ(c0->nameText, 489);
    ExpectCells(c0->cells, {{0, 0}, {-1, -1}, {-2, -2}}, "castle 0");
    const CastleType* c1 = db().castleTypes[1];
    EXPECT_EQ(c1->index, 1);
    EXPECT_EQ(c1->faction, 0);
    EXPECT_EQ(c1->sizeClass, 1);
    EXPECT_EQ(c1->orientation, 0);
    EXPECT_EQ(c1->nameText, 486);
    EXPECT_EQ(c1->cells.Count(), 0u);

    ASSERT_EQ(db().artifacts.Count(), 2u);
    EXPECT_EQ(db().artifacts[0], nullptr) << "a record of kind 2 keeps its id with no artifact";
    // The cast does no check at run time and rests on the record having kind 1. A null entry stays
    // null through it, so the assert still works.
    const BonusArtifact* a = static_cast<const BonusArtifact*>(db().artifacts[1]);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->nameText, 1602);
    EXPECT_EQ(a->descriptionText, 1603);
    EXPECT_EQ(a->picture, 901);
    EXPECT_EQ(a->kind, 1);
    // Above 127, so a signed byte would show -56.
    EXPECT_EQ(a->value, 200);
    EXPECT_EQ(a->slotType, 8);
    EXPECT_EQ(a->requiredLevel, 7);
    EXPECT_EQ(a->requiredSkill, 5);
    ExpectStats(a->bonuses, {{0, 2}, {36, 3}}, "artifact");

    ASSERT_EQ(db().obstacleTypes.Count(), 1u);
    const ObstacleType& o = db().obstacleTypes[0];
    EXPECT_EQ(o.terrainMask, 0x45);
    EXPECT_EQ(o.sprite, 1234);
    EXPECT_EQ(o.dx, -3);
    EXPECT_EQ(o.dy, 7);
    EXPECT_EQ(o.width, 2);
    EXPECT_EQ(o.unused, 9);
}

// u16 count; per avatar: s16 name, u8 n pieces {u16 sprite, u8 layer, s16 dx, s16 dy},
// u8 n cells {byte ignored, s16 dx, s16 dy}, u8 n flag points {s16 dx, s16 dy}.
TEST(GoldenFiles, AvatarsFileGivesEveryAvatarField) {
    ByteWriter w;
    w.U16(2);
    w.S16(1700);
    // Counts in this format are single bytes and each cell has an extra leading byte, so the
    // u16-based CellList helper doesn't fit and the lists are written by hand.
    w.U8(2);
    w.U16(298).U8(0).S16(5).S16(-3);
    w.U16(1300).U8(2).S16(-40).S16(12);
    w.U8(2);
    // The leading bytes differ, 0x77 and 0x01, yet only the offsets are expected back; the reader
    // has to step over each one.
    w.U8(0x77).S16(0).S16(0);
    w.U8(0x01).S16(-1).S16(2);
    w.U8(1);
    w.S16(9).S16(-30);
    // The second avatar has two empty lists before a filled one, which shows that a 0 count takes
    // exactly one byte and the flag points are still found.
    w.S16(-5);
    w.U8(0);
    w.U8(0);
    w.U8(2);
    w.S16(1).S16(2);
    w.S16(-3).S16(-4);

    Array<Avatar*> avatars;
    // The reader works on the writer's bytes, so w has to stay alive and unchanged until parsing
    // is done.
    DataReader reader(w.Bytes().data(), static_cast<u32>(w.Size()));
    ASSERT_TRUE(ParseAvatars(reader, avatars)) << reader.Error();
    ASSERT_EQ(avatars.Count(), 2u);
    const Avatar* a = avatars[0];
    EXPECT_EQ(a->nameText, 1700);
    ASSERT_EQ(a->pieces.Count(), 2u);
    EXPECT_EQ(a->pieces[0].sprite, 298);
    EXPECT_EQ(a->pieces[0].layer, 0);
    EXPECT_EQ(a->pieces[0].dx, 5);
    EXPECT_EQ(a->pieces[0].dy, -3);
    EXPECT_EQ(a->pieces[1].sprite, 1300);
    EXPECT_EQ(a->pieces[1].layer, 2);
    EXPECT_EQ(a->pieces[1].dx, -40);
    EXPECT_EQ(a->pieces[1].dy, 12);
    ExpectCells(a->cells, {{0, 0}, {-1, 2}}, "avatar 0");
    ASSERT_EQ(a->flagPoints.Count(), 1u);
    EXPECT_EQ(a->flagPoints[0].dx, 9);
    EXPECT_EQ(a->flagPoints[0].dy, -30);
    const Avatar* b = avatars[1];
    EXPECT_EQ(b->nameText, -5);
    EXPECT_EQ(b->pieces.Count(), 0u);
    EXPECT_EQ(b->cells.Count(), 0u);
    ASSERT_EQ(b->flagPoints.Count(), 2u);
    EXPECT_EQ(b->flagPoints[0].dx, 1);
    EXPECT_EQ(b->flagPoints[0].dy, 2);
    EXPECT_EQ(b->flagPoints[1].dx, -3);
    EXPECT_EQ(b->flagPoints[1].dy, -4);
    // The array holds plain pointers, and the test frees the avatars that ParseAvatars put there.
    for (Avatar* p : avatars) delete p;
}

}  // namespace
