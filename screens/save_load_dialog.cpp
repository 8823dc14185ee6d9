/*
 * Reads the header of each slot's file and lets the player pick one slot to load or to save into.
 * The scan fills two parallel arrays, headers and damage flags; the dialog holds both and the list
 * draws from them through pointers, so a row number is also a slot number. A selection change
 * stores the slot and sets the state of the OK button. OK and an activated row both pass through
 * ConfirmSelection, which may ask a question or run the loader before the dialog ends.
 * CreateControls performs the scan, so no slot is valid before it has run.
 */
#include "screens/save_load_dialog.h"

#include "engine/gfx/font_set.h"
#include "engine/gfx/image16.h"
#include "engine/gfx/painters.h"
#include "engine/gfx/sprite_store.h"
#include "engine/platform/file_stream.h"
#include "engine/platform/program_paths.h"
#include "engine/platform/sys/files.h"
#include "engine/platform/text_table.h"
#include "engine/ui/question_dialog.h"
#include "engine/ui/text_button.h"
#include "engine/ui/text_styles.h"
#include "engine/ui/ui_root.h"
#include "world/map_header.h"

namespace {

Image16* Target(UiRoot* root) { return root != nullptr ? root->BackBuffer() : nullptr; }

i32 CountHumanPlayable(const MapHeader& header) {
    i32 n = 0;
    for (const PlayerSlot& slot : header.players)
        if (slot.HumanMayPlay()) ++n;
    return n;
}

}  // namespace

void MakeSavePath(String& out, i32 slot) {
    out = TheSaveFolder;
    out.AppendFormat(u"save%02d.tws", slot + 1);
}

// Appends one entry per slot to the arrays whatever becomes of the file, so index and slot stay
// equal. Nothing is cleared first: the arrays must come in empty.
void ScanSaveSlots(Array<MapHeader*>& slots, Array<u8>* damaged) {
    for (i32 slot = 0; slot < kSaveSlotCount; ++slot) {
        String path;
        MakeSavePath(path, slot);
        // Cleared so that the error read after a failed open is not one left over from an earlier
        // call.
        sys::SetLastError(sys::ERR_NONE);
        FileStream* file = FileStream::OpenRead(path);
        if (file == nullptr) {
            const u32 error = sys::LastError();
            // A missing file or folder is an ordinary empty slot and gets 0. Other open errors
            // mean that something is there, and get 1.
            if (damaged) damaged->Append(error == sys::ERR_FILE_NOT_FOUND || error == sys::ERR_PATH_NOT_FOUND ? 0 : 1);
            slots.Append(nullptr);
            continue;
        }
        MapHeader* header = new MapHeader();
        header->newGame = 0;
        header->startingResourcesRow = 1;
        // The loader receives just the header, so the path has to travel inside it.
        header->path = path;
        u32 magic = 0;
        // The tests run in this order and stop at the first failure: a file shorter than four
        // bytes or with another magic never reaches the header's own Read.
        const bool ok = file->Read(&magic, 4) == 4 && magic == MapHeader::kMagic && header->Read(*file) == 1;
        if (!ok) {
            // A refused header leaves the same null as an empty slot; the flag appended below is
            // what tells the two apart.
            delete header;
            header = nullptr;
        }
        if (damaged) damaged->Append(ok ? 0 : 1);
        slots.Append(header);
        delete file;
    }
}

// ---------------------------------------------------------------------------------------------

SaveSlotList::SaveSlotList(UiRoot* root, CommandListener* listener, const Rect& rect, i32 id,
                           const Array<MapHeader*>* slots, const Array<u8>* damaged)
    : ListBox(root, listener, rect, id), slots_(slots), damaged_(damaged) {}

void SaveSlotList::DrawBackground(const Rect& rect) {
    if (Image16* target = Target(root)) target->Darken75(rect);
}

void SaveSlotList::DrawItem(i32 row, bool selected, const Rect& rect) {
    Image16* target = Target(root);
    if (target == nullptr || slots_ == nullptr || row < 0 || row >= static_cast<i32>(slots_->Count())) return;
    DrawBevel(*target, rect, DRAW_PRESSED);
    // One pixel in, so that the face of a selected row leaves the edge of the pressed bevel
    // visible.
    Rect inner = rect;
    inner.Shrink(1);
    if (selected) {
        const Size tile = TheSpriteStore.GetSize(painter_sprites::kFaceTile);
        TheSpriteStore.Tile(painter_sprites::kFaceTile, *target, Rect(0, 0, tile.width, tile.height), inner);
        DrawBevel(*target, inner, 0);
    }
    const MapHeader* header = (*slots_)[static_cast<u32>(row)];
    TextStyle body = SmallBodyTextStyle;
    if (header == nullptr) {
        // Without a damaged array, or with one too short for this row, a null header is shown as
        // an empty slot.
        const bool damaged =
            damaged_ != nullptr && row < static_cast<i32>(damaged_->Count()) && (*damaged_)[static_cast<u32>(row)] != 0;
        TheFontSet.DrawLine(body, *target, Point(rect.x, rect.y), TheTextTable.Get(damaged ? kDamagedSlotText : 27),
                            rect, ALIGN_CENTER);
        return;
    }
    // r is eaten from both ends: 20 pixels on the left for the map size, 25 on the right for the
    // players, and the name takes what remains. A row 150 wide leaves it 105.
    Rect r = rect;
    TheFontSet.DrawLine(body, *target, Point(r.x, r.y),
                        TheTextTable.Get(static_cast<u32>(MapSizeNameText(header->mapSize))),
                        Rect(r.x, r.y, 20, r.height), ALIGN_CENTER);
    r.x += 20;
    r.width -= 20;
    body = SmallBodyTextStyle;
    // Slots a human may play over all player slots: two out of four gives "2/4".
    const String players =
        String::Format(u"%d/%d", CountHumanPlayable(*header), static_cast<i32>(header->players.Count()));
    TheFontSet.DrawLine(body, *target, Point(r.x, r.y), players, Rect(r.x + r.width - 25, r.y, 25, r.height),
                        ALIGN_CENTER);
    r.width -= 25;
    TextStyle title = SmallHighlightTextStyle;
    TheFontSet.DrawLine(title, *target, Point(r.x, r.y), header->name, r, ALIGN_LEFT);
}

// ---------------------------------------------------------------------------------------------

SaveLoadDialog::SaveLoadDialog(UiRoot* root, u8 mode) : Dialog(root, -1), mode_(mode) {}

// Frees the headers made by the scan. A pointer from GetSelectedHeader ends here too, so it must
// be used while the dialog lives.
SaveLoadDialog::~SaveLoadDialog() {
    for (MapHeader* header : slots_) delete header;
    slots_.Clear();
}

void SaveLoadDialog::CreateControls() {
    const Rect c = GetClientRect();
    ScanSaveSlots(slots_, &damaged_);
    // Eight rows of 15 pixels fill the height of 120 exactly. The list keeps the addresses of the
    // two arrays, not copies.
    list_ = new SaveSlotList(root, this, Rect(c.x, c.y + 22, 150, 120), kListId, &slots_, &damaged_);
    list_->Select(-1, false);
    AddChild(list_);
    // Created without VIEW_ENABLED, since no row is selected yet; OnCommand enables it at the
    // first valid selection.
    ok_ = new TextButton(root, this, Rect(c.x + c.width / 2 - 65, c.y + c.height - 16, 60, 15),
                         mode_ == kSave ? 26u : 25u, DialogOk, VIEW_VISIBLE);
    AddChild(ok_);
    AddChild(new TextButton(root, this, Rect(c.x + c.width / 2 + 5, c.y + c.height - 16, 60, 15), 4u, DialogCancel,
                            VIEW_VISIBLE | VIEW_ENABLED));
}

bool SaveLoadDialog::IsDamaged(i32 slot) const {
    return slot >= 0 && slot < static_cast<i32>(damaged_.Count()) && damaged_[static_cast<u32>(slot)] != 0;
}

bool SaveLoadDialog::ConfirmSelection() {
    if (!IsSelectionValid()) return false;
    // Both tests are needed: a damaged slot has a null header and would otherwise pass for an
    // empty one.
    if (mode_ == kSave && (IsDamaged(selected_) || slots_[static_cast<u32>(selected_)] != nullptr)) {
        QuestionDialog question(root, String(),
                                TheTextTable.Get(IsDamaged(selected_) ? kOverwriteDamagedText : kOverwriteText), -1);
        // An answer other than yes leaves the dialog open with the selection unchanged.
        if (question.RunModal() != DialogYes) return false;
    }
    // The header is not null here, because IsSelectionValid refuses empty slots in load mode.
    // Without a loader the choice is simply accepted.
    if (mode_ == kLoad && loader_) return loader_(*slots_[static_cast<u32>(selected_)]);
    return true;
}

bool SaveLoadDialog::IsSelectionValid() const {
    if (selected_ < 0 || selected_ >= static_cast<i32>(slots_.Count())) return false;
    return mode_ == kSave || slots_[static_cast<u32>(selected_)] != nullptr;
}

void SaveLoadDialog::OnCommand(Control* sender, i32 code, i32 value) {
    if (sender == nullptr) return;
    switch (sender->id) {
        case DialogOk:
            if (ConfirmSelection()) EndModal(DialogOk);
            break;
        case DialogCancel: EndModal(DialogCancel); break;
        case kListId:
            if (code == NotifySelectionChanged) {
                selected_ = value;
                if (ok_ != nullptr) {
                    ok_->SetEnabled(IsSelectionValid());
                    ok_->dirty = 1;
                }
            } else if (code == NotifyItemActivated && ConfirmSelection()) {
                // Uses selected_ and not value, so it relies on the selection change having been
                // reported before the activation.
                EndModal(DialogOk);
            }
            break;
        default: break;
    }
}

void SaveLoadDialog::DrawClient(const Rect& client) {
    Image16* target = Target(root);
    if (target == nullptr) return;
    const i32 x = client.x;
    const i32 y = client.y;
    TextStyle title = TitleTextStyle;
    TheFontSet.DrawLine(title, *target, Point(x, y), TheTextTable.Get(mode_ == kSave ? 29u : 28u), client, ALIGN_TOP);
    // Both frames lie one pixel outside their areas and share the column at x + 150: the first
    // covers x - 1 to x + 150, the second x + 150 to x + 250.
    target->FrameRect(Rect(x - 1, y + 21, 152, 122), 0x0000);
    target->FrameRect(Rect(x + 150, y + 21, 101, 122), 0x0000);
    target->Darken75(Rect(x + 151, y + 22, 99, 120));
}

// Null for no selection, and also for an empty or damaged slot, which save mode accepts.
MapHeader* SaveLoadDialog::GetSelectedHeader() const {
    if (selected_ < 0 || selected_ >= static_cast<i32>(slots_.Count())) return nullptr;
    return slots_[static_cast<u32>(selected_)];
}

// There is no range check: with nothing selected, -1 would give "save00.tws".
void SaveLoadDialog::GetSelectedPath(String& out) const { MakeSavePath(out, selected_); }
