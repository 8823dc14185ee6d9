// The map and saved-game file: one container written by World::Save and read by
// MapHeader::Read (the header) and World::Load (everything after it).
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "engine/platform/atomic_save.h"
#include "engine/platform/file_stream.h"
#include "engine/platform/memory_stream.h"
#include "engine/platform/sys/time.h"
#include "world/artifact.h"
#include "world/avatar.h"
#include "world/building.h"
#include "world/castle.h"
#include "world/castle_type.h"
#include "world/creature_info.h"
#include "world/game_core.h"
#include "world/hero.h"
#include "world/map_guard.h"
#include "world/map_header.h"
#include "world/map_item.h"
#include "world/own_cnst.h"
#include "world/own_cnst_template.h"
#include "world/player.h"
#include "world/spell_info.h"
#include "world/vis_cnst.h"
#include "world/vis_cnst_template.h"
#include "world/world.h"

namespace {

// Load accepts sides of 1 to 256, so a grid has at most 65 536 cells. The u32 products of cells
// and bytes in the section readers rely on that: the largest tile grid is 262 144 bytes.
constexpr i32 kMaxMapSide = 256;
constexpr int kMaxTerrain = 6;
// BlockFootprints writes this cost over walkable cells covered by a construction. The loader
// treats every negative cost as closed ground, so the map's own negative costs need not equal this
// one.
constexpr i8 kBlockedCost = -128;
constexpr i8 kMinCost = 6;
constexpr i8 kMaxCost = 11;
// No map or saved game comes near this; a larger file is damaged.
constexpr u64 kMaxBodySize = 256u << 20;
// The stored routes follow the hero pool in a block of their own, opened by this tag: a file
// without it is read as before, as a game in which no hero has a route.
constexpr u8 kRouteTag[4] = {'P', 'A', 'T', 'H'};
// The dearest step: onto a cell of cost 127 (the most a cost grid holds) on a diagonal, half
// as much again, plus the 7 a computer's route adds for walking onto a target. A free or
// negative step would give movement away.
constexpr i32 kMaxStepCost = 127 + 63 + 7;
// 256 * 256 * 197 gives 12 910 592 points. kMaxPoints is declared elsewhere, so raising the map
// side or the step cost here alone stops the build until both agree.
static_assert(kMaxPoints == kMaxMapSide * kMaxMapSide * kMaxStepCost, "a day's points walk the largest map once");

// Starting resources of a new game by row; the menus give humans row 2, computers row 1.
const i32 kStartingResources[4][Resources::kCount] = {
    {15000, 30, 30, 15, 15, 15, 15},
    {10000, 20, 20, 10, 10, 10, 10},
    {5000, 10, 10, 5, 5, 5, 5},
    {2500, 5, 5, 2, 2, 2, 2},
};
// Load gives this row to every player who is not human in a new game, whatever row the header asks
// for.
constexpr int kComputerStartingRow = 1;

// A slot with creature -1 is empty and its count is not looked at. In a filled slot a count of 0
// passes; only a negative count or an unknown creature makes the army invalid.
bool ArmyIsValid(const Army& army) {
    for (int i = 0; i < Army::kSlots; ++i) {
        const CreatureStack& s = army[i];
        if (s.creature == -1) continue;
        if (!IsCreatureType(s.creature) || s.count < 0) return false;
    }
    return true;
}

// Grids go in and out as they lie in memory where the host's byte order is the file's.
constexpr bool kHostIsLittleEndian = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;

// Save and the loader both ask this, and both of its answers must lead to the same bytes. On a
// big-endian host a memory copy would turn the tile words around, so such a host goes cell by cell
// through the typed calls.
bool WholeGrids(const World& world) { return kHostIsLittleEndian && !world.forms.referenceFiles; }

// Writes the cells in memory order, which has to be row by row to match the cell-by-cell branch of
// Save. An empty grid writes nothing.
template <typename T>
void WriteGridBytes(MemoryStream& out, const Grid<T>& grid) {
    const u32 n = static_cast<u32>(grid.Width()) * static_cast<u32>(grid.Height());
    if (n != 0) out.Write(grid.Cells(), n, sizeof(T));
}

// Coordinates are narrowed to 16 bits, which the section readers take back with I16. Map cells lie
// within 0..255 and so lose nothing.
void WritePoint(MemoryStream& out, i32 x, i32 y) {
    out.WriteI16(static_cast<i16>(x));
    out.WriteI16(static_cast<i16>(y));
}

// The body parser: every failure names what was wrong and where, and the world is then
// emptied again by the caller.
class BodyLoader {
public:
    // Keeps references to the world and the reader and a pointer to the caller's error buffer, so
    // all three must outlive the loader. The world must already have its grids and players, as the
    // sections check cells and owners against them.
    BodyLoader(World& world, MemoryStream& in, char* error, size_t errorSize)
        : world_(world), in_(in), error_(error), errorSize_(errorSize) {}

    // Returns false in every case, so a check can end in "|| Fail(...)" and pass the failure
    // straight up. The numbers 2 and 3 in the format attribute count the hidden this as the first
    // argument.
    bool Fail(const char* format, ...) __attribute__((format(printf, 2, 3))) {
        char reason[140];
        va_list args;
        va_start(args, format);
        std::vsnprintf(reason, sizeof reason, format, args);
        va_end(args);
        // The offset is where the reader stands now, counted from the map width, the first bytes
        // after the header. Callers that want to point at the broken value itself move the reader
        // back before they fail.
        std::snprintf(error_, errorSize_, "%s (body offset %u)", reason, in_.Position());
        return false;
    }

    // Chained with ||, these readers stop at the first field that is missing, so the message gives
    // the offset of that field and the later ones are not touched.
    bool U8(u8& v) { return in_.ReadU8(&v) || Fail("the file ends early"); }
    bool U16(u16& v) { return in_.ReadU16(&v) || Fail("the file ends early"); }
    bool I16(i16& v) { return in_.ReadI16(&v) || Fail("the file ends early"); }
    bool U32(u32& v) { return in_.ReadU32(&v) || Fail("the file ends early"); }
    bool I32(i32& v) { return in_.ReadI32(&v) || Fail("the file ends early"); }
    // Looks at the length first, then goes back and lets ReadString read length and text together.
    // This way a damaged length is refused before the string is asked to hold it.
    bool Text(String& s) {
        u32 n = 0;
        const u32 at = in_.Position();
        if (!in_.ReadU32(&n)) return Fail("the file ends early");
        // A unit takes two bytes. The product is made in 64 bits because a length of 0x80000000
        // doubled in 32 bits would wrap to 0 and pass the test.
        if (static_cast<u64>(n) * 2 > in_.Remaining()) {
            in_.SetPosition(at);
            return Fail("text of %u units runs past the end of the file", n);
        }
        // The reader already stands behind the four length bytes, which is the end of an empty
        // text, so there is nothing to go back for.
        if (n == 0) {
            s.Clear();
            return true;
        }
        in_.SetPosition(at);
        return in_.ReadString(&s) || Fail("text cut short");
    }
    // The room is checked before the call because the free function's outcome is not looked at
    // here. The leading :: in that call is needed: without it the name would mean this method. The
    // content is judged only after the whole army is read, so a failure gives the offset behind
    // it.
    bool ReadArmy(Army& army, const char* what) {
        if (in_.Remaining() < 42) return Fail("%s cut short", what);
        army.Clear();
        ::ReadArmy(in_, &army);
        return ArmyIsValid(army) || Fail("%s names a creature outside -1..44 or a negative count", what);
    }

    // An amount just read as u32: least (-1 for a drawn one, or 0) up to the most a player holds.
    bool AmountFits(u32 raw, i32 least, const char* what) {
        // The cast brings back the sign: 0xFFFFFFFF becomes -1, which passes with a least of -1
        // and is refused with a least of 0. A raw value of 0x80000000 or more can therefore not
        // slip in as a huge amount.
        const i32 v = static_cast<i32>(raw);
        if (v >= least && v <= Resources::kMaxAmount) return true;
        // Goes back over the amount so the message points at it. This holds only while the u32 is
        // the last thing read, so call this directly after U32.
        in_.SetPosition(in_.Position() - 4);
        return Fail("%s %d outside %d..%d", what, v, least, Resources::kMaxAmount);
    }

    bool OnMap(i32 x, i32 y) const { return world_.InBounds(x, y); }

    // Every footprint cell on the map and free.
    bool CheckFootprint(i32 x, i32 y, const ObjectTemplate* footprint, const char* what) {
        // The object's own cell is tested apart from the footprint, so it is covered even when the
        // template's cells do not list it. Bounds come before ObjectAt in both tests.
        if (!OnMap(x, y)) return Fail("%s at (%d, %d) lies off the map", what, x, y);
        if (world_.ObjectAt(Point(x, y))) return Fail("%s at (%d, %d) overlaps another object", what, x, y);
        // The comparison is with the objects added so far. Each section must hand an object to the
        // world before it checks the next one, or two records of the same file could overlap
        // unnoticed.
        for (const CellOffset& c : footprint->cells) {
            const i32 cx = x + c.dx, cy = y + c.dy;
            if (!OnMap(cx, cy)) return Fail("%s at (%d, %d) reaches off the map", what, x, y);
            if (world_.ObjectAt(Point(cx, cy))) return Fail("%s at (%d, %d) overlaps another object", what, x, y);
        }
        return true;
    }

    // The owner is stored as a byte, and 0xFF read as signed gives -1, a neutral object. Load
    // creates the players from the header before any section is read, so every colour in use can
    // be found here.
    bool CheckOwner(i8 owner, const char* what) {
        if (owner == -1 || world_.FindPlayer(owner)) return true;
        return Fail("%s owned by colour %d, which no player has", what, owner);
    }

    // The section readers run in the order in which Save writes, each starting where the one
    // before stopped. The order also matters to the checks: heroes come after the constructions
    // whose entry cells they may stand on, and Routes needs the hero list that Heroes(true) fills.
    bool Grids(i32 width, i32 height);
    bool GridsAtOnce(i32 width, i32 height, u32 avatars);
    bool Costs(i32 width, i32 height);
    bool Fog(const Array<Player*>& inFileOrder);
    bool VisCnsts();
    bool OwnCnsts();
    bool Castles();
    bool MapItems();
    bool MapGuards();
    bool Heroes(bool onMap);
    // The route block when the bytes left begin with its tag; true without one.
    bool Routes();
    void BlockFootprints();

    // Borrowed pointers; the world owns the castles once they are added. Load goes through this
    // list for PostLoad when all sections are in.
    Array<Castle*> loadedCastles;
    // The map's heroes in the order of the heroes section.
    Array<Hero*> loadedMapHeroes;

private:
    World& world_;
    MemoryStream& in_;
    char* error_;
    size_t errorSize_;
};

bool BodyLoader::Grids(i32 width, i32 height) {
    const u32 cells = static_cast<u32>(width) * static_cast<u32>(height);
    // This one check covers the whole tile grid, which is why the ReadU32 calls in the loop below
    // are not tested one by one.
    if (in_.Remaining() < cells * 4) return Fail("tile grid cut short");
    const u32 avatars = world_.Core().Database().avatars.Count();
    if (WholeGrids(world_)) return GridsAtOnce(width, height, avatars);
    for (i32 y = 0; y < height; ++y) {
        for (i32 x = 0; x < width; ++x) {
            u32 word = 0;
            in_.ReadU32(&word);
            for (int corner = 0; corner < 4; ++corner)
                if (MapGrid::CornerTerrain(word, corner) > kMaxTerrain)
                    return Fail("tile (%d, %d) has a terrain above 6", x, y);
            // kNoAvatar marks a tile without an avatar and is let through before the comparison;
            // any other index must be below the number of avatars in the database.
            const u32 avatar = MapGrid::AvatarIndex(word);
            if (avatar != MapGrid::kNoAvatar && avatar >= avatars)
                return Fail("tile (%d, %d) names avatar %u beyond the %u there are", x, y, avatar, avatars);
            world_.At(x, y) = word;
        }
    }
    return Costs(width, height);
}

// The same checks and results as the cell-by-cell reading, straight from the buffer.
bool BodyLoader::GridsAtOnce(i32 width, i32 height, u32 avatars) {
    const u32 cells = static_cast<u32>(width) * static_cast<u32>(height);
    const u32 start = in_.Position();
    // Reads the reader's buffer directly, so the reader's position stays at the start of the grid
    // until it is set by hand, on failure or at the end.
    const u8* bytes = in_.Data() + start;
    u32* out = world_.Cells();
    for (u32 i = 0; i < cells; ++i) {
        u32 word;
        // A copy through memcpy works wherever the grid begins in the buffer, aligned for a u32 or
        // not. It takes the host's byte order as it is, so this path is only for little-endian
        // hosts.
        std::memcpy(&word, bytes + 4 * i, 4);
        // A corner terrain above 6 has its top bit set, or its low three bits all set (adding
        // one to them carries into the top bit).
        static_assert(kMaxTerrain == 6, "the corner test below checks for terrains above 6");
        // Masking with 0x7777 before the addition keeps a carry from reaching the next corner, as
        // 7 + 1 is 8 at most. For the corners 0x0076 the sum is 0x1187, and its bits under 0x8888
        // are 0x0080: the 7 is caught and the 6 passes.
        const bool badTerrain = ((word & 0x8888u) | (((word & 0x7777u) + 0x1111u) & 0x8888u)) != 0;
        const u32 avatar = MapGrid::AvatarIndex(word);
        const bool badAvatar = avatar != MapGrid::kNoAvatar && avatar >= avatars;
        if (badTerrain || badAvatar) {
            const i32 x = static_cast<i32>(i % static_cast<u32>(width));
            const i32 y = static_cast<i32>(i / static_cast<u32>(width));
            // Stands behind the bad word, as the cell-by-cell reader does after reading it, so
            // both ways report the same offset. With a width of 64, word 130 is tile (2, 2).
            in_.SetPosition(start + 4 * (i + 1));
            if (badTerrain) return Fail("tile (%d, %d) has a terrain above 6", x, y);
            return Fail("tile (%d, %d) names avatar %u beyond the %u there are", x, y, avatar, avatars);
        }
        out[i] = word;
    }
    in_.SetPosition(start + 4 * cells);
    return Costs(width, height);
}

// Ground a hero may enter costs 6 to 11 (the maps' terrains), ground he may not is negative;
// other values would make paths cost next to nothing or far too much.
bool CostIsValid(i8 cost) { return cost < 0 || (cost >= kMinCost && cost <= kMaxCost); }

// Checks every cost in the buffer before it writes one, without moving the reader. Both ways of
// storing below therefore start from the first cost and deal with values already known to be
// valid.
bool BodyLoader::Costs(i32 width, i32 height) {
    const u32 cells = static_cast<u32>(width) * static_cast<u32>(height);
    if (in_.Remaining() < cells) return Fail("terrain costs cut short");
    const Grid<i8>& costs = world_.TerrainCosts();
    const u32 start = in_.Position();
    const u8* bytes = in_.Data() + start;
    for (u32 i = 0; i < cells; ++i) {
        const i8 cost = static_cast<i8>(bytes[i]);
        if (CostIsValid(cost)) continue;
        // Points at the bad byte itself, not behind it.
        in_.SetPosition(start + i);
        return Fail("terrain cost %d of cell (%u, %u) neither negative nor 6..11", cost, i % static_cast<u32>(width),
                    i / static_cast<u32>(width));
    }
    // SetTerrainCosts gets a bare pointer and reads as many costs as the world's grid has cells,
    // so the grid must have exactly the size the file states.
    if (WholeGrids(world_) && costs.Width() == width && costs.Height() == height) {
        world_.SetTerrainCosts(reinterpret_cast<const i8*>(bytes));
        in_.SetPosition(start + cells);
        return true;
    }
    for (i32 y = 0; y < height; ++y)
        for (i32 x = 0; x < width; ++x) {
            u8 c = 0;
            in_.ReadU8(&c);
            // Each call renews the terrain version, so this way goes through one version per cell
            // where the call above writes the ground at once.
            world_.SetTerrainCost(x, y, static_cast<i8>(c));
        }
    return true;
}

// The blocks carry no player mark, so the list must hold the players in the order in which the
// file was written. A wrong order would give players each other's fog without any error when the
// grids are of equal size.
bool BodyLoader::Fog(const Array<Player*>& inFileOrder) {
    for (Player* player : inFileOrder) {
        u32 n = 0;
        if (!U32(n)) return false;
        FogMap& fog = player->Fog();
        const u32 expected = static_cast<u32>(fog.Width()) * static_cast<u32>(fog.Height());
        // A length of 0 means that nothing was stored for this player: his fog stays as it is and
        // the next block follows at once.
        if (n == 0) continue;
        // The exact match is what keeps the copy below inside the player's fog grid.
        if (n != expected) return Fail("fog block of %u bytes for a grid of %u", n, expected);
        if (in_.Remaining() < n) return Fail("fog block cut short");
        if (WholeGrids(world_)) {
            u8* cells = fog.Cells();
            std::memcpy(cells, in_.Data() + in_.Position(), n);
            // A value beyond Visible is lowered to Visible and does not refuse the file, unlike a
            // bad tile or cost. The cell-by-cell loop below does the same.
            for (u32 i = 0; i < n; ++i)
                cells[i] = cells[i] > FogMap::Visible ? static_cast<u8>(FogMap::Visible) : cells[i];
            in_.SetPosition(in_.Position() + n);
            continue;
        }
        for (i32 y = 0; y < fog.Height(); ++y)
            for (i32 x = 0; x < fog.Width(); ++x) {
                u8 v = 0;
                in_.ReadU8(&v);
                fog.At(x, y) = v > FogMap::Visible ? static_cast<u8>(FogMap::Visible) : v;
            }
    }
    return true;
}

bool BodyLoader::VisCnsts() {
    u16 count = 0;
    if (!U16(count)) return false;
    const GameDatabase& db = world_.Core().Database();
    for (u16 i = 0; i < count; ++i) {
        u16 index = 0;
        i16 x = 0, y = 0;
        if (!U16(index) || !I16(x) || !I16(y)) return false;
        const VisCnstTemplate* t = db.VisCnstTemplateAt(index);
        if (!t) return Fail("visitable construction of template %u, which does not exist", index);
        if (!CheckFootprint(x, y, t, "visitable construction")) return false;
        VisCnst* object = static_cast<VisCnst*>(const_cast<VisCnstTemplate*>(t)->CreateInstance(world_, Point(x, y)));
        if (!object) return Fail("visitable construction of template %u cannot be made", index);
        // Until AddVisCnst the object belongs to this function, so a failed load must delete it
        // here. After that the world owns it and Clear takes care of it.
        if (!object->Load(in_) || !ArmyIsValid(object->Guards())) {
            delete object;
            return Fail("visitable construction at (%d, %d) has broken data", x, y);
        }
        // The counts are filled with the world's generator, so the order of the records matters:
        // reading them in another order could give other armies from the same seed.
        object->Guards().FillRandomCounts(world_.Seed());
        world_.AddVisCnst(object);
    }
    return true;
}

bool BodyLoader::OwnCnsts() {
    u16 count = 0;
    if (!U16(count)) return false;
    const GameDatabase& db = world_.Core().Database();
    for (u16 i = 0; i < count; ++i) {
        u16 index = 0;
        u8 ownerByte = 0;
        i16 x = 0, y = 0;
        Army guards;
        if (!U16(index) || !U8(ownerByte) || !I16(x) || !I16(y)) return false;
        const i8 owner = static_cast<i8>(ownerByte);
        const OwnCnstTemplate* t = db.OwnCnstTemplateAt(index);
        if (!t) return Fail("ownable construction of template %u, which does not exist", index);
        // The guards are read before the footprint is checked because they follow the position in
        // the record. A footprint error therefore gives the offset of the next record.
        if (!CheckOwner(owner, "ownable construction") || !ReadArmy(guards, "construction guards")) return false;
        if (!CheckFootprint(x, y, t, "ownable construction")) return false;
        OwnCnst* object = static_cast<OwnCnst*>(const_cast<OwnCnstTemplate*>(t)->CreateInstance(world_, Point(x, y)));
        if (!object) return Fail("ownable construction of template %u cannot be made", index);
        // The owner is set before the object is handed over, so AddOwnCnst already sees whose it
        // is. Save later finds owned constructions in the players' lists and the rest in the
        // neutral list.
        object->SetOwner(owner);
        object->Guards() = guards;
        object->Guards().FillRandomCounts(world_.Seed());
        world_.AddOwnCnst(object);
    }
    return true;
}

bool BodyLoader::Castles() {
    u16 count = 0;
    if (!U16(count)) return false;
    const GameDatabase& db = world_.Core().Database();
    for (u16 i = 0; i < count; ++i) {
        u16 index = 0;
        String name;
        u8 ownerByte = 0, canBuild = 0;
        i16 x = 0, y = 0;
        Army garrison;
        if (!U16(index) || !Text(name) || !U8(ownerByte) || !I16(x) || !I16(y)) return false;
        const i8 owner = static_cast<i8>(ownerByte);
        const CastleType* type = db.CastleTypeAt(index);
        if (!type) return Fail("castle of type %u, which does not exist", index);
        if (!CheckOwner(owner, "castle") || !ReadArmy(garrison, "castle garrison") || !U8(canBuild)) return false;
        if (!CheckFootprint(x, y, type, "castle")) return false;
        Castle* castle = new Castle(world_, type, Point(x, y), name);
        castle->Garrison() = garrison;
        castle->SetCanBuildToday(canBuild != 0);
        if (!castle->Buildings().Load(in_)) {
            // The reason is copied into a string before the castle is deleted, since the buildings
            // that give it go with the castle.
            const std::string why = castle->Buildings().LoadProblem();
            delete castle;
            return Fail("castle at (%d, %d) has broken buildings%s%s", x, y, why.empty() ? "" : ": ", why.c_str());
        }
        // Availability is worked out last, when the buildings, the owner and the day's building
        // permission are all in place. A neutral castle skips both calls.
        if (owner != -1) {
            castle->SetOwner(owner);
            castle->UpdateBuildAvailability();
        }
        // PostLoad is not called here but by Load, when the heroes stand on the map and the
        // footprints are blocked.
        loadedCastles.Append(castle);
        world_.AddCastle(castle);
    }
    return true;
}

bool BodyLoader::MapItems() {
    u16 count = 0;
    if (!U16(count)) return false;
    const GameDatabase& db = world_.Core().Database();
    for (u16 i = 0; i < count; ++i) {
        u8 kind = 0;
        i16 x = 0, y = 0;
        Army guards;
        String message;
        // These fields are common to all kinds; what follows depends on the kind and has no length
        // of its own. A payload read with the wrong size would shift every later record, so each
        // case must match the SavePayload of its item.
        if (!U8(kind) || !I16(x) || !I16(y) || !ReadArmy(guards, "item guards") || !Text(message)) return false;
        if (kind >= MapItem::kKindCount) return Fail("map item of kind %u", kind);
        // Stays null until a payload has been read and checked in full, so the early returns
        // inside the switch have nothing to delete.
        MapItem* item = nullptr;
        const Point cell(x, y);
        switch (kind) {
            case MapItem::Resource: {
                u8 type = 0;
                u32 amount = 0;
                if (!U8(type) || !U32(amount)) return false;
                const i8 t = static_cast<i8>(type);
                if (t < -1 || t >= Resources::kCount) return Fail("resource item of resource %d", t);
                // A plain resource needs a real amount of 0 or more, while camps and chests may
                // also hold -1 for one to be drawn.
                if (!AmountFits(amount, 0, "resource item amount")) return false;
                item = new ResourceItem(world_, cell, t, static_cast<i32>(amount));
                break;
            }
            case MapItem::Plain: {
                u32 value = 0;
                if (!U32(value) || !AmountFits(value, 0, "item value")) return false;
                item = new PlainItem(world_, cell, static_cast<i32>(value));
                break;
            }
            case MapItem::Camp: {
                u32 gold = 0, amount = 0;
                u8 type = 0;
                // The stored order is gold, resource, amount. Each AmountFits stands right behind
                // its own U32 because it steps back four bytes when it fails.
                if (!U32(gold) || !AmountFits(gold, -1, "camp gold") || !U8(type) || !U32(amount) ||
                    !AmountFits(amount, -1, "camp amount"))
                    return false;
                const i8 t = static_cast<i8>(type);
                if (t < -1 || t >= Resources::kCount) return Fail("camp of resource %d", t);
                item = new CampItem(world_, cell, static_cast<i32>(gold), t, static_cast<i32>(amount));
                break;
            }
            case MapItem::TreasureChest: {
                u32 value = 0;
                if (!U32(value) || !AmountFits(value, -1, "chest value")) return false;
                item = new TreasureChestItem(world_, cell, static_cast<i32>(value));
                break;
            }
            case MapItem::ArtifactKind: {
                u16 id = 0;
                if (!U16(id)) return false;
                if (!db.ArtifactAt(id)) return Fail("artifact item of artifact %u, which does not exist", id);
                item = new ArtifactItem(world_, cell, id);
                break;
            }
            // Takes whatever kind is left below kKindCount. A new kind added there without its own
            // case would be read as a spell scroll.
            default: {
                u16 id = 0;
                if (!U16(id)) return false;
                if (!IsSpellId(id)) return Fail("spell scroll of spell %u, which does not exist", id);
                item = new SpellScrollItem(world_, cell, id);
                break;
            }
        }
        // The item already exists at this point and the world does not own it yet, so it is
        // deleted before the failure is reported.
        if (!OnMap(x, y) || world_.ObjectAt(cell)) {
            delete item;
            return Fail("map item at (%d, %d) is off the map or on a taken cell", x, y);
        }
        item->guards = guards;
        item->guards.FillRandomCounts(world_.Seed());
        item->message = message;
        world_.AddMapItem(item);
    }
    return true;
}

bool BodyLoader::MapGuards() {
    u16 count = 0;
    if (!U16(count)) return false;
    for (u16 i = 0; i < count; ++i) {
        i16 creature = 0, x = 0, y = 0;
        i32 number = 0;
        u8 rollByte = 0, disposition = 0, fixed = 0;
        String name;
        if (!I16(creature) || !I32(number) || !U8(rollByte) || !U8(disposition) || !U8(fixed) || !I16(x) || !I16(y) ||
            !Text(name))
            return false;
        const i8 roll = static_cast<i8>(rollByte);
        if (!IsCreatureType(creature)) return Fail("map guard of creature %d", creature);
        if (number < 0) return Fail("map guard of a negative count");
        if (roll < -1 || roll > 99) return Fail("map guard with join roll %d", roll);
        // The byte is unsigned, so the upper end is the only one to test.
        if (disposition > MapGuard::Hostile) return Fail("map guard with disposition %u", disposition);
        if (!OnMap(x, y) || world_.ObjectAt(Point(x, y)))
            return Fail("map guard at (%d, %d) is off the map or on a taken cell", x, y);
        // A stored -1 asks for a roll drawn now, and 0 to 99 is kept. Save writes the guard's
        // roll, so a guard in a saved game does not get a new chance with each load.
        const i32 joinRoll = roll == -1 ? world_.Seed().Random(100) : roll;
        MapGuard* guard = new MapGuard(world_, Point(x, y), creature, number, joinRoll, disposition, fixed);
        guard->message = name;
        world_.AddMapGuard(guard);
    }
    return true;
}

// Called twice, for two sections of the same form: the heroes on the map, who need an owner and a
// free or entry cell, and those in the pool, who must have neither owner nor cell.
bool BodyLoader::Heroes(bool onMap) {
    u16 count = 0;
    if (!U16(count)) return false;
    HeroPool& pool = world_.Core().Database().heroPool;
    for (u16 i = 0; i < count; ++i) {
        u16 type = 0;
        if (!U16(type)) return false;
        if (!pool.TemplateAt(type)) return Fail("hero of type %u, which does not exist", type);
        const u32 at = in_.Position();
        i32 owner = -1;
        Point cell;
        // The record is gone through twice: once to check it and learn owner and cell, then, with
        // the reader set back, by Hero::Load. So a broken record is found before a hero is taken
        // out of the pool. The reason goes through "%s" so that a percent sign in it is not taken
        // for a format.
        const std::string why = Hero::CheckRecord(world_.Core().Database(), in_, &owner, &cell);
        if (!why.empty()) return Fail("%s", why.c_str());
        in_.SetPosition(at);
        if (onMap) {
            if (owner == -1) return Fail("hero of type %u on the map without an owner", type);
            if (!CheckOwner(static_cast<i8>(owner), "hero")) return false;
            if (!OnMap(cell.x, cell.y)) return Fail("hero of type %u at (%d, %d), off the map", type, cell.x, cell.y);
            if (!world_.CanPutHeroOn(cell))
                return Fail("hero of type %u at (%d, %d) on a taken cell", type, cell.x, cell.y);
        } else if (owner != -1) {
            return Fail("hero of type %u in the pool with an owner", type);
        } else if (cell.x != MapObject::kNoCell || cell.y != MapObject::kNoCell) {
            return Fail("hero of type %u in the pool at (%d, %d), not off the map (%d, %d)", type, cell.x, cell.y,
                        MapObject::kNoCell, MapObject::kNoCell);
        }
        // Null means that the pool has no hero of this type to give, as when a hero on the map
        // already took him.
        Hero* hero = pool.Take(type);
        if (!hero) return Fail("hero of type %u used twice", type);
        hero->Load(in_, onMap);
        if (onMap) {
            world_.PutHeroOnCell(hero, cell);
            loadedMapHeroes.Append(hero);
        } else {
            // The hero was taken out only to be filled from the file and goes straight back.
            // Heroes the section does not name stay as BuildHeroPool made them.
            pool.Put(hero);
        }
    }
    return true;
}

// Per map hero: s32 start x, s32 start y, u16 step count, then per step s32 x, s32 y, s32 cost,
// s32 kind. A route that could not have been planned is damage, and the file is refused as for
// any other section.
bool BodyLoader::Routes() {
    // Without the tag nothing is consumed and the answer is still true. If other bytes follow
    // instead, Load finds them left over and refuses the file.
    if (in_.Remaining() < sizeof kRouteTag || std::memcmp(in_.Data() + in_.Position(), kRouteTag, 4) != 0) return true;
    in_.SetPosition(in_.Position() + 4);
    Array<PathStep> steps;
    // The block names no heroes: the first route belongs to the first hero of the heroes section,
    // and so on. Save walks the players and their heroes in the same order for both.
    for (Hero* hero : loadedMapHeroes) {
        i32 sx = 0, sy = 0;
        u16 count = 0;
        if (!I32(sx) || !I32(sy) || !U16(count)) return false;
        const Point start(sx, sy);
        // A hero who never planned a route has none to start from.
        if (!OnMap(sx, sy) && !(count == 0 && start.IsNone()))
            return Fail("route of the hero at (%d, %d) starts at (%d, %d), off the map", hero->x, hero->y, sx, sy);
        // A step is four 32-bit values. With all of them known to be there, the reads in the loop
        // cannot run short, so their results are not tested.
        if (in_.Remaining() < 16u * count) return Fail("route of the hero at (%d, %d) cut short", hero->x, hero->y);
        steps.Truncate(0);
        Point from = start;
        for (u16 i = 0; i < count; ++i) {
            PathStep step;
            I32(step.x);
            I32(step.y);
            I32(step.cost);
            I32(step.kind);
            const Point cell(step.x, step.y);
            if (!OnMap(step.x, step.y))
                return Fail("route step %u of the hero at (%d, %d) at (%d, %d), off the map", i, hero->x, hero->y,
                            step.x, step.y);
            // Distance 1 means one of the eight neighbours; the first step is measured from the
            // start. From (5, 5) a step to (6, 6) passes, while (7, 5) is refused, as is (5, 5)
            // itself.
            if (ChebyshevDistance(from, cell) != 1)
                return Fail("route step %u of the hero at (%d, %d) to (%d, %d), not next to (%d, %d)", i, hero->x,
                            hero->y, step.x, step.y, from.x, from.y);
            if (step.cost < 1 || step.cost > kMaxStepCost)
                return Fail("route step %u of the hero at (%d, %d) costs %d, outside 1..%d", i, hero->x, hero->y,
                            step.cost, kMaxStepCost);
            const bool last = i + 1 == count;
            // Only the last step may do something other than move. The range test relies on Move
            // being the lowest step kind and Meet the highest.
            if (step.kind < PathStepKind::Move || step.kind > PathStepKind::Meet ||
                (!last && step.kind != PathStepKind::Move))
                return Fail("route step %u of the hero at (%d, %d) of kind %d, not a %s step", i, hero->x, hero->y,
                            step.kind, last ? "route's last" : "moving");
            steps.Append(step);
            from = cell;
        }
        // The hero gets his path only after every step has passed. The steps go in from the last
        // to the first because each is pushed to the front: pushing C, B, A leaves A, B, C.
        hero->path.Reset(start);
        for (u32 i = steps.Count(); i-- > 0;)
            hero->path.PushFront(steps[i].x, steps[i].y, steps[i].cost, steps[i].kind);
    }
    return true;
}

// Heroes walk around constructions: of a footprint only the entry cell can be entered. The file
// stores the costs too, but they follow from the objects on the map, so a damaged copy of them
// cannot let a hero into a building.
void BodyLoader::BlockFootprints() {
    // Needs no bounds check, since CheckFootprint refused any construction that reaches off the
    // map before it was added.
    auto block = [this](const MapObject* object, const ObjectTemplate* footprint) {
        for (const CellOffset& c : footprint->cells) {
            // The entry cell keeps the cost from the file, so it stays enterable if it was.
            if (c.dx == 0 && c.dy == 0) continue;
            const i32 x = object->x + c.dx, y = object->y + c.dy;
            // A cell that is already closed keeps its own negative value, and the terrain version
            // is renewed only for cells that really change.
            if (world_.TerrainCosts().At(x, y) >= 0) world_.SetTerrainCost(x, y, kBlockedCost);
        }
    };
    for (VisCnst* c : world_.VisCnsts()) block(c, c->Template());
    for (OwnCnst* c : world_.NeutralOwnCnsts()) block(c, c->Template());
    for (Castle* c : world_.NeutralCastles()) block(c, c->Type());
    // Captured constructions and castles are in their owners' lists and not in the neutral ones,
    // so both must be walked to reach every building.
    for (Player* p : world_.Players()) {
        for (OwnCnst* c : p->OwnedObjects()) block(c, c->Template());
        for (Castle* c : p->Castles()) block(c, c->Type());
    }
}

// Where player slot i's resource r lies in the file: magic, version, seed, size index, the two
// texts, day and player count come first, then 36 bytes a slot (4 bytes before the amounts).
u32 DayOffset(const MapHeader& header) {
    // The 8 is the two text lengths of four bytes each, and a text unit takes two bytes. With a
    // name of 5 units and no description the day lies at 13 + 8 + 10 = 31.
    return 4 + 4 + 4 + 1 + 8 + 2 * (header.name.Length() + header.description.Length());
}

u32 ResourceOffset(const MapHeader& header, u32 slot, int resource) {
    // Skips the day (4) and the player count (2). With the day at 31, resource 2 of slot 1 lies at
    // 31 + 4 + 2 + 36 + 4 + 8 = 85. Any change to the slot layout in Save must be made here too.
    return DayOffset(header) + 4 + 2 + 36 * slot + 4 + 4 * static_cast<u32>(resource);
}

}  // namespace

bool World::CanPutHeroOn(Point cell) const {
    if (!InBounds(cell.x, cell.y)) return false;
    MapObject* object = ObjectAt(cell);
    if (!object) return true;
    // An item, a guard or a hero on the cell fails all three casts and so keeps another hero off.
    // A construction lets him in only at its own x and y, not on the rest of its footprint.
    const bool construction = ObjectAs<Castle>(object) || ObjectAs<VisCnst>(object) || ObjectAs<OwnCnst>(object);
    return construction && object->x == cell.x && object->y == cell.y;
}

// Builds the whole file in memory and hands it over in a single write, so a game that cannot be
// stored leaves the stream untouched. The order and width of every field are what MapHeader::Read
// and BodyLoader expect; a change here needs the same change there.
int World::Save(Stream& stream) {
    // The grids make up most of a file: room for them (and a little more) from the start.
    u32 expected = 0;
    if (WholeGrids(*this)) {
        const u64 cells = static_cast<u64>(Width()) * static_cast<u64>(Height());
        u64 fogs = 0;
        for (Player* p : players_) fogs += 4 + static_cast<u64>(p->Fog().Width()) * static_cast<u64>(p->Fog().Height());
        // A cell takes five bytes, four of tile and one of cost, and each fog block a length and a
        // byte per cell. For 256 x 256 and two players with fog of that size: 327 680 + 131 080 +
        // 65 536 = 524 296. A total that does not fit in 32 bits leaves the size at 0.
        const u64 total = cells * 5 + fogs + 64 * 1024;
        if (total < 0xFFFFFFFFu) expected = static_cast<u32>(total);
    }
    MemoryStream out(expected);
    out.WriteU32(MapHeader::kMagic);
    out.WriteU32(MapHeader::kVersion);
    out.WriteU32(seed_.State());
    out.WriteU8(static_cast<u8>(mapSizeIndex_));
    out.WriteString(name_);
    out.WriteString(description_);
    out.WriteU32(static_cast<u32>(day_));
    out.WriteCount16(players_.Count());
    for (Player* p : players_) {
        // A slot must come to 36 bytes: four before the amounts, seven amounts of four, and four
        // after them. ResourceOffset counts on it.
        out.WriteU8(static_cast<u8>(p->ColourId()));
        out.WriteU8(static_cast<u8>(p->FlagPicture()));
        out.WriteU8(0);
        out.WriteU8(static_cast<u8>(p->GetKind()));
        for (int r = 0; r < Resources::kCount; ++r) out.WriteU32(static_cast<u32>(p->GetResources()[r]));
        out.WriteU16(0xFFFF);
        out.WriteU16(0xFFFF);
    }
    out.WriteU16(0xFFFF);
    // The body starts here. Load reads the size itself before it makes the BodyLoader, and the
    // offsets in error messages count from this field.
    out.WriteU16(static_cast<u16>(Width()));
    out.WriteU16(static_cast<u16>(Height()));

    // Both branches write tiles, costs and then one fog block per player in turn order, and must
    // give the same bytes. The fog length goes in front of each block because Fog checks it
    // against the player's grid.
    if (WholeGrids(*this)) {
        WriteGridBytes(out, *this);
        WriteGridBytes(out, terrainCosts_);
        for (Player* p : players_) {
            const FogMap& fog = p->Fog();
            out.WriteU32(static_cast<u32>(fog.Width()) * static_cast<u32>(fog.Height()));
            WriteGridBytes(out, fog);
        }
    } else {
        for (i32 y = 0; y < Height(); ++y)
            for (i32 x = 0; x < Width(); ++x) out.WriteU32(At(x, y));
        for (i32 y = 0; y < terrainCosts_.Height(); ++y)
            for (i32 x = 0; x < terrainCosts_.Width(); ++x) out.WriteU8(static_cast<u8>(terrainCosts_.At(x, y)));
        for (Player* p : players_) {
            const FogMap& fog = p->Fog();
            out.WriteU32(static_cast<u32>(fog.Width()) * static_cast<u32>(fog.Height()));
            for (i32 y = 0; y < fog.Height(); ++y)
                for (i32 x = 0; x < fog.Width(); ++x) out.WriteU8(fog.At(x, y));
        }
    }

    out.WriteCount16(visCnsts_.Count());
    for (VisCnst* c : visCnsts_) {
        out.WriteU16(c->Template()->index);
        WritePoint(out, c->x, c->y);
        c->Save(out);
    }

    // The count stands before the records, so the neutral and the owned ones are added up first.
    // One list in the file serves both; the owner byte tells them apart on loading.
    u32 ownCount = neutralOwnCnsts_.Count();
    for (Player* p : players_) ownCount += p->OwnedObjects().Count();
    out.WriteCount16(ownCount);
    auto writeOwnCnst = [&out](OwnCnst* c) {
        out.WriteU16(c->Template()->index);
        out.WriteU8(static_cast<u8>(c->Owner()));
        WritePoint(out, c->x, c->y);
        WriteArmy(out, c->Guards());
    };
    for (OwnCnst* c : neutralOwnCnsts_) writeOwnCnst(c);
    for (Player* p : players_)
        for (OwnCnst* c : p->OwnedObjects()) writeOwnCnst(c);

    u32 castleCount = neutralCastles_.Count();
    for (Player* p : players_) castleCount += p->Castles().Count();
    out.WriteCount16(castleCount);
    auto writeCastle = [&out](Castle* c) {
        out.WriteU16(c->Type()->index);
        out.WriteString(c->Name());
        out.WriteU8(static_cast<u8>(c->Owner()));
        WritePoint(out, c->x, c->y);
        WriteArmy(out, c->Garrison());
        out.WriteU8(c->CanBuildToday() ? 1 : 0);
        c->Buildings().Save(out);
    };
    for (Castle* c : neutralCastles_) writeCastle(c);
    for (Player* p : players_)
        for (Castle* c : p->Castles()) writeCastle(c);

    out.WriteCount16(mapItems_.Count());
    for (MapItem* item : mapItems_) {
        out.WriteU8(static_cast<u8>(item->kind));
        WritePoint(out, item->x, item->y);
        WriteArmy(out, item->guards);
        out.WriteString(item->message);
        // The payload comes last because the loader can only tell its form from the kind written
        // at the start of the record.
        item->SavePayload(out);
    }

    out.WriteCount16(mapGuards_.Count());
    for (MapGuard* g : mapGuards_) {
        out.WriteI16(static_cast<i16>(g->stack.creature));
        out.WriteI32(g->stack.count);
        out.WriteU8(static_cast<u8>(g->joinRoll));
        out.WriteU8(static_cast<u8>(g->disposition));
        out.WriteU8(g->fixedCount);
        WritePoint(out, g->x, g->y);
        out.WriteString(g->message);
    }

    u32 heroCount = 0;
    for (Player* p : players_) heroCount += p->Heroes().Count();
    out.WriteCount16(heroCount);
    for (Player* p : players_)
        for (Hero* h : p->Heroes()) h->Save(out);

    const HeroPool& pool = core_.Database().heroPool;
    out.WriteCount16(pool.heroes.Count());
    for (Hero* h : pool.heroes) h->Save(out);

    // Only a game in which some hero holds a route has the block, so a map saves back to its
    // own bytes.
    bool anyRoute = false;
    for (Player* p : players_)
        for (Hero* h : p->Heroes()) anyRoute |= !h->path.IsEmpty();
    if (anyRoute) {
        out.Write(kRouteTag, sizeof kRouteTag, 1);
        for (Player* p : players_)
            for (Hero* h : p->Heroes()) {
                // A hero without steps is written as one who never planned a route, as the
                // game loaded from a save without the block holds him.
                const Point start = h->path.IsEmpty() ? kNonePoint : h->path.start;
                // The steps follow from the first to the last, with the count ahead of them, as
                // Routes reads them.
                out.WriteI32(start.x);
                out.WriteI32(start.y);
                out.WriteCount16(static_cast<u32>(h->path.StepCount()));
                h->path.ForEachStep([&out](const PathStep& step) {
                    out.WriteI32(step.x);
                    out.WriteI32(step.y);
                    out.WriteI32(step.cost);
                    out.WriteI32(step.kind);
                });
            }
    }

    // A list longer than its count field would give a file that reads back as something else, and
    // a write that found no room leaves a hole: nothing is written then.
    if (!out.CountsFit() || out.WriteFailed()) return 0;
    const u32 length = out.Length();
    // A short write counts as a failure too, though the stream may then hold part of the file.
    return stream.Write(out.Data(), length) == length ? 1 : 0;
}

int World::SaveFile(const String& path) {
    return SaveFileAtomically(path, [this](Stream& stream) { return Save(stream) == 1; }) ? 1 : 0;
}

// Checks the header's values, reads the body into memory, rebuilds map and players and then runs
// the sections. Every failure after the first Clear empties the world again, so the old game is
// gone even when the file is refused.
int World::Load(const MapHeader& header, Stream& stream) {
    loadError_[0] = 0;
    // A seed of 0 asks for a different game each time and is replaced by the tick count. The
    // stored value is kept aside because the decision at the end needs to know whether there was
    // one.
    seed_.SetState(header.seed != 0 ? header.seed : sys::TickCount());
    const u32 storedSeed = header.seed;

    // The hero pool is built from the map's generator, so a fixed seed replays the game.
    Clear();
    GameDatabase& db = core_.Database();
    db.ClearHeroPool();
    db.BuildHeroPool();

    auto fail = [this](const char* reason) {
        std::snprintf(loadError_, sizeof loadError_, "%s", reason);
        Clear();
        return 0;
    };

    if (header.players.Count() == 0) return fail("the file has no players");
    char reason[120];
    if (header.day > static_cast<u32>(kMaxDay)) {
        std::snprintf(reason, sizeof reason, "day %u outside 0..%d (file offset %u)", header.day, kMaxDay,
                      DayOffset(header));
        return fail(reason);
    }
    // A saved game's amounts are taken over as they are stored, so they are checked here, before
    // the map and the players are made.
    if (!header.newGame) {
        for (u32 i = 0; i < header.players.Count(); ++i)
            for (int r = 0; r < Resources::kCount; ++r) {
                const i32 amount = header.players[i].resources[r];
                if (amount >= 0 && amount <= Resources::kMaxAmount) continue;
                std::snprintf(reason, sizeof reason,
                              "player %u holds %d of resource %d, outside 0..%d (file offset %u)", i, amount, r,
                              Resources::kMaxAmount, ResourceOffset(header, i, r));
                return fail(reason);
            }
    }
    const u64 at = stream.Tell();
    const u64 size = stream.Size64();
    if (at >= size) return fail("the file ends after its header");
    // Tested on the 64-bit size, before it is narrowed to u32 and before a buffer of that size is
    // asked for.
    if (size - at > kMaxBodySize) return fail("the file is larger than any map or saved game");
    const u32 body = static_cast<u32>(size - at);
    MemoryStream in(body);
    if (!in.Data() || stream.Read(in.Data(), body) != body) return fail("the file cannot be read");

    mapSizeIndex_ = static_cast<i32>(header.mapSize);
    name_ = header.name;
    description_ = header.description;
    // A day of 0 in the header starts the calendar at day 1.
    day_ = header.day == 0 ? 1 : static_cast<i32>(header.day);
    // Save writes no week event, so the one of the previous game must not live on in the loaded
    // one.
    weekEvent_ = WeekEvent();

    u16 width = 0, height = 0;
    if (!in.ReadU16(&width) || !in.ReadU16(&height)) return fail("the file ends before the map size");
    if (width == 0 || height == 0 || width > kMaxMapSide || height > kMaxMapSide) {
        std::snprintf(reason, sizeof reason, "map size %u x %u outside 1..256", width, height);
        return fail(reason);
    }
    // Must come before the players are created, since ResizeMap clears the world and would delete
    // them.
    if (!ResizeMap(width, height)) return fail("no memory for the map");

    // A new game puts the humans first; the file keeps each player's fog in its own slot order.
    const i32 slots = static_cast<i32>(header.players.Count());
    Array<Player*> inFileOrder;
    for (i32 i = 0; i < slots; ++i) inFileOrder.Append(nullptr);
    bool fileOrderKnown = true;
    for (const PlayerSlot& slot : header.players) {
        Player* player = CreatePlayer(slot.colourId, slot.flagPicture, slot.kind);
        const i32 at = slot.filePosition;
        // Each slot must claim a place of its own within the range. When all of them do, every
        // null in the list has been replaced; a single bad or repeated place makes the order
        // unknown, and the list is then rebuilt from the turn order.
        if (at >= 0 && at < slots && !inFileOrder[static_cast<u32>(at)])
            inFileOrder[static_cast<u32>(at)] = player;
        else
            fileOrderKnown = false;
        // Every addition would recompute the player's sight; the end result is that of the
        // last recompute, done once below.
        player->SetVisibilityDeferred(!forms.referenceFiles);
        const int row = slot.kind == PlayerKind::Human ? header.startingResourcesRow : kComputerStartingRow;
        for (int r = 0; r < Resources::kCount; ++r)
            player->GetResources()[r] =
                header.newGame && row >= 0 && row < 4 ? kStartingResources[row][r] : slot.resources[r];
    }

    if (!fileOrderKnown) {
        inFileOrder.Truncate(0);
        for (Player* player : players_) inFileOrder.Append(player);
    }
    BodyLoader loader(*this, in, loadError_, sizeof loadError_);
    // The chain stops at the first section that fails, and that section has already put its reason
    // into the error buffer, so the branch below only has to empty the world.
    const bool ok = loader.Grids(width, height) && loader.Fog(inFileOrder) && loader.VisCnsts() && loader.OwnCnsts() &&
                    loader.Castles() && loader.MapItems() && loader.MapGuards() && loader.Heroes(true) &&
                    loader.Heroes(false) && loader.Routes();
    if (!ok) {
        Clear();
        return 0;
    }
    if (in.Remaining() != 0) {
        std::snprintf(loadError_, sizeof loadError_, "%u bytes after the last section", in.Remaining());
        Clear();
        return 0;
    }
    // Losing his last hero and castle puts a player out, so no game holds one with neither: he
    // could never do anything, nor be put out.
    u32 slot = 0;
    for (Player* player : players_) {
        const u32 i = slot++;
        if (player->HasHeroesOrCastles()) continue;
        // The first amount lies four bytes into a slot, so taking 4 off gives the offset where the
        // player's slot begins.
        std::snprintf(loadError_, sizeof loadError_, "player %u has neither heroes nor castles (file offset %u)", i,
                      ResourceOffset(header, i, 0) - 4);
        Clear();
        return 0;
    }
    // Waits for all sections, because it finds the buildings through the finished lists of the
    // world and the players.
    loader.BlockFootprints();
    for (Castle* castle : loader.loadedCastles) castle->PostLoad();
    for (Player* player : players_) player->SetVisibilityDeferred(false);
    RecomputeAllVisibility();
    // A saved game goes on with the sequence it was saved with.
    if (!header.newGame && storedSeed != 0) seed_.SetState(storedSeed);
    return 1;
}

// Reads the magic number itself, then the header and the body from the same stream. If the file
// cannot be opened, or its magic or header is bad, the world stays as it was; once Load has begun,
// a failure leaves it empty.
int World::LoadFile(const String& path, MapHeader& header) {
    FileStream* file = FileStream::OpenRead(path);
    if (!file) {
        std::snprintf(loadError_, sizeof loadError_, "cannot open the file");
        return 0;
    }
    u32 magic = 0;
    int result = 0;
    if (file->Read(&magic, 4) != 4 || magic != MapHeader::kMagic) {
        std::snprintf(loadError_, sizeof loadError_, "not a map or saved game (bad magic number)");
    } else if (!header.Read(*file)) {
        std::snprintf(loadError_, sizeof loadError_, "bad header: %s", header.error);
    } else {
        result = Load(header, *file);
    }
    delete file;
    return result;
}

// The recorded object changes are cleared after each recompute, so those it may have caused itself
// are dropped as well.
void World::RecomputeAllVisibility() {
    for (Player* player : players_) {
        player->RecomputeVisibility();
        player->ClearObjectChanges();
    }
}

// Runs a normal Save into a stream that stores nothing and only mixes the bytes. What Save leaves
// out, such as the week event, therefore does not change the hash, while the generator state and
// the heroes' routes do.
u64 World::Hash() {
    class Collect : public Stream {
    public:
        u64 hash = 1469598103934665603ull;
        u32 Seek(i32, int) override { return 0; }
        u32 Tell() override { return 0; }
        u32 Read(void*, u32) override { return 0; }
        u32 Write(const void* data, u32 n) override {
            const u8* p = static_cast<const u8*>(data);
            // Each byte is mixed in and then multiplied through, with the product wrapping at 64
            // bits, so the same bytes in another order give another hash.
            for (u32 i = 0; i < n; ++i) hash = (hash ^ p[i]) * 1099511628211ull;
            // Reports all bytes as taken, or Save would see a short write.
            return n;
        }
        bool IsOpen() override { return true; }
        u32 Size() override { return 0; }
        bool Flush() override { return true; }
    } collect;
    Save(collect);
    return collect.hash;
}
