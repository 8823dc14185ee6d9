/*
 * Shows a hero's artifacts as equipment slots and scrolling rows, and moves them between these by
 * dragging. The target where the stroke began owns the drag item and runs the drag; the target
 * under the pen judges it in CanAccept and carries out the move in Drop, calling Take or Put on
 * the source. The item's target and that target's hoveringDrag refer to each other, so both links
 * must be gone before the item is deleted. ArtifactRow gives the backpack and the read-only list
 * their common geometry, scrolling and drawing, turning a screen point into a cell and a cell into
 * a list entry.
 */
#include "screens/artifact_widgets.h"

#include "engine/gfx/image16.h"
#include "engine/gfx/painters.h"
#include "engine/ui/icon_button.h"
#include "engine/ui/ui_root.h"
#include "screens/hero_info_dialogs.h"
#include "world/artifact.h"
#include "world/game_core.h"
#include "world/hero.h"

namespace {

constexpr u16 kGreen = 0x07E0;
constexpr u16 kRed = 0xF800;
constexpr u16 kBlue = 0x001F;
constexpr u16 kYellow = 0xFFE0;
constexpr u16 kEmptyFill = 0x4208;
constexpr u16 kFilledFill = 0x8400;

Image16* TargetOf(UiRoot* root) { return root != nullptr ? root->BackBuffer() : nullptr; }

// The marker for an empty slot is not an index, so it must not reach the database; callers test
// the result for null.
const Artifact* ArtifactOf(const GameDatabase& db, u16 id) {
    return id == ArtifactSlot::kNoArtifact ? nullptr : db.ArtifactAt(id);
}

void ShowArtifactInfo(UiRoot* root, const GameDatabase& db, u16 id, Hero* hero) {
    ArtifactInfoDialog dialog(root, db, id, hero);
    dialog.RunModal();
}

}  // namespace

void DrawArtifactCell(Image16& target, const GameDatabase& db, Rect rect, u16 artifact, bool pressed) {
    Rect outline = rect;
    outline.Inflate(1);
    target.FrameRect(outline, 0x0000, 255);
    const bool empty = artifact == ArtifactSlot::kNoArtifact;
    target.FillRect(rect, empty ? kEmptyFill : kFilledFill, 64);
    DrawBevel(target, rect, pressed ? DRAW_PRESSED : 0u);
    // An id without a record keeps the filled background but gets no picture.
    if (const Artifact* a = ArtifactOf(db, artifact)) DrawSpriteCentered(target, a->picture, rect, 63);
}

void ArtifactDragItem::Draw(Image16& targetImage) {
    const Rect r(pen.x - static_cast<i32>(static_cast<u32>(size.width) / 2),
                 pen.y - static_cast<i32>(static_cast<u32>(size.height) / 2), size.width, size.height);
    // The item has no database of its own and borrows the source's, so the source must outlive it;
    // the destructor of ArtifactDragTarget sees to that by deleting its own drag.
    DrawArtifactCell(targetImage, source->database, r, entry.artifact, false);
    targetImage.FillRect(r, target != nullptr && dropPosition != -1 ? kGreen : kRed, 32);
}

// ---------------------------------------------------------------------------------------------

ArtifactDragTarget::ArtifactDragTarget(ArtifactDragGroup* dragGroup, Size cell, UiRoot* root, const GameDatabase& db,
                                       CommandListener* listener, const Rect& rect, i32 id)
    : Control(root, listener, rect, VIEW_PLAIN, id, VIEW_VISIBLE | VIEW_ENABLED),
      group(dragGroup),
      cellSize(cell),
      database(db) {
    // The order of construction is the search order in DragMove, where the first match wins.
    if (group != nullptr) group->Append(this);
}

// The group belongs to whoever built the targets and may be gone already when the views are
// deleted, and so may the other targets: only a drag of this target's own is let go.
ArtifactDragTarget::~ArtifactDragTarget() {
    if (ownDrag == nullptr) return;
    if (root != nullptr && root->GetOverlay() == ownDrag) root->SetOverlay(nullptr);
    delete ownDrag;
}

void ArtifactDragTarget::DragEnter(ArtifactDragItem* item) {
    hoveringDrag = item;
    item->target = this;
    // Entering promises nothing: the position stays -1 until CanAccept finds the drop allowed.
    item->dropPosition = -1;
    dirty = 1;
}

// Clears both ends of the link, so it has to run while the item still exists. Without a hovering
// item it only asks for a redraw.
void ArtifactDragTarget::DragLeave() {
    if (hoveringDrag != nullptr) {
        hoveringDrag->target = nullptr;
        hoveringDrag->dropPosition = -1;
    }
    hoveringDrag = nullptr;
    dirty = 1;
}

void ArtifactDragTarget::BeginDrag(i32 index, const ArtifactSlot& entry, const Point& point) {
    ArtifactDragItem* item = new ArtifactDragItem();
    item->size = cellSize;
    item->source = this;
    item->sourceIndex = index;
    // A copy for drawing and checking; the artifact itself stays with the source until a Drop
    // takes it.
    item->entry = entry;
    ownDrag = item;
    if (root != nullptr) root->SetOverlay(item);
    DragMove(point);
}

void ArtifactDragTarget::DragMove(const Point& point) {
    ArtifactDragItem* item = ownDrag;
    if (item == nullptr) return;
    item->pen = point;
    ArtifactDragTarget* over = nullptr;
    if (group != nullptr) {
        for (ArtifactDragTarget* t : *group) {
            // A target on a page turned away keeps its rectangle: only one the pen reaches counts.
            if (t->GetScreenRect().Contains(point) && t->Reachable()) {
                over = t;
                break;
            }
        }
    }
    if (over != nullptr) {
        if (over != item->target) {
            // The old target must let go before the new one enters, since its DragLeave resets the
            // very fields that DragEnter fills.
            if (item->target != nullptr) item->target->DragLeave();
            over->DragEnter(item);
        }
        // Asked again on each move, because the answer can change from cell to cell within one
        // target. The verdict is read from dropPosition, not from the return value.
        if (item->target != nullptr) item->target->CanAccept();
    } else if (item->target != nullptr) {
        item->target->DragLeave();
    }
    dirty = 1;
}

// Drop needs the item and the root may still point to it, so the item is deleted only after the
// move is done and the overlay is cleared.
void ArtifactDragTarget::EndDrag() {
    ArtifactDragItem* item = ownDrag;
    if (item == nullptr) return;
    // The target hovered may have been hidden since the pen last moved.
    if (item->target != nullptr && !item->target->Reachable()) item->target->DragLeave();
    if (item->target != nullptr) item->target->Drop();
    // The Drop methods of EquipSlot and ArtifactBackpack already let go through DragLeave; this
    // covers a target that is still linked.
    if (item->target != nullptr) item->target->hoveringDrag = nullptr;
    if (root != nullptr) root->SetOverlay(nullptr);
    delete item;
    ownDrag = nullptr;
    dirty = 1;
}

// Leaves the artifact where it was, since no Take has run. Safe to call without a drag, as the
// pen-cancel handlers do.
void ArtifactDragTarget::CancelDrag() {
    ArtifactDragItem* item = ownDrag;
    if (item == nullptr) return;
    if (item->target != nullptr) item->target->DragLeave();
    if (root != nullptr && root->GetOverlay() == item) root->SetOverlay(nullptr);
    delete item;
    ownDrag = nullptr;
    dirty = 1;
}

// ---------------------------------------------------------------------------------------------

EquipSlot::EquipSlot(ArtifactDragGroup* dragGroup, UiRoot* root, const GameDatabase& db, CommandListener* listener,
                     Point origin, Size cell, i32 id)
    : ArtifactDragTarget(dragGroup, cell, root, db, listener, Rect(origin.x, origin.y, cell.width, cell.height), id) {}

void EquipSlot::Bind(Hero* owner, i32 slotIndex) {
    hero = owner;
    // Without a hero the index becomes -1, whatever was passed, so slot >= 0 implies that a hero
    // was bound.
    slot = owner != nullptr ? slotIndex : -1;
    dirty = 1;
}

// An unbound slot reads as empty, so callers that find an artifact here also know that hero and
// slot are valid.
u16 EquipSlot::Artifact() const {
    return hero != nullptr && slot >= 0 ? hero->Artifacts().Slot(slot).artifact : ArtifactSlot::kNoArtifact;
}

void EquipSlot::Draw() {
    Image16* target = TargetOf(root);
    if (target == nullptr) return;
    const Rect r = GetScreenRect();
    DrawArtifactCell(*target, database, r, Artifact(), pressed != 0);
    if (ownDrag != nullptr) target->FrameRect(r, kBlue, 64);
    if (hoveringDrag != nullptr && hoveringDrag->dropPosition != -1) target->FrameRect(r, kYellow, 64);
}

void EquipSlot::OnPenDown(const Point& point) {
    if (hero == nullptr || slot < 0 || Artifact() == ArtifactSlot::kNoArtifact) return;
    pressed = 1;
    tapArmed = 1;
    penDownPoint = point;
    dirty = 1;
}

void EquipSlot::OnPenMove(const Point& point) {
    if (ownDrag != nullptr) {
        DragMove(point);
        return;
    }
    if (Artifact() == ArtifactSlot::kNoArtifact || !pressed || ChebyshevDistance(point, penDownPoint) <= kDragThreshold)
        return;
    // Disarmed before the drag begins, so that the end of this stroke does not open the
    // information dialog too.
    tapArmed = 0;
    BeginDrag(0, hero->Artifacts().Slot(slot), point);
    pressed = 0;
}

// Leaves tapArmed alone: OnTap still needs it to tell a tap from a finished drag.
void EquipSlot::OnPenUp(const Point&) {
    if (ownDrag != nullptr) EndDrag();
    pressed = 0;
    dirty = 1;
}

void EquipSlot::OnPenCancel() {
    CancelDrag();
    pressed = 0;
    tapArmed = 0;
    dirty = 1;
}

void EquipSlot::OnTap(const Point&) {
    if (!tapArmed) return;
    tapArmed = 0;
    // Read again here, since the slot may have been emptied after the pen went down.
    if (Artifact() != ArtifactSlot::kNoArtifact) ShowArtifactInfo(root, database, Artifact(), hero);
}

// True says that an item is hovering, not that it fits. Position 0 stands for the slot itself and
// is set only when the type matches and the hero can use the artifact.
bool EquipSlot::CanAccept() {
    ArtifactDragItem* item = hoveringDrag;
    if (item == nullptr) return false;
    item->dropPosition = -1;
    // The global qualifier is needed because the member function Artifact() hides the type of that
    // name.
    const ::Artifact* dragged = ArtifactOf(database, item->entry.artifact);
    if (hero != nullptr && slot >= 0 && dragged != nullptr) {
        const HeroArtifacts& artifacts = hero->Artifacts();
        if (dragged->slotType == artifacts.SlotType(artifacts.Slot(slot)) && artifacts.CanUse(item->entry.artifact))
            item->dropPosition = 0;
    }
    return true;
}

bool EquipSlot::Drop() {
    ArtifactDragItem* item = hoveringDrag;
    if (item == nullptr) return false;
    if (item->dropPosition == -1) {
        DragLeave();
        return false;
    }
    ArtifactDragTarget* source = item->source;
    // On its own slot the artifact simply stays, and the drop still returns true.
    if (source != this) {
        if (Artifact() == ArtifactSlot::kNoArtifact) {
            Put(0, source->Take(item->sourceIndex));
        } else {
            // An exchange in two steps: if this slot holds A and the source cell B, the inner Put
            // stores A in the source and returns B, and the outer one unequips A and equips B. The
            // A it returns is ignored, as the source has it already.
            Put(0, source->Put(item->sourceIndex, hero->Artifacts().Slot(slot)));
        }
        source->dirty = 1;
    }
    DragLeave();
    return true;
}

// The index is ignored, since there is one slot. The artifact leaves the hero at once, so the
// caller has to store what it gets.
ArtifactSlot EquipSlot::Take(i32) {
    ArtifactSlot old;
    old.slot = slot;
    old.artifact = hero != nullptr && slot >= 0 ? hero->Artifacts().Unequip(slot) : ArtifactSlot::kNoArtifact;
    dirty = 1;
    return old;
}

ArtifactSlot EquipSlot::Put(i32, const ArtifactSlot& entry) {
    ArtifactSlot old;
    old.slot = slot;
    if (hero == nullptr || slot < 0) return old;
    // The old artifact comes off first and is handed back; an empty entry then leaves the slot
    // bare.
    old.artifact = hero->Artifacts().Unequip(slot);
    if (entry.artifact != ArtifactSlot::kNoArtifact) hero->Artifacts().Equip(entry.artifact, slot);
    dirty = 1;
    return old;
}

// ---------------------------------------------------------------------------------------------

Rect ArtifactRowRect(Point origin, Size cell, i32 n, i32 flags) {
    // Each cell takes its size plus a one-pixel gap, and 31 is two 16-pixel arrows less the gap
    // missing after the last cell. Six 32-pixel cells give 6 * 33 + 31 = 229.
    if ((flags & 1) != 0) return Rect(origin.x, origin.y, n * (cell.width + 1) + 31, cell.height);
    return Rect(origin.x, origin.y, cell.width, n * (cell.height + 1) + 31);
}

Rect ArtifactRow::CellRect(const Rect& r, i32 cell) const {
    // The first cell starts behind the 16 pixels of the back arrow, which ArtifactRowRect has
    // allowed for.
    if (Horizontal()) return Rect(r.x + 16 + cell * (cellSize.width + 1), r.y, cellSize.width, cellSize.height);
    return Rect(r.x, r.y + 16 + cell * (cellSize.height + 1), cellSize.width, cellSize.height);
}

i32 ArtifactRow::CellAt(const Rect& r, const Point& point) const {
    const i32 offset = Horizontal() ? point.x - r.x - kArrowSize : point.y - r.y - kArrowSize;
    // The gap counts with the cell before it: at 32 pixels the pitch is 33, so offset 32 is still
    // cell 0 and 33 is cell 1.
    const i32 pitch = (Horizontal() ? cellSize.width : cellSize.height) + 1;
    if (offset <= -pitch) return -1;
    const i32 c = offset / pitch;  // toward zero: the back arrow's pixels give cell 0
    return c < 0 || c >= visibleCells ? -1 : c;
}

i32 ArtifactRow::EntryAt(const Array<u16>* list, i32 cell) const {
    if (list == nullptr || cell < 0) return -1;
    const i32 n = static_cast<i32>(list->Count());
    // Tested before wrapping, so a list shorter than the row leaves its last cells empty instead
    // of showing entries twice.
    if (cell >= n) return -1;
    // The row wraps round the end: with 10 entries and firstShown 8, cells 0 to 5 show entries 8,
    // 9, 0, 1, 2 and 3.
    return (cell + firstShown) % n;
}

void ArtifactRow::Scroll(const Array<u16>* list, i32 senderId) {
    const i32 n = list != nullptr ? static_cast<i32>(list->Count()) : 0;
    if (n == 0) {
        firstShown = 0;
        return;
    }
    // A list that fits needs no scrolling, so the arrows do nothing.
    if (visibleCells >= n) return;
    if (senderId == kForwardId)
        firstShown = firstShown + 1 >= n ? 0 : firstShown + 1;
    else if (senderId == kBackId)
        firstShown = firstShown - 1 < 0 ? n - 1 : firstShown - 1;
    if (firstShown < 0) firstShown = 0;
    // The list can have shrunk since the last scroll: with firstShown 9 and 7 entries left, a step
    // back gives 8, which is cut to 6.
    if (firstShown > n - 1) firstShown = n - 1;
}

// The buttons' rectangles are relative to the owner, and their ids are the ones Scroll compares.
// The owner must already have its size.
void ArtifactRow::AddArrows(View* owner, CommandListener* listener) {
    const i32 w = owner->width, h = owner->height;
    if (Horizontal()) {
        owner->AddChild(
            new IconButton(owner->root, listener, Rect(0, 0, kArrowSize, h), 67, kBackId, VIEW_VISIBLE | VIEW_ENABLED));
        owner->AddChild(new IconButton(owner->root, listener, Rect(w - kArrowSize, 0, kArrowSize, h), 68, kForwardId,
                                       VIEW_VISIBLE | VIEW_ENABLED));
    } else {
        owner->AddChild(
            new IconButton(owner->root, listener, Rect(0, 0, w, kArrowSize), 65, kBackId, VIEW_VISIBLE | VIEW_ENABLED));
        owner->AddChild(new IconButton(owner->root, listener, Rect(0, h - kArrowSize, w, kArrowSize), 66, kForwardId,
                                       VIEW_VISIBLE | VIEW_ENABLED));
    }
}

void ArtifactRow::Draw(View* owner, const GameDatabase& db, const Array<u16>* list, i32 pressedCell) {
    Image16* target = TargetOf(owner->root);
    if (target == nullptr) return;
    // The owner's children are the arrow buttons; they get the same black outline as the cells.
    for (View* child : owner->children) {
        Rect outline = child->GetScreenRect();
        outline.Inflate(1);
        target->FrameRect(outline, 0x0000, 255);
    }
    const Rect r = owner->GetScreenRect();
    for (i32 c = 0; c < visibleCells; ++c) {
        const i32 e = EntryAt(list, c);
        DrawArtifactCell(*target, db, CellRect(r, c), e < 0 ? ArtifactSlot::kNoArtifact : (*list)[static_cast<u32>(e)],
                         c == pressedCell);
    }
}

// ---------------------------------------------------------------------------------------------

ArtifactBackpack::ArtifactBackpack(ArtifactDragGroup* dragGroup, UiRoot* root, const GameDatabase& db,
                                   CommandListener* listener, Point origin, Size cell, i32 visible, i32 rowFlags,
                                   i32 id)
    : ArtifactDragTarget(dragGroup, cell, root, db, listener, ArtifactRowRect(origin, cell, visible, rowFlags), id) {
    // The row is filled before AddArrows, which places the buttons by its layout. Passing this as
    // the listener brings their commands to OnCommand.
    row.flags = rowFlags;
    row.visibleCells = visible;
    row.cellSize = cell;
    row.AddArrows(this, this);
}

void ArtifactBackpack::Bind(Hero* owner) {
    hero = owner;
    // Points into the hero's own list, so drops change the hero directly and the hero must stay
    // alive while bound.
    backpack = owner != nullptr ? &owner->Artifacts().Backpack() : nullptr;
    dirty = 1;
}

void ArtifactBackpack::Draw() { row.Draw(this, database, backpack, pressedCell); }

void ArtifactBackpack::OnCommand(Control* sender, i32, i32) {
    if (sender == nullptr) return;
    row.Scroll(backpack, sender->id);
    dirty = 1;
}

void ArtifactBackpack::OnPenDown(const Point& point) {
    if (backpack == nullptr) return;
    const i32 c = row.CellAt(GetScreenRect(), point);
    // The second test keeps empty cells behind the last entry from being pressed.
    if (c == -1 || row.EntryAt(backpack, c) == -1) return;
    pressedCell = c;
    tapArmed = 1;
    penDownPoint = point;
    dirty = 1;
}

void ArtifactBackpack::OnPenMove(const Point& point) {
    if (ownDrag != nullptr) {
        DragMove(point);
        return;
    }
    if (backpack == nullptr || pressedCell == -1 || ChebyshevDistance(point, penDownPoint) <= kDragThreshold) return;
    const i32 e = row.EntryAt(backpack, pressedCell);
    const i32 cell = pressedCell;
    // Cleared before the entry is checked, so a cell whose entry has gone does not stay pressed.
    pressedCell = -1;
    if (e == -1) return;
    tapArmed = 0;
    ArtifactSlot entry;
    entry.slot = -1;
    entry.artifact = (*backpack)[static_cast<u32>(e)];
    // The visible cell is passed, not the list index; Take, Put and Drop convert it with EntryAt
    // when they need the entry.
    BeginDrag(cell, entry, point);
}

void ArtifactBackpack::OnPenUp(const Point&) {
    if (ownDrag != nullptr) EndDrag();
    pressedCell = -1;
    dirty = 1;
}

void ArtifactBackpack::OnPenCancel() {
    CancelDrag();
    pressedCell = -1;
    tapArmed = 0;
    dirty = 1;
}

void ArtifactBackpack::OnTap(const Point& point) {
    if (!tapArmed) return;
    tapArmed = 0;
    // The cell comes from the tap point, because OnPenUp clears pressedCell. A point outside the
    // cells gives -1 and opens nothing.
    const i32 e = row.EntryAt(backpack, row.CellAt(GetScreenRect(), point));
    if (e != -1) ShowArtifactInfo(root, database, (*backpack)[static_cast<u32>(e)], hero);
}

bool ArtifactBackpack::CanAccept() {
    if (hoveringDrag == nullptr) return false;
    // A cell without an entry is accepted too: Drop then appends.
    hoveringDrag->dropPosition = backpack != nullptr ? row.CellAt(GetScreenRect(), hoveringDrag->pen) : -1;
    return true;
}

bool ArtifactBackpack::Drop() {
    ArtifactDragItem* item = hoveringDrag;
    if (item == nullptr) return false;
    if (item->dropPosition == -1 || backpack == nullptr) {
        DragLeave();
        return false;
    }
    ArtifactDragTarget* source = item->source;
    const i32 c = row.EntryAt(backpack, item->dropPosition);
    // Within the backpack two entries trade places, so the others keep theirs.
    if (source == this && c != -1) {
        const i32 from = row.EntryAt(backpack, item->sourceIndex);
        if (from != -1 && from != c) {
            u16& a = (*backpack)[static_cast<u32>(from)];
            u16& b = (*backpack)[static_cast<u32>(c)];
            const u16 kept = a;
            a = b;
            b = kept;
        }
    } else if (c == -1) {
        // Also used for the backpack's own entries: dragging A from A, B, C to an empty cell
        // removes it and appends it, giving B, C, A.
        const ArtifactSlot e = source->Take(item->sourceIndex);
        if (e.artifact != ArtifactSlot::kNoArtifact) backpack->Append(e.artifact);
    } else {
        const ArtifactSlot e = source->Take(item->sourceIndex);
        // The new artifact goes in front of the entry under the pen. The source is another target
        // here, so its Take does not shift c in this list.
        if (e.artifact != ArtifactSlot::kNoArtifact) backpack->InsertAt(static_cast<u32>(c), e.artifact);
    }
    source->dirty = 1;
    DragLeave();
    return true;
}

ArtifactSlot ArtifactBackpack::Take(i32 index) {
    ArtifactSlot old;
    old.slot = -1;
    const i32 e = row.EntryAt(backpack, index);
    if (e == -1) return old;
    old.artifact = (*backpack)[static_cast<u32>(e)];
    // Later entries move up by one, so list indexes found before this call may no longer fit.
    backpack->RemoveAt(static_cast<u32>(e));
    dirty = 1;
    return old;
}

// Replaces the entry in place, so the list keeps its length and order. EquipSlot's Drop uses it to
// exchange an equipped artifact for this one.
ArtifactSlot ArtifactBackpack::Put(i32 index, const ArtifactSlot& entry) {
    ArtifactSlot old;
    old.slot = -1;
    const i32 e = row.EntryAt(backpack, index);
    if (e == -1) return old;
    old.artifact = (*backpack)[static_cast<u32>(e)];
    (*backpack)[static_cast<u32>(e)] = entry.artifact;
    dirty = 1;
    return old;
}

// ---------------------------------------------------------------------------------------------

ArtifactListView::ArtifactListView(UiRoot* root, const GameDatabase& db, CommandListener* listener,
                                   const Array<u16>* shown, Point origin, Size cell, i32 visible, i32 rowFlags, i32 id)
    : Control(root, listener, ArtifactRowRect(origin, cell, visible, rowFlags), VIEW_PLAIN, id,
              VIEW_VISIBLE | VIEW_ENABLED),
      list(shown),
      database(db) {
    row.flags = rowFlags;
    row.visibleCells = visible;
    row.cellSize = cell;
    row.AddArrows(this, this);
}

void ArtifactListView::Draw() { row.Draw(this, database, list, pressedCell); }

void ArtifactListView::OnCommand(Control* sender, i32, i32) {
    if (sender == nullptr) return;
    row.Scroll(list, sender->id);
    dirty = 1;
}

void ArtifactListView::OnPenDown(const Point& point) {
    const i32 c = row.CellAt(GetScreenRect(), point);
    // EntryAt also answers -1 for cell -1, so a point outside the cells needs no test of its own.
    if (row.EntryAt(list, c) == -1) return;
    pressedCell = c;
    dirty = 1;
}

void ArtifactListView::OnPenUp(const Point& point) {
    // A tap counts only if the pen is lifted over the cell it pressed. The cell is saved in
    // tapCell because pressedCell is cleared next, so OnTap depends on this having run first.
    if (pressedCell != -1 && row.CellAt(GetScreenRect(), point) == pressedCell) tapCell = pressedCell;
    pressedCell = -1;
    dirty = 1;
}

void ArtifactListView::OnPenCancel() {
    pressedCell = -1;
    tapCell = -1;
    dirty = 1;
}

void ArtifactListView::OnTap(const Point&) {
    const i32 e = row.EntryAt(list, tapCell);
    // Used once, so a later tap that pressed no entry cannot open this one again.
    tapCell = -1;
    if (e != -1) ShowArtifactInfo(root, database, (*list)[static_cast<u32>(e)], nullptr);
}
