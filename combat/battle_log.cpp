/*
 * Turns battle events into marked-up text and hands it to the host, as a log line or as text
 * floating over a cell. Each method first asks Wanted, which is false for a null host as well, so
 * host_ is used only when there is one. The sentences of the log lines come from BattleText and
 * serve as format strings, so their placeholders must fit the arguments in kind and order.
 */
#include "combat/battle_log.h"

#include "combat/battle_host.h"
#include "combat/battle_side.h"
#include "combat/battle_texts.h"
#include "world/creature_info.h"
#include "world/player_colours.h"
#include "world/spell_info.h"

namespace {

// A line of the small font in the player's colour.
String ColouredLine(i32 colour) {
    String line(u"#S0");
    line.Append(PlayerColourMarkup(colour));
    return line;
}

}  // namespace

i32 SideColour(BattleSide* side) { return side ? side->PlayerIndex() : -1; }

bool BattleLog::Wanted() const { return WantsTexts(host_); }

void BattleLog::CreatureLine(i32 colour, i32 text, i32 creature) const {
    if (!Wanted()) return;
    String line = ColouredLine(colour);
    line.AppendFormat(BattleText(text), BattleText(CreatureNameText(creature)));
    host_->AddLogLine(line);
}

void BattleLog::Damage(i32 colour, i32 creature, i32 damage) const {
    if (!Wanted()) return;
    String line = ColouredLine(colour);
    line.AppendFormat(BattleText(135), BattleText(CreatureNameText(creature)), damage);
    host_->AddLogLine(line);
}

void BattleLog::Kills(i32 colour, i32 creature, i32 kills) const {
    if (!Wanted()) return;
    String line(PlayerColourMarkup(colour));
    line.Append(u"#S0--- ");
    // Here the number comes before the name, the reverse of Damage, and text 136 has to take them
    // in that order.
    line.AppendFormat(BattleText(136), kills, BattleText(CreatureNameText(creature)));
    host_->AddLogLine(line);
}

void BattleLog::HalfKilled(i32 colour, i32 creature) const {
    if (!Wanted()) return;
    String line = ColouredLine(colour);
    line.AppendFormat(BattleText(141), BattleText(CreatureTitleText(creature)));
    host_->AddLogLine(line);
}

void BattleLog::FortificationDamage(i32 colour, i32 text, i32 damage) const {
    if (!Wanted()) return;
    String line = ColouredLine(colour);
    line.AppendFormat(BattleText(text), damage);
    host_->AddLogLine(line);
}

void BattleLog::NewRound(i32 round) const {
    if (!Wanted()) return;
    String line(u"#S1#FFFF");
    line.AppendFormat(BattleText(130), round);
    host_->AddLogLine(line);
}

void BattleLog::Spell(i32 colour, const String& hero, i32 spell, i32 creature) const {
    if (!Wanted()) return;
    String line = ColouredLine(colour);
    const String spellName = BattleText(SpellNameText(spell));
    // The text with a target takes three arguments and the one without takes two, so text and
    // arguments are chosen together.
    if (creature >= 0)
        line.AppendFormat(BattleText(145), hero.Chars(), spellName.Chars(),
                          BattleText(CreatureNameText(creature)).Chars());
    else
        line.AppendFormat(BattleText(144), hero.Chars(), spellName.Chars());
    host_->AddLogLine(line);
}

void BattleLog::DamageNumber(const Point& cell, i32 damage, i32 kills) const {
    if (!Wanted()) return;
    String text;
    text.SetFormat(u"%d", damage);
    // 12 damage with 3 kills shows as 12 (-3), and without kills just as 12.
    if (kills > 0) text.AppendFormat(u" (-%d)", kills);
    host_->ShowFloatingText(text, cell);
}

void BattleLog::FloatingText(const String& text, const Point& cell) const {
    if (Wanted()) host_->ShowFloatingText(text, cell);
}

void BattleLog::Icon(const Point& cell, i32 icon) const {
    // The icon number is written as four hexadecimal digits: 85 becomes #I0055.
    if (Wanted()) host_->ShowFloatingText(String::Format(u"#I%04X", icon), cell);
}
