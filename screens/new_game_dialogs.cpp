/*
 * Covers the two steps before a new game: picking a map from a folder, then settling who plays its
 * players. The scan fills an array of headers that the selection dialog owns, and the list draws
 * its rows straight from it, so one index ties together the row, the description and the state of
 * OK. The setup dialog works on a header owned by its caller. Its controller buttons hold the
 * kinds while it is open, and closing it copies them into the header's slots by position, so
 * buttons and slots must keep the same order.
 */
#include "screens/new_game_dialogs.h"

#include "advmap/survey_map_screen.h"
#include "engine/gfx/font_set.h"
#include "engine/gfx/image16.h"
#include "engine/gfx/painters.h"
#include "engine/gfx/sprite_store.h"
#include "engine/platform/file_stream.h"
#include "engine/platform/program_paths.h"
#include "engine/platform/sys/files.h"
#include "engine/platform/text_table.h"
#include "engine/ui/skinned_scroll_bar.h"
#include "engine/ui/text_button.h"
#include "engine/ui/text_styles.h"
#include "engine/ui/ui_root.h"

namespace {

constexpr u32 kOkText = 3;
constexpr u32 kCancelText = 4;
constexpr u32 kMapSizeText = 162;  // + map size index
constexpr u32 kDamagedMapText = 19;
// Height in pixels counted for one wrapped line; bands are cut down to a multiple of it.
constexpr i32 kWrappedLine = 11;

constexpr TextStyle kDescriptionStyle{0, 0xC61F, 0x0000, 255};
constexpr TextStyle kNoMapStyle{0, 0xFE18, 0x0000, 255};
constexpr TextStyle kRowStyle{1, 0xFFFF, 0x0000, 255};

// Gives null without a root, so the drawing methods test the result and then draw nothing.
Image16* Target(UiRoot* root) { return root != nullptr ? root->BackBuffer() : nullptr; }

// Word-wrapped text kept to the whole lines that fit the band: the lines are drawn into a copy
// of the band and only that copy goes back, so nothing spills over the controls below.
void DrawWrappedInBand(const TextStyle& style, Image16& target, const String& text, const Rect& band) {
    // Integer division drops a line that fits only in part: a band of 69 gives 6 lines, or 66
    // pixels. A band lower than 11 gives 0 and nothing is drawn.
    const i32 height = band.height / kWrappedLine * kWrappedLine;
    if (text.IsEmpty() || band.width <= 0 || height <= 0) return;
    // Text that fits needs no copy and goes straight onto the target.
    if (TheFontSet.MeasureWrapped(text, band.width, style).height <= height) {
        TheFontSet.DrawWrapped(style, target, text, band);
        return;
    }
    // The copied area must lie within the target, so the clip may start further right or lower
    // than the band, or vanish, and then there is nothing to draw.
    Rect clip(band.x, band.y, band.width, height);
    if (!clip.ClipTo(target.Bounds())) return;
    Image16 scratch(Size(clip.width, clip.height));
    // The background goes into the copy first, because the whole copy is put back later and would
    // otherwise wipe out what lies behind the text.
    target.BlitRect(scratch, clip, Point(0, 0));
    // Positions in the copy count from the clip's corner. A band at x -10 clipped to 0 puts the
    // text at -10, so its lines break and sit as they would in the full band.
    TheFontSet.DrawWrapped(style, scratch, text, Rect(band.x - clip.x, band.y - clip.y, band.width, height));
    scratch.Blit(target, Point(clip.x, clip.y));
}

// Ids 0 to 5 index the player colours; others, such as -1, get the neutral colour instead of
// reading outside the table.
u16 ColourOf(i32 colourId) { return colourId >= 0 && colourId < 6 ? PlayerColours[colourId] : kNeutralColour; }

}  // namespace

// --- the map scan --------------------------------------------------------------------------------

void ScanMaps(Array<MapHeader>& headers, const String& folder) {
    const String pattern = String::ConcatText(folder, u"*.twm");
    sys::FindData found;
    sys::FindHandle search = sys::FindFirst(pattern.Chars(), &found);
    if (search == nullptr) return;
    do {
        // A continue in this loop still runs the FindNext in its condition, so skipping an entry
        // moves the search on.
        if ((found.attributes & sys::ATTR_DIRECTORY) != 0) continue;
        MapHeader header;
        header.newGame = 1;
        header.startingResourcesRow = 2;
        header.path = String::ConcatText(folder, found.name);
        FileStream* file = FileStream::OpenRead(header.path);
        if (file == nullptr) continue;
        u8 head[8] = {};
        // A file shorter than 8 bytes is left out: read is tested first below, so a partly filled
        // buffer is not compared.
        const bool read = file->Read(head, 8) == 8;
        // Joins four bytes with the lowest first, whatever the byte order of the machine: 01 02 00
        // 00 gives 0x0201, or 513.
        auto word = [&head](int at) {
            return static_cast<u32>(head[at]) | static_cast<u32>(head[at + 1]) << 8 |
                   static_cast<u32>(head[at + 2]) << 16 | static_cast<u32>(head[at + 3]) << 24;
        };
        // A map of this game whose header is damaged is listed by its file name, so that the
        // player sees why it cannot be chosen; it has no players.
        if (read && word(0) == MapHeader::kMagic && word(4) == MapHeader::kVersion &&
            file->Seek(4, Stream::FROM_START) == 4) {
            // The seek has put the stream at offset 4, so the reader starts on the version word
            // and not on the magic number.
            if (header.Read(*file) != 1) header.name = String(found.name);
            headers.Append(header);
        }
        // Reached for each file that was opened, listed or not; the continues above run before
        // there is a stream to free.
        delete file;
    } while (sys::FindNext(search, &found));
    sys::FindClose(search);
}

void ScanMaps(Array<MapHeader>& headers) { ScanMaps(headers, TheMapsFolder); }

// --- the map list --------------------------------------------------------------------------------

MapList::MapList(UiRoot* root, CommandListener* listener, const Rect& rect, i32 id, const Array<MapHeader>* headers)
    : ListBox(root, listener, rect, id), headers_(headers) {}

void MapList::DrawBackground(const Rect& rect) {
    if (Image16* target = Target(root)) target->Darken75(rect);
}

// Draws the header with the same index as the row, in three columns: 20 pixels for the size, 25
// for the players and the rest for the name. A row outside the array draws nothing.
void MapList::DrawItem(i32 row, bool selected, const Rect& rect) {
    Image16* target = Target(root);
    if (target == nullptr || headers_ == nullptr || row < 0 || row >= static_cast<i32>(headers_->Count())) return;
    const MapHeader& header = (*headers_)[static_cast<u32>(row)];
    Rect r = rect;
    DrawBevel(*target, r, DRAW_PRESSED);
    r.Shrink(1);
    // The pressed bevel is drawn for every row; the selected one then gets the face tile and an
    // unpressed bevel inside it, so it stands out.
    if (selected) {
        TheSpriteStore.FillRect(painter_sprites::kFaceTile, *target, r);
        DrawBevel(*target, r, 0);
    }
    r.Shrink(1);
    TextStyle style = kRowStyle;
    // A non-empty error text marks a damaged map: its name and the damaged-map text take the whole
    // row, without the size and player columns.
    if (header.error[0] != 0) {
        const String line = String::Format(u"%s  %s", header.name.Chars(), TheTextTable.Get(kDamagedMapText).Chars());
        TheFontSet.DrawLine(style, *target, Point(r.x, r.y), line, r, ALIGN_LEFT);
        return;
    }
    TheFontSet.DrawLine(style, *target, Point(r.x, r.y), TheTextTable.Get(kMapSizeText + header.mapSize),
                        Rect(r.x, r.y, 20, r.height), ALIGN_CENTER);
    r.x += 20;
    r.width -= 20;
    // Players open to a human come first, then all players: 2/4 is a map for four of whom two can
    // be human.
    const String players =
        String::Format(u"%d/%d", header.CountHumanPlayable(), static_cast<i32>(header.players.Count()));
    TheFontSet.DrawLine(style, *target, Point(r.x, r.y), players, Rect(r.x, r.y, 25, r.height), ALIGN_CENTER);
    r.x += 25;
    r.width -= 25;
    TheFontSet.DrawLine(style, *target, Point(r.x, r.y), header.name, r, ALIGN_LEFT);
}

// --- the map selection ---------------------------------------------------------------------------

MapSelectDialog::MapSelectDialog(UiRoot* root) : MapSelectDialog(root, TheMapsFolder) {}

// The folder is only stored here and scanned in CreateControls, so Headers is empty until then.
MapSelectDialog::MapSelectDialog(UiRoot* root, const String& folder) : Dialog(root, -1), folder_(folder) {}

// In the 250-pixel client the list takes 234, then come a gap of 1 and the scroll bar's 15. The
// height of 112 holds 7 rows of 16.
void MapSelectDialog::CreateControls() {
    const Rect c = GetClientRect();
    ScanMaps(headers_, folder_);
    SkinnedScrollBar* bar =
        new SkinnedScrollBar(root, nullptr, Rect(c.x + c.width - 15, c.y, 15, 112), kScrollBarId, 0);
    AddChild(bar);
    // The list keeps a pointer to headers_ instead of a copy, so the array has to live as long as
    // the list.
    list_ = new MapList(root, this, Rect(c.x, c.y, 234, 112), kListId, &headers_);
    AddChild(list_);
    list_->AttachScrollBar(bar);
    // Created without VIEW_ENABLED because nothing is selected yet; OnCommand enables it once a
    // playable map is picked.
    ok_ = new TextButton(root, this, Rect(c.x + c.width / 2 - 55, c.y + c.height - 16, 50, 15), kOkText, DialogOk,
                         VIEW_VISIBLE);
    AddChild(ok_);
    AddChild(new TextButton(root, this, Rect(c.x + c.width / 2 + 5, c.y + c.height - 16, 50, 15), kCancelText,
                            DialogCancel, VIEW_VISIBLE | VIEW_ENABLED));
}

// The pointer leads into headers_, so it is good only while the dialog lives and the array stays
// unchanged.
const MapHeader* MapSelectDialog::SelectedHeader() const {
    if (selected_ < 0 || selected_ >= static_cast<i32>(headers_.Count())) return nullptr;
    return &headers_[static_cast<u32>(selected_)];
}

// At least one player must be open to a human. This is what lets a damaged map be selected but not
// confirmed.
bool MapSelectDialog::CanConfirm() const {
    const MapHeader* header = SelectedHeader();
    return header != nullptr && header->CountHumanPlayable() > 0;
}

void MapSelectDialog::OnCommand(Control* sender, i32 code, i32 value) {
    if (sender == nullptr) return;
    switch (sender->id) {
        case DialogOk:
        case DialogCancel: EndModal(sender->id); break;
        case kListId:
            if (code == NotifySelectionChanged) {
                // Rows and headers share their index, so the value is kept as it comes;
                // SelectedHeader turns one out of range into no map.
                selected_ = value;
                // ok_ is null until its button is made, after the list, so an earlier notice would
                // still store the selection.
                if (ok_ != nullptr) {
                    ok_->SetEnabled(CanConfirm());
                    ok_->dirty = 1;
                }
            } else if (code == NotifyItemActivated && CanConfirm()) {
                // Activating a row acts as OK for the selection already stored, under the same
                // condition that enables the button.
                EndModal(DialogOk);
            }
            break;
        default: break;
    }
}

void MapSelectDialog::DrawClient(const Rect& client) {
    Image16* target = Target(root);
    if (target == nullptr) return;
    const i32 x = client.x;
    const i32 y = client.y;
    // One pixel larger on each side than the 250 by 112 area of list and scroll bar, so the frame
    // runs around them.
    target->FrameRect(Rect(x - 1, y - 1, 252, 114), 0x0000, 255);
    // The description may run down to the buttons, never over them.
    const Rect band(x, y + 120, client.width, client.height - 16 - 120);
    // With a client height of 180 the band is 180 - 16 - 120 = 44 pixels, exactly four wrapped
    // lines.
    if (const MapHeader* header = SelectedHeader()) {
        DrawWrappedInBand(kDescriptionStyle, *target, header->description, band);
    } else {
        TextStyle style = kNoMapStyle;
        TheFontSet.DrawLine(style, *target, Point(x, y + 120), String(u"-No map selected-"),
                            Rect(x, y + 120, client.width, 40), ALIGN_CENTER);
    }
}

// --- the player setup ----------------------------------------------------------------------------

PlayerFlagButton::PlayerFlagButton(UiRoot* root, CommandListener* listener, const Rect& rect, i32 id, i32 colourId_,
                                   i32 flagPicture_)
    : Button(root, listener, rect, id, VIEW_VISIBLE | VIEW_ENABLED), colourId(colourId_), flagPicture(flagPicture_) {}

void PlayerFlagButton::Draw() {
    Image16* target = Target(root);
    if (target == nullptr) return;
    Rect r = GetScreenRect();
    target->FrameRect(r, 0x0000, 255);
    r.Shrink(1);
    // flagPicture is an offset from the first flag sprite: 3 draws sprite 1332.
    DrawSpriteCentered(*target, kFlagPictures + static_cast<SpriteId>(flagPicture), r, 63);
    DrawBevel(*target, r, state & DRAW_PRESSED);
}

PlayerControllerButton::PlayerControllerButton(UiRoot* root, CommandListener* listener, const Rect& rect, i32 id,
                                               i32 colourId_, i32 kind_, u32 viewFlags)
    : Button(root, listener, rect, id, viewFlags), colourId(colourId_), kind(kind_) {}

void PlayerControllerButton::SetKind(i32 value) {
    // An unchanged kind asks for no redraw, so a tap marks just the buttons that really change.
    if (kind == value) return;
    kind = value;
    dirty = 1;
}

void PlayerControllerButton::Draw() {
    Image16* target = Target(root);
    if (target == nullptr) return;
    Rect r = GetScreenRect();
    target->FrameRect(r, 0x0000, 255);
    r.Shrink(1);
    target->FillRect(r, ColourOf(colourId), 96);
    DrawBevel(*target, r, state & DRAW_PRESSED);
    // The icon follows the tint and the bevel so that neither covers it. A kind other than Human
    // shows the computer.
    DrawSpriteCentered(*target, kind == PlayerKind::Human ? kHumanIcon : kComputerIcon, r, 63);
    // Laid over the finished button, so a disabled one is darkened with its icon.
    if (!IsEnabled()) target->FillRect(r, 0x0000, 96);
}

PlayerSetupDialog::PlayerSetupDialog(UiRoot* root, MapHeader* header) : Dialog(root, -1), header_(header) {}

void PlayerSetupDialog::CreateControls() {
    const Rect c = GetClientRect();
    const i32 n = header_ != nullptr ? static_cast<i32>(header_->players.Count()) : 0;
    const i32 cx = c.x + c.width / 2;
    // Centres n columns of 37 less the gap after the last. Four players take 148 - 3 = 145 pixels,
    // so the row starts 72 left of the centre.
    const i32 x0 = cx - (kColumnStep * n - 3) / 2;
    // Position i in controllers_ is slot i, which OnCommand relies on to find the tapped player
    // and to store the kinds. Flag ids start at 150 and controller ids at 200, so they stay apart
    // for up to 50 players.
    for (i32 i = 0; i < n; ++i) {
        const PlayerSlot& slot = header_->players[static_cast<u32>(i)];
        const i32 column = x0 + kColumnStep * i;
        PlayerFlagButton* flag = new PlayerFlagButton(root, this, Rect(column, 100, 34, 22), kFlagIdBase + i,
                                                      slot.colourId, slot.flagPicture);
        AddChild(flag);
        flags_.Append(flag);
        // A slot closed to humans gets a disabled button, but its kind still changes when another
        // slot is tapped.
        const u32 flags = VIEW_VISIBLE | (slot.HumanMayPlay() ? u32(VIEW_ENABLED) : 0u);
        PlayerControllerButton* controller = new PlayerControllerButton(
            root, this, Rect(column, 125, 34, 34), kControllerIdBase + i, slot.colourId, slot.kind, flags);
        AddChild(controller);
        controllers_.Append(controller);
    }
    AddChild(new TextButton(root, this, Rect(cx - 55, c.y + c.height - 16, 50, 15), kOkText, DialogOk,
                            VIEW_VISIBLE | VIEW_ENABLED));
    AddChild(new TextButton(root, this, Rect(cx + 5, c.y + c.height - 16, 50, 15), kCancelText, DialogCancel,
                            VIEW_VISIBLE | VIEW_ENABLED));
}

void PlayerSetupDialog::OnCommand(Control* sender, i32 code, i32 value) {
    (void)value;
    if (sender == nullptr) return;
    const i32 id = sender->id;
    // Both ways out store the kinds, so Cancel does not bring back those the header came with;
    // callers that need them must keep a copy.
    if (id == DialogOk || (id == DialogCancel && code == NotifyTap)) {
        if (header_ != nullptr) {
            // The smaller count keeps both arrays in range should the header's players differ in
            // number from the buttons.
            const u32 n =
                header_->players.Count() < controllers_.Count() ? header_->players.Count() : controllers_.Count();
            for (u32 i = 0; i < n; ++i) header_->players[i].kind = controllers_[i]->kind;
        }
        EndModal(id);
        return;
    }
    // Controller 203 gives slot 3, while a flag gives a negative index and is ignored: 152 - 200 =
    // -48.
    const i32 index = id - kControllerIdBase;
    if (code == NotifyTap && index >= 0 && index < static_cast<i32>(controllers_.Count())) {
        // The tapped player becomes the human and the rest go to the computer, so a tap leaves
        // exactly one human. Until then the kinds are those the header came with.
        for (u32 i = 0; i < controllers_.Count(); ++i)
            controllers_[i]->SetKind(static_cast<i32>(i) == index ? PlayerKind::Human : PlayerKind::Computer);
    }
}

void PlayerSetupDialog::DrawClient(const Rect& client) {
    Image16* target = Target(root);
    if (target == nullptr || header_ == nullptr) return;
    TextStyle title = HighlightTextStyle;
    TheFontSet.DrawLine(title, *target, Point(client.x, client.y), header_->name,
                        Rect(client.x, client.y, client.width, 15), ALIGN_TOP);
    // The description keeps to the band between the title and the row of flags.
    const i32 flagsTop = client.y - 14 + 100;
    DrawWrappedInBand(SmallBodyTextStyle, *target, header_->description,
                      Rect(client.x, client.y + 15, client.width, flagsTop - 2 - (client.y + 15)));
}
