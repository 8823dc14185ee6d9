#include "screens/combat/combat_screen.h"

#include "combat/battle.h"
#include "combat/battle_actor.h"
#include "screens/combat/battlefield_input.h"
#include "screens/combat/combat_toolbar.h"
#include "combat/fortification.h"
#include "screens/combat/interactive_battle_host.h"
#include "engine/gfx/font_set.h"
#include "engine/gfx/painters.h"
#include "engine/gfx/sprite_store.h"
#include "engine/platform/program_paths.h"
#include "engine/platform/settings.h"
#include "screens/widgets/hero_button.h"
#include "engine/ui/ui_root.h"
#include "world/castle.h"
#include "world/creature_info.h"
#include "screens/game_shell.h"
#include "world/player.h"
#include "combat/cast_spell.h"
#include "combat/combat_spell.h"

namespace {

// A count box is at most a cell wide.
constexpr i32 kWidestCountBox = 22;

struct SkyColours {
    u16 top, bottom;
};
SkyColours SkyOf(i32 terrain) { return terrain == 5 ? SkyColours{0x1000, 0xF800} : SkyColours{0xFFFF, 0x461F}; }

struct StatusColours {
    u16 border, text;
};
StatusColours StatusOf(i32 terrain) {
    if (terrain == 5) return {0x1000, 0xFC10};
    if (terrain == 6) return {0x0210, 0xFFFF};
    return {0x210C, 0xDEFF};
}

// Where the twelve siege elements are drawn; the keep (6) stands right of the field.
const Point kWallCells[12] = {{9, 0},  {9, 1}, {8, 2}, {8, 3}, {7, 4}, {7, 5},
                              {13, 5}, {7, 6}, {8, 7}, {8, 8}, {9, 9}, {9, 10}};

struct WallPicture {
    SpriteId sprite;
    u8 under;
};
// By element and state (intact, open, damaged, destroyed); only the opened or broken gate lies
// under the stacks.
const WallPicture kWallPictures[12][4] = {
    {{1312, 0}, {1320, 0}, {1313, 0}, {1314, 0}},  // 0
    {{1306, 0}, {1306, 0}, {1307, 0}, {1308, 0}},  // 1
    {{1312, 0}, {1312, 0}, {1313, 0}, {1314, 0}},  // 2
    {{1306, 0}, {1306, 0}, {1307, 0}, {1308, 0}},  // 3
    {{1318, 0}, {1318, 0}, {1318, 0}, {1318, 0}},  // 4
    {{1326, 0}, {1327, 1}, {1326, 1}, {1328, 1}},  // 5 the gate
    {{1312, 0}, {1320, 0}, {1313, 0}, {1314, 0}},  // 6 the keep
    {{1319, 0}, {1319, 0}, {1319, 0}, {1319, 0}},  // 7
    {{1309, 0}, {1309, 0}, {1310, 0}, {1311, 0}},  // 8
    {{1315, 0}, {1315, 0}, {1316, 0}, {1317, 0}},  // 9
    {{1309, 0}, {1309, 0}, {1310, 0}, {1311, 0}},  // 10
    {{1315, 0}, {1323, 0}, {1316, 0}, {1317, 0}},  // 11
};

const WallPicture& WallPictureOf(const SiegeElement& e) {
    const i32 state = e.state < 0 ? 0 : (e.state > 3 ? 3 : e.state);
    return kWallPictures[e.index < 0 || e.index > 11 ? 0 : e.index][state];
}

u32 Crc32Entry(u32 n) {
    u32 c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    return c;
}

Image16* BackBufferOf(UiRoot* root) { return root ? root->BackBuffer() : nullptr; }

TextStyle FloatingTextStyle() { return TextStyle(1, 0xFFE0, 0, 255); }

// Where a rising text of the cell is drawn (centred across, its top there) at its fade alpha.
Point FloatingTextPoint(const Point& cell, i32 alpha) {
    // A text stays on its own stack's body: it rises a few pixels from the figure's middle,
    // its centre always nearer its own cell's centre than the next row's (a text risen into
    // the row above read as the damage of the stack there). Never into the sky band: the turn
    // strip stays clear.
    const Point o = CombatScreen::CellOrigin(cell);
    TextStyle style = FloatingTextStyle();
    const i32 half = static_cast<i32>(TheFontSet.GetFont(style.font).LineHeight()) / 2;
    const i32 top = o.y + 5 - (255 - alpha) / 36 - half;
    return Point(o.x + 10, top < CombatScreen::kSkyHeight ? CombatScreen::kSkyHeight : top);
}

// ---------------------------------------------------------------------------------------------
// The frame's draw list

class CombatDrawable {
public:
    CombatDrawable(i32 c, i32 r, u8 s, const void* t) : column(c), row(r), selected(s), thing(t) {}
    virtual ~CombatDrawable() = default;
    virtual void DrawUnder(Image16& target, const Point& origin) = 0;
    virtual void DrawOver(Image16& target, const Point& origin, bool hints) = 0;
    // Drawn after every picture, so that no figure of a row below hides it.
    virtual void DrawLabel(Image16& target, const Point& origin) {
        (void)target;
        (void)origin;
    }
    // Drawn with its label over every other item and label.
    virtual bool OnTop() const { return false; }

    i32 column;
    i32 row;
    u8 selected;
    const void* thing;
};

class CombatWallSprite : public CombatDrawable {
public:
    CombatWallSprite(const SiegeElement* e, const Point& cell) : CombatDrawable(cell.x, cell.y, 0, e) {}
    const SiegeElement& Element() const { return *static_cast<const SiegeElement*>(thing); }
    void DrawUnder(Image16& target, const Point& origin) override {
        const WallPicture& p = WallPictureOf(Element());
        if (p.under) TheSpriteStore.Draw(p.sprite, target, origin.x, origin.y);
    }
    void DrawOver(Image16& target, const Point& origin, bool) override {
        const WallPicture& p = WallPictureOf(Element());
        if (!p.under) TheSpriteStore.Draw(p.sprite, target, origin.x, origin.y);
        if (Element().hit) TheSpriteStore.Draw(725, target, origin.x, origin.y);
    }
};

class CombatObstacleSprite : public CombatDrawable {
public:
    CombatObstacleSprite(const BattleObstacle* o, const ObstacleType* t)
        : CombatDrawable(o->column, o->row, 0, o), type(t) {}
    void DrawUnder(Image16& target, const Point& origin) override {
        if (type) TheSpriteStore.DrawWithEffect(type->sprite, target, origin.x + type->dx, origin.y + type->dy, 2);
    }
    void DrawOver(Image16& target, const Point& origin, bool) override {
        if (type) TheSpriteStore.Draw(type->sprite, target, origin.x + type->dx, origin.y + type->dy);
    }

    const ObstacleType* type;
};

class CombatUnitSprite : public CombatDrawable {
public:
    CombatUnitSprite(const BattleUnit* u, u8 selected) : CombatDrawable(u->cell.x, u->cell.y, selected, u) {}
    const BattleUnit& Unit() const { return *static_cast<const BattleUnit*>(thing); }
    SpriteId Base() const { return static_cast<SpriteId>((Unit().facing == 0 ? 785 : 1010) + Unit().creatureType); }
    i32 Left(const Point& origin) const {
        const BattleUnit& u = Unit();
        if (u.size != 2) return origin.x - 11;
        return u.facing == 0 ? origin.x - 22 : origin.x;
    }
    bool Striking() const { return Unit().state == MELEE || Unit().state == SHOOTING; }
    // A stack striking or shooting stands over the counts of the row behind it: amid a close
    // block they would hide most of it for the length of its blow.
    bool OnTop() const override { return Striking() && !Unit().IsSlain(); }
    void DrawUnder(Image16& target, const Point& origin) override {
        const i32 x = Left(origin);
        if (Unit().IsSlain()) {
            TheSpriteStore.Draw(Base() + 135, target, x, origin.y);
            return;
        }
        TheSpriteStore.DrawWithEffect(Base() + (Striking() ? 45 : 0), target, x, origin.y, 2);
    }
    void DrawOver(Image16& target, const Point& origin, bool hints) override {
        const BattleUnit& u = Unit();
        if (u.IsSlain()) return;
        const i32 x = Left(origin);
        SpriteId picture = Base();
        if (Striking())
            picture += 45;
        else if (u.state == RECEIVING_DAMAGE)
            picture += 90;
        TheSpriteStore.Draw(picture, target, x, origin.y);
        if (hints && selected) TheSpriteStore.Draw(Base() + 180, target, x, origin.y);
    }
    void DrawLabel(Image16& target, const Point& origin) override {
        const BattleUnit& u = Unit();
        if (u.IsSlain()) return;
        CombatScreen::DrawCountBox(target, origin, u.count, u.EffectPolarity());
        if (u.state == RECEIVING_DAMAGE)
            TheSpriteStore.Draw(725, target, origin.x, origin.y);
        else if (u.state == RESISTING)
            TheSpriteStore.Draw(726, target, origin.x, origin.y);
    }
};

}  // namespace

// ---------------------------------------------------------------------------------------------

void ObstacleTypesForTerrain(const Array<ObstacleType>& types, Array<u16>& out, i32 terrain) {
    if (terrain < 0 || terrain > 15) return;
    for (u32 i = 0; i < types.Count(); ++i)
        if (types[i].terrainMask & (1u << terrain)) out.Append(static_cast<u16>(i));
}

i32 IndexOfCell(const Array<Point>& cells, const Point& cell) {
    for (u32 i = 0; i < cells.Count(); ++i)
        if (cells[i] == cell) return static_cast<i32>(i);
    return -1;
}

CombatScreen::CombatScreen(UiRoot* root, GameShell& shell) : GameScreen(root, false), shell_(shell) {
    toolbar = new CombatToolbar(root, this, Rect(0, y + height - kToolbarHeight, width, kToolbarHeight));
    AddChild(toolbar);
}

CombatScreen::~CombatScreen() {
    // The children (toolbar, spell bar, information pop-up) go with the View base.
    floatingTexts.Clear();
}

Battle* CombatScreen::GetBattle() const { return host ? &host->battle : nullptr; }

Point CombatScreen::CellOrigin(const Point& cell) {
    return Point(24 + 22 * cell.x - 11 * (cell.y & 1), 31 + 17 * cell.y);
}

TextStyle CombatScreen::CountStyle() {
    // The small font: in a close formation a box of the standard font's width hides half the
    // figures of the next row, which stand half a cell aside.
    TextStyle style = TheFontSet.DefaultStyle();
    style.font = 0;
    return style;
}

String CombatScreen::CountText(i32 count) {
    // A count wider than the widest box is written in thousands.
    TextStyle style = CountStyle();
    return String::Concat(String(u"#BF0F"), TheFontSet.FitNumber(count, style, kWidestCountBox - 2));
}

Rect CombatScreen::CountBoxOf(const Point& origin, i32 frameHeight, i32 count) {
    // The box sits at the figure's feet, raised on the bottom row so the toolbar leaves it whole,
    // and is as wide as its count: up to the cell's width, wider only for a count too wide for
    // that in every form.
    TextStyle style = CountStyle();
    const Size text = TheFontSet.MeasureLine(style, CountText(count));
    const i32 width = text.width + 2 < 8 ? 8 : text.width + 2;
    const i32 height = text.height + 1;
    const i32 lowest = frameHeight - kToolbarHeight - height;
    const i32 top = origin.y + 20 - height;
    return Rect(origin.x + 11 - (width + 1) / 2, top < lowest ? top : lowest, width, height);
}

void CombatScreen::DrawCountBox(Image16& target, const Point& origin, i32 count, i32 polarity) {
    TextStyle style = CountStyle();
    const String text = CountText(count);
    const Rect box = CountBoxOf(origin, static_cast<i32>(target.Height()), count);
    static const u16 kBoxColours[4][2] = {
        {0x8C65, 0x39C0},  // good and bad effects
        {0x3D02, 0x2202},  // only good
        {0xC264, 0x5102},  // only bad
        {0x7A74, 0x284A},  // none
    };
    const u16* colours = kBoxColours[polarity < 0 || polarity > 2 ? 3 : polarity];
    target.VGradient(box, colours[0], colours[1]);
    target.FrameRect(box, 0xD583);
    TheFontSet.DrawLine(style, target, box.Origin(), text, box, ALIGN_CENTER);
}

Point CombatScreen::PixelToCell(const Point& p) {
    const i32 row = (p.y - 31) / 17;
    const i32 column = (p.x - 24 + 11 * (row & 1)) / 22;
    return Point(column, row);
}

i32 CombatScreen::GroundVariant(i32 i, i32 j) {
    const u32 ui = static_cast<u32>(i), uj = static_cast<u32>(j);
    u32 h = uj + ~(ui << 16);
    h ^= uj >> 5;
    h += ui << 3;
    h ^= uj >> 13;
    h += ~(ui << 9);
    h ^= h >> 17;
    return static_cast<i32>(Crc32Entry((h ^ (h >> 8) ^ (h >> 16)) & 0xFF) & 3);
}

i32 CombatScreen::UnitDrawKey(const BattleUnit& unit) {
    return unit.cell.x + 13 * unit.cell.y + (unit.state == MELEE || unit.state == SHOOTING ? 2 : 0);
}

Hero* CombatScreen::SideHero(BattleSide* side) {
    if (!side) return nullptr;
    if (HeroSide* h = ObjectAs<HeroSide>(side)) return h->hero;
    if (CastleSide* c = ObjectAs<CastleSide>(side)) return c->castle ? c->castle->GetVisitingHero() : nullptr;
    return nullptr;
}

void CombatScreen::SetupBattlefield(InteractiveBattleHost* h, i32 t) {
    host = h;
    terrain = t < 0 ? 0 : (t > 6 ? 6 : t);
    Battle& battle = host->battle;
    toolbar->attackerHero->SetHero(SideHero(battle.sides.attacker));
    toolbar->defenderHero->SetHero(SideHero(battle.sides.defender));
    DrawBackground();
    if (battle.fortification) return;  // a siege has no obstacles
    PlaceObstacles();
}

void CombatScreen::PlaceObstacles() {
    Battle& battle = host->battle;
    const Array<ObstacleType>& types = shell_.Database().obstacleTypes;
    Array<u16> candidates;
    ObstacleTypesForTerrain(types, candidates, terrain);
    RandomSeed& rng = shell_.GetWorld().Seed();
    for (i32 n = 0; n < kMaxObstacles && !candidates.IsEmpty(); ++n) {
        const u32 k = static_cast<u32>(rng.Random(static_cast<int>(candidates.Count())));
        const ObstacleType& t = types[candidates[k]];
        i32 column = 0, row = 0;
        // Columns 3..9 and rows 1..9 always hold a free cell pair (the armies stand on the
        // outer columns, and at most four obstacles are there already).
        for (;;) {
            column = rng.Random(7) + 3;
            row = rng.Random(9) + 1;
            if (battle.grid.At(column, row) == CellBlocked) continue;
            if (t.width == 2 && battle.grid.At(column + 1, row) == CellBlocked) continue;
            break;
        }
        obstacles.Append(BattleObstacle{candidates[k], column, row});
        battle.grid.At(column, row) = CellBlocked;
        if (t.width == 2) battle.grid.At(column + 1, row) = CellBlocked;
        candidates.RemoveAt(k);
    }
    if (!obstacles.IsEmpty()) battle.RefreshUnitGrids();
}

void CombatScreen::DrawBackground() {
    background.Create(Size(width, height), PixelFormat::RGB565);
    for (i32 i = 0; i < 20; ++i) {
        for (i32 j = 0; j < 10; ++j) {
            const SpriteId tile = static_cast<SpriteId>(166 + 4 * terrain + GroundVariant(i, j));
            TheSpriteStore.DrawMasked(tile, 208, background, 40 * j - 40 - ((i & 1) ? 20 : 0), 10 * i + 20);
        }
    }
    Battle* battle = GetBattle();
    if (battle && battle->fortification && battle->fortification->moat) {
        const Point at = CellOrigin(Point(8, 0));
        TheSpriteStore.Draw(1305, background, at.x, at.y);
    }
    const SkyColours sky = SkyOf(terrain);
    background.VGradient(Rect(0, 0, width, kSkyHeight), sky.top, sky.bottom);
    const u8 alphas[3] = {192, 128, 64};
    for (i32 k = 0; k < 3; ++k) background.HLine(Point(0, kSkyHeight + k), width - 1, sky.bottom, alphas[k]);
}

void CombatScreen::AddFloatingText(const String& text, const Point& cell) {
    floatingTexts.PushBack(new FloatingText(Fixed::FromRaw(kFloatingLifetimeRaw), text, cell));
    dirty = 1;
}

void CombatScreen::AddLogLine(const String& line) { log.Append(line); }

// ---------------------------------------------------------------------------------------------
// Drawing

bool CombatScreen::HintsShown() const {
    Battle* battle = GetBattle();
    BattleActor* acting = battle ? battle->ActingEntry() : nullptr;
    if (!acting || !acting->side) return false;
    const i32 colour = acting->side->PlayerIndex();
    if (colour == -1) return false;
    Player* player = shell_.GetWorld().FindPlayer(colour);
    if (player && player->GetKind() == PlayerKind::Computer) return false;
    return !battle->ActionsRunning() && battle->CheckVictory() == 0;
}

Rect CombatScreen::StatusLineRect(i32 frameHeight, const Point& hoverCell) {
    // Off the turn strip, on the field's edge away from the aimed cell: under the strip, or
    // over the toolbar while the pen is on the upper half of the field.
    TextStyle style(1, 0, 0, 255);
    const i32 height = static_cast<i32>(TheFontSet.GetFont(style.font).LineHeight()) + 4;  // the outline round it
    if (hoverCell != kNonePoint && hoverCell.y < kBattleRows / 2)
        return Rect(0, frameHeight - kToolbarHeight - height, 320, height);
    return Rect(0, kStripSlotTop + kStripSlotHeight, 320, height);
}

void CombatScreen::DrawStatusLine(Image16& target, const String& text, i32 terrain, const Point& hoverCell) {
    const StatusColours c = StatusOf(terrain);
    TextStyle style(1, c.text, c.border, 255);
    const Rect line = StatusLineRect(static_cast<i32>(target.Height()), hoverCell);
    TheFontSet.DrawLine(style, target, line.Origin(), text, line, ALIGN_CENTER);
}

void CombatScreen::Draw() {
    Image16* target = BackBufferOf(root);
    if (!target) return;
    if (background.Width() != 0) background.Blit(*target, Point(0, 0));
    if (!host) return;
    DrawTurnStrip(*target);
    const bool hints = HintsShown();
    DrawHints(*target, hints);
    DrawDrawList(*target, hints);
    if (!statusText.IsEmpty()) DrawStatusLine(*target, statusText, terrain, hoverCell);
    DrawCursors(*target);
}

void CombatScreen::DrawTurnStrip(Image16& target) {
    if (stripImage.Width() != 30 || stripImage.Height() != 26) stripImage.Create(Size(30, 26), PixelFormat::RGB565);
    const TurnQueue& queue = host->battle.turnQueue;
    // The actors still to come this round follow the current one in the entry list.
    u32 first = 0;
    for (u32 k = 0; k < queue.entries.Count(); ++k)
        if (queue.entries[k] == queue.current) first = k + 1;
    for (i32 i = 0; i < kStripSlots; ++i) {
        const Rect slot(1 + 32 * i, kStripSlotTop, 30, kStripSlotHeight);
        target.BlitRect(stripImage, slot, Point(0, 0));
        const u32 index = first + static_cast<u32>(i);
        if (index < queue.entries.Count()) {
            BattleActor* actor = queue.entries[index];
            if (UnitActor* ua = ObjectAs<UnitActor>(actor)) {
                DrawCreaturePortrait(stripImage, Rect(1, 1, 28, 24), ua->unit->creatureType,
                                     ua->unit->SideIndex() == 1);
            } else if (ObjectAs<CatapultActor>(actor)) {
                TheSpriteStore.Draw(96, stripImage, 1, 1);
            } else if (actor && actor->kind == BattleActor::KindTower) {
                TheSpriteStore.Draw(97, stripImage, 1, 1);
            }
        }
        stripImage.BlitAlpha(target, slot.Origin(), static_cast<u8>(150 - 10 * i));
    }
}

void CombatScreen::DrawHints(Image16& target, bool hints) {
    Battle& battle = host->battle;
    BattleUnit* unit = battle.ActingUnit();
    if (TheSettings.combatGrid) {
        for (i32 r = 0; r < kBattleRows; ++r)
            for (i32 c = 0; c < kBattleColumns; ++c) {
                const Point o = CellOrigin(Point(c, r));
                TheSpriteStore.DrawWithEffect(147, target, o.x, o.y, 1);
            }
        if (hints && !targetBar && unit && unit->grid.Width() == kBattleColumns) {
            for (i32 r = 0; r < kBattleRows; ++r)
                for (i32 c = 0; c < kBattleColumns; ++c) {
                    if (!(unit->grid.At(c, r) & CellReachable) && !unit->Occupies(Point(c, r))) continue;
                    const Point o = CellOrigin(Point(c, r));
                    TheSpriteStore.DrawWithEffect(147, target, o.x, o.y, 1);
                    // And a pixel aside, over the checks left between: the whole cell reads
                    // darker, on the dark grounds too, not only a denser grid.
                    TheSpriteStore.DrawWithEffect(147, target, o.x + 1, o.y, 1);
                }
        }
    }
    if (!hints) return;
    if (targetBar) {
        CombatSpell* spell = targetBar->spell;
        if (spell->Info().targetKind == SpellTargetUnit) {
            for (const Point& cell : targetCells) {
                const Point o = CellOrigin(cell);
                TheSpriteStore.Draw(149, target, o.x, o.y);
                if (cell != hoverCell) TheSpriteStore.DrawWithEffect(149, target, o.x, o.y, 1);
            }
        } else if (hoverCell != kNonePoint) {
            Array<Point> area;
            battle.SpellAreaCells(spell, hoverCell, area);
            HeroCasterActor caster(battle.ActingEntry()->side);
            for (const Point& cell : area) {
                BattleUnit* u = battle.UnitAt(cell);
                const Point o = CellOrigin(cell);
                TheSpriteStore.Draw(u && spell->CanTarget(&caster, u) ? 149 : 148, target, o.x, o.y);
            }
        }
        return;
    }
    if (unit && mode == ModeMelee) {
        for (const UnitOption& option : unit->meleeOptions) {
            const Point o = CellOrigin(option.cell);
            TheSpriteStore.Draw(149, target, o.x, o.y);
            TheSpriteStore.DrawWithEffect(149, target, o.x, o.y, 1);
        }
    } else if (unit && mode == ModeShoot) {
        for (const UnitOption& option : unit->shotOptions) {
            const Point o = CellOrigin(option.cell);
            TheSpriteStore.Draw(149, target, o.x, o.y);
            if (option.cell != hoverCell) TheSpriteStore.DrawWithEffect(149, target, o.x, o.y, 1);
        }
    }
    if (meleeTarget && hoverCell != kNonePoint) {
        const Point o = CellOrigin(hoverCell);
        TheSpriteStore.Draw(149, target, o.x, o.y);
    }
}

void CombatScreen::DrawDrawList(Image16& target, bool hints) {
    Battle& battle = host->battle;
    SortedArray<CombatDrawable*> list;
    if (battle.fortification) {
        for (i32 i = 0; i < 12; ++i) {
            const SiegeElement* e = battle.fortification->elements[i];
            if (!e) continue;
            const Point cell = kWallCells[i];
            list.InsertSorted(new CombatWallSprite(e, cell), WallPictureOf(*e).under ? 0 : cell.x + 13 * cell.y);
        }
    }
    BattleUnit* acting = targetBar ? nullptr : battle.ActingUnit();
    for (BattleArmy* army : {&battle.attackerArmy, &battle.defenderArmy})
        for (BattleUnit* u : army->units)
            if (InBattleField(u->cell))
                list.InsertSorted(new CombatUnitSprite(u, u == acting ? 1 : 0), UnitDrawKey(*u));
    const Array<ObstacleType>& types = shell_.Database().obstacleTypes;
    for (const BattleObstacle& o : obstacles)
        list.InsertSorted(new CombatObstacleSprite(&o, o.type < types.Count() ? &types[o.type] : nullptr),
                          o.column + 13 * o.row);
    for (u32 i = 0; i < list.Count(); ++i) {
        CombatDrawable* d = list[i].value;
        d->DrawUnder(target, CellOrigin(Point(d->column, d->row)));
    }
    // A striking stack stands over the counts of the rows behind it (amid a close block they
    // would hide most of it for the length of its blow), but under the stacks in front of it as
    // any stack is: a two-cell figure drawn over everything hid the stack before it. Without a
    // striker every count is drawn last.
    i32 strikerRow = -1;
    for (u32 i = 0; i < list.Count(); ++i)
        if (list[i].value->OnTop() && (strikerRow < 0 || list[i].value->row < strikerRow))
            strikerRow = list[i].value->row;
    auto each = [&](auto&& draw) {
        for (u32 i = 0; i < list.Count(); ++i)
            draw(*list[i].value, CellOrigin(Point(list[i].value->column, list[i].value->row)));
    };
    each([&](CombatDrawable& d, const Point& o) {
        if (!d.OnTop() && d.row <= strikerRow) d.DrawOver(target, o, hints);
    });
    each([&](CombatDrawable& d, const Point& o) {
        if (d.row < strikerRow) d.DrawLabel(target, o);
    });
    each([&](CombatDrawable& d, const Point& o) {
        if (d.OnTop()) d.DrawOver(target, o, hints);
    });
    each([&](CombatDrawable& d, const Point& o) {
        if (!d.OnTop() && d.row > strikerRow) d.DrawOver(target, o, hints);
    });
    // The rising texts pass under the counts: in a close formation they cross other stacks'
    // boxes, and a count must never be hidden or read as a damage figure.
    DrawFloatingTexts(target);
    each([&](CombatDrawable& d, const Point& o) {
        if (d.row >= strikerRow) d.DrawLabel(target, o);
    });
    for (u32 i = 0; i < list.Count(); ++i) delete list[i].value;
}

void CombatScreen::DrawFloatingTexts(Image16& target) {
    for (FloatingText* t = floatingTexts.First(); t; t = floatingTexts.Next(t)) {
        const Point at = FloatingTextPoint(Point(t->x, t->y), t->alpha);
        String text = String::Format(u"#A%02X", t->alpha >= 128 ? 255 : 2 * t->alpha);
        text.Append(t->text);
        TextStyle style = FloatingTextStyle();
        TheFontSet.DrawLine(style, target, at, text, Rect(at.x, at.y, 0, 0), ALIGN_TOP);
    }
}

void CombatScreen::DrawCursors(Image16& target) {
    auto centred = [&](SpriteId sprite) {
        const Size s = TheSpriteStore.GetSize(sprite);
        const i32 x = penPoint.x - s.width / 2, y = penPoint.y - s.height / 2;
        TheSpriteStore.DrawWithEffect(sprite, target, x, y, 3);
        TheSpriteStore.Draw(sprite, target, x, y);
    };
    if (targetBar) {
        if (targetBar->spell->Info().targetKind == SpellTargetUnit && hoverCell != kNonePoint &&
            IndexOfCell(targetCells, hoverCell) != -1)
            centred(165);
        return;
    }
    if (mode == ModeMelee && meleeTarget && meleeDirection != -1) {
        const Point o = CellOrigin(meleeTarget->cell);
        const SpriteId arrow = static_cast<SpriteId>(150 + meleeDirection);
        TheSpriteStore.DrawWithEffect(arrow, target, o.x, o.y, 3);
        TheSpriteStore.Draw(arrow, target, o.x, o.y);
    } else if (mode == ModeShoot && shotTarget && penPoint != kNonePoint) {
        const i32 q = shotTarget->value;
        centred(static_cast<SpriteId>(q < 2 ? 162 : 162 + q / 2));
    }
}
