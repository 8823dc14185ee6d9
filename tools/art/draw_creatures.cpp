// The 45 creatures: battle figures facing right and left (standing, striking, hit, corpse,
// selection outline), which also serve as portraits and map guards, and the small status-bar icons.
#include <algorithm>
#include <cmath>

#include "tools/art/figure.h"
#include "tools/art/game_art.h"

namespace art {

namespace {

constexpr double kPi = 3.14159265358979;
// The outline colour that Render puts round a finished figure.
const Rgb kInk = RGB(22, 18, 14);

// Picks the body builder in Build. It also steers the viewing angle and the scale in Render, so a
// new plan needs a look at both.
enum Plan {
    kHumanoid,
    kQuadruped,
    kCavalry,
    kBird,
    kDragon,
    kLizard,
    kSpirit,
    kTreant,
    kCrab,
    kWhale,
    kManta,
    kMammoth
};
// What AddWeapon puts in the hand. Some values reach further: kStaff also gives a humanoid a long
// skirt, kSword can turn its wings white, and kClaws enlarges the hands instead of adding an
// object.
enum Weapon { kNone, kSword, kSpear, kBow, kStaff, kAxe, kClub, kRock, kClaws };
// Read by AddHead and by the animal builders. AddHead has no shape for kAntlers, kBeak, kRamHorns
// or kTusks and would draw a plain head for them; the builders of the mounts, birds and
// four-legged beasts handle those themselves.
enum Head { kBare, kHelm, kHood, kHat, kHorns, kSkull, kBeard, kCyclops, kBull, kAntlers, kBeak, kRamHorns, kTusks };

// The recipe for one creature. The builders read it without changing it, and the same look serves
// all poses, so poses differ by the offsets the builders add.
struct Look {
    Plan plan;
    double scale;  // overall size
    double bulk;   // girth of the body
    // Their use depends on the plan: for cavalry, accent colours the mount, body the cloth over
    // its back and skin the rider's torso and arms. Accent is also the orb of a staff, the face of
    // a shield on foot and the beard.
    Rgb body, accent, skin;
    Weapon weapon;
    Head head;
    // Flags left out of a table row stay false.
    bool shield = false;
    // Read for humanoids; birds, dragons and mantas have wings built in whatever this says.
    bool wings = false;
    // Raises the picture by 3 pixels in Render, and DrawCreatures adds those pixels to the height
    // it has to fit.
    bool flies = false;
};

// Creature types 0..44: six castle factions of six tiers, then nine neutral creatures.
const Look kLooks[45] = {
    // Highcrest: knights of banners and white stone (blue and steel).
    {kHumanoid, 1.00, 1.0, RGB(70, 110, 200), RGB(150, 110, 70), RGB(232, 190, 150), kSpear, kBare},  // levy spearman
    {kHumanoid, 1.05, 1.0, RGB(60, 90, 170), RGB(90, 70, 50), RGB(232, 190, 150), kBow, kHelm},       // arbalester
    {kHumanoid, 1.12, 1.2, RGB(180, 186, 196), RGB(60, 90, 200), RGB(232, 190, 150), kSpear, kHelm,
     true},                                                                                            // shieldbearer
    {kHumanoid, 1.22, 1.15, RGB(200, 204, 214), RGB(200, 50, 40), RGB(232, 190, 150), kSword, kHelm},  // sworn blade
    {kCavalry, 1.00, 1.0, RGB(70, 110, 200), RGB(236, 232, 226), RGB(190, 196, 206), kSpear, kHelm,
     true},  // barded lancer
    {kHumanoid, 1.42, 1.25, RGB(236, 210, 110), RGB(250, 250, 250), RGB(240, 200, 160), kSword, kHelm, true,
     true},  // dawn warden
    // Thornwood: forest folk of thorn and briar (greens and browns).
    {kHumanoid, 0.80, 1.0, RGB(80, 150, 50), RGB(150, 100, 50), RGB(130, 180, 80), kClaws, kHorns},   // thornling
    {kHumanoid, 1.08, 0.9, RGB(60, 150, 60), RGB(120, 80, 40), RGB(240, 210, 170), kBow, kHood},      // briar archer
    {kCavalry, 1.00, 1.0, RGB(60, 130, 50), RGB(170, 120, 70), RGB(100, 150, 70), kSpear, kAntlers},  // elk rider
    {kHumanoid, 1.25, 1.5, RGB(80, 120, 50), RGB(110, 160, 60), RGB(120, 150, 80), kClub, kBeard, true},  // moss warder
    {kHumanoid, 1.18, 1.0, RGB(110, 90, 50), RGB(170, 240, 120), RGB(232, 190, 150), kStaff, kHood},      // grove seer
    {kTreant, 1.22, 1.3, RGB(110, 80, 50), RGB(60, 150, 50), RGB(110, 80, 50), kNone, kBare},             // rootfather
    // Glasshold: glass towers and storm wizards (violet, glass and brass).
    {kHumanoid, 0.95, 0.9, RGB(130, 100, 210), RGB(120, 200, 255), RGB(232, 190, 150), kStaff, kHat},     // spark adept
    {kQuadruped, 0.95, 1.1, RGB(200, 160, 70), RGB(250, 230, 150), RGB(200, 160, 70), kNone, kRamHorns},  // brass ram
    {kHumanoid, 1.28, 1.5, RGB(170, 220, 240), RGB(110, 170, 210), RGB(190, 235, 250), kClaws,
     kCyclops},  // glass sentinel
    {kManta, 1.15, 1.1, RGB(90, 80, 170), RGB(170, 200, 250), RGB(90, 80, 170), kNone, kBare, false, true,
     true},                                                                                          // sky manta
    {kHumanoid, 1.22, 1.0, RGB(110, 50, 170), RGB(250, 220, 80), RGB(232, 190, 150), kStaff, kHat},  // prism magus
    {kHumanoid, 1.40, 1.3, RGB(220, 226, 240), RGB(120, 200, 255), RGB(200, 200, 230), kStaff,
     kBeard},  // storm colossus
    // Ashfall: volcanic warlords of ash and cinder (black, red and orange).
    {kLizard, 1.25, 1.0, RGB(110, 90, 80), RGB(240, 130, 40), RGB(110, 90, 80), kRock, kHorns},  // rock hurler
    {kBird, 0.85, 0.8, RGB(90, 40, 40), RGB(150, 40, 30), RGB(240, 120, 40), kNone, kHorns, false, true,
     true},  // cinder bat
    {kDragon, 0.85, 0.9, RGB(90, 80, 80), RGB(250, 140, 40), RGB(90, 80, 80), kNone, kHorns, false, true,
     true},                                                                                        // ash wyrmling
    {kHumanoid, 1.30, 1.6, RGB(70, 50, 45), RGB(255, 130, 30), RGB(90, 60, 50), kClub, kHorns},    // lava brute
    {kQuadruped, 1.20, 1.5, RGB(70, 62, 84), RGB(250, 245, 230), RGB(70, 62, 84), kNone, kTusks},  // obsidian tusker
    {kDragon, 1.20, 1.2, RGB(200, 40, 30), RGB(250, 200, 80), RGB(200, 40, 30), kNone, kHorns, false, true,
     true},  // caldera drake
    // Saltmere: sea-faring tide folk (teal, sand and coral).
    {kBird, 0.90, 0.8, RGB(210, 214, 220), RGB(90, 100, 120), RGB(240, 180, 60), kNone, kBeak, false, true,
     true},  // storm petrel
    {kHumanoid, 1.02, 1.1, RGB(40, 150, 150), RGB(240, 120, 100), RGB(220, 185, 150), kSpear, kHelm,
     true},                                                                                            // reef guard
    {kHumanoid, 1.08, 1.0, RGB(50, 120, 130), RGB(140, 100, 60), RGB(220, 185, 150), kSpear, kHood},   // harpooner
    {kHumanoid, 1.15, 1.0, RGB(60, 170, 190), RGB(240, 240, 250), RGB(232, 196, 160), kStaff, kBare},  // tide priestess
    {kCrab, 1.25, 1.2, RGB(150, 156, 166), RGB(220, 90, 60), RGB(150, 156, 166), kNone, kBare},        // iron crab
    {kWhale, 1.20, 1.2, RGB(110, 130, 170), RGB(230, 236, 244), RGB(110, 130, 170), kNone, kBare, false, false,
     true},  // cloud whale
    // Gravenhold: grim lords of barrow and grave (bone and grey-green).
    {kHumanoid, 1.00, 0.8, RGB(110, 120, 100), RGB(150, 150, 160), RGB(170, 190, 150), kClaws, kBare},   // risen thrall
    {kQuadruped, 0.95, 0.9, RGB(120, 126, 110), RGB(226, 222, 204), RGB(120, 126, 110), kNone, kSkull},  // grave hound
    {kHumanoid, 1.15, 1.1, RGB(70, 74, 80), RGB(100, 110, 100), RGB(226, 222, 204), kSword, kSkull,
     true},  // barrow knight
    {kSpirit, 1.10, 0.9, RGB(170, 190, 210), RGB(60, 70, 100), RGB(210, 230, 240), kNone, kBare, false, false,
     true},                                                                                           // dusk wraith
    {kHumanoid, 1.18, 1.0, RGB(60, 40, 80), RGB(140, 250, 140), RGB(226, 222, 204), kStaff, kSkull},  // hex caller
    {kDragon, 1.20, 0.9, RGB(220, 216, 196), RGB(120, 200, 120), RGB(220, 216, 196), kNone, kSkull, false, true,
     true},  // ossuary wyrm
    // Neutral creatures.
    {kHumanoid, 0.98, 1.0, RGB(120, 90, 60), RGB(60, 50, 40), RGB(232, 190, 150), kSword, kHood},    // highway brigand
    {kQuadruped, 1.00, 1.2, RGB(110, 80, 60), RGB(240, 230, 200), RGB(110, 80, 60), kNone, kTusks},  // dire boar
    {kBird, 1.15, 1.0, RGB(130, 90, 50), RGB(240, 230, 200), RGB(250, 200, 60), kNone, kBeak, false, true,
     true},  // thunder eagle
    {kBird, 1.25, 1.1, RGB(150, 80, 200), RGB(250, 210, 90), RGB(250, 220, 140), kNone, kBeak, false, true,
     true},                                                                                           // fatewing
    {kMammoth, 1.20, 1.5, RGB(120, 110, 100), RGB(240, 230, 200), RGB(120, 110, 100), kNone, kBare},  // stone mammoth
    {kHumanoid, 1.25, 1.7, RGB(130, 124, 116), RGB(100, 96, 90), RGB(140, 134, 126), kClaws, kBare},  // living boulder
    {kSpirit, 1.20, 1.2, RGB(70, 130, 240), RGB(200, 230, 255), RGB(140, 190, 255), kNone, kBare},    // thunder spirit
    {kSpirit, 1.20, 1.1, RGB(70, 40, 100), RGB(30, 20, 40), RGB(110, 80, 150), kNone, kBare},         // shade stalker
    {kSpirit, 1.20, 1.1, RGB(250, 230, 150), RGB(255, 250, 220), RGB(255, 240, 190), kNone, kBare},   // lumen guardian
};

// A blow leans or reaches forward, a hit leans back in the builders that test for it, and Render
// tints a hit red for all of them.
enum Pose { kStand, kStrike, kHit };

// Works in two passes: the first switch draws the face, the second adds what is worn or grows on
// it. Offsets are multiples of the radius r around the centre h, so the head keeps its proportions
// at any size. In figure space x points forward, y across and z up.
void AddHead(Figure* f, const Look& L, V3 h, double r) {
    const Rgb eye = RGB(20, 20, 20);
    switch (L.head) {
        case kSkull:
            f->Ball(h, r, L.skin);
            f->Ball(h + V3{r * 0.75, -r * 0.35, r * 0.1}, r * 0.3, eye);
            break;
        case kCyclops:
            f->Ball(h, r, L.skin);
            f->Ball(h + V3{r * 0.8, -r * 0.1, r * 0.15}, r * 0.38, RGB(250, 250, 240));
            f->Ball(h + V3{r * 1.0, -r * 0.12, r * 0.15}, r * 0.18, eye);
            break;
        case kBull:
            f->Ball(h, r, L.skin);
            f->Ball(h + V3{r * 0.8, 0, -r * 0.3}, r * 0.6, Darker(L.skin, 0.2));
            f->Limb(h + V3{0, r * 0.7, r * 0.5}, h + V3{r * 0.4, r * 1.6, r * 1.3}, r * 0.3, r * 0.12,
                    RGB(240, 230, 200));
            f->Limb(h + V3{0, -r * 0.7, r * 0.5}, h + V3{r * 0.4, -r * 1.6, r * 1.3}, r * 0.3, r * 0.12,
                    RGB(240, 230, 200));
            break;
        default:
            f->Ball(h, r, L.skin);
            f->Ball(h + V3{r * 0.85, -r * 0.3, r * 0.15}, r * 0.16, eye);
            break;
    }
    switch (L.head) {
        case kHelm:
            // The helmet is slightly larger than the head but shifted back and up, so the face
            // stays clear in front. A bright accent, with parts adding up to more than 500, gets
            // the lighter steel: (250, 250, 250) does, (60, 90, 200) with 350 does not.
            f->Ball(h + V3{-r * 0.1, 0, r * 0.25}, r * 1.02,
                    L.accent.r + L.accent.g + L.accent.b > 500 ? RGB(190, 196, 206) : RGB(176, 182, 194));
            f->Limb(h + V3{0, 0, r}, h + V3{-r * 1.4, 0, r * 1.6}, r * 0.3, r * 0.2, RGB(220, 40, 40));
            break;
        // Larger than the head but moved back by 0.3 r: at the height of the head's centre it
        // reaches about 0.73 r forward, so the face shows in front of it.
        case kHood: f->Ball(h + V3{-r * 0.3, 0, r * 0.2}, r * 1.05, Darker(L.body, 0.15)); break;
        case kHat:
            // A cone leaning backwards, then a limb laid across the head as the brim.
            f->Limb(h + V3{0, 0, r * 0.6}, h + V3{-r * 0.8, 0, r * 3.2}, r * 1.0, r * 0.15, L.body);
            f->Limb(h + V3{0, r * 1.4, r * 0.6}, h + V3{0, -r * 1.4, r * 0.6}, r * 0.35, r * 0.35, L.body);
            break;
        case kHorns:
            f->Limb(h + V3{0, r * 0.6, r * 0.6}, h + V3{-r * 0.6, r * 1.1, r * 1.8}, r * 0.3, r * 0.1,
                    RGB(240, 230, 200));
            f->Limb(h + V3{0, -r * 0.6, r * 0.6}, h + V3{-r * 0.6, -r * 1.1, r * 1.8}, r * 0.3, r * 0.1,
                    RGB(240, 230, 200));
            break;
        case kBeard:
            f->Limb(h + V3{r * 0.5, 0, -r * 0.4}, h + V3{r * 0.5, 0, -r * 1.6}, r * 0.7, r * 0.3, L.accent);
            break;
        default: break;
    }
}

// Everything is placed relative to the hand, so the builder has to settle the arm first. Pose
// matters only as striking or not; kNone and kClaws add nothing.
void AddWeapon(Figure* f, const Look& L, V3 hand, Pose pose) {
    const Rgb wood = RGB(130, 90, 50), steel = RGB(210, 214, 224);
    const double s = 1.0;
    // The two directions have the same length, so a weapon does not grow or shrink between poses.
    // A sword tip lies 2.25 forward and 9 up from the hand at rest, and 9 forward and 2.25 up in a
    // blow.
    const V3 up = pose == kStrike ? V3{1.0, 0, 0.25} : V3{0.25, 0, 1.0};  // direction the weapon points
    switch (L.weapon) {
        case kSword:
            f->Limb(hand, hand + up * (9 * s), 0.7, 0.45, steel);
            f->Limb(hand + V3{0, 0.9, 0}, hand + V3{0, -0.9, 0}, 0.4, 0.4, RGB(230, 190, 60));
            break;
        case kSpear:
            // Gripped partway along the shaft: 6 units behind the hand and 11 ahead, with the
            // point just beyond the end.
            f->Limb(hand - up * 6, hand + up * 11, 0.5, 0.5, wood);
            f->Ball(hand + up * 11.8, 0.9, steel);
            break;
        case kStaff:
            // A staff stays upright instead of following the weapon direction; a blow tips its
            // upper end 3 forward, and the orb goes with it.
            f->Limb(hand - V3{0, 0, 8}, hand + V3{pose == kStrike ? 3.0 : 0.0, 0, 6}, 0.55, 0.55, wood);
            f->Ball(hand + V3{pose == kStrike ? 3.4 : 0.0, 0, 7}, 1.5, L.accent);
            break;
        case kAxe:
            f->Limb(hand - up * 2, hand + up * 8, 0.6, 0.6, wood);
            f->Sheet(hand + up * 8, hand + up * 5.5, hand + up * 6.8 + V3{up.z * 3.5, 0, -up.x * 3.5}, 0.6, steel);
            break;
        case kClub: f->Limb(hand, hand + up * 8, 0.8, 1.8, RGB(120, 80, 40)); break;
        case kRock: f->Ball(hand + V3{0.5, 0, pose == kStrike ? 2 : 1.5}, 2.4, RGB(130, 126, 120)); break;
        case kBow:
            // Two halves meet 1.2 ahead of the hand to form the curve. The arrow appears in the
            // blow alone.
            f->Limb(hand + V3{0, 0, -5}, hand + V3{1.2, 0, 0}, 0.45, 0.45, wood);
            f->Limb(hand + V3{1.2, 0, 0}, hand + V3{0, 0, 5}, 0.45, 0.45, wood);
            if (pose == kStrike) f->Limb(hand + V3{-3, 0, 0}, hand + V3{4, 0, 0}, 0.3, 0.3, steel);
            break;
        default: break;
    }
}

// Builds from the ground up: legs, torso, wings, arms, then the weapon in the hand and the head.
// Heights start at lift, and bulk widens the limbs and their spacing but not the height of the
// shoulders.
void BuildHumanoid(Figure* f, const Look& L, Pose pose, double lift) {
    const double b = L.bulk;
    // The feet stay where they are while the torso top, shoulders, wings and head take the lean,
    // so the body tilts instead of sliding.
    const double lean = pose == kStrike ? 1.5 : pose == kHit ? -1.8 : 0.0;
    const Rgb legs = Darker(L.body, 0.35);
    const double z0 = lift;
    // Legs, a step apart when striking.
    const double stride = pose == kStrike ? 2.2 : 0.8;
    // The feet are 4.4 apart in a blow and 1.6 otherwise, one ahead of the hips and one behind.
    f->Limb({0, 1.6 * b, z0 + 9}, {stride, 1.7 * b, z0 + 0.8}, 1.3 * b, 1.0 * b, legs);
    f->Limb({0, -1.6 * b, z0 + 9}, {-stride, -1.7 * b, z0 + 0.8}, 1.3 * b, 1.0 * b, legs);
    f->Ball({stride + 0.6, 1.7 * b, z0 + 0.6}, 1.0 * b, RGB(70, 50, 30));
    f->Ball({-stride + 0.6, -1.7 * b, z0 + 0.6}, 1.0 * b, RGB(70, 50, 30));
    // Robe-wearers (staff carriers) get a long skirt.
    if (L.weapon == kStaff) f->Limb({lean * 0.3, 0, z0 + 10}, {0, 0, z0 + 1.5}, 2.6 * b, 3.4 * b, L.body);
    f->Limb({0, 0, z0 + 9.5}, {lean, 0, z0 + 16}, 2.6 * b, 3.0 * b, L.body);
    if (L.wings) {
        // Horns are tested before the sword, so a horned swordsman would get dark red wings, not
        // white ones.
        const Rgb wing = L.head == kHorns ? RGB(120, 30, 30) : L.weapon == kSword ? RGB(250, 250, 250) : L.accent;
        // A blow brings the wing tips down by 3 while the roots stay at the shoulders.
        const double flap = pose == kStrike ? 3 : 0;
        f->Sheet({lean - 1.5, 1.2, z0 + 15.5}, {lean - 6, 4, z0 + 23 - flap}, {lean - 3.5, 2.5, z0 + 10}, 0.6, wing);
        f->Sheet({lean - 1.5, -1.2, z0 + 15.5}, {lean - 6, -4, z0 + 23 - flap}, {lean - 3.5, -2.5, z0 + 10}, 0.6, wing);
    }
    const V3 sl{lean, 3.0 * b, z0 + 15.2}, sr{lean, -3.0 * b, z0 + 15.2};
    // Back arm holds the shield or hangs.
    const V3 hand_l = sl + V3{1.6, 0.3, -4.5};
    f->Limb(sl, hand_l, 1.0 * b, 0.9 * b, L.body);
    f->Ball(hand_l, 0.9 * b, L.skin);
    // A short, thick, upright limb just ahead of the hand serves as the shield, tapering from 2.4
    // to 1.2 towards its lower end.
    if (L.shield) f->Limb(hand_l + V3{1.3, 0.5, 2.8}, hand_l + V3{1.3, 0.5, -2.8}, 2.4, 1.2, L.accent);
    // Weapon arm: forward when striking, pulled back when hit.
    const V3 hand_r = pose == kStrike ? sr + V3{5.5, 0, 0.5}
                      : pose == kHit  ? sr + V3{-1.5, 0, -4}
                                      : sr + V3{2.2, 0, -4.2};
    // Upper arm and forearm are one limb from shoulder to hand, so moving the hand is all a pose
    // has to do.
    f->Limb(sr, hand_r, 1.0 * b, 0.9 * b, L.body);
    f->Ball(hand_r, 0.95 * b, L.skin);
    if (L.weapon == kClaws) {
        f->Ball(hand_r + V3{0.6, 0, 0}, 1.5 * b, L.skin);
        f->Ball(hand_l + V3{0.6, 0, 0}, 1.5 * b, L.skin);
    }
    AddWeapon(f, L, hand_r, pose);
    // The head goes 1.2 times as far as the shoulders, which bends the neck into the movement.
    // Bulk raises and enlarges it a little: 1.0 gives height 19.0 and radius 2.55, and 1.6 gives
    // 19.24 and 2.7.
    AddHead(f, L, {lean * 1.2 + 0.3, 0, z0 + 18.6 + 0.4 * b}, 2.3 + 0.25 * b);
}

// Bulk thickens the body, neck and legs, but their positions along x are fixed, so a bulky beast
// is stouter and not longer.
void BuildQuadruped(Figure* f, const Look& L, Pose pose) {
    const double b = L.bulk;
    const double lunge = pose == kStrike ? 2.5 : pose == kHit ? -1.5 : 0;
    const double hz = L.head == kAntlers ? 12.5 : 9.5;
    const struct { double x, y; } legs[4] = {{6, 2.4}, {6, -2.4}, {-6, 2.4}, {-6, -2.4}};
    for (auto l : legs) {
        // In a blow the front feet reach 1.5 forward and the hind feet push 1 back.
        const double spread = pose == kStrike ? (l.x > 0 ? 1.5 : -1) : 0;
        f->Limb({l.x, l.y * b, 7.5}, {l.x + spread, l.y * b, 0.8}, 1.5 * b, 1.1 * b, Darker(L.body, 0.15));
    }
    f->Limb({-7, 0, 8.5}, {7 + lunge * 0.3, 0, 8.5 + (pose == kStrike ? 0.8 : 0)}, 3.8 * b, 3.9 * b, L.body);
    // A blow takes the usual head from (10.5, 9.5) to (13.0, 7.5), forward and down; a hit pulls
    // it back to 9.0 at the same height. The snout, eye, horns and tusks are placed from this
    // point and follow it.
    const V3 head{10.5 + lunge, 0, hz - (pose == kStrike ? 2 : 0)};
    f->Limb({7 + lunge * 0.3, 0, 9.5}, head, 2.6 * b, 2.2 * b, L.body);
    f->Ball(head, 2.5 * b, L.body);
    f->Ball(head + V3{2.0 * b, 0, -0.8}, 1.6 * b, Darker(L.body, 0.1));
    f->Ball(head + V3{1.0, -1.5 * b, 0.8}, 0.55, RGB(20, 20, 20));
    f->Limb({-7, 0, 9.5}, {-10, 0, 5.5}, 1.0, 0.6, L.body);
    switch (L.head) {
        case kAntlers:
            for (int side = -1; side <= 1; side += 2) {
                const V3 base = head + V3{-0.5, side * 1.4, 1.8};
                f->Limb(base, base + V3{-1.5, side * 1.5, 5}, 0.5, 0.35, L.accent);
                f->Limb(base + V3{-0.8, side * 0.8, 2.8}, base + V3{1.5, side * 1.4, 4.5}, 0.4, 0.3, L.accent);
            }
            break;
        case kTusks:  // big tusks curving up from the snout
            for (int side = -1; side <= 1; side += 2) {
                // The second piece starts where the first ends, at the same thickness, so the tusk
                // bends without a gap. Both ends must be moved together.
                f->Limb(head + V3{2.0, side * 1.2, -1.2}, head + V3{4.2, side * 1.6, -0.6}, 0.8, 0.5, L.accent);
                f->Limb(head + V3{4.2, side * 1.6, -0.6}, head + V3{5.0, side * 1.4, 1.4}, 0.5, 0.2, L.accent);
            }
            break;
        case kRamHorns:  // horns curled round beside the head
            for (int side = -1; side <= 1; side += 2)
                for (int i = 0; i < 9; ++i) {
                    // Nine balls, 0.7 radians apart, make most of a turn (5.6 of 6.28). They drift
                    // outwards from 2.2 to 3.0 beside the head, so the curl opens like a spiral.
                    const double a = i * 0.7;
                    f->Ball(head + V3{-0.5 + 1.6 * std::cos(a), side * (2.2 + i * 0.1), 1.2 + 1.6 * std::sin(a)}, 0.8,
                            L.accent);
                }
            break;
        case kHorns:  // horns pointing forward
            f->Limb(head + V3{2.2, 1.0, -1.0}, head + V3{3.8, 1.4, 0.8}, 0.5, 0.2, L.accent);
            f->Limb(head + V3{2.2, -1.0, -1.0}, head + V3{3.8, -1.4, 0.8}, 0.5, 0.2, L.accent);
            break;
        default:  // ears
            f->Ball(head + V3{-0.8, 1.4, 2.0}, 0.9 * b, L.body);
            f->Ball(head + V3{-0.8, -1.4, 2.0}, 0.9 * b, L.body);
            break;
    }
}

// Draws the mount, then the rider seated on it. Bulk is not read here, so a mounted creature is
// resized through its scale.
void BuildCavalry(Figure* f, const Look& L, Pose pose) {
    const Rgb horse = L.accent;
    const double lunge = pose == kStrike ? 1.5 : pose == kHit ? -1 : 0;
    const struct { double x, y; } legs[4] = {{6, 2.4}, {6, -2.4}, {-6, 2.4}, {-6, -2.4}};
    for (auto l : legs) {
        // The front legs rear in a blow: the feet move 2.5 forward and rise from 0.8 to 2.3.
        const double k = pose == kStrike && l.x > 0 ? 2.5 : 0;
        f->Limb({l.x, l.y, 9}, {l.x + k, l.y, 0.8 + k * 0.6}, 1.6, 1.1, horse);
    }
    f->Limb({-6.5, 0, 11}, {6.5, 0, 11.5 + lunge * 0.3}, 4.3, 4.1, horse);
    f->Limb({7, 0, 13}, {10.5 + lunge, 0, 18.5}, 2.7, 2.1, horse);
    f->Limb({11 + lunge, 0, 19}, {14.5 + lunge, 0, 17}, 2.1, 1.5, horse);
    f->Limb({-7, 0, 13}, {-10.5, 0, 6.5}, 1.4, 1.0, Darker(horse, 0.3));
    f->Limb({-3, 0, 13.5}, {3, 0, 13.5}, 4.4, 4.4, L.body);  // caparison
    const double rz = 15;
    // The rider does not take the lunge of the mount's neck, so rider heights count from the
    // saddle, rz, in all poses.
    f->Limb({0, 0, rz + 1}, {0.5, 0, rz + 8}, 3.0, 2.6, L.skin);
    f->Limb({0.5, -3.2, rz + 1}, {1.5, -3.6, rz - 4}, 1.3, 1.1, L.skin);
    if (L.shield) f->Limb({1, 3.8, rz + 6}, {1, 3.8, rz + 2}, 2.6, 1.6, L.body);
    const V3 hand = pose == kStrike ? V3{5, -2.6, rz + 6} : V3{3.5, -2.6, rz + 4};
    f->Limb({0.5, -2.8, rz + 7}, hand, 1.1, 1.0, L.skin);
    // Passing kStrike whatever the pose keeps the weapon level; the hand position above is what
    // changes.
    AddWeapon(f, L, hand, kStrike);  // lances and blades held forward
    // A copy, because an antlered look describes the mount's head and needs another one for the
    // rider.
    Look rider = L;
    if (L.head == kAntlers) {
        // An elk: antlers on the mount, a hooded rider.
        const V3 mh{13 + lunge, 0, 19};
        for (int side = -1; side <= 1; side += 2) {
            const V3 base = mh + V3{-0.5, side * 1.2, 1.2};
            f->Limb(base, base + V3{-1.5, side * 1.8, 5}, 0.5, 0.35, RGB(240, 230, 200));
            f->Limb(base + V3{-0.8, side * 0.9, 2.8}, base + V3{1.5, side * 1.6, 4.5}, 0.4, 0.3, RGB(240, 230, 200));
        }
        // Without these two lines AddHead would draw a bare head in the colour of the rider's
        // clothes, since it takes the face from skin.
        rider.head = kHood;
        rider.skin = RGB(232, 190, 150);
    }
    AddHead(f, rider, {0.8, 0, rz + 11}, 2.3);
}

// Drawn in the air around height 9, with feet hanging down to about 4.
void BuildBird(Figure* f, const Look& L, Pose pose) {
    const double b = L.bulk;
    // Added to the wing tips: they stand at 22 at rest, 20 when hit and 13 in a blow, so the
    // strike is a downbeat.
    const double flap = pose == kStrike ? -5 : pose == kHit ? 2 : 4;
    const double z = 9;
    f->Limb({-4 * b, 0, z + 2}, {4 * b, 0, z + 4}, 3.2 * b, 3.0 * b, L.body);
    // A wing is two overlapping triangles on each side, the second reaching further out and
    // slightly darker so that the two can be told apart.
    f->Sheet({-2, 1.5, z + 5}, {-9 * b, 5 * b, z + 9 + flap}, {3, 2, z + 5}, 0.7, L.accent);
    f->Sheet({-2, -1.5, z + 5}, {-9 * b, -5 * b, z + 9 + flap}, {3, -2, z + 5}, 0.7, L.accent);
    f->Sheet({-2, 1.5, z + 5}, {-7 * b, 9 * b, z + 8 + flap}, {-1, 2, z + 6}, 0.6, Darker(L.accent, 0.1));
    f->Sheet({-2, -1.5, z + 5}, {-7 * b, -9 * b, z + 8 + flap}, {-1, -2, z + 6}, 0.6, Darker(L.accent, 0.1));
    f->Limb({-4 * b, 0, z + 2}, {-8 * b, 0, z + 0.5}, 1.8, 0.8, L.accent);  // tail
    const V3 head{6 * b + (pose == kStrike ? 2 : 0), 0, z + 7.5 - (pose == kStrike ? 1.5 : 0)};
    // A beaked head is built here, with the beak in the skin colour; other birds, such as the
    // horned bat, take the common head.
    if (L.head == kBeak) {
        f->Ball(head, 2.2 * b, L.body);
        f->Limb(head + V3{1.5 * b, 0, 0}, head + V3{4.0 * b, 0, -1.2}, 0.9 * b, 0.25, L.skin);
        f->Ball(head + V3{0.8, -1.4 * b, 0.7}, 0.5, RGB(20, 20, 20));
    } else {
        AddHead(f, L, head, 2.2 * b);
    }
    f->Limb({1, 1.2, z}, {1.5, 1.2, z - 5}, 0.6, 0.5, L.skin);
    f->Limb({1, -1.2, z}, {1.5, -1.2, z - 5}, 0.6, 0.5, L.skin);
}

// Pose is tested for a blow alone, so a hit dragon keeps its standing shape and shows the hit
// through the red tint from Render.
void BuildDragon(Figure* f, const Look& L, Pose pose) {
    const double b = L.bulk;
    const double flap = pose == kStrike ? -4 : 3;
    const double z = 6;
    const struct { double x, y; } legs[4] = {{5, 2.6}, {5, -2.6}, {-5, 2.6}, {-5, -2.6}};
    for (auto l : legs) f->Limb({l.x, l.y * b, z + 4}, {l.x + 0.8, l.y * b, 0.8}, 1.5 * b, 1.1, Darker(L.body, 0.2));
    f->Limb({-7, 0, z + 6}, {6, 0, z + 7}, 3.6 * b, 3.8 * b, L.body);
    f->Limb({-7, 0, z + 6}, {-14, 0, z + 2}, 2.4 * b, 0.7, L.body);
    f->Limb({-14, 0, z + 2}, {-17, 0, z + 4}, 0.8, 0.5, L.body);
    // In a blow the head drops by 3 and moves 2 forward. The neck ends at this point, so it
    // stretches along with it.
    const V3 head{13.0 + (pose == kStrike ? 2 : 0), 0, z + 16 - (pose == kStrike ? 3 : 0)};
    f->Limb({6, 0, z + 8}, head, 2.4 * b, 1.8 * b, L.body);
    f->Ball(head, 2.4 * b, L.body);
    f->Limb(head, head + V3{3.6 * b, 0, -1.2}, 1.8 * b, 1.1, L.body);
    f->Ball(head + V3{0.7, -1.5 * b, 0.9}, 0.6, RGB(250, 230, 60));
    f->Limb(head + V3{-1, 1.0, 1.5}, head + V3{-3.5, 1.4, 3.5}, 0.6, 0.2, L.accent);
    f->Limb(head + V3{-1, -1.0, 1.5}, head + V3{-3.5, -1.4, 3.5}, 0.6, 0.2, L.accent);
    // The breath starts at the jaws and widens from 0.8 to 2.0; a skull-headed dragon breathes
    // green instead of orange.
    if (pose == kStrike)
        f->Limb(head + V3{4, 0, -1.5}, head + V3{9, 0, -3.5}, 0.8, 2.0,
                L.head == kSkull ? RGB(150, 250, 150) : RGB(255, 170, 40));
    const Rgb wing = Mix(L.body, L.accent, 0.45);
    // The four sheets make two wings: on each side the inner and outer triangle share the edge
    // from the shoulder to the rear tip. Change that tip in both or the wing tears open.
    f->Sheet({0, 2, z + 10}, {-9 * b, 6, z + 21 + flap}, {-6, 3, z + 8}, 0.7, wing);
    f->Sheet({0, -2, z + 10}, {-9 * b, -6, z + 21 + flap}, {-6, -3, z + 8}, 0.7, wing);
    f->Sheet({0, 2, z + 10}, {3, 8, z + 20 + flap}, {-9 * b, 6, z + 21 + flap}, 0.6, wing);
    f->Sheet({0, -2, z + 10}, {3, -8, z + 20 + flap}, {-9 * b, -6, z + 21 + flap}, 0.6, wing);
}

// Low and long, with feet spread 1.4 times wider than the hips. A hit does not change the shape.
void BuildLizard(Figure* f, const Look& L, Pose pose) {
    const double b = L.bulk;
    const struct { double x, y; } legs[4] = {{5, 2.8}, {5, -2.8}, {-5, 2.8}, {-5, -2.8}};
    for (auto l : legs) f->Limb({l.x, l.y * b, 4}, {l.x + 1, l.y * b * 1.4, 0.6}, 1.2 * b, 0.9, Darker(L.body, 0.2));
    f->Limb({-7, 0, 4.5}, {6, 0, 5}, 3.0 * b, 3.2 * b, L.body);
    f->Limb({-7, 0, 4.5}, {-15, 0, 1.5}, 2.2 * b, 0.5, L.body);
    const V3 head{10 + (pose == kStrike ? 1.5 : 0), 0, 6.5};
    f->Ball(head, 2.4 * b, L.body);
    f->Limb(head, head + V3{3.2 * b, 0, -0.6}, 1.8 * b, 1.0, L.body);
    f->Ball(head + V3{0.5, -1.6 * b, 1.0}, 0.6, L.accent);
    // The height 5 + 3 b follows the top of the back, so the spines stay on it for any bulk: with
    // bulk 1 they sit at 8, from x = -5 to 5.
    for (int i = 0; i < 5; ++i) f->Ball({-5.0 + i * 2.5, 0, 5 + 3.0 * b}, 0.9, L.accent);  // spines
    if (L.head == kHorns) f->Limb(head + V3{0, 0, 2}, head + V3{-2, 0, 4.5}, 0.8, 0.2, L.accent);
    if (pose == kStrike) f->Limb(head + V3{4, 0, -0.6}, head + V3{10, 0, 0.5}, 0.7, 1.8, RGB(255, 170, 40));
}

// The type is the creature's index in kLooks. It shifts the sway of the column, so spirits do not
// share one outline, and selects the extras of two of them.
void BuildSpirit(Figure* f, const Look& L, Pose pose, int type) {
    const double b = L.bulk;
    const double lean = pose == kStrike ? 2 : pose == kHit ? -2 : 0;
    // A swirling column that thins towards the ground.
    for (int i = 0; i < 10; ++i) {
        const double t = i / 9.0;
        // The sway is multiplied by 1 - t when applied to x, and so dies out at the top, where the
        // column has to meet the shoulders at x = lean and height 15. Radius grows from 0.8 b to
        // 3.4 b on the way up while the colour passes from accent to body.
        const double wob = std::sin(t * 7 + type) * 1.2;
        f->Ball({lean * t + wob * (1 - t), wob * 0.3, 3 + t * 12}, (0.8 + 2.6 * t) * b, Mix(L.accent, L.body, t));
    }
    const V3 sh{lean, 0, 15};
    // A blow throws one arm forward and up; the other keeps hanging.
    const V3 hr = pose == kStrike ? sh + V3{6, -2.8 * b, 1} : sh + V3{2.5, -3.5 * b, -3};
    f->Limb(sh + V3{0, -2.8 * b, 0}, hr, 1.2 * b, 1.0 * b, L.body);
    f->Limb(sh + V3{0, 2.8 * b, 0}, sh + V3{2.0, 3.5 * b, -3}, 1.2 * b, 1.0 * b, L.body);
    AddHead(f, L, sh + V3{0.3, 0, 4.2}, 2.5 * b);
    if (type == 42) {  // thunder: a crown of sparks
        // Alternate sparks reach 9 and 11 above the shoulders, which gives the crown its jagged
        // edge.
        for (int i = 0; i < 4; ++i)
            f->Limb(sh + V3{-1.0 + i * 0.7, 0, 5}, sh + V3{-2.5 + i * 1.2, 0, 9.0 + (i % 2) * 2}, 0.6, 0.2,
                    RGB(255, 250, 150));
    }
    if (type == 44) {  // light: a halo
        // Twelve balls, 30 degrees apart, on an ellipse 3.2 across y and 1.0 in height, so the
        // ring looks tilted above the head.
        for (int i = 0; i < 12; ++i)
            f->Ball(sh + V3{0.3, 3.2 * std::cos(i * kPi / 6), 8.2 + 1.0 * std::sin(i * kPi / 6)}, 0.5,
                    RGB(255, 240, 120));
    }
}

// The roots stay put while the trunk top, eyes, arms and crown share the lean. Thicknesses are
// fixed here and bulk is not read.
void BuildTreant(Figure* f, const Look& L, Pose pose) {
    const double lean = pose == kStrike ? 2 : pose == kHit ? -2 : 0;
    f->Limb({-1.5, 1.5, 0.5}, {0, 1, 6}, 1.8, 2.4, L.body);
    f->Limb({1.5, -1.5, 0.5}, {0, -1, 6}, 1.8, 2.4, L.body);
    f->Limb({0, 0, 5}, {lean, 0, 20}, 3.6, 3.0, L.body);
    f->Ball({lean + 1.5, -1.8, 16}, 0.7, RGB(250, 220, 60));
    f->Ball({lean + 1.6, -0.4, 16}, 0.7, RGB(250, 220, 60));
    const V3 arm = pose == kStrike ? V3{lean + 9, -3, 15} : V3{lean + 4, -5, 10};
    f->Limb({lean, -2.5, 16}, arm, 1.4, 0.8, L.body);
    f->Limb({lean, 2.5, 16}, {lean - 3, 5, 12}, 1.4, 0.8, L.body);
    for (int i = 0; i < 9; ++i) {
        const double a = i * 0.8;
        // Nine balls at 0.8 radians go just once round the trunk. Their heights repeat as 22, 23.8
        // and 25.6 and their colours alternate, which breaks up the crown.
        f->Ball({lean + std::cos(a) * 4, std::sin(a) * 3, 22 + (i % 3) * 1.8}, 3.2,
                i % 2 ? L.accent : Darker(L.accent, 0.2));
    }
}

void BuildCrab(Figure* f, const Look& L, Pose pose) {
    const double b = L.bulk;
    for (int i = 0; i < 3; ++i)
        for (int side = -1; side <= 1; side += 2) {
            // Three pairs of legs at x = -4, -0.5 and 3. Each leg rises outwards to a knee and
            // then drops to the ground, so the knee point occurs in both limbs.
            const double x = -4 + i * 3.5;
            f->Limb({x, side * 4.0 * b, 4}, {x - 1, side * 7.5 * b, 5.5}, 0.9, 0.7, Darker(L.body, 0.2));
            f->Limb({x - 1, side * 7.5 * b, 5.5}, {x - 1.5, side * 8.5 * b, 0.6}, 0.7, 0.4, Darker(L.body, 0.2));
        }
    f->Ball({0, 0, 5}, 5.5 * b, L.body);
    // A smaller, lighter ball set higher gives the shell a pale top.
    f->Ball({0, 0, 6.5}, 4.8 * b, Lighter(L.body, 0.1));
    // In a blow the claws go 4 forward and 1.2 up while the elbows stay, so the forearm stretches
    // to meet them.
    const double reach = pose == kStrike ? 4 : 0;
    for (int side = -1; side <= 1; side += 2) {
        const V3 elbow{6 * b, side * 4.5 * b, 6};
        const V3 claw{9 * b + reach, side * 3.5 * b, 8 + reach * 0.3};
        f->Limb({3, side * 3.5 * b, 5}, elbow, 1.2, 1.1, L.body);
        f->Limb(elbow, claw, 1.1, 1.0, L.body);
        f->Ball(claw, 2.2 * b, L.accent);
        f->Limb(claw, claw + V3{2.5, 0, 1.5 + (pose == kStrike ? 1 : 0)}, 0.9, 0.4, L.accent);
    }
    f->Limb({3.5, 1.2, 8}, {4.5, 1.2, 11}, 0.4, 0.4, L.body);
    f->Limb({3.5, -1.2, 8}, {4.5, -1.2, 11}, 0.4, 0.4, L.body);
    f->Ball({4.5, 1.2, 11.2}, 0.8, RGB(20, 20, 20));
    f->Ball({4.5, -1.2, 11.2}, 0.8, RGB(20, 20, 20));
}

void BuildWhale(Figure* f, const Look& L, Pose pose) {
    const double b = L.bulk;
    const double z = 12;
    // Applied to the head and the eye alike, so the eye stays in its place when the head dips.
    const double dip = pose == kStrike ? -1.5 : 0;
    f->Limb({-8, 0, z + 1}, {5, 0, z}, 4.2 * b, 5.6 * b, L.body);
    f->Ball({7, 0, z - 0.5 + dip}, 5.0 * b, L.body);
    f->Limb({-5, 0, z - 3.2}, {7, 0, z - 3.5}, 2.5 * b, 3.6 * b, L.accent);  // pale belly
    f->Limb({-8, 0, z + 1}, {-14, 0, z + 3}, 3.0 * b, 1.2, L.body);
    // The tail ends in one flat triangle whose point meets the end of the tail limb; moving one
    // means moving the other.
    f->Sheet({-14, 0, z + 3}, {-17, 3.5, z + 6}, {-17, -3.5, z + 6}, 0.7, L.body);
    f->Sheet({2, 4 * b, z - 1}, {-1, 8 * b, z - 4}, {-2, 4 * b, z}, 0.6, L.body);
    f->Sheet({2, -4 * b, z - 1}, {-1, -8 * b, z - 4}, {-2, -4 * b, z}, 0.6, L.body);
    f->Ball({9.5, -3.4 * b, z + 0.5 + dip}, 0.7, RGB(20, 20, 20));
    if (pose == kStrike) f->Limb({4, 0, z + 5}, {4.5, 0, z + 10}, 0.6, 1.6, RGB(200, 230, 255));
    // Clouds under it.
    f->Ball({-4, 2, z - 8}, 2.2, RGB(240, 244, 250));
    f->Ball({0, -2, z - 8.5}, 2.6, RGB(240, 244, 250));
    f->Ball({4, 1, z - 8}, 2.0, RGB(240, 244, 250));
}

void BuildManta(Figure* f, const Look& L, Pose pose) {
    const double b = L.bulk;
    // Gliding low, as the other flyers hover: higher, it hid the stack behind it.
    const double z = 5, flap = pose == kStrike ? -3 : pose == kHit ? 1 : 2.5;
    f->Limb({-4, 0, z}, {5, 0, z}, 2.2 * b, 2.8 * b, L.body);
    for (int side = -1; side <= 1; side += 2) {
        // The wing spans 13 b on each side, 14.3 at bulk 1.1. The flap moves the tip in full and
        // the trailing corner by half, which curves the wing; both sheets share the tip and the
        // rear root and must agree on them.
        f->Sheet({5, side * 1.5, z + 0.5}, {-3, side * 13 * b, z + flap}, {-6, side * 1.5, z}, 0.8, L.body);
        f->Sheet({-3, side * 13 * b, z + flap}, {-6, side * 1.5, z}, {-8, side * 6 * b, z + flap * 0.5}, 0.8,
                 Darker(L.body, 0.15));
    }
    f->Limb({-6, 0, z}, {-15, 0, z - 2}, 0.8, 0.3, L.body);
    f->Limb({6, 1.6, z}, {8.5, 1.8, z - 1}, 0.7, 0.5, L.body);
    f->Limb({6, -1.6, z}, {8.5, -1.8, z - 1}, 0.7, 0.5, L.body);
    f->Ball({5.5, -2.0, z + 1.2}, 0.6, L.accent);
    for (int i = 0; i < 4; ++i) f->Ball({-2.0 + i * 1.5, 0, z + 2.4}, 0.6, L.accent);
}

void BuildMammoth(Figure* f, const Look& L, Pose pose) {
    const double b = L.bulk;
    const double lunge = pose == kStrike ? 2 : pose == kHit ? -1.5 : 0;
    const struct { double x, y; } legs[4] = {{5.5, 2.6}, {5.5, -2.6}, {-5.5, 2.6}, {-5.5, -2.6}};
    // Legs thicken with bulk and keep their place in all poses; the lunge moves the head and what
    // hangs on it.
    for (auto l : legs) f->Limb({l.x, l.y * b, 8}, {l.x, l.y * b, 0.8}, 2.0 * b, 1.8 * b, Darker(L.body, 0.1));
    f->Limb({-6, 0, 10}, {5, 0, 11}, 4.5 * b, 4.8 * b, L.body);
    f->Ball({-1, 0, 15}, 3.8 * b, L.body);  // the hump
    const V3 head{9 + lunge, 0, 12.5};
    f->Ball(head, 3.6 * b, L.body);
    // The lunge counts twice at the end of the trunk, once through the head and once here, so it
    // swings out: x = 13 at rest, 17 in a blow.
    f->Limb(head + V3{2.5, 0, -1}, head + V3{4 + lunge, 0, -7}, 1.4, 0.8, L.body);  // trunk
    // On either side two limbs joined at one point form a tusk that runs forward and then turns
    // up.
    f->Limb(head + V3{1.5, 2.2, -2.5}, head + V3{5.5, 3.0, -2.5}, 0.8, 0.4, L.accent);
    f->Limb(head + V3{5.5, 3.0, -2.5}, head + V3{6.5, 2.5, 0.5}, 0.4, 0.25, L.accent);
    f->Limb(head + V3{1.5, -2.2, -2.5}, head + V3{5.5, -3.0, -2.5}, 0.8, 0.4, L.accent);
    f->Limb(head + V3{5.5, -3.0, -2.5}, head + V3{6.5, -2.5, 0.5}, 0.4, 0.25, L.accent);
    f->Ball(head + V3{1.5, -2.6 * b, 1}, 0.6, RGB(20, 20, 20));
    f->Ball(head + V3{-1.2, 3.2 * b, 0.5}, 2.2 * b, Darker(L.body, 0.15));
    f->Ball(head + V3{-1.2, -3.2 * b, 0.5}, 2.2 * b, Darker(L.body, 0.15));
}

void Build(Figure* f, const Look& L, Pose pose, int type) {
    if (type == 21) {  // glowing cracks in the lava brute's hide
        for (int i = 0; i < 7; ++i)
            f->Ball({1.2 + 0.9 * std::cos(i * 2.1), -2.6 + 0.6 * std::sin(i * 1.7), 10.5 + i * 1.1}, 0.7,
                    RGB(255, 150, 40));
    }
    const double lift = L.flies && L.plan == kHumanoid ? 4 : 0;
    // Draws a treant for a plan without a case of its own, so a new plan has to be added here. The
    // spirit builder alone needs the type as well.
    switch (L.plan) {
        case kHumanoid: BuildHumanoid(f, L, pose, lift); break;
        case kQuadruped: BuildQuadruped(f, L, pose); break;
        case kCavalry: BuildCavalry(f, L, pose); break;
        case kBird: BuildBird(f, L, pose); break;
        case kDragon: BuildDragon(f, L, pose); break;
        case kLizard: BuildLizard(f, L, pose); break;
        case kSpirit: BuildSpirit(f, L, pose, type); break;
        case kCrab: BuildCrab(f, L, pose); break;
        case kWhale: BuildWhale(f, L, pose); break;
        case kManta: BuildManta(f, L, pose); break;
        case kMammoth: BuildMammoth(f, L, pose); break;
        default: BuildTreant(f, L, pose); break;
    }
}

// Lists by index in kLooks the creatures that fill two battlefield cells. The answer affects both
// the drawing scale and the box a figure must fit, so the list has to follow any reordering of the
// table.
bool TwoCell(int type) {
    static const int two[] = {4, 8, 13, 15, 18, 20, 22, 23, 28, 29, 35, 37, 40};
    return std::find(std::begin(two), std::end(two), type) != std::end(two);
}

// The working canvas and its ground row. The rows from 52 down leave space for feet and outline
// below the ground line.
constexpr int kW = 44, kH = 56, kGround = 52;

Canvas Render(int type, Pose pose, double scale_factor = 1.0, int w = kW, int h = kH, double ox = 22,
              double oy = kGround) {
    // The type is used as an index unchecked and must be 0..44.
    const Look& L = kLooks[type];
    Figure f;
    Build(&f, L, pose, type);
    Figure::View v;
    // Upright figures turn further towards the viewer so that their bodies show; long bodies
    // stay nearly side-on so that they fill their two cells. The rock hurler turns a little, as
    // the crab does: side-on it was too low to show over the stack in front of it.
    const bool upright = L.plan == kHumanoid || L.plan == kSpirit || L.plan == kTreant;
    v.angle = upright ? -0.8 : L.plan == kCrab || type == 18 ? -0.6 : -0.3;
    v.elevation = 0.32;
    // Two-cell figures start from a smaller factor, then long bodies gain some back: the caldera
    // drake gets 1.20 * 1.15 * 1.05 = 1.449, the barded lancer 1.00 * 1.15 * 1.1 = 1.265. For
    // one-cell figures the plan adds nothing.
    double scale = L.scale * (TwoCell(type) ? 1.15 : 1.25);
    if (L.plan == kDragon || L.plan == kBird || L.plan == kLizard) scale *= TwoCell(type) ? 1.05 : 1.0;
    if (L.plan == kQuadruped || L.plan == kCavalry) scale *= TwoCell(type) ? 1.1 : 1.0;
    v.scale = scale * scale_factor;
    v.ox = ox;
    // Flyers hover a little: higher, they would hide behind the counts of the row above.
    v.oy = oy - (L.flies ? 3 * scale_factor : 0);
    Canvas c(w, h);
    f.Render(&c, v);
    // Tinted before the outline is drawn, so the ink keeps its own colour in the hit picture.
    if (pose == kHit) c.MixAll(RGB(255, 60, 40), 0.35);
    // Added after scaling, which keeps it one pixel wide at every size; FitFigureScale counts on
    // that.
    c.Outline(kInk);
    return c;
}

// The fallen figure, darkened and lying on the ground: an upright body falls on its side
// (head to the right), a long body rolls over with its legs up.
Canvas Corpse(const Canvas& standing) {
    int bx, by, bw, bh;
    standing.Bounds(&bx, &by, &bw, &bh);
    Canvas c(kW, kH);
    if (bh > bw) {
        // A body too long for the canvas is shortened to leave a free column at both ends: 50 rows
        // become 42, with sx = 0.84. A shorter one keeps its length.
        const double sx = std::min(1.0, (kW - 2) / double(std::max(1, bh)));
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                // Runs over the target pixels and looks up the source, so stretching leaves no
                // holes. Columns go from the feet to the head and rows upwards from the ground,
                // where column bx of the standing figure comes to rest.
                const double u = (x - (kW - bh * sx) / 2) / sx;  // along the body, from its feet
                // Dividing by 0.6 presses the lying body to 60 percent: one 20 pixels wide becomes
                // 12 high.
                const double vv = (kGround - y) / 0.6;           // up from the ground
                const int srcy = by + bh - 1 - int(u);
                const int srcx = bx + int(vv);
                // The test on u is needed beside the one on srcy, because int(-0.5) is 0 and would
                // repeat the row of the feet to the left of them.
                if (u < 0 || srcy < by || srcx >= bx + bw || vv < 0) continue;
                if (standing.On(srcx, srcy)) c.Put(x, y, Darker(standing.Get(srcx, srcy), 0.35));
            }
        }
    } else {
        const int fh = std::max(1, int(bh * 0.6));
        for (int y = 0; y < fh; ++y)
            for (int x = 0; x < bw; ++x) {
                // Samples the middle of the target row: for a height of 20, rows 0 to 11 read
                // source rows 0 to 19, so both ends of the body are kept.
                const int srcy = by + int((y + 0.5) / 0.6);  // upside down: the back on the ground
                if (standing.On(bx + x, srcy)) c.Put(bx + x, kGround - y, Darker(standing.Get(bx + x, srcy), 0.35));
            }
    }
    // Drawn last, so the pool covers the lowest rows of the body in the middle.
    c.Ellipse(kW / 2.0, kGround + 0.5, 12, 2, RGB(120, 20, 20));
    return c;
}

// Returns the ring alone, without the figure, on a canvas of the same size so that the two line
// up. The figure brings its ink outline along, so the ring starts outside that.
Canvas Selection(const Canvas& standing) {
    Canvas ring(standing.w(), standing.h());
    for (int y = 0; y < standing.h(); ++y)
        for (int x = 0; x < standing.w(); ++x) {
            if (standing.On(x, y)) continue;
            bool near = false;
            for (int dy = -2; dy <= 2 && !near; ++dy)
                for (int dx = -2; dx <= 2 && !near; ++dx)
                    near = std::abs(dx) + std::abs(dy) <= 2 && standing.On(x + dx, y + dy);
            if (near) ring.Put(x, y, (x + y) % 2 ? RGB(255, 240, 80) : RGB(255, 200, 40));
        }
    return ring;
}

}  // namespace

double FitFigureScale(int width, int height, bool two_cells) {
    // The one-pixel outline keeps its width; a pixel to spare for rounding.
    const double w = (two_cells ? kTwoCellFigureMaxWidth : kDrawnFigureWidth) - 3,
                 h = (two_cells ? kTwoCellDrawnFigureHeight : kDrawnFigureHeight) - 3;
    // Both sides lose the 2 outline pixels, since only the body inside them scales. With a box 40
    // wide and a figure 50 wide: 37 / 48 = 0.77, which gives 37 + 2 = 39. The result never
    // enlarges, and a size of 2 or less sets no limit and avoids a division by zero.
    return std::min({1.0, width > 2 ? w / (width - 2) : 1.0, height > 2 ? h / (height - 2) : 1.0});
}

// Measures the opaque pixels, not the picture size, so empty margins do not count. Returns an
// empty text when the figure fits or has no opaque pixel, otherwise a text such as "50 x 60, more
// than 40 x 58". The height limit is the same for one and two cells.
std::string FigureTooLarge(const tools::SpriteImage& figure, bool two_cells) {
    int left = figure.width, right = -1, top = figure.height, bottom = -1;
    for (int y = 0; y < figure.height; ++y)
        for (int x = 0; x < figure.width; ++x)
            if (figure.IsOpaque(x, y)) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    const int w = right - left + 1, h = bottom - top + 1, max_w = two_cells ? kTwoCellFigureMaxWidth : kFigureMaxWidth;
    if (right < 0 || (w <= max_w && h <= kFigureMaxHeight)) return "";
    return std::to_string(w) + " x " + std::to_string(h) + ", more than " + std::to_string(max_w) + " x " +
           std::to_string(kFigureMaxHeight);
}

// Renders each creature twice: once at full size to measure it, then at the size that fits. The
// standing picture is also the source of the corpse, the selection ring and the measurements for
// the icon.
void DrawCreatures(Bank* bank) {
    for (int t = 0; t < 45; ++t) {
        // Every pose within the box the battlefield gives a figure (FitFigureScale).
        double cap = 1.0;
        // The tightest of the three poses sets the size for all, so a creature does not shrink or
        // grow when it strikes.
        for (Pose pose : {kStand, kStrike, kHit}) {
            int bx, by, bw, bh;
            Render(t, pose).Bounds(&bx, &by, &bw, &bh);
            // A flyer's hover counts in its height: it reaches no higher than a walker.
            cap = std::min(cap, FitFigureScale(bw, bh + (kLooks[t].flies ? 3 : 0), TwoCell(t)));
        }
        const Canvas stand = Render(t, kStand, cap), strike = Render(t, kStrike, cap), hit = Render(t, kHit, cap);
        const Canvas corpse = Corpse(stand), select = Selection(stand);
        // All pictures of a creature share one height: cut empty rows at the top so that the
        // portrait starts at the head.
        int top = kH;
        // The ring reaches above the figure, so it has to be measured too or its top would be cut
        // off.
        for (const Canvas* c : {&stand, &strike, &hit, &corpse, &select}) {
            int bx, by, bw, bh;
            c->Bounds(&bx, &by, &bw, &bh);
            if (bw > 0) top = std::min(top, by);
        }
        // Keeps one empty row above the highest pixel, unless the picture already starts at the
        // canvas edge.
        top = std::max(0, top - 1);
        const int h = kH - top;
        // The ground line stands 14 pixels below the cell origin.
        const int ay = 14 - (kGround - top);
        const Canvas* pics[5] = {&stand, &strike, &hit, &corpse, &select};
        for (int side = 0; side < 2; ++side) {
            for (int k = 0; k < 5; ++k) {
                // The width is left whole: the figure's origin is at 22, the middle of 44 columns,
                // so mirroring turns it round on the spot.
                Canvas c = pics[k]->Cropped(0, top, kW, h);
                if (side == 1) c = c.Mirrored();
                const int kind = k <= 1 ? 1 : 0;  // standing figures cast the sheared shadow on the map
                // Numbers run by side, then picture, then creature: right-facing 785..1009,
                // left-facing 1010..1234. Creature 3 hit and facing left is 1010 + 90 + 3 = 1103.
                // Changing the count of pictures or creatures shifts everything after it.
                bank->Add((side == 0 ? 785 : 1010) + 45 * k + t, c, true, 0, ay, kind);
            }
        }
        // Small icon for the status bar, 14 x 13: the figure fitted into it; of a tall figure
        // only the upper part (head and body), so that it stays wide enough to tell apart.
        int bx, by, bw, bh;
        stand.Bounds(&bx, &by, &bw, &bh);
        // At least 62 percent of the height, more when the figure is wide, and at most all of it.
        // A figure 20 x 40 shows 24 rows and fit = 13 / 24 = 0.54; one 40 x 30 is shown whole and
        // limited by width, at 14 / 40 = 0.35.
        const int shown = std::min(bh, std::max(bw, int(bh * 0.62)));
        const double fit = std::min(13.0 / std::max(1, shown), 14.0 / std::max(1, bw));
        // Rendered anew at the small size instead of shrinking the picture, so the outline stays
        // one pixel wide. The offsets put the middle of the measured box at column 7 and the lower
        // edge of the shown part at 12.5; what lies below falls off the canvas. The factor
        // includes cap because the box was measured at that size.
        Canvas small = Render(t, kStand, fit * cap, 14, 13, 7 + (22 - (bx + bw / 2.0)) * fit,
                              12.5 + (kGround - (by + shown)) * fit);
        // The icons follow directly after the last left-facing picture, 1234.
        bank->Add(1235 + t, small, true);
    }
}

}  // namespace art
