// Templates of the visitable constructions, one class per kind 0 to 9.
#pragma once

#include <cstdint>

#include "world/object_template.h"

class DataReader;

class VisCnstTemplate : public ObjectTemplate {
public:
    TW_TYPE_TAG(VisCnstTemplate)

    static constexpr int kKindCount = 10;

    VisCnstTemplate(int kind, int16_t name_text, uint16_t index, int16_t text1, int16_t text2, int16_t text3)
        : ObjectTemplate(name_text, index), first_visit_text1(text1), first_visit_text2(text2),
          visited_text(text3), kind(kind) {}

    // Builds the template of one section-2 record of objects.dat. A record of an unknown kind
    // consumes its fields and cells and gives null with the reader still good, so the later
    // templates keep their positions; a broken record gives null with the reader failed.
    static VisCnstTemplate* Read(uint16_t index, DataReader& reader);

    // A new construction of the kind's class at the cell.
    Construction* CreateInstance(Point position) override;

    int16_t first_visit_text1;
    int16_t first_visit_text2;
    int16_t visited_text;
    int32_t kind;
};

// Kind 1: adds movement points.
class MovementCnstTemplate : public VisCnstTemplate {
public:
    TW_TYPE_TAG(MovementCnstTemplate)
    MovementCnstTemplate(int16_t name, uint16_t index, int16_t t1, int16_t t2, int16_t t3, int32_t amount)
        : VisCnstTemplate(1, name, index, t1, t2, t3), movement(amount) {}
    int32_t movement;
};

// Kind 2: grants experience.
class ExperienceCnstTemplate : public VisCnstTemplate {
public:
    TW_TYPE_TAG(ExperienceCnstTemplate)
    ExperienceCnstTemplate(int16_t name, uint16_t index, int16_t t1, int16_t t2, int16_t t3)
        : VisCnstTemplate(2, name, index, t1, t2, t3) {}
};

// Kind 3: restores spell points to a multiple of the maximum.
class ManaCnstTemplate : public VisCnstTemplate {
public:
    TW_TYPE_TAG(ManaCnstTemplate)
    ManaCnstTemplate(int16_t name, uint16_t index, int16_t t1, int16_t t2, int16_t t3, int32_t factor)
        : VisCnstTemplate(3, name, index, t1, t2, t3), mana_factor(factor) {}
    int32_t mana_factor;
};

// Kind 4: morale and luck until the next battle.
class MoraleLuckCnstTemplate : public VisCnstTemplate {
public:
    TW_TYPE_TAG(MoraleLuckCnstTemplate)
    MoraleLuckCnstTemplate(int16_t name, uint16_t index, int16_t t1, int16_t t2, int16_t t3, int8_t morale,
                           int8_t luck)
        : VisCnstTemplate(4, name, index, t1, t2, t3), morale(morale), luck(luck) {}
    int8_t morale;
    int8_t luck;
};

// Kind 5: raises the four primary stats for good.
class StatBonusCnstTemplate : public VisCnstTemplate {
public:
    TW_TYPE_TAG(StatBonusCnstTemplate)
    StatBonusCnstTemplate(int16_t name, uint16_t index, int16_t t1, int16_t t2, int16_t t3, const uint32_t amounts[4])
        : VisCnstTemplate(5, name, index, t1, t2, t3) {
        for (int i = 0; i < 4; ++i) stats[i] = static_cast<int32_t>(amounts[i]);
    }
    int32_t stats[4];  // added to Attack, Defence, SpellPower, Knowledge
};

// Kind 6: a message shown once per player.
class PlayerMessageCnstTemplate : public VisCnstTemplate {
public:
    TW_TYPE_TAG(PlayerMessageCnstTemplate)
    PlayerMessageCnstTemplate(int16_t name, uint16_t index, int16_t t1, int16_t t2, int16_t t3)
        : VisCnstTemplate(6, name, index, t1, t2, t3) {}
};

// Kind 7: a message shown once per hero.
class MessageCnstTemplate : public VisCnstTemplate {
public:
    TW_TYPE_TAG(MessageCnstTemplate)
    MessageCnstTemplate(int16_t name, uint16_t index, int16_t t1, int16_t t2, int16_t t3)
        : VisCnstTemplate(7, name, index, t1, t2, t3) {}
};

// Kind 8: a dwelling whose creatures join the visitor.
class CreatureDwellingTemplate : public VisCnstTemplate {
public:
    TW_TYPE_TAG(CreatureDwellingTemplate)
    CreatureDwellingTemplate(int16_t name, uint16_t index, int16_t t1, int16_t t2, int16_t t3, int32_t creature)
        : VisCnstTemplate(8, name, index, t1, t2, t3), creature(creature) {}
    int32_t creature;
};

// Kind 9: teaches a secondary skill.
class SkillTeacherTemplate : public VisCnstTemplate {
public:
    TW_TYPE_TAG(SkillTeacherTemplate)
    SkillTeacherTemplate(int16_t name, uint16_t index, int16_t t1, int16_t t2, int16_t t3)
        : VisCnstTemplate(9, name, index, t1, t2, t3) {}
};
