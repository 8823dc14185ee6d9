/*
 * Lists a player's castles, one per row, with picture, name and daily income; activating a row
 * makes its castle the player's current one. A row number is an index into the player's castle
 * list, looked up again at each use, while the row count is taken once, at construction.
 */
#include "screens/widgets/castle_popup_list.h"

#include "engine/gfx/display_texts.h"
#include "engine/gfx/font_set.h"
#include "engine/gfx/image16.h"
#include "engine/gfx/painters.h"
#include "screens/widgets/castle_button.h"
#include "engine/ui/text_styles.h"
#include "world/castle.h"
#include "world/game_core.h"
#include "world/income_building.h"
#include "world/player.h"

namespace {
constexpr Size kRowSize(150, 26);

i32 CastleCount(const Player* player) { return player != nullptr ? static_cast<i32>(player->Castles().Count()) : 0; }
i32 CurrentCastle(const Player* player) {
    return player != nullptr ? static_cast<i32>(player->CurrentCastleIndex()) : 0;
}
}  // namespace

// The base class is built before the player member is set, so its arguments use the parameter. A
// null player gives no rows.
CastlePopupList::CastlePopupList(UiRoot* root, Player* player_)
    : PopupList(root, kRowSize, CastleCount(player_), CurrentCastle(player_)), player(player_) {}

Castle* CastlePopupList::CastleAt(i32 row) const { return player != nullptr ? player->Castles().At(row) : nullptr; }

Resources CastlePopupList::DailyIncome(const Castle* castle) {
    Resources income;
    income[0] = Castle::kBaseIncome;
    // Without a castle the result is still the base income.
    if (castle == nullptr) return income;
    const CastleBuildings& buildings = castle->Buildings();
    for (u32 i = 0; i < buildings.Count(); ++i) {
        const IncomeBuilding* b = ObjectAs<IncomeBuilding>(buildings.At(i));
        // Null here means a building of another kind; those and unbuilt ones add nothing.
        if (b == nullptr || !b->IsBuilt()) continue;
        for (int k = 0; k < Resources::kCount; ++k) income[k] += b->Income()[k];
    }
    return income;
}

void CastlePopupList::OnRowActivated(i32 row) {
    // A castle is found only when player is set, so this one test covers both.
    if (Castle* castle = CastleAt(row)) player->SetCurrentCastle(castle);
}

void CastlePopupList::DrawRow(i32 row, Image16& target, const Rect& rect, u32 state) {
    const Castle* castle = CastleAt(row);
    if (castle == nullptr) return;
    const Rect r = DrawRowFrame(target, rect, state, 34);
    TheSpriteStore.Draw(CastleButton::PictureOf(castle), target, r.x + 2, r.y + 2);
    // The mark sits 24 and 12 pixels into the picture, which itself starts at 2, 2.
    if (!castle->CanBuildToday()) TheSpriteStore.Draw(CastleButton::kBuiltToday, target, r.x + 26, r.y + 14);

    TextStyle name(1, 0xFFE0, 0x0000, 255);
    // A name from a map or a save may be of any length: it is cut right of the picture.
    TheFontSet.DrawLine(name, target, r.Origin(), TheFontSet.Ellipsize(castle->Name(), name, r.width - 34),
                        Rect(r.x + 34, r.y, r.width - 34, r.height), ALIGN_TOP);
    const Resources income = DailyIncome(castle);
    TextStyle body = BodyTextStyle;
    TheFontSet.DrawLine(body, target, r.Origin(), FormatResources(income.amount),
                        Rect(r.x + 34, r.y + 12, r.width - 34, r.height), ALIGN_TOP);
}
