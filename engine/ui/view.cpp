/*
 * Keeps a tree of rectangles placed relative to their parents, while pen points and drawing use
 * screen coordinates. A pen-down descends through visible, enabled children to the deepest one
 * hit, which captures the pen in the root; its penDown flag then stays set until an up or a cancel
 * gives the capture back. Drawing runs parent first, then children in order, and merges the
 * rectangles of dirty views into one rectangle to present.
 */
#include "engine/ui/view.h"

#include <algorithm>

#include "engine/ui/ui_root.h"

View::View(UiRoot* root_, const Rect& rect, i32 kind_, i32 id_, u32 viewFlags)
    : id(id_),
      kind(kind_),
      x(rect.x),
      y(rect.y),
      width(rect.width),
      height(rect.height),
      enabled((viewFlags & VIEW_ENABLED) != 0 ? 1 : 0),
      visible((viewFlags & VIEW_VISIBLE) != 0 ? 1 : 0),
      penDown(0),
      dirty(1),
      root(root_),
      parent(nullptr) {}

View::~View() {
    // Nothing in the root may keep pointing at a dead view: no event reaches it afterwards.
    if (root != nullptr) root->ForgetView(this);
    // ~View does not touch the parent's array, so the indexes hold during the loop; Clear then
    // drops the dead pointers.
    for (u32 i = 0; i < children.Count(); ++i) delete children[i];
    children.Clear();
}

Point View::GetScreenPos() const {
    Point p(x, y);
    for (const View* v = parent; v != nullptr; v = v->parent) {
        p.x += v->x;
        p.y += v->y;
    }
    return p;
}

Rect View::GetScreenRect() const { return Rect(GetScreenPos(), GetSize()); }

bool View::IsEnabled() const {
    for (const View* v = this; v != nullptr; v = v->parent) {
        if (v->enabled == 0) return false;
    }
    return true;
}

bool View::IsShown() const {
    for (const View* v = this; v != nullptr; v = v->parent) {
        if (v->visible == 0) return false;
    }
    return true;
}

bool View::Reachable() const { return root != nullptr && root->PenReaches(this); }

void View::SetRect(const Rect& rect) {
    x = rect.x;
    y = rect.y;
    width = rect.width;
    height = rect.height;
    OnRectChanged(rect);
}

// The child now belongs to this view, whose destructor deletes it. One that already has a parent
// must be removed there first, or both would delete it.
void View::AddChild(View* child) {
    if (child == nullptr) return;
    child->parent = this;
    children.Append(child);
}

bool View::RemoveChild(View* child) {
    if (child == nullptr) return false;
    for (u32 i = 0; i < children.Count(); ++i) {
        if (children[i] == child) {
            // Only the link is cut: the caller owns the child from here on.
            children.RemoveAt(i);
            child->parent = nullptr;
            return true;
        }
    }
    return false;
}

View* View::FindChild(i32 childId) const {
    for (u32 i = 0; i < children.Count(); ++i) {
        if (children[i]->id == childId) return children[i];
    }
    return nullptr;
}

View* View::ChildAt(const Point& point) const {
    // The point is relative to this view. Later children are drawn over earlier ones, so the
    // search runs backwards to find the topmost. Right and bottom edges are outside: x 10 with
    // width 5 takes 10 to 14.
    for (u32 i = children.Count(); i-- > 0;) {
        View* c = children[i];
        if (c->visible != 0 && c->enabled != 0 && point.x >= c->x && point.x < c->x + c->width && point.y >= c->y &&
            point.y < c->y + c->height) {
            return c;
        }
    }
    return nullptr;
}

void View::DispatchPenDown(const Point& point) {
    if (enabled != 0) {
        const Point origin = GetScreenPos();
        View* child = ChildAt(Point(point.x - origin.x, point.y - origin.y));
        if (child != nullptr) {
            child->DispatchPenDown(point);
            return;
        }
        OnPenDown(point);
    }
    // A disabled view gets no OnPenDown and passes nothing to its children, but it still takes the
    // capture.
    root->SetCapture(this);
    penDown = 1;
}

void View::DispatchPenUp(const Point& point) {
    if (penDown == 0) return;
    // Flag and capture are cleared before the handlers run, so one that opens a window or
    // dispatches events finds no stroke still held.
    penDown = 0;
    root->ReleaseCapture();
    OnPenUp(point);
    if (GetScreenRect().Contains(point)) OnTap(point);
}

void View::DispatchPenCancel() {
    if (penDown == 0) return;
    penDown = 0;
    root->ReleaseCapture();
    OnPenCancel();
}

void View::DispatchPenMove(const Point& point) {
    if (penDown != 0 && enabled != 0) OnPenMove(point);
}

void View::DrawTree(Rect& present) {
    if (visible == 0) return;
    Draw();
    for (u32 i = 0; i < children.Count(); ++i) children[i]->DrawTree(present);
    // The flag decides only what is presented; Draw has run either way. A hidden view returned
    // above and keeps its flag until it is shown.
    if (dirty != 0) {
        UnionRect(present, GetScreenRect());
        dirty = 0;
    }
}

void UnionRect(Rect& present, const Rect& r) {
    if (present.width == 0 || present.height == 0) {
        present = r;
        return;
    }
    const i32 left = std::min(present.x, r.x);
    const i32 top = std::min(present.y, r.y);
    const i32 right = std::max(present.x + present.width, r.x + r.width);
    const i32 bottom = std::max(present.y + present.height, r.y + r.height);
    // 0,0 sized 10x10 joined with 20,5 sized 10x10 gives 0,0 sized 30x15.
    present = Rect(left, top, right - left, bottom - top);
}
