// The one timed animation the adventure map plays at a time: a hero walking one step, or a
// picture fading out at a cell. It counts its time, tells its listener when it is over and
// tells the renderer what to draw meanwhile.
#pragma once

#include "engine/gfx/sprite_store.h"
#include "engine/util/fixed.h"
#include "engine/util/point.h"
#include "engine/util/types.h"
#include "world/object.h"

class Hero;
class MapAnimation;

class AnimationListener {
public:
    virtual ~AnimationListener() = default;
    // Called once, from Advance, when the animation's time is up; the listener normally
    // deletes the animation here.
    virtual void OnAnimationDone(MapAnimation* animation) = 0;
};

// Units a hero walks per second; a straight step takes 0.5, a diagonal one 0.75 of them.
inline constexpr Fixed HeroWalkSpeed = Fixed::FromRaw(235930);

// The displacement of a whole step by the hero's facing. The straight steps go 9 pixels
// down or up rather than 10: the hero ends them one pixel short, then stands on the cell.
extern const Point FacingOffsets[8];

class MapAnimation : public Object {
public:
    TW_TYPE_TAG(MapAnimation)

    MapAnimation(AnimationListener* listener, Fixed duration, i32 x, i32 y)
        : x(x), y(y), listener(listener), duration(duration) {}
    ~MapAnimation() override = default;
    MapAnimation(const MapAnimation&) = delete;
    MapAnimation& operator=(const MapAnimation&) = delete;

    // Adds the frame's time; at the end calls the listener, after which nothing of this
    // animation may be touched.
    void Advance(Fixed frame);
    Point Cell() const { return Point(x, y); }

    i32 x;  // where it plays; for a step the cell the hero leaves
    i32 y;
    AnimationListener* listener;
    Fixed elapsed;
    Fixed duration;
};

class FadeAnimation : public MapAnimation {
public:
    TW_TYPE_TAG(FadeAnimation)

    FadeAnimation(AnimationListener* listener, SpriteId sprite, i32 x, i32 y);

    // The blend factor falls from 63 toward 1; it is never opaque.
    void GetSpriteAndAlpha(SpriteId* outSprite, u8* outAlpha) const;

    SpriteId sprite;
};

class HeroStepAnimation : public MapAnimation {
public:
    TW_TYPE_TAG(HeroStepAnimation)

    // The step is the first of the hero's stored route, from the hero's cell.
    HeroStepAnimation(AnimationListener* listener, Hero* hero);

    // The hero's displacement from his cell so far; the whole step once the time is up.
    Point GetOffset() const;
    // The walking frame 1..8 and the offset.
    void GetFrame(i32* outFrame, Point* outOffset) const;

    Hero* hero;
    Fixed speed;
};
