#pragma once
// Short messages shown at a place for a while as they fade: each owner (map view, adventure
// screen, combat screen) keeps a list, and advances, fades, draws and removes its texts by its
// own rule. The list is a ring through a sentinel link that the list itself holds.
#include "engine/util/fixed.h"
#include "engine/util/point.h"
#include "engine/util/string.h"

struct FloatingTextLink {
    FloatingTextLink* next = nullptr;
    FloatingTextLink* prev = nullptr;
};

class FloatingText : public FloatingTextLink {
public:
    FloatingText(const Fixed& lifetime, const String& text, const Point& position)
        : remaining(lifetime), text(text), alpha(0), x(position.x), y(position.y) {}

    Fixed remaining;  // seconds of life left; the owner takes the frame time off
    String text;      // with markup
    u8 alpha;         // set by the owner from the remaining life; 0 when created
    i32 x;
    i32 y;
};

class FloatingTextList {
public:
    FloatingTextList() {
        sentinel_.next = &sentinel_;
        sentinel_.prev = &sentinel_;
    }
    ~FloatingTextList() { Clear(); }
    FloatingTextList(const FloatingTextList&) = delete;
    FloatingTextList& operator=(const FloatingTextList&) = delete;

    // Links the node at the end; the list owns it from now on.
    void PushBack(FloatingText* node);
    // Takes the node out without deleting it; a caller walking the list takes the node's
    // successor first.
    void Unlink(FloatingText* node);
    // Unlinks and deletes every node.
    void Clear();

    u32 Count() const { return count_; }
    bool IsEmpty() const { return count_ == 0; }
    // The first node, or null when the list is empty.
    FloatingText* First() const { return NodeOf(sentinel_.next); }
    FloatingText* Last() const { return NodeOf(sentinel_.prev); }
    // The node after the given one, or null at the end.
    FloatingText* Next(const FloatingText* node) const { return NodeOf(node->next); }
    // The ring's own link: a node's next or prev points here at the ends.
    const FloatingTextLink* End() const { return &sentinel_; }

private:
    FloatingText* NodeOf(FloatingTextLink* link) const {
        return link == &sentinel_ ? nullptr : static_cast<FloatingText*>(link);
    }

    FloatingTextLink sentinel_;
    u32 count_ = 0;
};
