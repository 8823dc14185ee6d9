// The seven-cell army widget: a tap reports the cell, a double tap opens the creature's
// information, and a stack dragged with the stylus moves to a cell of any strip of the group:
// onto the same creature it merges, onto an empty cell or another creature it swaps, and with
// the split toggle checked the drop opens the split dialog. An army that may not be emptied (a
// hero's) never gives away its last stack.
#pragma once

#include "engine/ui/control.h"
#include "engine/ui/drag_overlay.h"
#include "engine/util/array.h"
#include "engine/util/point.h"
#include "engine/util/size.h"
#include "world/army.h"

class ArmyStrip;
class Hero;
class ToggleButton;

class ArmyDragItem : public DragOverlay {
public:
    void Draw(Image16& target) override;

    u8 sourceMayGive = 0;
    u8 split = 0;
    Size size;
    ArmyStrip* sourceStrip = nullptr;
    i8 sourceCell = 0;
    ArmyStrip* targetStrip = nullptr;
    i8 dropCell = -1;
    CreatureStack stack;
    Point pen;
};

class ArmyStrip : public Control {
public:
    static constexpr i32 kCells = 7;
    static constexpr i32 kDragThreshold = 5;
    static constexpr u32 kDoubleTapMs = 500;

    ArmyStrip(UiRoot* root, CommandListener* listener, Point origin, ToggleButton* splitToggle, Size cell, i32 id);
    ~ArmyStrip() override;

    // Binds the seven slots (null: nothing), the hero they belong to (for the stats shown)
    // and whether the army may lose its last stack.
    void SetArmy(Army* army, Hero* hero, bool mayEmpty);
    // Lets stacks dragged from this strip drop on the other (one way).
    bool JoinGroup(ArmyStrip* strip);

    void Draw() override;
    void OnPenDown(const Point& point) override;
    void OnPenUp(const Point& point) override;
    void OnTap(const Point& point) override;
    void OnPenMove(const Point& point) override;
    // A stroke cut short (the focus went elsewhere) drops nothing and leaves nothing pressed.
    void OnPenCancel() override;

    // The drag, run on the source strip (BeginDrag, DragMove, EndDrag) and on the strip under
    // the pen (DragEnter, DragLeave, UpdateDropTarget, Drop).
    void BeginDrag(i32 cell, const CreatureStack& slot, const Point& point);
    void DragMove(const Point& point);
    void EndDrag();
    // Lets the drag go without a drop.
    void CancelDrag();
    void DragEnter(ArmyDragItem* item);
    void DragLeave();
    void UpdateDropTarget();
    bool Drop();

    // The cell under a screen point: by the cell width, above 5 counts as 6.
    i32 CellAt(const Point& point) const;
    i32 StackCount() const;
    Army* GetArmy() const { return army; }

    u8 mayEmpty = 0;
    i8 pressedCell = -1;
    Army* army = nullptr;
    Hero* hero = nullptr;
    i32 cellWidth;
    u32 lastTapTick = 0;
    Point penDownPoint;
    ArmyDragItem* ownDrag = nullptr;
    ArmyDragItem* hoveringDrag = nullptr;
    Array<ArmyStrip*> group;
    ToggleButton* splitToggle;
};
