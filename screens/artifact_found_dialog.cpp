/*
 * Fills a dialog that has two layouts: a lone artifact is drawn directly with its texts, and any
 * other count gets a scrolling list. The constructor settles layout and message first, because
 * measuring, drawing and adding controls depend on them. The offsets in MeasureClient must agree
 * with those used by the other two.
 */
#include "screens/artifact_found_dialog.h"

#include "engine/gfx/font_set.h"
#include "engine/gfx/painters.h"
#include "engine/ui/text_button.h"
#include "engine/ui/text_styles.h"
#include "engine/ui/ui_root.h"
#include "screens/artifact_widgets.h"
#include "world/artifact.h"
#include "world/game_core.h"

namespace {
enum : int { kOkText = 3, kOneFoundText = 146, kSeveralFoundText = 147 };
}  // namespace

ArtifactFoundDialog::ArtifactFoundDialog(UiRoot* root, const GameDatabase& db, i32 frameStyle, const Array<u16>* ids)
    : Dialog(root, frameStyle), single(ids != nullptr && ids->Count() == 1 ? 1 : 0), list(ids), database(db) {
    // A null list counts as 0 artifacts and takes the list layout.
    text = single ? GameText(kOneFoundText)
                  : String::Format(GameText(kSeveralFoundText), static_cast<i32>(ids != nullptr ? ids->Count() : 0));
}

void ArtifactFoundDialog::MeasureClient(Size& size) {
    size.width = single ? 150 : 250;
    i32 h = TheFontSet.MeasureWrapped(text, size.width - 10, HighlightTextStyle).height + 5;
    if (single) {
        const Artifact* a = database.ArtifactAt((*list)[0]);
        // The 47 pixels are 32 for the picture and 15 for the name, the offset at which DrawClient
        // starts the description.
        h += 47 +
             (a ? TheFontSet.MeasureWrapped(GameText(a->descriptionText), size.width - 10, BodyTextStyle).height : 0);
    } else {
        h += 40;
    }
    size.height = h + 30;
}

void ArtifactFoundDialog::DrawClient(const Rect& client) {
    Image16* target = root != nullptr ? root->BackBuffer() : nullptr;
    if (target == nullptr) return;
    const i32 x = client.x, y = client.y, w = client.width;
    const i32 e = TheFontSet.DrawWrapped(HighlightTextStyle, *target, text, Rect(x + 5, y, w - 10, 30));
    if (!single) return;
    // Index 0 exists here, because single is set only for a non-null list with one entry.
    const Artifact* a = database.ArtifactAt((*list)[0]);
    if (a == nullptr) return;
    DrawSpriteCentered(*target, a->picture, Rect(x, y + e, w, 32), 63);
    TextStyle name = HighlightTextStyle;
    const Rect nameRect(x + 5, y + e + 32, w - 10, 30);
    TheFontSet.DrawLine(name, *target, Point(nameRect.x, nameRect.y), GameText(a->nameText), nameRect, ALIGN_TOP);
    TheFontSet.DrawWrapped(BodyTextStyle, *target, GameText(a->descriptionText), Rect(x + 5, y + e + 47, w - 10, 30));
}

void ArtifactFoundDialog::CreateControls() {
    const Rect c = GetClientRect();
    const i32 b = c.y + c.height;
    // Six 32-pixel cells make the row 6 * 33 + 31 = 229 pixels wide, which fits the 250 of
    // MeasureClient.
    if (!single)
        AddChild(new ArtifactListView(root, database, this, list, Point(20, b - 61), Size(32, 32), 6, 1, kListId));
    AddChild(new TextButton(root, this, Rect(c.x + c.width / 2 - 20, b - 16, 40, 15), kOkText, DialogOk,
                            VIEW_VISIBLE | VIEW_ENABLED));
}

void ArtifactFoundDialog::OnCommand(Control* sender, i32 code, i32) {
    if (sender != nullptr && code == NotifyTap && sender->id == DialogOk) EndModal(DialogOk);
}
