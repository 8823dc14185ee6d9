// A hero's artifacts under the stylus: an equipment slot of the paper doll, a scrolling row of
// the carried artifacts, and a read-only scrolling row of any artifact list. Slots and
// backpacks are drag targets of one group; they exchange artifacts through Take and Put, so
// equipping and unequipping apply or remove the artifact's bonuses. A tap on an artifact
// opens its information.
#pragma once

#include "engine/util/types.h"

#include "engine/ui/command_listener.h"
#include "engine/ui/control.h"
#include "engine/ui/drag_overlay.h"
#include "engine/util/array.h"
#include "engine/util/point.h"
#include "engine/util/size.h"
#include "world/hero_artifacts.h"

class ArtifactDragTarget;
class GameDatabase;
class Hero;
class IconButton;

class ArtifactDragItem : public DragOverlay {
public:
    void Draw(Image16& target) override;

    Size size;
    Point pen;
    ArtifactDragTarget* source = nullptr;
    i32 sourceIndex = 0;
    ArtifactDragTarget* target = nullptr;
    i32 dropPosition = -1;
    ArtifactSlot entry;
};

// The targets that a drag started on one of them may drop on; owned by whoever builds them.
using ArtifactDragGroup = Array<ArtifactDragTarget*>;

class ArtifactDragTarget : public Control {
public:
    static constexpr i32 kDragThreshold = 5;

    // The artifacts are those of the database.
    ArtifactDragTarget(ArtifactDragGroup* group, Size cellSize, UiRoot* root, const GameDatabase& database,
                       CommandListener* listener, const Rect& rect, i32 id);
    ~ArtifactDragTarget() override;

    virtual void DragEnter(ArtifactDragItem* item);
    virtual void DragLeave();
    virtual bool Drop() = 0;
    // Sets the hovering item's drop position (-1 refused).
    virtual bool CanAccept() = 0;
    virtual ArtifactSlot Take(i32 index) = 0;
    virtual ArtifactSlot Put(i32 index, const ArtifactSlot& entry) = 0;

    void BeginDrag(i32 index, const ArtifactSlot& entry, const Point& point);
    void DragMove(const Point& point);
    void EndDrag();
    // Lets the drag go without a drop (a stroke cut short by a focus loss).
    void CancelDrag();

    ArtifactDragGroup* group;
    ArtifactDragItem* ownDrag = nullptr;
    ArtifactDragItem* hoveringDrag = nullptr;
    Size cellSize;
    const GameDatabase& database;
};

// One equipment position: bound to a hero and one of his fourteen slots.
class EquipSlot : public ArtifactDragTarget {
public:
    EquipSlot(ArtifactDragGroup* group, UiRoot* root, const GameDatabase& database, CommandListener* listener,
              Point origin, Size cellSize, i32 id);

    void Bind(Hero* owner, i32 slotIndex);
    // The held id; none while unbound.
    u16 Artifact() const;

    void Draw() override;
    void OnPenDown(const Point& point) override;
    void OnPenUp(const Point& point) override;
    void OnTap(const Point& point) override;
    void OnPenMove(const Point& point) override;
    void OnPenCancel() override;

    bool Drop() override;
    bool CanAccept() override;
    ArtifactSlot Take(i32 index) override;
    ArtifactSlot Put(i32 index, const ArtifactSlot& entry) override;

    u8 tapArmed = 0;
    Hero* hero = nullptr;
    i32 slot = -1;
    Point penDownPoint;
    u8 pressed = 0;
};

// A row of cells over an artifact list that wraps around, with an arrow at either end.
struct ArtifactRow {
    static constexpr i32 kArrowSize = 15;
    static constexpr i32 kBackId = 101;
    static constexpr i32 kForwardId = 102;

    i32 firstShown = 0;
    i32 flags = 0;  // bit 0 horizontal
    i32 visibleCells = 0;
    Size cellSize;

    bool Horizontal() const { return (flags & 1) != 0; }
    Rect CellRect(const Rect& row, i32 cell) const;
    i32 CellAt(const Rect& row, const Point& point) const;
    // The list index shown in the cell, -1 for none.
    i32 EntryAt(const Array<u16>* list, i32 cell) const;
    void Scroll(const Array<u16>* list, i32 senderId);
    void AddArrows(View* owner, CommandListener* listener);
    void Draw(View* owner, const GameDatabase& db, const Array<u16>* list, i32 pressedCell);
};

// The rectangle of a row of n cells with its two arrows.
Rect ArtifactRowRect(Point origin, Size cell, i32 n, i32 flags);

class ArtifactBackpack : public ArtifactDragTarget, public CommandListener {
public:
    ArtifactBackpack(ArtifactDragGroup* group, UiRoot* root, const GameDatabase& database, CommandListener* listener,
                     Point origin, Size cellSize, i32 visibleCells, i32 flags, i32 id);

    void Bind(Hero* owner);

    void Draw() override;
    void OnPenDown(const Point& point) override;
    void OnPenUp(const Point& point) override;
    void OnTap(const Point& point) override;
    void OnPenMove(const Point& point) override;
    void OnPenCancel() override;
    void OnCommand(Control* sender, i32 code, i32 value) override;

    bool Drop() override;
    bool CanAccept() override;
    ArtifactSlot Take(i32 index) override;
    ArtifactSlot Put(i32 index, const ArtifactSlot& entry) override;

    u8 tapArmed = 0;
    i32 pressedCell = -1;
    Point penDownPoint;
    ArtifactRow row;
    Array<u16>* backpack = nullptr;
    Hero* hero = nullptr;
};

class ArtifactListView : public CommandListener, public Control {
public:
    ArtifactListView(UiRoot* root, const GameDatabase& database, CommandListener* listener, const Array<u16>* list,
                     Point origin, Size cellSize, i32 visibleCells, i32 flags, i32 id);

    void Draw() override;
    void OnPenDown(const Point& point) override;
    void OnPenUp(const Point& point) override;
    void OnTap(const Point& point) override;
    void OnPenCancel() override;
    void OnCommand(Control* sender, i32 code, i32 value) override;

    i32 tapCell = -1;
    i32 pressedCell = -1;
    ArtifactRow row;
    const Array<u16>* list;
    const GameDatabase& database;
};

// The common cell: a dark fill, a bevel and the artifact's picture (id 0xFFFF: empty).
void DrawArtifactCell(Image16& target, const GameDatabase& db, Rect rect, u16 artifact, bool pressed);
