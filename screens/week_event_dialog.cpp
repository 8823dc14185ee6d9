/*
 * Turns a WeekEvent into finished strings in the constructor, so measuring and drawing work from
 * the same text and never look at the event again. MeasureClient adds up the wrapped heights and
 * DrawClient stacks the lines by the heights it gets back; the two must keep the same styles, wrap
 * width and gaps, or text would run into the button. A tap on the button ends the dialog.
 */
#include "screens/week_event_dialog.h"

#include "engine/gfx/font_set.h"
#include "engine/ui/text_button.h"
#include "engine/ui/text_styles.h"
#include "engine/ui/ui_root.h"
#include "screens/game_shell.h"
#include "world/creature_info.h"

namespace {
constexpr int kWeekText = 88;
constexpr int kMonthText = 89;
constexpr int kMonthStartText = 90;
constexpr int kSicknessText = 91;
constexpr int kOrdinaryWeekText = 92;
constexpr int kGrowthText = 93;
constexpr int kDwellingsHalvedText = 94;
constexpr int kCreatureMonthText = 95;
constexpr int kCreatureWeekText = 96;
// This text and the next are no lines of their own: they are put into texts 92 and 90.
constexpr int kOrdinaryWeekArgumentText = 97;
constexpr int kMonthStartArgumentText = 112;
String CreatureName(i32 creature) { return GameText(CreatureNameText(creature)); }
}  // namespace

WeekEventDialog::WeekEventDialog(UiRoot* root, i32 frameStyle, const WeekEvent& event)
    : Dialog(root, frameStyle), monthStart(event.monthStart), kind(event.kind), creature(event.creature) {
    if (monthStart) {
        line1 = GameText(kMonthText);
        // The sickness text is shown as it stands, with no argument to fill in.
        line2 = kind == WeekKind::DwellingsLose
                    ? GameText(kSicknessText)
                    : String::Format(GameText(kMonthStartText), GameText(kMonthStartArgumentText));
    } else {
        line1 = GameText(kWeekText);
        line2 = String::Format(GameText(kOrdinaryWeekText), GameText(kOrdinaryWeekArgumentText));
    }
    line3 = kind == WeekKind::DwellingsLose ? GameText(kDwellingsHalvedText) : GameText(kGrowthText);
    // For other kinds line4 stays empty, which MeasureClient and DrawClient take as no fourth
    // line.
    if (kind == WeekKind::CreatureMonth)
        line4 = String::Format(GameText(kCreatureMonthText), CreatureName(creature));
    else if (kind == WeekKind::CreatureWeek)
        line4 = String::Format(GameText(kCreatureWeekText), CreatureName(creature));
}

void WeekEventDialog::MeasureClient(Size& size) {
    const i32 wrap = kClientWidth - 10;
    size.width = kClientWidth;
    size.height = TheFontSet.MeasureWrapped(line1, wrap, TitleTextStyle).height +
                  TheFontSet.MeasureWrapped(line2, wrap, SmallHighlightTextStyle).height +
                  TheFontSet.MeasureWrapped(line3, wrap, BodyTextStyle).height + 10;
    if (!line4.IsEmpty()) size.height += TheFontSet.MeasureWrapped(line4, wrap, BodyTextStyle).height + 5;
    // Room for the button. With text heights adding up to S, three lines end at S + 5 in a client
    // S + 40 high, and the button starts at S + 24; four lines end at S + 10 of S + 45, the button
    // at S + 29. The gap is 19 either way.
    size.height += 30;
}

void WeekEventDialog::CreateControls() {
    const Rect c = GetClientRect();
    AddChild(new TextButton(root, this, Rect(c.x + c.width / 2 - 20, c.y + c.height - 16, 40, 15), 3, DialogOk,
                            VIEW_VISIBLE | VIEW_ENABLED));
}

void WeekEventDialog::DrawClient(const Rect& client) {
    Image16* target = root ? root->BackBuffer() : nullptr;
    if (!target) return;
    const i32 x = client.x + 5, w = client.width - 10;
    const i32 d1 = TheFontSet.DrawWrapped(TitleTextStyle, *target, line1, Rect(x, client.y, w, client.height));
    const i32 d2 =
        TheFontSet.DrawWrapped(SmallHighlightTextStyle, *target, line2, Rect(x, client.y + d1, w, client.height));
    const i32 d3 =
        TheFontSet.DrawWrapped(BodyTextStyle, *target, line3, Rect(x, client.y + d1 + d2 + 5, w, client.height));
    if (!line4.IsEmpty())
        TheFontSet.DrawWrapped(BodyTextStyle, *target, line4, Rect(x, client.y + d1 + d2 + d3 + 10, w, client.height));
}

void WeekEventDialog::OnCommand(Control* sender, i32 code, i32) {
    if (code == NotifyTap && sender) EndModal(sender->id);
}
