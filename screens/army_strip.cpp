/*
 * Draws the seven slots of an army and turns pen strokes on them into taps, double taps and drags.
 * A pen-down marks a cell, and a move beyond the threshold makes the strip create an ArmyDragItem,
 * which it owns until EndDrag, CancelDrag or the destructor deletes it. While the pen moves, the
 * source strip searches its group and hands the item to the strip underneath, which writes its
 * choice into dropCell. The item's targetStrip and that strip's hoveringDrag point at each other,
 * so both links must be gone before the item is deleted. The dragged slot keeps its contents until
 * Drop.
 */
#include "screens/army_strip.h"

#include "engine/gfx/image16.h"
#include "engine/gfx/painters.h"
#include "engine/platform/sys/time.h"
#include "engine/ui/toggle_button.h"
#include "engine/ui/ui_root.h"
#include "screens/creature_info_dialog.h"
#include "screens/hero_info_dialogs.h"
#include "world/hero.h"

namespace {
constexpr i32 kExactCount = 2;
constexpr u16 kGreen = 0x07E0;
constexpr u16 kRed = 0xF800;
}  // namespace

void ArmyDragItem::Draw(Image16& target) {
    // Centres the cell on the pen: with a width of 32 and the pen at x 100, the left edge is 100 -
    // 16 = 84.
    const Rect r(pen.x - static_cast<i32>(static_cast<u32>(size.width) / 2),
                 pen.y - static_cast<i32>(static_cast<u32>(size.height) / 2), size.width, size.height);
    DrawArmySlot(target, r, stack.creature, stack.count, kExactCount);
    // Green means that a strip has taken the item and chosen a cell for it; otherwise lifting the
    // pen moves nothing.
    target.FillRect(r, targetStrip != nullptr && dropCell != -1 ? kGreen : kRed, 32);
}

ArmyStrip::ArmyStrip(UiRoot* root, CommandListener* listener, Point origin, ToggleButton* toggle, Size cell, i32 id)
    : Control(root, listener, Rect(origin.x, origin.y, kCells * cell.width + 6, cell.height), VIEW_PLAIN, id,
              VIEW_VISIBLE | VIEW_ENABLED),
      cellWidth(cell.width),
      splitToggle(toggle) {
    // Being in its own group lets a stack move within the strip, and puts this strip first in
    // DragMove's search.
    JoinGroup(this);
}

// The other strips of the group may be deleted already: only an own drag is let go.
ArmyStrip::~ArmyStrip() {
    if (ownDrag == nullptr) return;
    // The root must not keep a pointer to the deleted item, but an overlay that is not this drag
    // stays.
    if (root != nullptr && root->GetOverlay() == ownDrag) root->SetOverlay(nullptr);
    delete ownDrag;
}

void ArmyStrip::SetArmy(Army* slots, Hero* owner, bool mayBeEmptied) {
    army = slots;
    hero = owner;
    mayEmpty = mayBeEmptied ? 1 : 0;
    // A pressed cell refers to the army bound before, so it must not start a drag or a tap on the
    // new one.
    pressedCell = -1;
    dirty = 1;
}

bool ArmyStrip::JoinGroup(ArmyStrip* strip) {
    const u32 before = group.Count();
    group.Append(strip);
    return group.Count() != before;
}

i32 ArmyStrip::CellAt(const Point& point) const {
    const i32 c = cellWidth > 0 ? (point.x - GetScreenPos().x) / cellWidth : 0;
    // The strip is six pixels wider than seven cells, so the quotient can reach 7: with 32-pixel
    // cells it is 230 wide, and offset 229 / 32 = 7 becomes cell 6.
    return c > 5 ? 6 : c;
}

i32 ArmyStrip::StackCount() const {
    if (army == nullptr) return 0;
    i32 n = 0;
    for (i32 i = 0; i < kCells; ++i)
        if (!(*army)[i].IsEmpty()) ++n;
    return n;
}

void ArmyStrip::Draw() {
    Image16* target = root != nullptr ? root->BackBuffer() : nullptr;
    if (target == nullptr) return;
    const Point at = GetScreenPos();
    for (i32 i = 0; i < kCells; ++i) {
        const Rect cell(at.x + i * (cellWidth + 1), at.y, cellWidth, height);
        Rect outline = cell;
        outline.Inflate(1);
        target->FrameRect(outline, 0x0000, 255);
        if (army == nullptr) {
            DrawArmySlotEx(*target, cell, -1, 0, kExactCount, 0, false, false);
            continue;
        }
        const CreatureStack& s = (*army)[i];
        // The slot still holds its stack during a drag, so the source cell is flagged for drawing
        // while the overlay shows the stack at the pen.
        const bool hidden = ownDrag != nullptr && ownDrag->sourceCell == i;
        const bool marked = hoveringDrag != nullptr && hoveringDrag->dropCell == i;
        DrawArmySlotEx(*target, cell, s.creature, s.count, kExactCount, i == pressedCell ? DRAW_PRESSED : 0u, hidden,
                       marked);
    }
}

void ArmyStrip::OnPenDown(const Point& point) {
    if (army == nullptr) return;
    const i32 c = CellAt(point);
    if (c < 0 || (*army)[c].IsEmpty()) return;
    pressedCell = static_cast<i8>(c);
    penDownPoint = point;
    dirty = 1;
}

void ArmyStrip::OnPenMove(const Point& point) {
    if (ownDrag != nullptr) {
        DragMove(point);
        return;
    }
    // The distance is the larger of the two axis offsets: 5 pixels still leave a tap, 6 start a
    // drag.
    if (army == nullptr || pressedCell < 0 || ChebyshevDistance(point, penDownPoint) <= kDragThreshold) return;
    const i32 cell = pressedCell;
    if ((*army)[cell].IsEmpty()) return;
    BeginDrag(cell, (*army)[cell], point);
    // With no cell pressed, OnTap ignores the end of this stroke.
    pressedCell = -1;
}

void ArmyStrip::BeginDrag(i32 cell, const CreatureStack& slot, const Point& point) {
    ArmyDragItem* item = new ArmyDragItem();
    // Settled once for the whole drag: an army that must keep a stack can give one away only if it
    // has at least two.
    item->sourceMayGive = (mayEmpty != 0 || StackCount() >= 2) ? 1 : 0;
    item->split = (splitToggle != nullptr && splitToggle->IsChecked()) ? 1 : 0;
    item->size = Size(cellWidth, height);
    item->sourceStrip = this;
    item->sourceCell = static_cast<i8>(cell);
    item->stack = slot;
    ownDrag = item;
    if (root != nullptr) root->SetOverlay(item);
    // Sets the pen position and finds a target at once, without waiting for the next move.
    DragMove(point);
}

void ArmyStrip::DragMove(const Point& point) {
    ArmyDragItem* item = ownDrag;
    if (item == nullptr) return;
    item->pen = point;
    ArmyStrip* over = nullptr;
    for (ArmyStrip* strip : group) {
        // A strip on a page turned away keeps its rectangle: only one the pen reaches takes the drop.
        if (strip->GetScreenRect().Contains(point) && strip->Reachable()) {
            over = strip;
            break;
        }
    }
    if (over != nullptr) {
        if (over != item->targetStrip) {
            // The old strip lets go first, because its DragLeave clears the item's targetStrip,
            // which DragEnter then sets.
            if (item->targetStrip != nullptr) item->targetStrip->DragLeave();
            over->DragEnter(item);
        }
        // A strip without an army declines in DragEnter and leaves targetStrip null, hence this
        // second test.
        if (item->targetStrip != nullptr) item->targetStrip->UpdateDropTarget();
    } else if (item->targetStrip != nullptr) {
        item->targetStrip->DragLeave();
    }
    dirty = 1;
}

void ArmyStrip::DragEnter(ArmyDragItem* item) {
    if (army == nullptr) return;
    hoveringDrag = item;
    item->targetStrip = this;
    item->dropCell = -1;
    dirty = 1;
}

void ArmyStrip::DragLeave() {
    if (hoveringDrag != nullptr) {
        hoveringDrag->targetStrip = nullptr;
        hoveringDrag->dropCell = -1;
    }
    hoveringDrag = nullptr;
    dirty = 1;
}

void ArmyStrip::UpdateDropTarget() {
    ArmyDragItem* item = hoveringDrag;
    if (item == nullptr || army == nullptr) return;
    const i32 c = CellAt(item->pen);
    const CreatureStack& slot = (*army)[c];
    const bool emptyOrSame = slot.IsEmpty() || slot.creature == item->stack.creature;
    if (item->split) {
        if (emptyOrSame) item->dropCell = static_cast<i8>(c);
    } else if (!item->sourceMayGive && this != item->sourceStrip && emptyOrSame) {
        // A last stack may not leave for an empty cell or merge into another strip. Exchanging it
        // for a different creature is allowed, since the source gets a stack back.
        item->dropCell = -1;
    } else {
        item->dropCell = static_cast<i8>(c);
    }
    dirty = 1;
}

void ArmyStrip::OnPenUp(const Point& point) {
    (void)point;
    if (ownDrag != nullptr) EndDrag();
}

void ArmyStrip::EndDrag() {
    ArmyDragItem* item = ownDrag;
    // The overlay goes before Drop, which may run the split dialog; the item itself must live on,
    // because Drop reads it.
    if (root != nullptr) root->SetOverlay(nullptr);
    // The strip hovered may have been hidden since the pen last moved.
    if (item->targetStrip != nullptr && !item->targetStrip->Reachable()) item->targetStrip->DragLeave();
    if (item->targetStrip != nullptr) item->targetStrip->Drop();
    // Drop returns without DragLeave when the strip has no army, so the link is cut here before
    // the item is deleted.
    if (item->targetStrip != nullptr) item->targetStrip->hoveringDrag = nullptr;
    delete item;
    ownDrag = nullptr;
    if (splitToggle != nullptr) {
        splitToggle->SetChecked(false, true);
        splitToggle->dirty = 1;
    }
    dirty = 1;
}

// Does nothing without a drag, so OnPenCancel can call it for any stroke. Unlike EndDrag, it
// leaves the split toggle as it is.
void ArmyStrip::CancelDrag() {
    ArmyDragItem* item = ownDrag;
    if (item == nullptr) return;
    if (root != nullptr && root->GetOverlay() == item) root->SetOverlay(nullptr);
    if (item->targetStrip != nullptr) item->targetStrip->DragLeave();
    delete item;
    ownDrag = nullptr;
    dirty = 1;
}

void ArmyStrip::OnPenCancel() {
    CancelDrag();
    pressedCell = -1;
    dirty = 1;
}

bool ArmyStrip::Drop() {
    ArmyDragItem* item = hoveringDrag;
    if (item == nullptr || army == nullptr) return false;
    const i32 d = item->dropCell;
    if (d == -1) {
        DragLeave();
        dirty = 1;
        return false;
    }
    ArmyStrip* source = item->sourceStrip;
    const i32 s = item->sourceCell;
    // A stack let go on its own cell changes nothing, yet the result is still true.
    if (!(source == this && d == s)) {
        CreatureStack& from = (*source->army)[s];
        CreatureStack& to = (*army)[d];
        const bool same = to.creature == item->stack.creature;
        if (item->split) {
            i32 flags = 0;
            // Flag 1 marks a source that must keep its last stack, flag 2 a target whose only
            // stack is the one being shared. Within one strip the army as a whole loses nothing,
            // so neither is set.
            if (source != this) {
                if (!item->sourceMayGive && source->StackCount() < 2) flags |= 1;
                if (same && mayEmpty == 0 && StackCount() < 2) flags |= 2;
            }
            SplitStackDialog dialog(root, -1, &from, &to, flags);
            dialog.RunModal();
        } else if (same) {
            to.TakeFrom(from);
        } else {
            // The swap also serves as the move to an empty cell: the source slot receives the
            // empty stack.
            const CreatureStack kept = to;
            to = from;
            from = kept;
        }
        source->dirty = 1;
    }
    DragLeave();
    dirty = 1;
    return true;
}

void ArmyStrip::OnTap(const Point& point) {
    if (ownDrag != nullptr || army == nullptr || pressedCell < 0) return;
    const i32 c = CellAt(point);
    if (c != pressedCell) return;
    pressedCell = -1;
    dirty = 1;
    const u32 now = sys::TickCount();
    // Zero means that no first tap is waiting, and the < test rejects a tick count that has
    // wrapped. Taps at 1000 and 1400 make a double tap; the reset to 0 then makes a third at 1700
    // a single one.
    if (lastTapTick != 0 && lastTapTick < now && now - lastTapTick < kDoubleTapMs) {
        lastTapTick = 0;
        Notify(NotifyDoubleTap, c);
        // Read after Notify, so that a slot the listener has emptied opens no dialog.
        CreatureStack& slot = (*army)[c];
        if (slot.IsEmpty()) return;
        StatBlock modifiers;
        if (hero != nullptr) hero->GetStatArray(modifiers);
        CreatureInfoDialog dialog(root, -1, &slot, modifiers, mayEmpty != 0 || StackCount() >= 2);
        dialog.RunModal();
        dirty = 1;
        return;
    }
    lastTapTick = now;
    Notify(NotifyTap, c);
}
