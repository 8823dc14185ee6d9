// The battle's log lines, each in the colour of the player it tells of, and the numbers and icons
// that float over a stack. Nothing is made for a host that does not want texts (a battle fought
// unseen), so the rules tell the log everything and pay only when someone reads it.
#pragma once

#include "engine/util/point.h"
#include "engine/util/types.h"

class BattleHost;
class BattleSide;
class String;

// The colour of the side's player, -1 for none.
i32 SideColour(BattleSide* side);

class BattleLog {
public:
    explicit BattleLog(BattleHost* host) : host_(host) {}

    bool Wanted() const;
    // Text `text` formatted with the creature's name.
    void CreatureLine(i32 colour, i32 text, i32 creature) const;
    void Damage(i32 colour, i32 creature, i32 damage) const;
    void Kills(i32 colour, i32 creature, i32 kills) const;
    // Half of the target's stack struck down at once.
    void HalfKilled(i32 colour, i32 creature) const;
    // A tower's shot (text 139) or the moat (140) on a stack.
    void FortificationDamage(i32 colour, i32 text, i32 damage) const;
    void NewRound(i32 round) const;
    // A hero's spell, with the creature it was cast on (-1 when not on one stack).
    void Spell(i32 colour, const String& hero, i32 spell, i32 creature) const;

    // The damage over the stack that took it, with the creatures it killed.
    void DamageNumber(const Point& cell, i32 damage, i32 kills) const;
    void FloatingText(const String& text, const Point& cell) const;
    void Icon(const Point& cell, i32 icon) const;

private:
    BattleHost* host_;
};
