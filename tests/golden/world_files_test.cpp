// Maps and saved games written byte by byte from the container's layout: a saved game with one
// of every object kind read back field by field, a map whose open values take the loader's
// defaults, and a world built in code saved to exactly the bytes the layout gives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/engine/byte_writer.h"
#include "support/engine/bytes_stream.h"
#include "support/engine/printers.h"
#include "support/world/small_world.h"
#include "world/castle.h"
#include "world/dwelling_building.h"
#include "game/game.h"
#include "world/mage_guild.h"
#include "world/map_guard.h"
#include "world/map_header.h"
#include "world/map_item.h"
#include "world/own_cnst.h"
#include "world/own_cnst_template.h"
#include "world/path.h"
#include "world/tavern.h"
#include "world/vis_cnst.h"
#include "world/vis_cnst_template.h"
#include "world/world.h"

namespace {

// The length is passed along with the pointer, so the copy does not depend on a terminator and the
// result can be compared with a u"" literal.
std::u16string S(const String& s) { return std::u16string(s.Chars(), s.Length()); }

// ---- The container's records, written field by field.

struct PlayerRecord {
    i8 colour;
    u8 flag;
    u8 controller;
    u8 kind;
    // WriteHeader writes these without a count in front, so a list of another length would shift
    // everything that follows in the file.
    std::vector<u32> resources;  // 7
};

// Writes the header with the magic number first. The fixture's Load takes those four bytes off the
// stream itself and hands the rest to MapHeader::Read, so they must equal MapHeader::kMagic. The
// number of players given here also has to match the number of fog grids passed to WriteGrids,
// since the grids carry no player count.
void WriteHeader(ByteWriter& w, u32 seed, u8 sizeIndex, const std::u16string& name, const std::u16string& description,
                 u32 day, const std::vector<PlayerRecord>& players) {
    w.U32(0x76235278).U32(14).U32(seed).U8(sizeIndex).Str(name).Str(description).U32(day);
    w.U16(static_cast<u32>(players.size()));
    for (const PlayerRecord& p : players) {
        w.S8(p.colour).U8(p.flag).U8(p.controller).U8(p.kind);
        for (u32 r : p.resources) w.U32(r);
        w.U16(0xFFFF).U16(0xFFFF);
    }
    w.U16(0xFFFF);
}

// One hero as the file holds it, filled by position in the constants below. WriteHero turns it
// into bytes and ExpectHero compares a loaded hero with it, so a single record serves as both
// input and expectation. The members stand in file order except spellFlag, which comes last so
// that its default of 1 can be left out.
struct HeroRecord {
    u16 type;
    i8 owner;
    i16 x, y;
    u8 facing;
    std::u16string name;
    u8 level;
    u32 experience;
    std::vector<std::pair<u8, u8>> skills;
    std::vector<std::pair<u16, u16>> artifacts;  // {artifact, slot or 0xFFFF}
    struct Effect {
        u32 source;
        u16 stat;
        u16 duration;
        u32 amount;
    };
    std::vector<Effect> effects;
    std::vector<std::pair<u16, i16>> stats;
    std::vector<FileStack> army;
    std::vector<u16> spells;
    std::vector<u16> used;
    i32 spellPoints;
    i32 movement;
    u8 spellFlag = 1;  // 0: no spell list, the book stays as it is
};

// The same layout is used for heroes on the map, in the pool and inside a tavern's data. Count
// widths differ: skills and used spells have a one-byte count, while artifacts, effects, stats and
// known spells have a two-byte one. Mixing them up would misplace all later fields.
void WriteHero(ByteWriter& w, const HeroRecord& h) {
    w.U16(h.type).S8(h.owner).S16(h.x).S16(h.y).U8(h.facing).Str(h.name).U8(h.level).U32(h.experience);
    w.U8(static_cast<u32>(h.skills.size()));
    for (auto& s : h.skills) w.U8(s.first).U8(s.second);
    w.U16(static_cast<u32>(h.artifacts.size()));
    for (auto& a : h.artifacts) w.U16(a.first).U16(a.second);
    w.U16(static_cast<u32>(h.effects.size()));
    for (auto& e : h.effects) w.U32(e.source).U16(e.stat).U16(e.duration).U32(e.amount);
    w.U16(static_cast<u32>(h.stats.size()));
    for (auto& s : h.stats) w.U16(s.first).S16(s.second);
    WriteFileArmy(w, h.army);
    w.U8(h.spellFlag);
    // With flag 0 both the count and the ids are left out, which differs from flag 1 with a count
    // of 0, an empty book. The used spells below are written in either case.
    if (h.spellFlag) {
        w.U16(static_cast<u32>(h.spells.size()));
        for (u16 id : h.spells) w.U16(id);
    }
    w.U8(static_cast<u32>(h.used.size()));
    for (u16 id : h.used) w.U16(id);
    w.S32(h.spellPoints).S32(h.movement);
}

constexpr int kSide = 6;
// A fog grid is 32 cells larger than the map in both directions, so the 6 x 6 map has 38 x 38 =
// 1444 fog cells.
constexpr u32 kFogCells = (kSide + 32) * (kSide + 32);

// Corners vary from cell to cell; no avatar.
u32 TileWord(int x, int y) {
    // Four corner values from 0 to 6, each from a different mix of x and y, so swapped axes or
    // corners show up. Cell (2, 1) gives 3, 5, 5 and 4, which with the empty avatar in the upper
    // half makes 0xFFFF3554.
    const u32 c0 = (x + y) % 7, c1 = (x * 2 + y) % 7, c2 = (x + 3 * y) % 7, c3 = (5 * x + y) % 7;
    return 0xFFFFu << 16 | c0 << 12 | c1 << 8 | c2 << 4 | c3;
}
// Costs run from 6 to 10, apart from the one cell (5, 2) with -1, which proves that the byte is
// read as signed.
i8 Cost(int x, int y) { return x == 5 && y == 2 ? -1 : static_cast<i8>(6 + (x + y) % 5); }
// Runs of three equal cells, with player 1 the inverse of player 0: cells 0 to 2 are 0 for the
// first and 1 for the second. Fog grids given to the wrong player therefore differ in all cells.
u8 FogByte(int player, u32 i) { return static_cast<u8>((i / 3 + static_cast<u32>(player)) % 2); }

// Writes width and height, then all tile words, then all costs, and then one fog grid per player
// with its own cell count in front. The two map grids have no count because the dimensions already
// give it.
void WriteGrids(ByteWriter& w, int players) {
    w.U16(kSide).U16(kSide);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) w.U32(TileWord(x, y));
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) w.S8(Cost(x, y));
    for (int p = 0; p < players; ++p) {
        w.U32(kFogCells);
        for (u32 i = 0; i < kFogCells; ++i) w.U8(FogByte(p, i));
    }
}

// Copies the list's pointers in list order so that tests can index them and compare sizes. The
// objects still belong to the world, so the result must not be used after the world is cleared or
// loaded again.
template <class T>
std::vector<T*> ListOf(const TypedObjectList<T, MapObject>& list) {
    std::vector<T*> out;
    for (T* o : list) out.push_back(o);
    return out;
}

// All seven slots are checked. Slots past the end of the wanted list must be empty, that is
// creature -1 and count 0. A want of {{0, 12}} thus also demands six empty slots, and {} demands
// an army with nothing in it.
void ExpectArmy(const Army& army, const std::vector<FileStack>& want, const char* what) {
    for (int i = 0; i < 7; ++i) {
        const i32 type = i < static_cast<int>(want.size()) ? want[i].type : -1;
        const i32 count = i < static_cast<int>(want.size()) ? want[i].count : 0;
        EXPECT_EQ(army[i].creature, type) << what << " slot " << i;
        EXPECT_EQ(army[i].count, count) << what << " slot " << i;
    }
}

template <class A>
std::vector<u16> Ids(const A& list) {
    std::vector<u16> out;
    for (u16 id : list) out.push_back(id);
    return out;
}

// Adds to the small world the templates that the files below refer to by index, and loads a file
// from bytes. The order in which SetUp appends them is part of the files' meaning: constructions,
// castle types, heroes and artifacts are named in the bytes by their position.
class GoldenWorldFile : public SmallWorld {
protected:
    void SetUp() override {
        SmallWorld::SetUp();
        // Four templates give the hero types 0 to 3. The saved game uses each of them once: on the
        // map twice, in the pool and in the tavern.
        for (int i = 0; i < 4; ++i) AddHeroTemplate(0);
        const int types[3][3] = {{0, 1, 0}, {1, 2, 1}, {2, 3, 0}};
        for (auto& t : types) const_cast<CastleType*>(AddCastleType(t[0], t[1], t[2]))->cells.Append({0, 0});
        // The database list stores the raw pointer made by new, and TearDown deletes it. The three
        // calls give the indexes 0 for a plain construction, 1 for a dwelling of creature 5 and 2
        // for a teacher.
        auto add = [&](VisCnstTemplate* t) {
            t->cells.Append({0, 0});
            db().visCnstTemplates.Append(t);
        };
        add(new VisCnstTemplate(0, 1200, 0, 1201, 1202, 1203));
        add(new CreatureDwellingTemplate(1210, 1, 1211, 1212, 1213, 5));
        add(new SkillTeacherTemplate(1220, 2, 1221, 1222, 1223));
        StatBlock income;
        income[Stat::Income + 1] = 2;
        OwnCnstTemplate* mine = new BonusOwnCnstTemplate(1300, 0, 1301, 0xFFFF, 3, income);
        mine->cells.Append({0, 0});
        db().ownCnstTemplates.Append(mine);
        AddArtifact(0);  // a helmet: slot 0
        // This is artifact 1 in the files. It lies in Aldra's backpack and on the ground at (0,
        // 2), while artifact 0 is the one she wears.
        AddArtifact(8);
    }
    // The world goes first because its objects point at these templates. The template lists are
    // emptied after the deletes so that no dangling pointers are left for the base class's
    // TearDown.
    void TearDown() override {
        world().Clear();
        for (VisCnstTemplate* t : db().visCnstTemplates) delete t;
        db().visCnstTemplates.Clear();
        for (OwnCnstTemplate* t : db().ownCnstTemplates) delete t;
        db().ownCnstTemplates.Clear();
        SmallWorld::TearDown();
    }

    // Returns 0 if the magic number or the header cannot be read, and otherwise the result of
    // World::Load. The two settings are made after header.Read, so that reading cannot overwrite
    // them, and before the world is loaded from the header. The row of 2 picks the starting
    // resources that a new game gives to a human.
    int Load(const std::vector<u8>& bytes, MapHeader& header, bool newGame) {
        BytesStream in(bytes);
        u32 magic = 0;
        if (in.Read(&magic, 4) != 4 || magic != MapHeader::kMagic || !header.Read(in)) return 0;
        header.newGame = newGame ? 1 : 0;
        header.startingResourcesRow = 2;
        return world().Load(header, in);
    }
};

// ---- A saved game: every value given, one of every object kind.

const std::vector<PlayerRecord> kSavedPlayers = {
    {0, 2, 0, 1, {15020, 11, 12, 13, 14, 15, 16}},
    {1, 5, 1, 2, {3000, 1, 2, 3, 4, 5, 6}},
};

// Aldra stands on (1, 1), the cell of the castle Brightwater, and so must come out as its visiting
// hero. She wears artifact 0 in slot 0 and carries artifact 1 in the backpack. Her level and
// experience are read as stored and not derived from one another: 2500 lies below the 4500 at
// which level 3 turns into 4.
const HeroRecord kInCastle = {0,
                              0,
                              1,
                              1,
                              3,
                              u"Aldra",
                              4,
                              2500,
                              {{2, 1}, {5, 0}},
                              {{1, 0xFFFF}, {0, 0}},
                              {{1, 5, 1, 10}},
                              {{0, 3}, {1, 2}, {2, 1}, {3, 1}},
                              {{0, 20}, {1, 5}},
                              {3, 10},
                              {3},
                              7,
                              900};
// Borin has no artifacts, effects or spells, so his record checks that zero counts are read
// without losing the place. His spell flag is still 1, which makes it an empty book.
const HeroRecord kOnMap = {1, 1, 5, 3, 6, u"Borin", 2, 1200, {{0, 2}}, {}, {}, {{0, 1}}, {{6, 11}}, {}, {}, 0, 1500};
// Heroes off the map stand at the none point, as the game writes them.
const HeroRecord kInPool = {2,  -1, 0x7FFF,           0x7FFF,   0,   u"Cedric", 3, 1800, {{7, 1}},
                            {}, {}, {{0, 1}, {1, 1}}, {{1, 7}}, {5}, {},        4, 0};
// Dara is written inside the castle's tavern data and not in either of the hero sections. With
// owner -1 her position is not compared by ExpectHero.
const HeroRecord kInTavern = {3,  -1, 0x7FFF,   0x7FFF,    1,  u"Dara", 1, 100, {{1, 0}},
                              {}, {}, {{3, 2}}, {{0, 30}}, {}, {},      2, 1000};

// Builds the whole file in its fixed order: header, grids, visitable and ownable constructions,
// castles, items, guards, heroes on the map, heroes in the pool. The sections have no tags, just a
// count in front, so a count that disagrees with the records after it makes the following bytes be
// read as something else.
std::vector<u8> SavedGame() {
    ByteWriter w;
    WriteHeader(w, 0x2468ACE1u, 1, u"Golden Vale", u"Two lords", 9, kSavedPlayers);
    WriteGrids(w, 2);

    w.U16(3);  // visitable constructions
    // Template index and cell, then guards, message and visitor list. The byte after the visitors
    // says whether data of the construction's own kind follows. It is 1 here although a plain
    // construction has none to give.
    w.U16(0).S16(3).S16(0);
    WriteFileArmy(w, {{0, 12}});
    w.Str(u"Read me").U16(2).U16(0).U16(2).U8(1);
    w.U16(1).S16(4).S16(0);
    WriteFileArmy(w, {});
    w.Str(u"").U16(0).U8(1).U32(7);  // dwelling: available
    w.U16(2).S16(5).S16(0);
    WriteFileArmy(w, {});
    // One visitor, hero 1, then flag 1 and the teacher's data: skill 4 and two players, 0 and 1.
    // The player list has a one-byte count with one-byte entries, unlike the visitors.
    w.Str(u"").U16(1).U16(1).U8(1).U8(4).U8(2).U8(0).U8(1);  // teacher: skill, players

    w.U16(2);  // ownable constructions
    // The owner comes between the template index and the cell. Owner 0 sends the object to that
    // player's list, -1 to the neutral one.
    w.U16(0).S8(0).S16(0).S16(3);
    WriteFileArmy(w, {{1, 4}});
    w.U16(0).S8(-1).S16(0).S16(4);
    WriteFileArmy(w, {});

    w.U16(3);  // castles
    // Format 2: the dwelling (index 0), the level-1 guild (index 5) and the tavern (index 8)
    // with their own data.
    w.U16(0).Str(u"Brightwater").S8(0).S16(1).S16(1);
    WriteFileArmy(w, {{2, 3}});
    // The first byte says that the castle can still build today, the second is the building format
    // and the last number counts the building entries. The later castles have format 1 and format
    // 0 in the same place.
    w.U8(1).U8(2).U16(3);
    w.U16(0).U8(1).U32(9);
    // The guild's data is two counted lists: offered spells 1 and 2, then the one hero already
    // taught, number 0.
    w.U16(5).U8(1).U16(2).U16(1).U16(2).U16(1).U16(0);
    w.U16(8).U8(1);
    WriteHero(w, kInTavern);
    // Format 1: the tier-1 dwelling (index 0) and the 500-a-day income building (index 11).
    w.U16(1).Str(u"Oakhold").S8(1).S16(4).S16(4);
    WriteFileArmy(w, {});
    // In this format an entry is just the building's index and a byte, so nothing in the file
    // gives the dwelling's stock.
    w.U8(0).U8(1).U16(2).U16(0).U8(1).U16(11).U8(1);
    // Format 0: the faction's default buildings.
    w.U16(2).Str(u"Stonemere").S8(-1).S16(2).S16(4);
    WriteFileArmy(w, {{7, 5}});
    // Format 0 ends the castle record right here. No count and no entries follow.
    w.U8(1).U8(0);

    w.U16(6);  // map items, one of each kind
    // An item starts with its kind, which decides what follows the common cell, guards and
    // message: a resource has type and amount, a camp has gold, type and amount, a chest one
    // value. Kinds 0 to 5 appear in order, so the test can compare the kind with the list
    // position.
    w.U8(0).S16(0).S16(0);
    WriteFileArmy(w, {{3, 2}});
    w.Str(u"Gold here").S8(0).U32(750);
    w.U8(1).S16(1).S16(0);
    WriteFileArmy(w, {});
    w.Str(u"").U32(12);
    w.U8(2).S16(2).S16(0);
    WriteFileArmy(w, {});
    w.Str(u"").U32(500).S8(3).U32(5);
    w.U8(3).S16(0).S16(1);
    WriteFileArmy(w, {});
    w.Str(u"").U32(800);
    w.U8(4).S16(0).S16(2);
    WriteFileArmy(w, {});
    w.Str(u"").U16(1);
    w.U8(5).S16(2).S16(2);
    WriteFileArmy(w, {});
    w.Str(u"").U16(7);

    w.U16(2);  // map guards
    // A guard record differs from the other objects in that its cell comes after its values:
    // creature, count, join roll, disposition and fixed-count flag come first.
    w.S16(9).S32(25).S8(42).U8(1).U8(1).S16(5).S16(5).Str(u"Bridge trolls");
    w.S16(0).S32(30).S8(0).U8(2).U8(0).S16(3).S16(5).Str(u"");

    w.U16(2);  // heroes on the map
    // This order matters beyond the section itself, because a route block added to the file lists
    // its routes in the same order.
    WriteHero(w, kInCastle);
    WriteHero(w, kOnMap);
    w.U16(1);  // heroes in the pool
    WriteHero(w, kInPool);
    return w.Bytes();
}

// Compares a loaded hero with the record that wrote it. An ASSERT that fails in here leaves this
// function but not the calling test, so the caller goes on to its next check with the failure
// recorded.
void ExpectHero(const Hero* h, const HeroRecord& r) {
    ASSERT_NE(h, nullptr);
    SCOPED_TRACE(std::string(r.name.begin(), r.name.end()));
    EXPECT_EQ(h->Template()->index, r.type);
    EXPECT_EQ(h->Owner() ? h->Owner()->ColourId() : -1, r.owner);
    // Heroes without an owner are in the pool or a tavern, where the stored cell is just the none
    // point, so their position is left unchecked.
    if (r.owner != -1) {
        EXPECT_EQ(h->Cell(), Point(r.x, r.y));
    }
    EXPECT_EQ(h->facing, r.facing);
    EXPECT_EQ(S(h->customName), r.name);
    EXPECT_EQ(h->level, r.level);
    EXPECT_EQ(h->experience, r.experience);
    ASSERT_EQ(h->Skills().Count(), r.skills.size());
    for (u32 i = 0; i < r.skills.size(); ++i) {
        EXPECT_EQ(h->Skills()[i].skill, r.skills[i].first) << "skill " << i;
        EXPECT_EQ(h->Skills()[i].level, r.skills[i].second) << "skill " << i;
    }
    // The record mixes worn and carried artifacts, so they are split before comparing. The
    // backpack must match in order. Worn ones are looked up in their slot, and the count of filled
    // slots below catches equipment that the record does not mention.
    std::vector<u16> backpack, equipped;
    for (auto& a : r.artifacts) {
        if (a.second == 0xFFFF) {
            backpack.push_back(a.first);
        } else {
            EXPECT_EQ(h->Artifacts().Slot(a.second).artifact, a.first) << "slot " << a.second;
            equipped.push_back(a.first);
        }
    }
    EXPECT_EQ(Ids(h->Artifacts().Backpack()), backpack);
    u32 filled = 0;
    for (const ArtifactSlot& s : h->Artifacts().Equipment())
        if (!s.IsEmpty()) ++filled;
    EXPECT_EQ(filled, equipped.size());
    ASSERT_EQ(h->Effects().Count(), r.effects.size());
    for (u32 i = 0; i < r.effects.size(); ++i) {
        EXPECT_EQ(static_cast<u32>(h->Effects()[i].source), r.effects[i].source);
        EXPECT_EQ(h->Effects()[i].stat, r.effects[i].stat);
        EXPECT_EQ(h->Effects()[i].duration, r.effects[i].duration);
        EXPECT_EQ(static_cast<u32>(h->Effects()[i].amount), r.effects[i].amount);
    }
    // Stats that the record leaves out are compared with those of a fresh StatBlock. A value that
    // stayed behind from the hero's template would therefore fail, even though the file does not
    // name it.
    StatBlock base;
    for (auto& s : r.stats) base[s.first] = s.second;
    for (int i = 0; i < Stat::Count; ++i) EXPECT_EQ(h->Base()[i], base[i]) << "base stat " << i;
    ExpectArmy(h->GetArmy(), r.army, "hero army");
    EXPECT_EQ(Ids(h->Spells().Known()), r.spells);
    EXPECT_EQ(Ids(h->Spells().Used()), r.used);
    EXPECT_EQ(h->spellPoints, r.spellPoints);
    EXPECT_EQ(h->movementPoints, r.movement);
}

// Loads the saved game once and follows the file's sections in order. List sizes are asserted
// before anything is indexed, so a missing object ends the test instead of reading past a vector.
TEST_F(GoldenWorldFile, SavedGameGivesEveryFieldOfEveryObjectKind) {
    MapHeader header;
    ASSERT_EQ(Load(SavedGame(), header, false), 1) << world().LoadError();

    // Header.
    EXPECT_EQ(header.version, 14u);
    EXPECT_EQ(header.seed, 0x2468ACE1u);
    EXPECT_EQ(header.mapSize, 1u);
    EXPECT_EQ(S(header.name), u"Golden Vale");
    EXPECT_EQ(S(header.description), u"Two lords");
    EXPECT_EQ(header.day, 9u);
    ASSERT_EQ(header.players.Count(), 2u);
    EXPECT_EQ(header.players[0].colourId, 0);
    EXPECT_EQ(header.players[0].flagPicture, 2);
    EXPECT_EQ(header.players[0].controller, 0);
    EXPECT_EQ(header.players[0].kind, PlayerKind::Human);
    EXPECT_EQ(header.players[1].colourId, 1);
    EXPECT_EQ(header.players[1].flagPicture, 5);
    EXPECT_EQ(header.players[1].controller, 1);
    EXPECT_EQ(header.players[1].kind, PlayerKind::Computer);
    EXPECT_EQ(world().Seed().State(), 0x2468ACE1u) << "a saved game goes on with its stored sequence";
    EXPECT_EQ(world().MapSizeIndex(), 1);
    EXPECT_EQ(S(world().Name()), u"Golden Vale");
    EXPECT_EQ(S(world().Description()), u"Two lords");
    EXPECT_EQ(world().Day(), 9);

    // Grids.
    ASSERT_EQ(world().Width(), kSide);
    ASSERT_EQ(world().Height(), kSide);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            EXPECT_EQ(world().At(x, y), TileWord(x, y)) << x << "," << y;
            EXPECT_EQ(world().TerrainCosts().At(x, y), Cost(x, y)) << x << "," << y;
        }

    // Players: kinds from the controllers, resources from the file (not a new game).
    std::vector<Player*> players;
    for (Player* p : world().Players()) players.push_back(p);
    ASSERT_EQ(players.size(), 2u);
    for (int p = 0; p < 2; ++p) {
        EXPECT_EQ(players[p]->ColourId(), kSavedPlayers[p].colour);
        EXPECT_EQ(players[p]->FlagPicture(), kSavedPlayers[p].flag);
        for (int r = 0; r < 7; ++r)
            EXPECT_EQ(players[p]->GetResources()[r], static_cast<i32>(kSavedPlayers[p].resources[r]));
        // Rows of corners at least 16 cells from every object keep the stored fog.
        const FogMap& fog = players[p]->Fog();
        ASSERT_EQ(static_cast<u32>(fog.Width() * fog.Height()), kFogCells);
        u32 wrong = 0;
        // The first four fog rows, 4 x 38 = 152 cells. Further cells are not compared because
        // placing objects reveals land and so may change them.
        for (u32 i = 0; i < 4u * (kSide + 32); ++i)
            if (fog.Cells()[i] != FogByte(p, i)) ++wrong;
        EXPECT_EQ(wrong, 0u) << "player " << p << " fog";
    }
    EXPECT_EQ(players[0]->GetKind(), PlayerKind::Human);
    EXPECT_EQ(players[1]->GetKind(), PlayerKind::Computer);

    // Visitable constructions.
    auto vis = ListOf(world().VisCnsts());
    ASSERT_EQ(vis.size(), 3u);
    // Compares pointers: the object must use the very template that SetUp put at index 0, not one
    // with equal values.
    EXPECT_EQ(vis[0]->Template(), db().visCnstTemplates[0]);
    EXPECT_EQ(Point(vis[0]->x, vis[0]->y), Point(3, 0));
    ExpectArmy(vis[0]->Guards(), {{0, 12}}, "vis 0 guards");
    EXPECT_EQ(S(vis[0]->message), u"Read me");
    EXPECT_EQ(Ids(vis[0]->visitors), (std::vector<u16>{0, 2}));
    const CreatureDwelling* dwelling = ObjectAs<CreatureDwelling>(vis[1]);
    ASSERT_NE(dwelling, nullptr);
    EXPECT_EQ(Point(dwelling->x, dwelling->y), Point(4, 0));
    EXPECT_EQ(dwelling->available, 7);
    EXPECT_EQ(dwelling->creature, 5);
    EXPECT_TRUE(dwelling->visitors.IsEmpty());
    const SkillTeacher* teacher = ObjectAs<SkillTeacher>(vis[2]);
    ASSERT_NE(teacher, nullptr);
    EXPECT_EQ(Point(teacher->x, teacher->y), Point(5, 0));
    EXPECT_EQ(teacher->skill, 4);
    ASSERT_EQ(teacher->players.Count(), 2u);
    EXPECT_EQ(teacher->players[0], 0);
    EXPECT_EQ(teacher->players[1], 1);
    EXPECT_EQ(Ids(teacher->visitors), (std::vector<u16>{1}));

    // Ownable constructions: the owned one is in its owner's list, the neutral one neutral.
    auto owned = ListOf(players[0]->OwnedObjects());
    // One entry, although player 0 also has a castle and a hero: those are kept in lists of their
    // own.
    ASSERT_EQ(owned.size(), 1u);
    EXPECT_EQ(owned[0]->Owner(), 0);
    EXPECT_EQ(Point(owned[0]->x, owned[0]->y), Point(0, 3));
    ExpectArmy(owned[0]->Guards(), {{1, 4}}, "own guards");
    auto neutralOwn = ListOf(world().NeutralOwnCnsts());
    ASSERT_EQ(neutralOwn.size(), 1u);
    EXPECT_EQ(neutralOwn[0]->Owner(), -1);
    EXPECT_EQ(Point(neutralOwn[0]->x, neutralOwn[0]->y), Point(0, 4));
    ExpectArmy(neutralOwn[0]->Guards(), {}, "neutral own guards");

    // Castles.
    auto castles0 = ListOf(players[0]->Castles());
    auto castles1 = ListOf(players[1]->Castles());
    auto neutralCastles = ListOf(world().NeutralCastles());
    ASSERT_EQ(castles0.size(), 1u);
    ASSERT_EQ(castles1.size(), 1u);
    ASSERT_EQ(neutralCastles.size(), 1u);
    Castle* bright = castles0[0];
    EXPECT_EQ(bright->Type(), db().castleTypes[0]);
    EXPECT_EQ(S(bright->Name()), u"Brightwater");
    EXPECT_EQ(bright->Owner(), 0);
    EXPECT_EQ(Point(bright->x, bright->y), Point(1, 1));
    ExpectArmy(bright->Garrison(), {{2, 3}}, "Brightwater garrison");
    EXPECT_TRUE(bright->CanBuildToday());
    ASSERT_EQ(bright->Buildings().Count(), 13u);
    // The list has a place for all 13 buildings of this castle type, built or not. The file names
    // a place in this list and not a building type: place 5 holds type 36 and place 8 holds type
    // 42.
    for (u32 i = 0; i < 13; ++i)
        EXPECT_EQ(bright->Buildings().At(i)->IsBuilt(), i == 0 || i == 5 || i == 8) << "Brightwater " << i;
    const DwellingBuilding* d0 = ObjectAs<DwellingBuilding>(bright->Buildings().At(0));
    ASSERT_NE(d0, nullptr);
    EXPECT_EQ(d0->Type(), 0);
    EXPECT_EQ(d0->stock, 9);
    const MageGuild* guild = ObjectAs<MageGuild>(bright->Buildings().At(5));
    ASSERT_NE(guild, nullptr);
    EXPECT_EQ(guild->Type(), 36);
    EXPECT_EQ(Ids(guild->OfferedSpells()), (std::vector<u16>{1, 2}));
    EXPECT_EQ(Ids(guild->TaughtHeroes()), (std::vector<u16>{0}));
    const Tavern* tavern = ObjectAs<Tavern>(bright->Buildings().At(8));
    ASSERT_NE(tavern, nullptr);
    EXPECT_EQ(tavern->Type(), 42);
    ExpectHero(tavern->GetHero(), kInTavern);

    Castle* oak = castles1[0];
    EXPECT_EQ(oak->Type(), db().castleTypes[1]);
    EXPECT_EQ(S(oak->Name()), u"Oakhold");
    EXPECT_EQ(oak->Owner(), 1);
    EXPECT_EQ(Point(oak->x, oak->y), Point(4, 4));
    ExpectArmy(oak->Garrison(), {}, "Oakhold garrison");
    EXPECT_FALSE(oak->CanBuildToday());
    ASSERT_EQ(oak->Buildings().Count(), 19u);
    for (u32 i = 0; i < 19; ++i) EXPECT_EQ(oak->Buildings().At(i)->IsBuilt(), i == 0 || i == 11) << "Oakhold " << i;
    EXPECT_EQ(oak->Buildings().At(0)->Type(), 6);
    EXPECT_EQ(oak->Buildings().At(11)->Type(), 44);
    // Format 1 carries no building data: the buildings are completed on loading.
    const DwellingBuilding* d6 = ObjectAs<DwellingBuilding>(oak->Buildings().At(0));
    ASSERT_NE(d6, nullptr);
    EXPECT_EQ(d6->stock, 20) << "one week's growth of creature 6";

    Castle* stone = neutralCastles[0];
    EXPECT_EQ(stone->Type(), db().castleTypes[2]);
    EXPECT_EQ(S(stone->Name()), u"Stonemere");
    EXPECT_EQ(stone->Owner(), -1);
    EXPECT_EQ(Point(stone->x, stone->y), Point(2, 4));
    ExpectArmy(stone->Garrison(), {{7, 5}}, "Stonemere garrison");
    std::vector<i32> built;
    for (u32 i = 0; i < stone->Buildings().Count(); ++i)
        if (stone->Buildings().At(i)->IsBuilt()) built.push_back(stone->Buildings().At(i)->Type());
    EXPECT_EQ(built, (std::vector<i32>{12, 42})) << "format 0: the tier-1 dwelling and the tavern";

    // Map items.
    auto items = ListOf(world().MapItems());
    ASSERT_EQ(items.size(), 6u);
    const Point cells[6] = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {0, 2}, {2, 2}};
    for (int k = 0; k < 6; ++k) {
        // Holds because the file has one item of each kind, in the order of the kind numbers, and
        // the list keeps the file's order.
        EXPECT_EQ(items[k]->kind, k);
        EXPECT_EQ(Point(items[k]->x, items[k]->y), cells[k]) << "item " << k;
    }
    ExpectArmy(items[0]->guards, {{3, 2}}, "item guards");
    EXPECT_EQ(S(items[0]->message), u"Gold here");
    const ResourceItem* pile = ObjectAs<ResourceItem>(items[0]);
    ASSERT_NE(pile, nullptr);
    EXPECT_EQ(pile->type, 0);
    EXPECT_EQ(pile->amount, 750);
    EXPECT_EQ(pile->avatar, 1280);
    EXPECT_EQ(ObjectAs<PlainItem>(items[1])->value, 12);
    const CampItem* camp = ObjectAs<CampItem>(items[2]);
    ASSERT_NE(camp, nullptr);
    EXPECT_EQ(camp->gold, 500);
    EXPECT_EQ(camp->type, 3);
    EXPECT_EQ(camp->amount, 5);
    EXPECT_EQ(ObjectAs<TreasureChestItem>(items[3])->value, 800);
    EXPECT_EQ(ObjectAs<ArtifactItem>(items[4])->artifact, 1);
    EXPECT_EQ(ObjectAs<SpellScrollItem>(items[5])->spell, 7);
    for (int k = 1; k < 6; ++k) {
        ExpectArmy(items[k]->guards, {}, "unguarded item");
        EXPECT_TRUE(items[k]->message.IsEmpty());
    }

    // Map guards.
    auto guards = ListOf(world().MapGuards());
    ASSERT_EQ(guards.size(), 2u);
    EXPECT_EQ(guards[0]->stack.creature, 9);
    EXPECT_EQ(guards[0]->stack.count, 25);
    EXPECT_EQ(guards[0]->joinRoll, 42);
    EXPECT_EQ(guards[0]->disposition, 1);
    EXPECT_EQ(guards[0]->fixedCount, 1);
    EXPECT_EQ(Point(guards[0]->x, guards[0]->y), Point(5, 5));
    EXPECT_EQ(S(guards[0]->message), u"Bridge trolls");
    // The avatar is not in the file. It is derived from the creature, 785 + 9 = 794 here, just as
    // the resource pile's is 1280 plus its type.
    EXPECT_EQ(guards[0]->avatar, 785 + 9);
    EXPECT_EQ(guards[1]->stack.creature, 0);
    EXPECT_EQ(guards[1]->stack.count, 30);
    EXPECT_EQ(guards[1]->joinRoll, 0);
    EXPECT_EQ(guards[1]->disposition, 2);
    EXPECT_EQ(guards[1]->fixedCount, 0);
    EXPECT_EQ(Point(guards[1]->x, guards[1]->y), Point(3, 5));
    EXPECT_TRUE(guards[1]->message.IsEmpty());

    // Heroes: one in the castle, one on the map, one in the pool, one in the tavern.
    auto heroes0 = ListOf(players[0]->Heroes());
    auto heroes1 = ListOf(players[1]->Heroes());
    ASSERT_EQ(heroes0.size(), 1u);
    ASSERT_EQ(heroes1.size(), 1u);
    ExpectHero(heroes0[0], kInCastle);
    EXPECT_EQ(heroes0[0]->offMap, 0);
    // The file holds no link between the two. The castle has to find its visitor through the
    // shared cell (1, 1), although castles are loaded before heroes.
    EXPECT_EQ(bright->GetVisitingHero(), heroes0[0]);
    ExpectHero(heroes1[0], kOnMap);
    const HeroPool& pool = db().heroPool;
    ASSERT_EQ(pool.heroes.Count(), 1u) << "types 0 and 1 on the map, 3 in the tavern";
    ExpectHero(pool.heroes[pool.heroes.Count() - 1], kInPool);
}

// Oakhold is completed while loading because format 1 has no building data. Its income building
// must add its bonus a single time in that process: counted twice, the total would be 1500.
TEST_F(GoldenWorldFile, SavedGameFormatOneIncomeBuildingPaysItsOwnerOnce) {
    MapHeader header;
    ASSERT_EQ(Load(SavedGame(), header, false), 1) << world().LoadError();
    std::vector<Player*> players;
    for (Player* p : world().Players()) players.push_back(p);
    // The castle's own 500 a day and the building's 500.
    EXPECT_EQ(players[1]->Bonus()[Stat::Income], 1000);
}

// ---- The stored routes: an optional block after the hero pool, tag "PATH", then for each map
// hero in the order of the heroes section s32 start x, s32 start y, u16 step count and per
// step s32 x, s32 y, s32 cost, s32 kind (1 move, 2 attack, 3 pick up, 4 enter, 5 meet).

struct FileStep {
    i32 x, y, cost, kind;
};
struct RouteRecord {
    i32 x, y;
    std::vector<FileStep> steps;
};

// The block has no count of routes. The reader must take one for each hero on the map, so the
// number and order given here have to follow the heroes section.
std::vector<u8> RouteBlock(const std::vector<RouteRecord>& routes) {
    ByteWriter w;
    w.Raw(std::string("PATH"));
    for (const RouteRecord& r : routes) {
        w.S32(r.x).S32(r.y).U16(static_cast<u32>(r.steps.size()));
        for (const FileStep& s : r.steps) w.S32(s.x).S32(s.y).S32(s.cost).S32(s.kind);
    }
    return w.Bytes();
}

std::vector<u8> Concat(std::vector<u8> a, const std::vector<u8>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Aldra (first in the heroes section) never planned a route; Borin's goes down and left to the
// guard at (5, 5) and attacks it.
const RouteRecord kNoRoute = {0x7FFF, 0x7FFF, {}};
// Both steps are diagonal. Cost gives 9 at (4, 4) and 6 at (5, 5), and the step costs 13 and 9 are
// one and a half times those, rounded down. The last step has kind 2, an attack, as the guard
// stands on that cell.
const RouteRecord kToTheGuard = {5, 3, {{4, 4, 13, 1}, {5, 5, 9, 2}}};

void ExpectRoute(const Hero* h, const RouteRecord& r) {
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->path.start, Point(r.x, r.y));
    ASSERT_EQ(h->path.StepCount(), static_cast<int>(r.steps.size()));
    for (int i = 0; i < h->path.StepCount(); ++i) {
        SCOPED_TRACE(i);
        const PathStep& s = h->path.StepAt(i);
        EXPECT_EQ(Point(s.x, s.y), Point(r.steps[i].x, r.steps[i].y));
        EXPECT_EQ(s.cost, r.steps[i].cost);
        EXPECT_EQ(s.kind, r.steps[i].kind);
    }
}

// Loads and saves the same game without and then with the block. The final comparison can hold
// just when a world without routes writes no block at all: otherwise the first save would already
// contain one.
TEST_F(GoldenWorldFile, SavedGameKeepsEveryMapHerosRouteInABlockAfterThePool) {
    // Looks the hero up by cell on each call, because the second Load replaces the objects and a
    // pointer kept from the first would dangle. At (1, 1) it relies on ObjectAt giving the hero
    // and not the castle.
    auto hero = [this](Point cell) { return ObjectAs<Hero>(world().ObjectAt(cell)); };
    MapHeader header;
    ASSERT_EQ(Load(SavedGame(), header, false), 1) << world().LoadError();
    EXPECT_TRUE(hero(Point(1, 1))->path.IsEmpty());
    EXPECT_TRUE(hero(Point(5, 3))->path.IsEmpty()) << "a file without the block: no routes";
    BytesStream plain;
    ASSERT_EQ(world().Save(plain), 1);

    // Aldra has no route but still takes up an entry, the none point with zero steps. Without it
    // Borin's route would be read as hers.
    const std::vector<u8> block = RouteBlock({kNoRoute, kToTheGuard});
    ASSERT_EQ(Load(Concat(SavedGame(), block), header, false), 1) << world().LoadError();
    ExpectHero(hero(Point(1, 1)), kInCastle);
    ExpectHero(hero(Point(5, 3)), kOnMap);
    ExpectRoute(hero(Point(1, 1)), kNoRoute);
    ExpectRoute(hero(Point(5, 3)), kToTheGuard);
    BytesStream routed;
    ASSERT_EQ(world().Save(routed), 1);
    EXPECT_EQ(routed.bytes, Concat(plain.bytes, block)) << "every other section as without routes";
}

// A route no planning could give refuses the file, as damage in any other section does.
TEST_F(GoldenWorldFile, DamagedRouteBlocksAreRefused) {
    // Ten bytes for an empty route, 10 + 2 x 16 for one of two steps and 4 for the tag make 56
    // bytes. Several cases below are this block with a byte removed or added, or with another tag.
    const std::vector<u8> good = RouteBlock({kNoRoute, kToTheGuard});
    // One route for a game with two heroes on the map. The data itself is sound, and the block is
    // wrong just because it ends before the second hero.
    const std::vector<u8> firstOnly = RouteBlock({kNoRoute});
    // The cases break one rule each, so the reason tells which check refused the file. The map's
    // cells run from 0 to 5, which puts x = 6 just outside. Some cases damage the first hero's
    // route and keep the second one whole, so that both positions are covered.
    struct Case {
        const char* what;
        std::vector<u8> block;
        const char* reason;
    } const cases[] = {
        {"a step off the map", RouteBlock({kNoRoute, {5, 3, {{6, 4, 12, 1}}}}), "off the map"},
        {"a negative cell", RouteBlock({{1, 1, {{0, 1, 8, 1}, {-1, 1, 8, 1}}}, kToTheGuard}), "off the map"},
        {"a start off the map", RouteBlock({kNoRoute, {6, 3, {{5, 4, 8, 1}}}}), "off the map"},
        {"the none point with steps", RouteBlock({{0x7FFF, 0x7FFF, {{1, 2, 8, 1}}}, kToTheGuard}), "off the map"},
        {"a first step away from the start", RouteBlock({kNoRoute, {5, 3, {{3, 3, 8, 1}}}}), "not next to"},
        {"a step away from the one before", RouteBlock({kNoRoute, {5, 3, {{4, 4, 13, 1}, {4, 2, 8, 1}}}}),
         "not next to"},
        {"a step onto its own cell", RouteBlock({kNoRoute, {5, 3, {{5, 3, 8, 1}}}}), "not next to"},
        {"kind 0", RouteBlock({kNoRoute, {5, 3, {{4, 4, 13, 0}}}}), "of kind 0"},
        {"kind 6", RouteBlock({kNoRoute, {5, 3, {{4, 4, 13, 6}}}}), "of kind 6"},
        {"an entering step before the last", RouteBlock({kNoRoute, {5, 3, {{4, 4, 13, 4}, {5, 5, 9, 2}}}}),
         "of kind 4"},
        {"a free step", RouteBlock({kNoRoute, {5, 3, {{4, 4, 0, 1}}}}), "costs 0"},
        {"a negative cost", RouteBlock({kNoRoute, {5, 3, {{4, 4, -8, 1}}}}), "costs -8"},
        {"a cost no cell gives", RouteBlock({kNoRoute, {5, 3, {{4, 4, 1000, 1}}}}), "costs 1000"},
        {"a step cut short", std::vector<u8>(good.begin(), good.end() - 1), "cut short"},
        {"a hero's route missing", firstOnly, "ends early"},
        {"only the tag", RouteBlock({}), "ends early"},
        {"a byte after the block", Concat(good, {0}), "1 bytes after the last section"},
        {"another tag", Concat({'P', 'A', 'T', 'X'}, std::vector<u8>(good.begin() + 4, good.end())),
         "bytes after the last section"},
        {"half a tag", {'P', 'A'}, "2 bytes after the last section"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MapHeader header;
        // The saved game in front of the block is the one that loads in the tests above, so a
        // refusal can come from the block alone.
        EXPECT_EQ(Load(Concat(SavedGame(), c.block), header, false), 0);
        const std::string error = world().LoadError();
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        // The block is the last thing in the file, so players and objects have been read by the
        // time it is refused. They must be gone again: a failed load leaves no half-filled world,
        // and the next case loads into the same one.
        EXPECT_EQ(world().Players().Count(), 0u);
    }
}

// ---- A map: the values a map may leave open take the loader's defaults.

std::vector<u8> MapWithOpenValues() {
    ByteWriter w;
    // The controllers 2 and 0 decide who may be human in a new game. The small resource amounts
    // are there to be ignored: finding 1 or 2 in a player's stock would mean that the file had
    // been used instead of the starting table.
    WriteHeader(w, 777, 0, u"Open", u"", 1, {{0, 1, 2, 0, {1, 1, 1, 1, 1, 1, 1}}, {1, 3, 0, 0, {2, 2, 2, 2, 2, 2, 2}}});
    WriteGrids(w, 2);

    w.U16(3);  // visitable constructions without kind data (flag 0)
    w.U16(0).S16(3).S16(0);
    // A stack that names a creature with count 0 is open: the loader keeps the creature and rolls
    // the count. The empty list used for the next two constructions is different and means no
    // guards.
    WriteFileArmy(w, {{0, 0}});
    w.Str(u"").U16(0).U8(0);
    w.U16(1).S16(4).S16(0);
    WriteFileArmy(w, {});
    w.Str(u"").U16(0).U8(0);
    w.U16(2).S16(5).S16(0);
    WriteFileArmy(w, {});
    w.Str(u"").U16(0).U8(0);

    w.U16(1);
    w.U16(0).S8(0).S16(0).S16(3);
    WriteFileArmy(w, {{1, 0}});

    w.U16(1);  // a castle without a name, format 0
    w.U16(0).Str(u"").S8(0).S16(1).S16(1);
    WriteFileArmy(w, {{2, 0}});
    w.U8(1).U8(0);

    w.U16(4);  // items whose values are open
    w.U8(0).S16(0).S16(0);
    WriteFileArmy(w, {});
    // Open values are marked differently by kind. Here the type is -1 and the amount 0, the plain
    // item uses 0, and the camp and chest below use all bits set, which is -1 as a signed number.
    w.Str(u"").S8(-1).U32(0);
    w.U8(1).S16(1).S16(0);
    WriteFileArmy(w, {});
    w.Str(u"").U32(0);
    w.U8(2).S16(2).S16(0);
    WriteFileArmy(w, {});
    w.Str(u"").U32(0xFFFFFFFF).S8(-1).U32(0xFFFFFFFF);
    w.U8(3).S16(0).S16(1);
    WriteFileArmy(w, {{0, 0}});
    w.Str(u"").U32(0xFFFFFFFF);

    w.U16(1);  // a guard of open count and join roll
    w.S16(0).S32(0).S8(-1).U8(1).U8(0).S16(5).S16(5).Str(u"");

    // Heroes with everything open: random facing, level and experience 0, no skills, no
    // stats, an empty army, no spell list, negative points.
    w.U16(2);
    // By position: facing 0x80 is outside the eight directions and asks for a random one, level
    // and experience are 0, both points are -1, and the final 0 is the spell flag, which leaves
    // the spell list out. The second hero uses 0xFF for the facing to show that other such values
    // are taken the same way.
    HeroRecord open = {0, 0, 1, 1, 0x80, u"", 0, 0, {}, {}, {}, {}, {}, {}, {}, -1, -1, 0};
    WriteHero(w, open);
    open.type = 1;
    open.owner = 1;
    open.x = 5;
    open.y = 3;
    open.facing = 0xFF;
    open.army = {{3, 0}};  // a stack of open count
    WriteHero(w, open);
    // An empty pool section still needs its count.
    w.U16(0);
    return w.Bytes();
}

// The templates are changed before loading because the heroes take their first values from them.
// Where the loader rolls a value the test checks the range and not a number, so the checks do not
// depend on the random sequence.
TEST_F(GoldenWorldFile, MapLeavesOpenValuesToTheLoadersDefaults) {
    db().heroPool.templates[0]->skills.Append({3, 1});    // removed by the empty list
    db().heroPool.templates[0]->stats[Stat::Attack] = 2;  // replaced by the empty stat list
    MapHeader header;
    ASSERT_EQ(Load(MapWithOpenValues(), header, true), 1) << world().LoadError();

    // A new game: the first record a human may play is human, and the starting resources
    // come from the table (row 2 for humans, row 1 for the computer).
    std::vector<Player*> players;
    for (Player* p : world().Players()) players.push_back(p);
    ASSERT_EQ(players.size(), 2u);
    EXPECT_EQ(players[0]->GetKind(), PlayerKind::Human) << "controller 2: a human may play";
    EXPECT_EQ(header.players[0].kind, PlayerKind::Human);
    EXPECT_EQ(header.players[1].kind, PlayerKind::Computer);
    // The human row is the one that the fixture's Load put into the header. The computer gets the
    // table's other row, and neither depends on what the file says.
    const i32 human[7] = {5000, 10, 10, 5, 5, 5, 5}, computer[7] = {10000, 20, 20, 10, 10, 10, 10};
    for (int r = 0; r < 7; ++r) {
        EXPECT_EQ(players[0]->GetResources()[r], human[r]) << r;
        EXPECT_EQ(players[1]->GetResources()[r], computer[r]) << r;
    }
    EXPECT_EQ(world().GetWeekEvent().monthStart, 0);
    EXPECT_EQ(world().GetWeekEvent().kind, 0);
    EXPECT_EQ(world().GetWeekEvent().creature, -1);

    auto vis = ListOf(world().VisCnsts());
    ASSERT_EQ(vis.size(), 3u);
    EXPECT_EQ(vis[0]->Guards()[0].creature, 0);
    EXPECT_GE(vis[0]->Guards()[0].count, 50) << "tier 1, power 15: 750 / 15 to 1500 / 15";
    EXPECT_LT(vis[0]->Guards()[0].count, 100);
    EXPECT_EQ(ObjectAs<CreatureDwelling>(vis[1])->available, 4) << "one week's growth of creature 5";
    const SkillTeacher* teacher = ObjectAs<SkillTeacher>(vis[2]);
    EXPECT_GE(teacher->skill, 0);
    EXPECT_LT(teacher->skill, 22);
    EXPECT_TRUE(teacher->players.IsEmpty());

    auto owned = ListOf(players[0]->OwnedObjects());
    ASSERT_EQ(owned.size(), 1u);
    // Whole-number division gives 1000 / 140 = 7 and 2000 / 140 = 14. The upper end is exclusive,
    // so 13 is the largest count.
    EXPECT_GE(owned[0]->Guards()[0].count, 7) << "tier 2, power 140: 1000 / 140 to 2000 / 140";
    EXPECT_LT(owned[0]->Guards()[0].count, 14);

    auto castles = ListOf(players[0]->Castles());
    ASSERT_EQ(castles.size(), 1u);
    Castle* castle = castles[0];
    EXPECT_GE(castle->Garrison()[0].count, 6) << "tier 3, power 250: 1500 / 250 to 3000 / 250";
    EXPECT_LT(castle->Garrison()[0].count, 12);
    std::vector<i32> built;
    for (u32 i = 0; i < castle->Buildings().Count(); ++i)
        if (castle->Buildings().At(i)->IsBuilt()) built.push_back(castle->Buildings().At(i)->Type());
    EXPECT_EQ(built, (std::vector<i32>{0, 42}));
    // The name is one of faction 0's sixteen, taken out of its pool.
    ASSERT_EQ(db().castleNames[0].Count(), 15u);
    // The pool has 15 entries left and just one of the 16 possible texts may be missing from it.
    // Together the two checks also rule out a doubled or foreign entry.
    int taken = 0;
    for (int text = 770; text < 786; ++text) {
        bool inPool = false;
        for (u16 left : db().castleNames[0]) inPool = inPool || left == text;
        if (!inPool) ++taken;
    }
    EXPECT_EQ(taken, 1);

    auto items = ListOf(world().MapItems());
    ASSERT_EQ(items.size(), 4u);
    const ResourceItem* pile = ObjectAs<ResourceItem>(items[0]);
    ASSERT_NE(pile, nullptr);
    ASSERT_GE(pile->type, 0);
    ASSERT_LT(pile->type, 7);
    EXPECT_EQ(pile->avatar, 1280 + pile->type);
    // The range depends on the type that was rolled: 500 to 1000 of resource 0, 5 to 10 of
    // resources 1 and 2, and 3 to 6 of the others.
    if (pile->type == 0) {
        EXPECT_GE(pile->amount, 500);
        EXPECT_LE(pile->amount, 1000);
    } else if (pile->type <= 2) {
        EXPECT_GE(pile->amount, 5);
        EXPECT_LE(pile->amount, 10);
    } else {
        EXPECT_GE(pile->amount, 3);
        EXPECT_LE(pile->amount, 6);
    }
    const PlainItem* plain = ObjectAs<PlainItem>(items[1]);
    EXPECT_GE(plain->value, 5);
    EXPECT_LT(plain->value, 25);
    const CampItem* camp = ObjectAs<CampItem>(items[2]);
    EXPECT_TRUE(camp->gold == 400 || camp->gold == 500 || camp->gold == 600) << camp->gold;
    EXPECT_GE(camp->type, 1);
    EXPECT_LE(camp->type, 6);
    EXPECT_GE(camp->amount, 4);
    EXPECT_LE(camp->amount, 6);
    const TreasureChestItem* chest = ObjectAs<TreasureChestItem>(items[3]);
    EXPECT_EQ(chest->value % 100, 0);
    EXPECT_GE(chest->value, 500);
    EXPECT_LE(chest->value, 1400);
    EXPECT_GE(chest->guards[0].count, 50);
    EXPECT_LT(chest->guards[0].count, 100);

    auto guards = ListOf(world().MapGuards());
    ASSERT_EQ(guards.size(), 1u);
    EXPECT_GE(guards[0]->joinRoll, 0);
    EXPECT_LT(guards[0]->joinRoll, 100);
    // The lowest roll gives 150 / 3.873 = 38.7, cut to 38, and the highest gives 199 / 3.873 =
    // 51.4, cut to 51. Both ends can occur, so the upper check is inclusive.
    EXPECT_GE(guards[0]->stack.count, 38) << "trunc((150 + r) / sqrt(15)), r from 0 to 49";
    EXPECT_LE(guards[0]->stack.count, 51);

    std::vector<Hero*> heroes;
    for (Player* p : players)
        for (Hero* h : p->Heroes()) heroes.push_back(h);
    ASSERT_EQ(heroes.size(), 2u);
    for (Hero* h : heroes) {
        SCOPED_TRACE(h->Template()->index);
        EXPECT_LT(h->facing, 8);
        EXPECT_EQ(h->level, 1) << "level 0 keeps the hero's own";
        EXPECT_GE(h->experience, 50) << "experience 0 keeps the hero's own";
        EXPECT_LT(h->experience, 150);
        EXPECT_EQ(h->Skills().Count(), 0u) << "an empty list removes the template's skills";
        for (int i = 0; i < Stat::Count; ++i) EXPECT_EQ(h->Base()[i], 0) << "stat " << i;
        if (h->Template()->index == 0) {
            // An empty army keeps the starting army of class 0: 25..49 of creature 0, 0..6 of 1.
            EXPECT_EQ(h->GetArmy()[0].creature, 0);
            EXPECT_GE(h->GetArmy()[0].count, 25);
            EXPECT_LT(h->GetArmy()[0].count, 50);
            // The second stack can be rolled as 0, which leaves the slot empty, so its count is
            // checked just when a creature is there.
            if (h->GetArmy()[1].creature != -1) {
                EXPECT_EQ(h->GetArmy()[1].creature, 1);
                EXPECT_GE(h->GetArmy()[1].count, 1);
                EXPECT_LT(h->GetArmy()[1].count, 7);
            }
            EXPECT_EQ(h->movementPoints, 3 * 2 + 60) << "creature 0, speed 2, is the slowest";
        } else {
            // A stack of count 0 replaces the army and gets a random count: tier 4, power 409.
            EXPECT_EQ(h->GetArmy()[0].creature, 3);
            // Both bounds are whole-number divisions, 4 and 9, which allows counts from 4 to 8.
            EXPECT_GE(h->GetArmy()[0].count, 2000 / 409);
            EXPECT_LT(h->GetArmy()[0].count, 4000 / 409);
            for (int s = 1; s < 7; ++s) EXPECT_EQ(h->GetArmy()[s].creature, -1);
            EXPECT_EQ(h->movementPoints, 3 * 7 + 60) << "creature 3, speed 7";
        }
        EXPECT_TRUE(h->Spells().Known().IsEmpty());
        // The file gave -1 for both points, which stands for full: they are set from the finished
        // hero, after army and stats are known.
        EXPECT_EQ(h->spellPoints, h->MaxSpellPoints());
        EXPECT_EQ(h->spellPoints, 0) << "knowledge 0";
        EXPECT_EQ(h->movementPoints, h->MaxMovement());
    }
}

// ---- The reverse: a world built in code saves to the layout's bytes.

TEST_F(GoldenWorldFile, WorldBuiltInCodeSavesToTheLayoutsBytes) {
    // Width and height differ on purpose, so a writer that mixed up rows and columns would give
    // other bytes.
    MakeMap(3, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            world().At(x, y) = MapGrid::MakeWord(x, y, 1, 2, MapGrid::kNoAvatar);
            world().SetTerrainCost(x, y, static_cast<i8>(3 + x - y));
        }
    world().SetMapSizeIndex(2);
    world().Name() = String(u"Built");
    world().Description() = String(u"In code");
    world().SetDay(15);
    Player* red = AddPlayer(0, PlayerKind::Human);
    for (int r = 0; r < 7; ++r) red->GetResources()[r] = 100 * r + 1;
    // The class has to change before the pool is built from the templates. It keeps hero 3 away
    // from the tavern below, which takes a hero of its castle's own faction.
    db().heroPool.templates[3]->heroClass = 1;
    db().BuildHeroPool();
    // Type 0 goes on the map, type 1 is dropped, type 2 goes to the tavern, type 3 stays.
    Hero* hero = PlaceHero(0, red, Point(2, 1));
    ASSERT_NE(hero, nullptr);
    // Take removes the hero from the pool and leaves it to the caller, hence the delete. Hero 2
    // then moves up to the front, which the assert below confirms.
    delete db().heroPool.Take(1);
    Hero* pooled = db().heroPool.heroes[0];
    ASSERT_EQ(pooled->Template()->index, 2);
    // Hero states set field by field.
    auto setUp = [](Hero* h, u8 facing, const char16_t* name, u8 level, i64 experience) {
        h->facing = facing;
        h->customName = String(name);
        h->level = level;
        h->experience = experience;
        h->Skills().Clear();
        h->Base().Clear();
        h->GetArmy().Clear();
        h->Spells().Known().Clear();
        h->Spells().Used().Clear();
        h->Effects().Clear();
    };
    setUp(hero, 5, u"Eda", 3, 2100);
    hero->Skills().Add(4, 2);
    hero->Base()[Stat::Attack] = 2;
    hero->Base()[Stat::Knowledge] = 1;
    hero->GetArmy().SetSlot(0, 3, 8);
    // Slot 1 is left empty between two stacks. The file must keep the gap as creature -1 with
    // count 0, or the second stack would move up. Empty slots after the last stack are not
    // written.
    hero->GetArmy().SetSlot(2, 4, 1);
    hero->Artifacts().AddToBackpack(1);
    hero->Artifacts().Equip(0, 0);
    // The stat -1 is stored as the u16 value 0xFFFF, and the source has its top bit set, so both
    // fields are tried at the edge of their range.
    hero->Effects().Add(0x80000007, -1, 2, 0);
    // Spell 9 is learned before spell 2, and the file must list them in that order and not sorted.
    hero->Spells().Learn(9);
    hero->Spells().Learn(2);
    hero->Spells().MarkUsed(9);
    hero->spellPoints = 6;
    hero->movementPoints = 1234;
    setUp(pooled, 0, u"", 1, 70);
    pooled->GetArmy().SetSlot(0, 0, 33);
    pooled->spellPoints = 0;
    pooled->movementPoints = 66;
    const Point none = pooled->Cell();

    // Sections: a dwelling with stock, a neutral mine, a castle with a dwelling and a tavern
    // offering a hero, a camp, a guard.
    VisCnst* dwelling = static_cast<VisCnst*>(db().visCnstTemplates[1]->CreateInstance(world(), Point(0, 0)));
    ObjectAs<CreatureDwelling>(dwelling)->available = 6;
    dwelling->message = String(u"Hi");
    dwelling->visitors.Append(3);
    world().AddVisCnst(dwelling);
    OwnCnst* mine = static_cast<OwnCnst*>(db().ownCnstTemplates[0]->CreateInstance(world(), Point(1, 0)));
    world().AddOwnCnst(mine);
    Castle* castle = new Castle(world(), db().castleTypes[0], Point(2, 0), String(u"Keep"));
    castle->Garrison().SetSlot(1, 0, 40);
    castle->SetCanBuildToday(false);
    castle->SetOwner(0);
    world().AddCastle(castle);
    // Completing comes first because it fills the dwelling with a stock of its own. The 13 has to
    // be set afterwards to be what is saved.
    ObjectAs<DwellingBuilding>(castle->Buildings().At(0))->Complete();
    ObjectAs<DwellingBuilding>(castle->Buildings().At(0))->stock = 13;
    // The tavern takes the one pool hero of the castle's faction; type 3 (class 1) stays.
    castle->Buildings().At(8)->Complete();
    Tavern* tavern = ObjectAs<Tavern>(castle->Buildings().At(8));
    // Completing the tavern moves the hero out of the pool and into it. The same pointer must come
    // back, since that hero's values were set above and are expected in the castle's record.
    ASSERT_EQ(tavern->GetHero(), pooled);
    ASSERT_EQ(db().heroPool.heroes.Count(), 1u);
    Hero* left = db().heroPool.heroes[0];
    setUp(left, 2, u"Fen", 2, 600);
    left->GetArmy().SetSlot(0, 6, 21);
    left->spellPoints = 3;
    left->movementPoints = 0;
    CampItem* camp = new CampItem(world(), Point(0, 1), 600, 2, 5);
    camp->message = String(u"Camp");
    world().AddMapItem(camp);
    world().AddMapGuard(new MapGuard(world(), Point(1, 1), 44, 17, 63, 2, 1));

    // Fog: the whole grid of the 3 x 2 map, set last (placing objects reveals land).
    const u32 fogCells = (3 + 32) * (2 + 32);
    ASSERT_EQ(static_cast<u32>(red->Fog().Width() * red->Fog().Height()), fogCells);
    for (u32 i = 0; i < fogCells; ++i) red->Fog().Cells()[i] = static_cast<u8>(i % 3);

    // Set right before saving, so that numbers drawn while the objects were made cannot change the
    // seed in the header.
    world().Seed().SetState(0xCAFEF00Du);
    BytesStream out;
    ASSERT_EQ(world().Save(out), 1);

    ByteWriter w;
    // From here on the expected file is written by hand, in the section order and with the same
    // writers that the loading tests use. Resource r was set to 100 x r + 1, which gives 1 to 601.
    WriteHeader(w, 0xCAFEF00Du, 2, u"Built", u"In code", 15, {{0, 0, 0, 1, {1, 101, 201, 301, 401, 501, 601}}});
    w.U16(3).U16(2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            w.U32(0xFFFFu << 16 | static_cast<u32>(x) << 12 | static_cast<u32>(y) << 8 | 1 << 4 | 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) w.S8(3 + x - y);
    w.U32(fogCells);
    for (u32 i = 0; i < fogCells; ++i) w.U8(i % 3);
    w.U16(1).U16(1).S16(0).S16(0);
    WriteFileArmy(w, {});
    w.Str(u"Hi").U16(1).U16(3).U8(1).U32(6);
    w.U16(1).U16(0).S8(-1).S16(1).S16(0);
    WriteFileArmy(w, {});
    w.U16(1).U16(0).Str(u"Keep").S8(0).S16(2).S16(0);
    // The garrison has its stack in slot 1, so an empty entry comes first and holds the place of
    // slot 0.
    WriteFileArmy(w, {{-1, 0}, {0, 40}});
    // The castle may not build today and is saved in format 2, with the built buildings alone: two
    // entries, at places 0 and 8.
    w.U8(0).U8(2).U16(2);
    w.U16(0).U8(1).U32(13);
    w.U16(8).U8(1);
    // The tavern's hero is written in the middle of the castle. The position is the none point
    // read from the hero while still in the pool.
    WriteHero(w, {2,
                  -1,
                  static_cast<i16>(none.x),
                  static_cast<i16>(none.y),
                  0,
                  u"",
                  1,
                  70,
                  {},
                  {},
                  {},
                  {},
                  {{0, 33}},
                  {},
                  {},
                  0,
                  66});
    w.U16(1).U8(2).S16(0).S16(1);
    WriteFileArmy(w, {});
    w.Str(u"Camp").U32(600).S8(2).U32(5);
    w.U16(1).S16(44).S32(17).S8(63).U8(2).U8(1).S16(1).S16(1).Str(u"");
    w.U16(1);
    // The carried artifact is written before the worn one, whatever order they were given in. The
    // effect's stat appears as 0xFFFF and the empty army slot between the two stacks is kept.
    WriteHero(w, {0,
                  0,
                  2,
                  1,
                  5,
                  u"Eda",
                  3,
                  2100,
                  {{4, 2}},
                  {{1, 0xFFFF}, {0, 0}},
                  {{0x80000007u, 0xFFFF, 2, 0}},
                  {{0, 2}, {3, 1}},
                  {{3, 8}, {-1, 0}, {4, 1}},
                  {9, 2},
                  {9},
                  6,
                  1234});
    w.U16(1);
    WriteHero(w, {3,
                  -1,
                  static_cast<i16>(none.x),
                  static_cast<i16>(none.y),
                  2,
                  u"Fen",
                  2,
                  600,
                  {},
                  {},
                  {},
                  {},
                  {{6, 21}},
                  {},
                  {},
                  3,
                  0});

    const std::vector<u8>& want = w.Bytes();
    // The lengths are asserted first, so the loop cannot run past the end of the saved bytes.
    // Stopping at the first difference gives a useful position, since one extra byte would make
    // nearly everything after it differ as well.
    ASSERT_EQ(out.bytes.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) ASSERT_EQ(out.bytes[i], want[i]) << "first difference at byte " << i;
}

}  // namespace
