/*
 * Advance adds up frame time and notifies the listener, while the const getters turn the elapsed
 * time into a fade factor, a pixel offset or a walking frame. Times are 16.16 fixed point.
 */
#include "advmap/map_animation.h"

#include "world/hero.h"

const Point FacingOffsets[8] = {{0, -20}, {20, -9}, {40, 0}, {20, 9}, {0, 20}, {-20, 9}, {-40, 0}, {-20, -9}};

void MapAnimation::Advance(Fixed frame) {
    elapsed += frame;
    if (elapsed >= duration && listener) listener->OnAnimationDone(this);
}

// 0.8 / HeroWalkSpeed.
FadeAnimation::FadeAnimation(AnimationListener* listener, SpriteId sprite, i32 x, i32 y)
    : MapAnimation(listener, Fixed::FromRaw(52428) / HeroWalkSpeed, x, y), sprite(sprite) {}

void FadeAnimation::GetSpriteAndAlpha(SpriteId* outSprite, u8* outAlpha) const {
    // The remaining share scaled to 64: halfway gives 32, and the 64 at the start is capped to 63
    // below.
    const Fixed share = ((duration - elapsed) * Fixed::FromInt(64)) / duration;
    // Rounded up to a whole number.
    const i32 raw = share.raw;
    const i32 whole = raw >= 0 ? static_cast<i32>((static_cast<i64>(raw) + 0xFFFF) >> 16) : -((-raw) >> 16);
    u32 alpha = static_cast<u32>(whole) & 0xFF;
    if (alpha > 63) alpha = 63;
    if (outSprite) *outSprite = sprite;
    if (outAlpha) *outAlpha = static_cast<u8>(alpha);
}

HeroStepAnimation::HeroStepAnimation(AnimationListener* listener, Hero* hero)
    : MapAnimation(listener, hero->path.FirstStepFactor() / HeroWalkSpeed, hero->x, hero->y),
      hero(hero),
      speed(HeroWalkSpeed) {}

Point HeroStepAnimation::GetOffset() const {
    const Point whole = FacingOffsets[hero->facing & 7];
    // Keeps a step of no length from dividing by zero.
    if (duration.raw <= 0) return whole;
    // Halfway q is 32768, so facing 1 moves (10, -4); the division truncates toward zero.
    const i64 q = (elapsed / duration).raw;  // a fraction in 16.16
    return Point(static_cast<i32>(whole.x * q / 65536), static_cast<i32>(whole.y * q / 65536));
}

void HeroStepAnimation::GetFrame(i32* outFrame, Point* outOffset) const {
    // elapsed x 15 x speed, both 16.16, truncated to whole frames.
    const i64 frames = (static_cast<i64>(elapsed.raw) * 15 * speed.raw) >> 32;
    // The mask wraps the count after eight frames: 13 frames elapsed give 5, shown as frame 6.
    if (outFrame) *outFrame = static_cast<i32>(frames & 7) + 1;
    if (outOffset) *outOffset = GetOffset();
}
