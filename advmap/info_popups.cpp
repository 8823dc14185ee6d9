/*
 * Sizes and paints the client area of each pop-up, working from live game objects and the shared
 * font, sprite and text stores. MeasureClient settles the height and DrawClient then walks down
 * the same rows with a running y, so both must test the same conditions and use the same pixel
 * steps. When you add or resize a row in one, change the other too. Constructors hand the frame an
 * owner colour, or -1 for none, and a missing object or back buffer leaves the client unpainted.
 */
#include "advmap/info_popups.h"

#include "engine/gfx/display_texts.h"
#include "engine/gfx/font_set.h"
#include "screens/widgets/game_painters.h"
#include "engine/gfx/image16.h"
#include "engine/gfx/painters.h"
#include "engine/gfx/sprite_store.h"
#include "engine/platform/text_table.h"
#include "engine/ui/ui_root.h"
#include "world/castle.h"
#include "world/castle_type.h"
#include "world/hero.h"
#include "world/hero_template.h"
#include "world/map_guard.h"
#include "world/own_cnst.h"
#include "world/own_cnst_template.h"
#include "world/player.h"
#include "world/vis_cnst.h"
#include "world/vis_cnst_template.h"

namespace {

constexpr Size kArmyCell(30, 32);
// Entry numbers in TheTextTable, looked up through Text at draw time.
constexpr u32 kGuardsHeading = 16;
constexpr u32 kVisited = 17;
constexpr u32 kNotVisited = 18;

Image16* Target(UiRoot* root) { return root != nullptr ? root->BackBuffer() : nullptr; }

// Used in the base-class initialiser, before the hero member is set, so it works on the
// constructor's argument and tolerates null.
i32 OwnerColour(const Hero* hero) {
    return hero != nullptr && hero->Owner() != nullptr ? hero->Owner()->ColourId() : -1;
}

// Templates are absent as -1 here; without the test the cast would ask the table for entry
// 4294967295.
String Text(i32 number) { return number < 0 ? String() : TheTextTable.Get(static_cast<u32>(number)); }

// Empty slots may lie between filled ones, so all are scanned. This must skip the same slots as
// DrawGuardLines, since the measured heights allow 10 pixels per stack counted.
i32 FilledStacks(const Army& army) {
    i32 n = 0;
    for (i32 slot = 0; slot < Army::kSlots; ++slot)
        if (!army[slot].IsEmpty()) ++n;
    return n;
}

// The rect gives both the starting point and the box that the alignment flags refer to.
void Centred(Image16& target, const TextStyle& style, const String& text, const Rect& rect, u32 flags = ALIGN_CENTER) {
    TextStyle s = style;
    TheFontSet.DrawLine(s, target, Point(rect.x, rect.y), text, rect, flags);
}

// The name, the bevelled picture under it, and the y below them.
i32 DrawNameAndPicture(Image16& target, const Rect& c, const String& name, SpriteId picture) {
    // A name from a map or a save may be of any length.
    Centred(target, InfoNameTextStyle, TheFontSet.Ellipsize(name, InfoNameTextStyle, c.width), c, ALIGN_TOP);
    // The name takes 14 pixels, the bevel 22 and a gap 3, so the caller continues at c.y + 39.
    i32 y = c.y + 14;
    DrawBevel(target, Rect(c.x + c.width / 2 - 17, y, 34, 22), DRAW_PRESSED);
    // Subtracting the anchor puts the picture one pixel inside the bevel, whatever the sprite's
    // own anchor is.
    const Point anchor = TheSpriteStore.GetAnchor(picture);
    TheSpriteStore.Draw(picture, target, c.x + c.width / 2 - 16 - anchor.x, y + 1 - anchor.y);
    return y + 25;
}

// A text word-wrapped in the band centred vertically in the client.
void DrawCentredWrapped(Image16& target, const TextStyle& style, const String& text, const Rect& c) {
    // Measured with the width and style used for drawing, or the centring would be off. In a
    // client 40 high, a text 24 high starts at c.y + 20 - 12, that is 8 down.
    const i32 h = TheFontSet.MeasureWrapped(text, c.width, style).height;
    TheFontSet.DrawWrapped(style, target, text, Rect(c.x, c.y + c.height / 2 - h / 2, c.width, h));
}

// Moves the caller's y 10 pixels per filled stack, leaving it ready for the next row. The boxes
// are 15 high and so overlap by 5.
void DrawGuardLines(Image16& target, const Army& army, i32 detail, const Rect& c, i32& y) {
    for (i32 slot = 0; slot < Army::kSlots; ++slot) {
        if (army[slot].IsEmpty()) continue;
        Centred(target, InfoDetailTextStyle, FormatCreatureLabel(army[slot].creature, army[slot].count, detail),
                Rect(c.x, y, c.width, 15));
        y += 10;
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------

HeroInfoPopup::HeroInfoPopup(UiRoot* root, Hero* hero_, i32 detail_)
    : FramedPopup(root, OwnerColour(hero_)), hero(hero_), detail(detail_) {}

void HeroInfoPopup::DrawClient(const Rect& c) {
    Image16* target = Target(root);
    if (target == nullptr || hero == nullptr) return;
    // A hero without a template gets the fallback picture 120.
    const SpriteId portrait = hero->Template() != nullptr ? SpriteId(hero->Template()->portrait) : SpriteId(120);
    i32 y = DrawNameAndPicture(*target, c, hero->GetName(), portrait);
    i32 stats[4];
    PrimaryStatsOf(*hero, stats);
    static const char16_t* const kGrey[4] = {u"#FCCC", u"#FCCC", u"#FCCC", u"#FCCC"};
    // The numbers are passed only at detail 2, but the row keeps its 14 pixels at every level so
    // the army strip stays put. That row is the whole difference between the hero's client height
    // of 118 and the castle's 104.
    DrawPrimaryStats(*target, Rect(c.x, y, c.width, 14), detail == 2 ? stats : nullptr, TheFontSet.DefaultStyle(), kGrey,
                     6);
    y += 14;
    DrawArmyStrip(*target, Point(c.x, y), kArmyCell, hero->GetArmy(), detail);
}

CastleInfoPopup::CastleInfoPopup(UiRoot* root, Castle* castle_, i32 detail_)
    : FramedPopup(root, castle_ != nullptr ? castle_->Owner() : -1), castle(castle_), detail(detail_) {}

void CastleInfoPopup::DrawClient(const Rect& c) {
    Image16* target = Target(root);
    if (target == nullptr || castle == nullptr) return;
    // 121 is the fallback for a castle without a type. Otherwise each size class has a run of six
    // pictures, one per faction: size class 2 and faction 3 give 700 + 12 + 3 = 715. A faction
    // above 5 would run into the next size class.
    SpriteId picture = 121;
    if (castle->Type() != nullptr)
        picture = 700 + static_cast<u32>(6 * castle->Type()->sizeClass + castle->Type()->faction);
    const i32 y = DrawNameAndPicture(*target, c, castle->Name(), picture);
    DrawArmyStrip(*target, Point(c.x, y), kArmyCell, castle->Garrison(), detail);
}

OwnCnstInfoPopup::OwnCnstInfoPopup(UiRoot* root, OwnCnst* construction_, i32 detail_)
    : FramedPopup(root, construction_ != nullptr ? construction_->Owner() : -1),
      construction(construction_),
      detail(detail_) {}

void OwnCnstInfoPopup::MeasureClient(Size& size) {
    const i32 n = construction != nullptr ? FilledStacks(construction->Guards()) : 0;
    // With no guards only the 20-pixel name row remains. Three guards give 67: the list starts at
    // 32, its last box starts at 52 and is 15 high.
    size = Size(120, n == 0 ? 20 : 10 * n + 37);
}

void OwnCnstInfoPopup::DrawClient(const Rect& c) {
    Image16* target = Target(root);
    if (target == nullptr || construction == nullptr) return;
    const i32 nameText = construction->Template() != nullptr ? construction->Template()->nameText : -1;
    Centred(*target, InfoNameTextStyle, Text(nameText), Rect(c.x, c.y, c.width, 20));
    // Matches the short height from MeasureClient, which has no room for the heading.
    if (FilledStacks(construction->Guards()) == 0) return;
    Centred(*target, InfoTextStyle, Text(kGuardsHeading), Rect(c.x, c.y + 20, c.width, 15));
    i32 y = c.y + 32;
    DrawGuardLines(*target, construction->Guards(), detail, c, y);
}

VisCnstInfoPopup::VisCnstInfoPopup(UiRoot* root, VisCnst* construction_, i32 detail_, Hero* viewer_)
    : FramedPopup(root, -1), construction(construction_), detail(detail_), viewer(viewer_) {}

void VisCnstInfoPopup::MeasureClient(Size& size) {
    i32 h = 14;
    String hint;
    if (construction != nullptr && construction->GetHint(viewer, hint) != 0) h += 17;
    const i32 n = construction != nullptr ? FilledStacks(construction->Guards()) : 0;
    if (n > 0) h += 10 * n + 17;
    size = Size(120, h + 12);
}

void VisCnstInfoPopup::DrawClient(const Rect& c) {
    Image16* target = Target(root);
    if (target == nullptr || construction == nullptr) return;
    const i32 nameText = construction->Template() != nullptr ? construction->Template()->nameText : -1;
    Centred(*target, InfoNameTextStyle, Text(nameText), Rect(c.x, c.y, c.width, 14));
    i32 y = c.y + 14;
    String hint;
    // Asked again with the same viewer as in MeasureClient; a different answer here would shift
    // the rows against the measured height.
    if (construction->GetHint(viewer, hint) != 0) {
        String line(u"(");
        line.Append(hint);
        line.Append(u")");
        Centred(*target, InfoDetailTextStyle, line, Rect(c.x, y, c.width, 15));
        y = c.y + 31;
    }
    if (FilledStacks(construction->Guards()) > 0) {
        Centred(*target, InfoTextStyle, Text(kGuardsHeading), Rect(c.x, y, c.width, 15));
        y += 12;
        DrawGuardLines(*target, construction->Guards(), detail, c, y);
        // The 12 above and this 5 make up the 17 measured for the guard block.
        y += 5;
    }
    // Without a viewer the construction is shown as not visited, and IsVisitedBy is not called.
    const bool visited = viewer != nullptr && construction->IsVisitedBy(viewer) != 0;
    const String line = String::Format(u"- %s -", Text(visited ? kVisited : kNotVisited));
    Centred(*target, InfoTextStyle, line, Rect(c.x, y, c.width, 12));
}

MapGuardInfoPopup::MapGuardInfoPopup(UiRoot* root, MapGuard* guard_, i32 detail, Hero* viewer)
    : FramedPopup(root, -1), guard(guard_) {
    // Both strings stay empty for a null guard; the other methods read only the strings, never the
    // guard.
    if (guard == nullptr) return;
    guardLine = FormatCreatureLabel(guard->stack.creature, guard->stack.count, detail);
    if (detail == 2 && viewer != nullptr) {
        const i32 reaction = guard->GetReaction(viewer);
        // Reaction 1 picks entry 80, 0 picks 79 and anything else 78. An intent left empty selects
        // the one-text layout when measuring and drawing.
        intent = Text(reaction == 1 ? 80 : (reaction == 0 ? 79 : 78));
    }
}

void MapGuardInfoPopup::MeasureClient(Size& size) {
    // Wrapped at 90, the width requested below, so that the line breaks match those drawn. With an
    // intent the extra 15 pixels are 5 above, 5 between and 5 below: texts of 24 and 12 give 51.
    // Without one, 10 extra pixels surround the centred line.
    i32 h = TheFontSet.MeasureWrapped(guardLine, 90, InfoTextStyle).height;
    if (intent.Length() != 0)
        h += TheFontSet.MeasureWrapped(intent, 90, InfoReactionTextStyle).height + 10;
    else
        h += 5;
    size = Size(90, h + 5);
}

void MapGuardInfoPopup::DrawClient(const Rect& c) {
    Image16* target = Target(root);
    if (target == nullptr) return;
    if (intent.Length() == 0) {
        DrawCentredWrapped(*target, InfoTextStyle, guardLine, c);
        return;
    }
    const i32 y = c.y + 5;
    // The height actually drawn places the intent, so a guard line that wraps pushes it down.
    const i32 used = TheFontSet.DrawWrapped(InfoTextStyle, *target, guardLine, Rect(c.x, y, c.width, c.height - 5));
    TheFontSet.DrawWrapped(InfoReactionTextStyle, *target, intent, Rect(c.x, y + used + 5, c.width, c.height));
}

TextInfoPopup::TextInfoPopup(UiRoot* root, const String& text_, i32 frameStyle)
    : FramedPopup(root, frameStyle), text(text_) {}

void TextInfoPopup::MeasureClient(Size& size) {
    // An empty text still gets a small client of 80 by 10, in which DrawClient paints nothing.
    if (text.Length() == 0) {
        size = Size(80, 10);
        return;
    }
    size = Size(80, TheFontSet.MeasureWrapped(text, 80, InfoTextStyle).height);
}

void TextInfoPopup::DrawClient(const Rect& c) {
    Image16* target = Target(root);
    if (target == nullptr || text.Length() == 0) return;
    DrawCentredWrapped(*target, InfoTextStyle, text, c);
}
