// Templates of the visitable constructions, one class per kind 0 to 9.
#pragma once

#include "engine/util/types.h"

#include "world/object_template.h"

class DataReader;

class VisCnstTemplate : public ObjectTemplate {
public:
    TW_TYPE_TAG(VisCnstTemplate)

    static constexpr int kKindCount = 10;

    VisCnstTemplate(int kind, i16 nameText, u16 index, i16 text1, i16 text2, i16 text3)
        : ObjectTemplate(nameText, index),
          firstVisitText1(text1),
          firstVisitText2(text2),
          visitedText(text3),
          kind(kind) {}

    // Builds the template of one section-2 record of objects.dat. A record of an unknown kind
    // consumes its fields and cells and gives null with the reader still good, so the later
    // templates keep their positions; a broken record gives null with the reader failed.
    static VisCnstTemplate* Read(u16 index, DataReader& reader);

    // A new construction of the kind's class at the cell.
    Construction* CreateInstance(World& world, Point position) override;

    i16 firstVisitText1;
    i16 firstVisitText2;
    i16 visitedText;
    i32 kind;
};

// Kind 1: adds movement points.
class MovementCnstTemplate : public VisCnstTemplate {
public:
    TW_TYPE_TAG(MovementCnstTemplate)
    MovementCnstTemplate(i16 name, u16 index, i16 t1, i16 t2, i16 t3, i32 amount)
        : VisCnstTemplate(1, name, index, t1, t2, t3), movement(amount) {}
    i32 movement;
};

// Kind 2: grants experience.
class ExperienceCnstTemplate : public VisCnstTemplate {
public:
    TW_TYPE_TAG(ExperienceCnstTemplate)
    ExperienceCnstTemplate(i16 name, u16 index, i16 t1, i16 t2, i16 t3) : VisCnstTemplate(2, name, index, t1, t2, t3) {}
};

// Kind 3: restores spell points to a multiple of the maximum.
class ManaCnstTemplate : public VisCnstTemplate {
public:
    TW_TYPE_TAG(ManaCnstTemplate)
    ManaCnstTemplate(i16 name, u16 index, i16 t1, i16 t2, i16 t3, i32 factor)
        : VisCnstTemplate(3, name, index, t1, t2, t3), manaFactor(factor) {}
    i32 manaFactor;
};

// Kind 4: morale and luck until the next battle.
class MoraleLuckCnstTemplate : public VisCnstTemplate {
public:
    TW_TYPE_TAG(MoraleLuckCnstTemplate)
    MoraleLuckCnstTemplate(i16 name, u16 index, i16 t1, i16 t2, i16 t3, i8 morale, i8 luck)
        : VisCnstTemplate(4, name, index, t1, t2, t3), morale(morale), luck(luck) {}
    i8 morale;
    i8 luck;
};

// Kind 5: raises the four primary stats for good.
class StatBonusCnstTemplate : public VisCnstTemplate {
public:
    TW_TYPE_TAG(StatBonusCnstTemplate)
    StatBonusCnstTemplate(i16 name, u16 index, i16 t1, i16 t2, i16 t3, const u32 amounts[4])
        : VisCnstTemplate(5, name, index, t1, t2, t3) {
        for (int i = 0; i < 4; ++i) stats[i] = static_cast<i32>(amounts[i]);
    }
    i32 stats[4];  // added to Attack, Defence, SpellPower, Knowledge
};

// Kind 6: a message shown once per player.
class PlayerMessageCnstTemplate : public VisCnstTemplate {
public:
    TW_TYPE_TAG(PlayerMessageCnstTemplate)
    PlayerMessageCnstTemplate(i16 name, u16 index, i16 t1, i16 t2, i16 t3)
        : VisCnstTemplate(6, name, index, t1, t2, t3) {}
};

// Kind 7: a message shown once per hero.
class MessageCnstTemplate : public VisCnstTemplate {
public:
    TW_TYPE_TAG(MessageCnstTemplate)
    MessageCnstTemplate(i16 name, u16 index, i16 t1, i16 t2, i16 t3) : VisCnstTemplate(7, name, index, t1, t2, t3) {}
};

// Kind 8: a dwelling whose creatures join the visitor.
class CreatureDwellingTemplate : public VisCnstTemplate {
public:
    TW_TYPE_TAG(CreatureDwellingTemplate)
    CreatureDwellingTemplate(i16 name, u16 index, i16 t1, i16 t2, i16 t3, i32 creature)
        : VisCnstTemplate(8, name, index, t1, t2, t3), creature(creature) {}
    i32 creature;
};

// Kind 9: teaches a secondary skill.
class SkillTeacherTemplate : public VisCnstTemplate {
public:
    TW_TYPE_TAG(SkillTeacherTemplate)
    SkillTeacherTemplate(i16 name, u16 index, i16 t1, i16 t2, i16 t3) : VisCnstTemplate(9, name, index, t1, t2, t3) {}
};
