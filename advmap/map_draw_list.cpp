/*
 * Holds the pictures of one drawing in depth order and draws them in three passes. A drawing
 * clears the list, sets the clip, adds its sprites and then draws; in appended mode it has to call
 * Sort in between. Sprites whose rectangle misses the clip are dropped as they are added, so the
 * clip must be set after Clear, which resets it, and before the first sprite.
 */
#include "advmap/map_draw_list.h"

#include "engine/gfx/image16.h"

void MapDrawList::Clear() {
    items_.Clear();
    clip_ = kNoneRect;
}

void MapDrawList::InsertSorted(MapDrawItem item, u32 key) {
    item.key = key;
    const u32 n = items_.Count();
    if (n == 0 || key >= items_[n - 1].key) {
        items_.Append(item);
        return;
    }
    // First item whose key is greater.
    u32 lo = 0, hi = n;
    // With keys 5, 7, 7, 9 and a new 7, lo moves to 3 and hi stops there, so the item lands after
    // both sevens.
    while (lo < hi) {
        const u32 mid = lo + (hi - lo) / 2;
        if (items_[mid].key > key)
            hi = mid;
        else
            lo = mid + 1;
    }
    items_.InsertAt(lo, item);
}

bool MapDrawList::Reaches(SpriteId sprite, Point at) const {
    const SpriteInfo* info = TheSpriteStore.Find(sprite);
    return info && Rect(at.x + info->anchorX, at.y + info->anchorY, info->width, info->height).Intersects(clip_);
}

void MapDrawList::AddSprite(SpriteId sprite, Point at, u8 shadow, u8 layer, u32 key, u8 alpha) {
    const SpriteInfo* info = TheSpriteStore.Find(sprite);
    if (!info) return;
    const Rect r(at.x + info->anchorX, at.y + info->anchorY, info->width, info->height);
    if (!r.Intersects(clip_)) return;
    MapDrawItem item{key, sprite, at.x, at.y, shadow, layer, alpha};
    if (appending_)
        items_.Append(item);
    else
        InsertSorted(item, key);
}

void MapDrawList::Sort() {
    const u32 n = items_.Count();
    if (n < 2) return;
    // Already ordered runs are common (rows of one screen line); check before sorting.
    u32 i = 1;
    while (i < n && items_[i - 1].key <= items_[i].key) ++i;
    if (i == n) return;
    // Bottom-up merge sort through a kept scratch block: stable, no allocation per frame
    // once the block has grown.
    while (scratch_.Count() < n)
        if (!scratch_.Append(items_[0])) return;
    MapDrawItem* a = items_.Items();
    MapDrawItem* b = scratch_.Items();
    // Each round merges neighbouring runs from a into b and then swaps the two. Five items take
    // widths 1, 2 and 4; after three swaps the result lies in the scratch block and is copied
    // back.
    for (u32 width = 1; width < n; width *= 2) {
        for (u32 lo = 0; lo < n; lo += 2 * width) {
            const u32 mid = lo + width < n ? lo + width : n;
            const u32 hi = lo + 2 * width < n ? lo + 2 * width : n;
            u32 p = lo, q = mid, o = lo;
            while (p < mid && q < hi) b[o++] = a[q].key < a[p].key ? a[q++] : a[p++];
            while (p < mid) b[o++] = a[p++];
            while (q < hi) b[o++] = a[q++];
        }
        MapDrawItem* t = a;
        a = b;
        b = t;
    }
    if (a != items_.Items())
        for (u32 k = 0; k < n; ++k) items_[k] = a[k];
}

static void DrawItem(const MapDrawItem& item, Image16& target) {
    if (item.alpha == 255)
        TheSpriteStore.Draw(item.sprite, target, item.x, item.y);
    else
        TheSpriteStore.DrawBlended(item.sprite, target, item.x, item.y, item.alpha);
}

void MapDrawList::DrawPasses(Image16& target) const {
    for (const MapDrawItem& item : items_)
        if (item.layer == 0) DrawItem(item, target);
    // The layer is not looked at here, so a ground item with a shadow casts it over the ground
    // pictures too.
    for (const MapDrawItem& item : items_)
        if (item.shadow != 0)
            TheSpriteStore.DrawWithEffect(item.sprite, target, item.x, item.y, item.shadow == 1 ? 2 : 3);
    for (const MapDrawItem& item : items_)
        if (item.layer != 0) DrawItem(item, target);
}
