#pragma once
// A rectangle in the tree of views: draws itself into the back buffer and takes the stylus.
#include "engine/util/array.h"
#include "engine/util/point.h"
#include "engine/util/rect.h"
#include "engine/util/size.h"
#include "engine/util/types.h"

class UiRoot;

enum ViewKind : i32 {
    VIEW_PLAIN = 0,
    VIEW_BUTTON = 1,
    VIEW_TAB_BAR = 2,
    VIEW_SCROLL_BAR = 3,
    VIEW_LIST_BOX = 4,
};

// View flags given to constructors.
enum ViewFlags : u32 {
    VIEW_VISIBLE = 1,
    VIEW_ENABLED = 2,
};

class View {
public:
    View(UiRoot* root, const Rect& rect, i32 kind, i32 id, u32 viewFlags);
    // Deletes the children in order; the root forgets the view (pen, pop-up, modal stack, main
    // view). The parent is not told: whoever deletes a child removes it from its parent first.
    virtual ~View();
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    virtual void Draw() {}
    virtual void OnRectChanged(const Rect& rect) { (void)rect; }
    virtual void OnPenDown(const Point& point) { (void)point; }
    virtual void OnPenUp(const Point& point) { (void)point; }
    virtual void OnTap(const Point& point) { (void)point; }
    virtual void OnPenMove(const Point& point) { (void)point; }
    // The stroke ended without a pen-up (focus lost). A view that acts on its pen-up rather than
    // on a tap drops what the stroke aimed at here; the others let go as at a pen-up off the screen.
    virtual void OnPenCancel() { OnPenUp(Point(-1, -1)); }

    Point GetScreenPos() const;
    Rect GetScreenRect() const;
    Size GetSize() const { return Size(width, height); }
    bool IsEnabled() const;
    // Whether the view and every view it lies in are visible.
    bool IsShown() const;
    // Whether the pen can reach the view now (UiRoot::PenReaches).
    bool Reachable() const;
    void SetRect(const Rect& rect);

    void AddChild(View* child);
    bool RemoveChild(View* child);
    View* FindChild(i32 childId) const;
    View* ChildAt(const Point& point) const;

    // Pen routing inside one tree; points are screen points.
    void DispatchPenDown(const Point& point);
    void DispatchPenUp(const Point& point);
    void DispatchPenMove(const Point& point);
    // Ends the stroke this view holds without a tap (OnPenCancel).
    void DispatchPenCancel();
    void DrawTree(Rect& present);

    i32 id;
    i32 kind;
    i32 x;
    i32 y;
    i32 width;
    i32 height;
    u8 enabled;
    u8 visible;
    u8 penDown;
    u8 dirty;
    UiRoot* root;
    View* parent;
    Array<View*> children;
};

// Grows the present rectangle by r: an empty present rectangle becomes r, else the smallest
// rectangle covering both.
void UnionRect(Rect& present, const Rect& r);
