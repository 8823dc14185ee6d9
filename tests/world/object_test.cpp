/*
 * Checks how objects answer to type tags, where a match means the exact tagged class and not, as
 * with dynamic_cast, a base of it. As returns the object for its own tag and null otherwise, and
 * ObjectAs asks the same by class and also accepts null. The checks run from two small local
 * classes to real spells, construction templates and castle types.
 */
#include <gtest/gtest.h>

#include <memory>

#include "support/world/test_core.h"
#include "world/castle_type.h"
#include "world/map_object.h"
#include "world/object.h"
#include "world/own_cnst_template.h"
#include "world/spell.h"
#include "world/vis_cnst_template.h"

namespace {

// A map object kind with a tag of its own and one that keeps its base's.
class Walker : public MapObject {
public:
    TW_TYPE_TAG(Walker)
    Walker() : MapObject(TheTestCore.GetWorld()) {}
};
// Has no tag on purpose: it inherits Walker's answer. With a tag of its own, ObjectAs<Walker>
// would return null for it.
class QuietWalker : public Walker {};

}  // namespace

TEST(TypeTags, AClassAnswersOnlyItsOwnTag) {
    Walker w;
    Object* o = &w;
    EXPECT_EQ(o->As(Walker::Tag), o);
    // MapObject is a true base of Walker, yet the answer is null.
    EXPECT_EQ(o->As(MapObject::Tag), nullptr);
    EXPECT_EQ(ObjectAs<Walker>(o), &w);
    EXPECT_EQ(ObjectAs<MapObject>(o), nullptr);
    EXPECT_EQ(ObjectAs<Walker>(static_cast<Object*>(nullptr)), nullptr);
    EXPECT_EQ(w.x, MapObject::kNoCell);

    Object root;
    EXPECT_EQ(root.As(Walker::Tag), nullptr);
    EXPECT_EQ(root.As(MapObject::Tag), nullptr);
}

TEST(TypeTags, KindsWithoutTheirOwnAsAnswerTheirBase) {
    QuietWalker q;
    EXPECT_EQ(ObjectAs<Walker>(&q), &q);

    // The battle spells' half is the battle layer's (tests/combat/spell_objects_test.cpp).
    std::unique_ptr<Spell> portal(CreateSpell(24));
    EXPECT_NE(ObjectAs<OverlandSpell>(portal.get()), nullptr);
    // Spell 24 answers as an OverlandSpell, so asking for the general Spell fails.
    EXPECT_EQ(ObjectAs<Spell>(portal.get()), nullptr);
}

TEST(TypeTags, TemplateFamiliesAnswerTheExactClass) {
    MovementCnstTemplate movement(1, 0, 2, 3, 4, 500);
    VisCnstTemplate plain(0, 1, 1, 2, 3, 4);
    EXPECT_NE(ObjectAs<MovementCnstTemplate>(&movement), nullptr);
    EXPECT_EQ(ObjectAs<VisCnstTemplate>(&movement), nullptr);
    EXPECT_EQ(ObjectAs<ObjectTemplate>(&movement), nullptr);
    EXPECT_NE(ObjectAs<VisCnstTemplate>(&plain), nullptr);

    StatBlock bonuses;
    BonusOwnCnstTemplate mine(1, 0, 2, 0xFFFF, 3, bonuses);
    EXPECT_NE(ObjectAs<BonusOwnCnstTemplate>(&mine), nullptr);
    EXPECT_EQ(ObjectAs<OwnCnstTemplate>(&mine), nullptr);

    CastleType castle(0, 3, 2, 1);
    EXPECT_NE(ObjectAs<CastleType>(&castle), nullptr);
    EXPECT_EQ(castle.nameText, 489);
    EXPECT_EQ(castle.VisionRadius(), 11);
    EXPECT_EQ(castle.HeroFacing(), 7);
    // The facing depends on the constructor's arguments: 7 for the castle above, 1 for this one.
    EXPECT_EQ(CastleType(0, 0, 1, 0).HeroFacing(), 1);
}
