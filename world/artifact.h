// Artifacts: items a hero carries; equipped they add their bonuses to the hero's bonus
// StatBlock. One object per record of section 5 of objects.dat, addressed by artifact id.
#pragma once

#include "engine/util/types.h"

#include "world/stat_block.h"

class DataReader;
class Hero;

class Artifact {
public:
    static constexpr int kSlotTypeCount = 9;

    Artifact(i16 nameText, i16 descriptionText, i32 kind, i32 value, i32 slotType, i32 requiredLevel, i32 requiredSkill,
             u16 picture)
        : nameText(nameText),
          descriptionText(descriptionText),
          kind(kind),
          value(value),
          slotType(slotType),
          requiredLevel(requiredLevel),
          requiredSkill(requiredSkill),
          picture(picture) {}
    virtual ~Artifact();

    virtual void OnEquip(Hero* hero);
    virtual void OnUnequip(Hero* hero);

    // Whether the hero may equip it: level reached and required skill held at any level.
    bool CanBeUsedBy(const Hero* hero) const;
    // The same test on the hero's numbers (skill level -1: not held).
    bool CanBeUsedWith(int hero_level, int required_skill_level) const;

    // Reads one section-5 record: a BonusArtifact for kind 1; null for any other kind (the
    // record then ends after its required-skill byte) or for a broken record (reader failed).
    static Artifact* Read(DataReader& reader);

    i16 nameText;
    i16 descriptionText;
    i32 kind;           // 1 for every artifact that exists
    i32 value;          // 0..255, its worth to the computer players
    i32 slotType;       // equipment position type 0..8
    i32 requiredLevel;  // 0 none
    i32 requiredSkill;  // secondary skill, -1 none
    u16 picture;        // SpriteId of bank 0
};

class BonusArtifact : public Artifact {
public:
    BonusArtifact(i16 nameText, i16 descriptionText, i32 value, i32 slotType, i32 requiredLevel, i32 requiredSkill,
                  u16 picture, const StatBlock& bonuses)
        : Artifact(nameText, descriptionText, 1, value, slotType, requiredLevel, requiredSkill, picture),
          bonuses(bonuses) {}

    void OnEquip(Hero* hero) override;
    void OnUnequip(Hero* hero) override;

    // The bonuses added to (or taken from) a hero's bonus block.
    void ApplyTo(StatBlock& bonus_block) const { bonus_block.Add(bonuses); }
    void RemoveFrom(StatBlock& bonus_block) const { bonus_block.Subtract(bonuses); }

    StatBlock bonuses;
};
