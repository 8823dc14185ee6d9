// The pictures of one map drawing, in depth order: items with smaller keys are drawn first,
// equal keys in the order they were listed.
#pragma once

#include "engine/gfx/sprite_store.h"
#include "engine/util/array.h"
#include "engine/util/point.h"
#include "engine/util/rect.h"
#include "engine/util/types.h"

class Image16;

struct MapDrawItem {
    u32 key;  // depth: 11 x + 10 y of the cell (x + y in the survey); +1024 on top
    SpriteId sprite;
    i32 x;  // screen point; the sprite's anchor is added when drawing
    i32 y;
    u8 shadow;  // 0 none, 1 sheared, any other a drop shadow
    u8 layer;   // 0 ground, drawn before the shadows; any other upright, after them
    u8 alpha;   // 255 opaque, else a blend factor 0..63
};

// Depth key of a cell in the live map drawing.
inline u32 MapDepthKey(i32 x, i32 y) { return static_cast<u32>(11 * x + 10 * y); }
// Depth key of the top copies of heroes and their flags.
constexpr u32 kTopCopyKey = 1024;

class MapDrawList {
public:
    MapDrawList() : clip_(0, 0, 0, 0) {}
    ~MapDrawList() = default;
    MapDrawList(const MapDrawList&) = delete;
    MapDrawList& operator=(const MapDrawList&) = delete;

    // Frees the items; the clip becomes the none rect.
    void Clear();
    void SetClip(const Rect& clip) { clip_ = clip; }
    const Rect& Clip() const { return clip_; }

    // Sorted mode lists every item at its place at once; appended mode lists them in scan
    // order and Sort puts them in the same order afterwards.
    void SetAppending(bool appending) { appending_ = appending; }
    bool IsAppending() const { return appending_; }

    // Stores the key and puts the item after every item whose key is not greater.
    void InsertSorted(MapDrawItem item, u32 key);
    // Whether the sprite's rectangle at the point meets the clip: what AddSprite keeps.
    bool Reaches(SpriteId sprite, Point at) const;
    // The item when the sprite's rectangle at the point meets the clip; else nothing.
    void AddSprite(SpriteId sprite, Point at, u8 shadow, u8 layer, u32 key, u8 alpha);
    // Stable by key: equal keys keep the order they were listed in.
    void Sort();

    // Ground items, then the shadows, then the upright items, each in list order.
    void DrawPasses(Image16& target) const;

    u32 Count() const { return items_.Count(); }
    const MapDrawItem& operator[](u32 i) const { return items_[i]; }
    const Array<MapDrawItem>& Items() const { return items_; }

private:
    Array<MapDrawItem> items_;
    Array<MapDrawItem> scratch_;
    Rect clip_;
    bool appending_ = false;
};
