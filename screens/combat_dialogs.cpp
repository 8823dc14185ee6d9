/*
 * Holds the modal dialogs of the combat screen: the hero's details with the ways to leave a
 * battle, the surrender offer, the choice of a castle to flee to, and the combat log. Each one
 * creates its controls from the client rectangle, paints itself on the root's back buffer and ends
 * its modal loop with the id of the button that decided it. The two list dialogs pair a list box
 * with a scroll bar and react to its notifications. The castle dialog also stores the chosen
 * castle, which the caller reads after an OK.
 */
#include "screens/combat_dialogs.h"

#include <algorithm>

#include "engine/gfx/font_set.h"
#include "engine/gfx/image16.h"
#include "engine/gfx/painters.h"
#include "engine/gfx/sprite_store.h"
#include "engine/ui/message_dialog.h"
#include "engine/ui/skinned_scroll_bar.h"
#include "engine/ui/text_button.h"
#include "engine/ui/text_styles.h"
#include "engine/ui/ui_root.h"
#include "world/castle.h"
#include "world/castle_type.h"
#include "screens/game_shell.h"
#include "world/hero.h"
#include "world/hero_template.h"
#include "world/player.h"
#include "world/stat_block.h"

namespace {
constexpr int kNoHeroInCastleText = 33;
constexpr int kSpellPointsText = 41;
constexpr int kSurrenderHeadingText = 61;
constexpr int kSurrenderPriceText = 62;
constexpr int kCombatLogTitleText = 125;
constexpr int kLevelText = 235;
constexpr u32 kShown = VIEW_VISIBLE | VIEW_ENABLED;
// The surrender dialog's text box right of the portrait.
constexpr i32 kSurrenderTextWidth = 200 - 10 - 55;

Image16* TargetOf(UiRoot* root) { return root ? root->BackBuffer() : nullptr; }

void DrawText(Image16& target, TextStyle style, const String& text, const Rect& rect, u32 flags) {
    TheFontSet.DrawLine(style, target, rect.Origin(), text, rect, flags);
}

// A 50 x 50 sunken box with the hero's large portrait.
void DrawPortraitBox(Image16& target, const Hero* hero, i32 x, i32 y) {
    // The portrait goes one pixel inside the box so that the bevel's top and left edges stay
    // visible.
    DrawBevel(target, Rect(x, y, 50, 50), DRAW_PRESSED);
    if (hero && hero->Template()) TheSpriteStore.Draw(hero->Template()->largePortrait, target, x + 1, y + 1);
}

void DrawListFrame(Image16& target, const Rect& rect) {
    target.Darken75(rect);
    // The outline is one pixel larger than the list on each side, so it does not cover the rows.
    Rect outline = rect;
    outline.Inflate(1);
    target.FrameRect(outline, 0x0000);
}

void DrawSelectedRow(Image16& target, const Rect& rect) {
    TheSpriteStore.FillRect(painter_sprites::kFaceTile, target, rect);
    DrawBevel(target, rect, 0);
}
}  // namespace

// ---------------------------------------------------------------------------------------------

HeroInfoDialog::HeroInfoDialog(UiRoot* root, Hero* h, i32 flags)
    : Dialog(root, h && h->Owner() ? h->Owner()->ColourId() : -1), hero(h), buttonFlags(flags) {}

// Only positive values need a sign added: 3 gives "+3", 0 gives "0" and -2 gives "-2".
String HeroInfoDialog::SignedValue(i32 value) {
    return value > 0 ? String::Format(u"+%d", value) : String::Format(u"%d", value);
}

void HeroInfoDialog::CreateControls() {
    const Rect c = GetClientRect();
    // Three buttons of 52 with two gaps of 5 make 166 columns; starting 83 left of the middle
    // centres them. A way out that is not allowed is still shown, but disabled.
    const i32 left = c.x + c.width / 2 - 83, top = c.y + c.height - 21;
    AddChild(new TextButton(root, this, Rect(left, top, 52, 15), 23, kSurrender,
                            (buttonFlags & kSurrenderAllowed) ? kShown : VIEW_VISIBLE));
    AddChild(new TextButton(root, this, Rect(left + 57, top, 52, 15), 24, kRetreat,
                            (buttonFlags & kRetreatAllowed) ? kShown : VIEW_VISIBLE));
    AddChild(new TextButton(root, this, Rect(left + 114, top, 52, 15), 8, kClose, kShown));
}

void HeroInfoDialog::DrawClient(const Rect& client) {
    Image16* target = TargetOf(root);
    if (!target || !hero) return;
    // A name too long for the big font is written in a smaller one, in the smallest shortened.
    auto line = [&](i32 font, const String& name) {
        // The #S codes switch the font inside the line: class and level stay in font 0, and only
        // the name uses the font under test.
        return String::Format(u"#S0#FEEE%s#S%d#FAFF %s #S0#FEEE%s %d", GameText(HeroClassNameText(hero->GetClass())),
                              font, name, GameText(kLevelText), static_cast<i32>(hero->level));
    };
    auto width = [](const String& text) {
        TextStyle style = TheFontSet.DefaultStyle();
        return TheFontSet.MeasureLine(style, text).width;
    };
    String header;
    // Tries fonts 2, 1 and 0 and stops at the first that fits. If none does, the header is left in
    // font 0, which is why the width is measured once more after the loop.
    for (i32 font = 2; font >= 0; --font) {
        header = line(font, hero->GetName());
        if (width(header) <= client.width) break;
    }
    if (width(header) > client.width) {
        const TextStyle small(0, 0xFFFF, 0, 255);
        // The room for the name is what the line leaves when its name is empty. In a client 200
        // wide, with 90 taken by the rest, the name may use 112.
        const i32 room = client.width - width(line(0, String())) + 2;
        header = line(0, TheFontSet.Ellipsize(hero->GetName(), small, room));
    }
    DrawText(*target, TheFontSet.DefaultStyle(), header, Rect(client.x, client.y, client.width, 15), ALIGN_TOP);
    Rect r(client.x, client.y + 15, client.width, client.height - 15);
    r.Inflate(-5);
    DrawPortraitBox(*target, hero, r.x, r.y);

    const Rect area(r.x + 57, r.y, r.width - 55, 50);
    const i32 cell = area.width / 2;
    const TextStyle valueStyle(0, 0xFFE0, 0, 255);
    // Draws one label and value in a two-column grid. The last 15 pixels of a cell hold the value
    // and the label is right-aligned against them, so the values line up below each other.
    auto stat = [&](i32 column, i32 top, i32 label, const String& value, const TextStyle& labelStyle) {
        const i32 x = area.x + column * cell;
        String text = GameText(label);
        text.Append(u" :");
        DrawText(*target, labelStyle, text, Rect(x, top, cell - 15, 10), ALIGN_RIGHT | ALIGN_TOP);
        DrawText(*target, valueStyle, value, Rect(x + cell - 15, top, 15, 10), ALIGN_LEFT | ALIGN_TOP);
    };
    const TextStyle primary(0, 0xFE10, 0, 255);
    auto number = [&](i32 s) { return String::Format(u"%d", hero->GetStat(s)); };
    stat(0, area.y, 213, number(Stat::Attack), primary);
    stat(1, area.y, 214, number(Stat::Defence), primary);
    stat(0, area.y + 10, 215, number(Stat::SpellPower), primary);
    stat(1, area.y + 10, 216, number(Stat::Knowledge), primary);
    const TextStyle fortune(0, 0xC7F0, 0, 255);
    stat(0, area.y + 25, 222, SignedValue(hero->GetStat(Stat::Morale)), fortune);
    stat(1, area.y + 25, 223, SignedValue(hero->GetStat(Stat::Luck)), fortune);
    String points = GameText(kSpellPointsText);
    points.AppendFormat(u" : %d / %d", hero->spellPoints, hero->MaxSpellPoints());
    DrawText(*target, TextStyle(0, 0xFC10, 0, 255), points, Rect(area.x, area.y + 40, area.width, 10), ALIGN_TOP);
}

void HeroInfoDialog::OnCommand(Control* sender, i32 code, i32) {
    // The button's id becomes the result of RunModal; the combat screen compares it with kRetreat
    // and kSurrender, and any other answer changes nothing.
    if (sender && code == NotifyTap) EndModal(sender->id);
}

// ---------------------------------------------------------------------------------------------

SurrenderDialog::SurrenderDialog(UiRoot* root, Hero* e, i32 p) : Dialog(root, -1), enemy(e), price(p) {}

void SurrenderDialog::CreateControls() {
    const Rect c = GetClientRect();
    // The two buttons are 50 wide and stand 5 to either side of the middle.
    const i32 top = c.y + c.height - 16;
    AddChild(new TextButton(root, this, Rect(c.x + c.width / 2 - 55, top, 50, 15), 3, DialogOk, kShown));
    AddChild(new TextButton(root, this, Rect(c.x + c.width / 2 + 5, top, 50, 15), 4, DialogCancel, kShown));
}

void SurrenderDialog::DrawClient(const Rect& client) {
    Image16* target = TargetOf(root);
    if (!target) return;
    Rect r = client;
    r.Inflate(-5);
    DrawPortraitBox(*target, enemy, r.x, r.y);
    const Rect area(r.x + 57, r.y, r.width - 55, 50);
    // The heading wraps when the name makes it wider than the box; the price follows it.
    const i32 heading = TheFontSet.DrawWrapped(HighlightTextStyle, *target, Heading(), area) + 2;
    // The price starts below the heading's real height and gets only what is left of the box: a
    // heading of 18 rows plus the gap of 2 moves it down 20 and leaves 30 of the 50.
    TheFontSet.DrawWrapped(SmallBodyTextStyle, *target, PriceText(),
                           Rect(area.x, area.y + heading, area.width, area.height - heading));
}

// Used for both measuring and drawing, so the dialog's height is worked out from the very text
// that is painted.
String SurrenderDialog::Heading() const {
    const String name = enemy ? enemy->GetName() : String();
    const String line = String::Format(GameText(kSurrenderHeadingText), name);
    TextStyle style = HighlightTextStyle;
    // The limit is 135 pixels, the width of the text box that DrawClient gets from a 200 wide
    // client. If one of them changes, the other must follow, or the text will wrap differently
    // from what was measured.
    if (TheFontSet.MeasureLine(style, line).width <= kSurrenderTextWidth) return line;
    // Too wide for one line: the name begins the second rather than being broken inside.
    return String::Format(GameText(kSurrenderHeadingText), String::Concat(String(u"\n"), name));
}

String SurrenderDialog::PriceText() const { return String::Format(GameText(kSurrenderPriceText), price); }

void SurrenderDialog::MeasureClient(Size& size) {
    // The buttons take the last 16 rows, with 5 rows of margin above the text and 3 below it.
    const i32 text = TheFontSet.MeasureWrapped(Heading(), kSurrenderTextWidth, HighlightTextStyle).height + 2 +
                     TheFontSet.MeasureWrapped(PriceText(), kSurrenderTextWidth, SmallBodyTextStyle).height;
    // Texts of 24 and 20 rows with the gap of 2 make 46, and 5 + 46 + 3 + 16 = 70, so the minimum
    // of 80 applies. With 60 rows of text the dialog grows to 84.
    size = Size(200, std::max<i32>(80, 5 + text + 3 + 16));
}

void SurrenderDialog::OnCommand(Control* sender, i32, i32) {
    if (sender && (sender->id == DialogOk || sender->id == DialogCancel)) EndModal(sender->id);
}

// ---------------------------------------------------------------------------------------------

CastleList::CastleList(UiRoot* root, CommandListener* listener, const Rect& rect, i32 id, Player* p)
    : ListBox(root, listener, rect, id), player(p) {}

// Without a player the list is empty; CastleAt answers null in that case too.
i32 CastleList::GetItemCount() { return player ? static_cast<i32>(player->Castles().Count()) : 0; }

// Counts along the player's castles to turn a row into a castle. Row -1, which the list uses for
// no selection, and a row past the end both give null, so callers must check the result.
Castle* CastleList::CastleAt(i32 row) const {
    if (!player || row < 0) return nullptr;
    i32 i = 0;
    for (Castle* c : player->Castles())
        if (i++ == row) return c;
    return nullptr;
}

void CastleList::DrawBackground(const Rect& rect) {
    if (Image16* target = TargetOf(root)) DrawListFrame(*target, rect);
}

void CastleList::DrawItem(i32 row, bool selected, const Rect& rect) {
    Image16* target = TargetOf(root);
    Castle* castle = CastleAt(row);
    if (!target || !castle) return;
    if (selected) DrawSelectedRow(*target, rect);
    Rect r = rect;
    r.Inflate(-2);
    // The picture goes one pixel inside this black box, which leaves a thin frame; the texts begin
    // 36 pixels in, clear of it.
    target->FillRect(Rect(r.x, r.y, 34, 22), 0x0000);
    // The pictures come in groups of six for each size class: faction 2 with size class 1 gives
    // 700 + 2 + 6 = 708. A castle without a type keeps the black box.
    if (const CastleType* type = castle->Type())
        TheSpriteStore.Draw(static_cast<SpriteId>(700 + type->faction + 6 * type->sizeClass), *target, r.x + 1,
                            r.y + 1);
    const String name = TheFontSet.Ellipsize(castle->Name(), HighlightTextStyle, r.width - 36);
    DrawText(*target, HighlightTextStyle, name, Rect(r.x + 36, r.y, r.width - 36, 10), ALIGN_TOP);
    // Two rows lower than the name's line height, clear of its descenders.
    const Rect heroLine(r.x + 36, r.y + 12, r.width - 36, 10);
    // The hero's name also tells the player why a row cannot be picked: CanChoose refuses a castle
    // that has a visiting hero.
    if (Hero* hero = castle->GetVisitingHero()) {
        const TextStyle style(0, 0xFC10, 0, 255);
        DrawText(*target, style, TheFontSet.Ellipsize(hero->GetName(), style, heroLine.width), heroLine, ALIGN_TOP);
    } else
        DrawText(*target, TextStyle(0, 0x87F0, 0, 255), GameText(kNoHeroInCastleText), heroLine, ALIGN_TOP);
}

CastleSelectDialog::CastleSelectDialog(UiRoot* root, Player* p, const String& t, u32 ok)
    : Dialog(root, p ? p->ColourId() : -1), player(p), title(t), okText(ok) {}

// The single rule for a refuge. It is applied when the selection changes, when OK is pressed and
// when a row is activated, so those three cannot disagree.
bool CastleSelectDialog::CanChoose(Castle* castle) { return castle && castle->GetVisitingHero() == nullptr; }

void CastleSelectDialog::CreateControls() {
    const Rect c = GetClientRect();
    list_ = new CastleList(root, this, Rect(c.x + 5, c.y + 20, c.width - 26, 130), kListId, player);
    AddChild(list_);
    // The bar reports to the list, not to the dialog, and AttachScrollBar gives the list its link
    // back, so scrolling needs no code in OnCommand.
    SkinnedScrollBar* bar =
        new SkinnedScrollBar(root, list_, Rect(c.x + c.width - 20, c.y + 20, 15, 130), kScrollBarId, 0);
    AddChild(bar);
    list_->AttachScrollBar(bar);
    // Nothing is selected at first, and OK is created without the enabled flag to match; a
    // selection change is what enables it.
    list_->Select(-1, false);
    ok_ = new TextButton(root, this, Rect(c.x + c.width / 2 - 65, c.y + c.height - 16, 60, 15), okText, DialogOk,
                         VIEW_VISIBLE);
    AddChild(ok_);
    AddChild(
        new TextButton(root, this, Rect(c.x + c.width / 2 + 5, c.y + c.height - 16, 60, 15), 4, DialogCancel, kShown));
}

void CastleSelectDialog::DrawClient(const Rect& client) {
    if (Image16* target = TargetOf(root))
        DrawText(*target, TitleTextStyle, title, Rect(client.x, client.y, client.width, 15), ALIGN_TOP);
}

void CastleSelectDialog::OnCommand(Control* sender, i32 code, i32 value) {
    if (!sender) return;
    if (sender->id == DialogCancel) {
        EndModal(DialogCancel);
    } else if (sender->id == DialogOk) {
        Castle* castle = list_ ? list_->CastleAt(list_->Selected()) : nullptr;
        // OK is enabled only for a free castle; one taken meanwhile is not chosen.
        if (!CanChoose(castle)) return;
        // Stored before the modal loop ends, because the caller reads the castle as soon as
        // RunModal returns DialogOk.
        chosen = castle;
        EndModal(DialogOk);
    } else if (sender->id == kListId && list_) {
        if (code == NotifySelectionChanged) {
            // Here value is the row, or -1 when the selection is cleared, which disables OK again.
            if (ok_) ok_->SetEnabled(value != -1 && CanChoose(list_->CastleAt(value)));
        } else if (code == NotifyItemActivated) {
            // Activating a row is a shortcut for selecting it and pressing OK. If the castle
            // cannot be chosen, the dialog simply stays open.
            Castle* castle = list_->CastleAt(value);
            if (CanChoose(castle)) {
                chosen = castle;
                EndModal(DialogOk);
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------

LogTextList::LogTextList(UiRoot* root, CommandListener* listener, const Rect& rect, i32 id, const Array<String>* l)
    : ListBox(root, listener, rect, id), lines(l) {}

void LogTextList::DrawBackground(const Rect& rect) {
    if (Image16* target = TargetOf(root)) DrawListFrame(*target, rect);
}

void LogTextList::DrawItem(i32 row, bool selected, const Rect& rect) {
    Image16* target = TargetOf(root);
    // The list only points at the log's lines and does not copy them, so the row is checked
    // against the current count before it is used.
    if (!target || !lines || row < 0 || row >= static_cast<i32>(lines->Count())) return;
    if (selected) DrawSelectedRow(*target, rect);
    Rect r = rect;
    r.Inflate(-2);
    // A line too long for the row is shortened here; CombatLogDialog shows the full text when the
    // row is activated.
    const String text = TheFontSet.Ellipsize((*lines)[static_cast<u32>(row)], SmallBodyTextStyle, r.width);
    DrawText(*target, TheFontSet.DefaultStyle(), text, r, ALIGN_LEFT);
}

CombatLogDialog::CombatLogDialog(UiRoot* root, i32 frame, const Array<String>* l) : Dialog(root, frame), lines(l) {}

void CombatLogDialog::CreateControls() {
    const Rect c = GetClientRect();
    list_ = new LogTextList(root, this, Rect(c.x + 5, c.y + 20, c.width - 26, 135), kListId, lines);
    AddChild(list_);
    SkinnedScrollBar* bar =
        new SkinnedScrollBar(root, list_, Rect(c.x + c.width - 20, c.y + 20, 15, 135), kScrollBarId, 0);
    AddChild(bar);
    list_->AttachScrollBar(bar);
    list_->Select(-1, false);
    const i32 count = list_->GetItemCount(), visible = list_->VisibleRows();
    // A long log opens on its last lines.
    if (count > visible) {
        // The bar and the list are both moved so that the thumb agrees with the rows on show.
        bar->SetPos(count - visible);
        list_->SetFirstVisible(count - visible);
    }
    AddChild(
        new TextButton(root, this, Rect(c.x + c.width / 2 - 20, c.y + c.height - 16, 40, 15), 3, DialogOk, kShown));
}

void CombatLogDialog::DrawClient(const Rect& client) {
    if (Image16* target = TargetOf(root))
        DrawText(*target, TitleTextStyle, GameText(kCombatLogTitleText), Rect(client.x, client.y, client.width, 15),
                 ALIGN_CENTER);
}

// OK closes the log. Activating a line opens its full text in a second modal box on top, in the
// same frame, and the log is still there afterwards. The row is checked for -1 and against the
// count before the text is fetched.
void CombatLogDialog::OnCommand(Control* sender, i32 code, i32 value) {
    if (!sender) return;
    if (sender->id == DialogOk && code == NotifyTap) {
        EndModal(DialogOk);
    } else if (sender->id == kListId && code == NotifyItemActivated && value != -1 && lines &&
               value < static_cast<i32>(lines->Count())) {
        MessageDialog line(root, GameText(kCombatLogTitleText), (*lines)[static_cast<u32>(value)], frameStyle);
        line.RunModal();
    }
}
