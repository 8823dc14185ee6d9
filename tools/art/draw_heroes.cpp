// Heroes on the map: six classes of riders, eight facings, standing and eight walking frames.
#include <cmath>

#include "tools/art/figure.h"
#include "tools/art/game_art.h"

namespace art {

namespace {

// Renders the mounted heroes into the bank as small 3D models. For each class LookOf supplies
// colours and codes for headgear and weapon, BuildRider turns them into limbs, balls and sheets
// for one moment of the walk, and DrawHeroes views that model from eight directions, outlines it
// and stores it. In the model x runs forward, y to the left and z up, with the feet near z = 0.
// Picture numbers are computed from class, facing and frame, so the loop bounds and the strides 72
// and 9 depend on one another.
constexpr double kPi = 3.14159265358979;

// LookOf fills this by position: five colours, then the headgear code, then the weapon code.
// Swapping the two integers would still compile and give a class the wrong gear.
struct HeroLook {
    Rgb cloth, cape, horse, mane, head;  // head = headgear colour
    int headgear;                        // 0 plumed helm, 1 hood, 2 pointed hat, 3 horned helm, 4 cowl, 5 hair
    int weapon;                          // 0 lance, 1 bow, 2 staff, 3 axe, 4 trident
};

// Cloth in plain tones, never a player's colour: the owner shows on the flag alone.
HeroLook LookOf(int cls) {
    switch (cls) {
        case 0:
            return {RGB(170, 176, 190),
                    RGB(110, 116, 130),
                    RGB(230, 228, 220),
                    RGB(200, 190, 170),
                    RGB(190, 196, 206),
                    0,
                    0};
        case 1: return {RGB(120, 110, 60), RGB(80, 70, 36), RGB(140, 96, 56), RGB(70, 44, 24), RGB(100, 110, 50), 1, 1};
        case 2:
            return {RGB(214, 200, 160),
                    RGB(150, 136, 100),
                    RGB(170, 170, 176),
                    RGB(110, 110, 120),
                    RGB(200, 186, 140),
                    2,
                    2};
        case 3: return {RGB(120, 64, 40), RGB(70, 36, 24), RGB(50, 44, 44), RGB(20, 16, 16), RGB(90, 80, 80), 3, 3};
        case 4:
            return {RGB(176, 150, 110),
                    RGB(120, 100, 70),
                    RGB(200, 190, 170),
                    RGB(120, 110, 100),
                    RGB(230, 200, 120),
                    5,
                    4};
        // Class 5 and any number outside 0 to 4 end here. It has headgear 4 while class 4 has
        // headgear 5, so the code is not the class number.
        default: return {RGB(80, 84, 90), RGB(30, 32, 36), RGB(90, 96, 90), RGB(200, 210, 190), RGB(60, 64, 60), 4, 2};
    }
}

void BuildRider(Figure* f, const HeroLook& look, double phase, bool walking) {
    // Phase is in radians, 2 pi for a full cycle. Swing runs from -1 to 1, but bob takes the
    // absolute value, so the body rises twice a cycle, by at most 0.7. When not walking both are
    // zero and phase has no effect.
    const double swing = walking ? std::sin(phase) : 0.0;
    const double bob = walking ? 0.7 * std::fabs(std::sin(phase)) : 0.0;
    const Rgb hoof = RGB(40, 34, 30);
    // Legs: diagonal pairs move together.
    struct Leg {
        double x, y, sign;
    };
    const Leg legs[4] = {{6, 2.4, 1}, {6, -2.4, -1}, {-6, 2.4, -1}, {-6, -2.4, 1}};
    for (const Leg& l : legs) {
        const double s = swing * l.sign;
        const V3 hip{l.x, l.y, 9 + bob};
        const V3 knee{l.x + s * 1.8, l.y, 4.5 + bob * 0.5};
        // The hip takes the whole bob, the knee half and the foot none, so the hooves stay down
        // while the body rises. A leg is lifted when it is ahead of its hip: at phase pi / 2 the
        // left front foot is at x = 9.2, z = 2.0 and the right front one at x = 2.8, z = 0.8.
        const V3 foot{l.x + s * 3.2, l.y, 0.8 + std::max(0.0, s) * 1.2};
        f->Limb(hip, knee, 1.7, 1.3, look.horse);
        f->Limb(knee, foot, 1.3, 1.1, look.horse);
        f->Ball(foot, 1.2, hoof);
    }
    // Body, neck, head, tail.
    f->Limb({-6.5, 0, 11 + bob}, {6.5, 0, 11.5 + bob}, 4.4, 4.2, look.horse);
    f->Limb({7, 0, 13 + bob}, {10.5, 0, 18.5 + bob}, 2.8, 2.2, look.horse);
    f->Limb({7.5, 0, 15 + bob}, {9.5, 0, 20 + bob}, 1.4, 1.2, look.mane);
    f->Limb({11, 0, 19 + bob}, {14.5, 0, 17 + bob}, 2.2, 1.6, look.horse);
    f->Ball({10.5, 1.0, 21 + bob}, 0.8, look.horse);
    f->Ball({10.5, -1.0, 21 + bob}, 0.8, look.horse);
    f->Limb({-7, 0, 13 + bob}, {-10.5 - swing * 0.8, 0, 6.5 + bob}, 1.4, 1.0, look.mane);
    // Saddle cloth in the class colour.
    f->Limb({-2.5, 0, 14 + bob}, {2.5, 0, 14 + bob}, 3.6, 3.6, look.cloth);
    // Rider: legs on both sides, torso, arms, head.
    const double rz = 15 + bob;
    f->Limb({0.5, 3.2, rz + 1}, {1.5, 3.6, rz - 4}, 1.3, 1.1, Darker(look.cloth, 0.3));
    f->Limb({0.5, -3.2, rz + 1}, {1.5, -3.6, rz - 4}, 1.3, 1.1, Darker(look.cloth, 0.3));
    f->Limb({-0.5, 0, rz + 1}, {0, 0, rz + 8}, 3.0, 2.6, look.cloth);
    // Cape behind the back.
    f->Sheet({-2.0, 2.6, rz + 8}, {-2.0, -2.6, rz + 8}, {-5.5, 0, rz + 0.5}, 0.9, look.cape);
    f->Limb({0, 2.8, rz + 7}, {3.5, 2.4, rz + 4}, 1.1, 1.0, look.cloth);
    // This arm ends at the point that the weapon's hand position repeats below, (3.5, -2.6, rz +
    // 4), so the two must move together.
    f->Limb({0, -2.8, rz + 7}, {3.5, -2.6, rz + 4}, 1.1, 1.0, look.cloth);
    const V3 head{0.4, 0, rz + 11};
    const Rgb skin = look.headgear == 4 ? RGB(220, 220, 200) : RGB(232, 190, 150);
    f->Ball(head, 2.3, skin);
    switch (look.headgear) {
        case 0:
            f->Ball(head + V3{-0.2, 0, 0.6}, 2.5, look.head);
            f->Limb(head + V3{0, 0, 2.2}, head + V3{-3, 0, 4}, 0.9, 0.6, RGB(220, 40, 40));
            break;
        case 1: f->Ball(head + V3{-0.6, 0, 0.5}, 2.6, look.head); break;
        case 2:
            f->Limb(head + V3{0, 0, 1.4}, head + V3{-1.2, 0, 7.5}, 2.6, 0.4, look.head);
            f->Limb(head + V3{0, 2.8, 1.3}, head + V3{0, -2.8, 1.3}, 0.7, 0.7, look.head);
            break;
        case 3:
            f->Ball(head + V3{-0.2, 0, 0.6}, 2.5, look.head);
            f->Limb(head + V3{0, 2, 1.8}, head + V3{1.2, 3.6, 4.2}, 0.8, 0.3, RGB(230, 220, 190));
            f->Limb(head + V3{0, -2, 1.8}, head + V3{1.2, -3.6, 4.2}, 0.8, 0.3, RGB(230, 220, 190));
            break;
        case 4: f->Ball(head + V3{-0.8, 0, 0.4}, 2.7, look.head); break;
        default:
            f->Ball(head + V3{-1.0, 0, 1.0}, 2.1, look.head);
            f->Ball(head + V3{-1.8, 0, -0.6}, 1.5, look.head);
            break;
    }
    // Weapon in the right hand (model left is +y).
    const V3 hand{3.5, -2.6, rz + 4};
    switch (look.weapon) {
        case 0:
            f->Limb(hand + V3{-3, 0, -2}, hand + V3{9, 0, 6}, 0.6, 0.45, RGB(150, 110, 70));
            f->Ball(hand + V3{9.5, 0, 6.4}, 0.8, RGB(220, 220, 230));
            break;
        case 1:
            f->Limb(hand + V3{0, 0, -4}, hand + V3{0.8, 0, 0}, 0.5, 0.5, RGB(120, 80, 40));
            f->Limb(hand + V3{0.8, 0, 0}, hand + V3{0, 0, 4}, 0.5, 0.5, RGB(120, 80, 40));
            break;
        case 2:
            f->Limb(hand + V3{0, 0, -5}, hand + V3{0.5, 0, 7}, 0.55, 0.55, RGB(120, 80, 40));
            // Classes 2 and 5 both carry the staff, so the headgear decides the glow: green with
            // the cowl, pale blue otherwise.
            f->Ball(hand + V3{0.5, 0, 7.8}, 1.3,
                    look.weapon == 2 && look.headgear == 4 ? RGB(140, 250, 140) : RGB(120, 200, 255));
            break;
        case 3:
            f->Limb(hand + V3{0, 0, -2}, hand + V3{0.5, 0, 5}, 0.55, 0.55, RGB(120, 80, 40));
            f->Sheet(hand + V3{0.5, 0, 5}, hand + V3{2.8, 0, 5.5}, hand + V3{0.5, 0, 2.2}, 0.5, RGB(200, 200, 210));
            break;
        default:  // a trident
            f->Limb(hand + V3{0, 0, -5}, hand + V3{0.5, 0, 7}, 0.5, 0.5, RGB(200, 170, 90));
            for (int k = -1; k <= 1; ++k)
                f->Limb(hand + V3{0.5 + k * 1.2, 0, 7}, hand + V3{0.5 + k * 1.4, 0, 9.5}, 0.4, 0.25,
                        RGB(220, 220, 230));
            f->Limb(hand + V3{-0.7, 0, 7}, hand + V3{1.7, 0, 7}, 0.4, 0.4, RGB(220, 220, 230));
            break;
    }
}

}  // namespace

void DrawHeroes(Bank* bank) {
    for (int cls = 0; cls < 6; ++cls) {
        const HeroLook look = LookOf(cls);
        for (int facing = 0; facing < 8; ++facing) {
            for (int frame = 0; frame < 9; ++frame) {
                Figure f;
                // Frame 0 stands; frames 1 to 8 take phases 0 to 7 pi / 4. Frame 1 therefore has
                // the same pose as frame 0, and the stride is widest at frames 3 and 7.
                BuildRider(&f, look, (frame - 1) * kPi / 4.0, frame > 0);
                Canvas c(48, 46);
                Figure::View v;
                // Facing 0 looks up the screen (away), 2 right, 4 down (towards the viewer), 6 left.
                v.angle = (90.0 - 45.0 * facing) * kPi / 180.0;
                v.elevation = 0.62;
                v.scale = 1.05;
                // This 24 and the 39 below are subtracted again in the bank offsets, giving -4 and
                // -29; change them together.
                v.ox = 24;
                v.oy = 39;
                f.Render(&c, v);
                // The outline needs the finished silhouette. As for the number: class 2, facing 3,
                // frame 4 is 237 + 144 + 27 + 4 = 412, and the last picture is 668.
                c.Outline(RGB(20, 16, 12));
                // Drawn at the cell's reference point: the ground point stands on the diamond's centre.
                bank->Add(237 + 72 * cls + 9 * facing + frame, c, true, 20 - 24, 10 - 39, 1);
            }
        }
    }
}

}  // namespace art
