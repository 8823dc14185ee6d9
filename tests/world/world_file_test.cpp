// Maps and saved games: the shipped maps load and save back to the same bytes, a game saved in
// the middle loads back into the same state, new games get their starting resources, and
// broken files are refused without touching memory they do not own.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/file_stream.h"
#include "engine/platform/memory_stream.h"
#include "engine/platform/stream.h"
#include "engine/util/setting_guard.h"
#include "support/engine/bytes_stream.h"
#include "support/world/small_world.h"
#include "support/engine/temp_folder.h"
#include "world/building.h"
#include "world/castle.h"
#include "world/map_guard.h"
#include "world/map_header.h"
#include "world/map_item.h"
#include "world/own_cnst.h"
#include "world/player.h"
#include "world/random_seed.h"
#include "world/vis_cnst.h"
#include "world/world.h"

namespace {

String Ascii(const std::string& text) {
    std::u16string wide(text.begin(), text.end());
    return String(wide.c_str());
}

const char* const kShippedMaps[] = {"duel.twm", "three_crowns.twm", "four_winds.twm", "sixfold_realm.twm"};

class WorldFileTest : public SmallWorld {
protected:
    void SetUp() override {
        SmallWorld::SetUp();
        ASSERT_TRUE(db().LoadFrom(Ascii(std::string(TW_GAME_DIR) + "/"))) << db().LoadError();
    }
    void TearDown() override {
        world().Clear();
        db().Unload();
        SmallWorld::TearDown();
    }

    static std::string MapPath(const char* name) { return std::string(TW_GAME_DIR) + "/Maps/" + name; }

    // Header and body from bytes; the header's flags as a new game when asked.
    int LoadBytes(const std::vector<u8>& bytes, MapHeader& header, bool newGame = false) {
        BytesStream in;
        in.bytes = bytes;
        u32 magic = 0;
        if (in.Read(&magic, 4) != 4 || magic != MapHeader::kMagic || !header.Read(in)) return 0;
        header.newGame = newGame ? 1 : 0;
        header.startingResourcesRow = 2;
        return world().Load(header, in);
    }

    std::vector<u8> SaveBytes() {
        BytesStream out;
        EXPECT_EQ(world().Save(out), 1);
        return out.bytes;
    }

    std::vector<u8> FileBytes(const std::string& path) {
        MemoryStream m;
        EXPECT_TRUE(m.LoadFile(Ascii(path))) << path;
        return std::vector<u8>(m.Data(), m.Data() + m.Size());
    }
};

TEST_F(WorldFileTest, EveryShippedMapSavesBackToTheSameBytes) {
    for (const char* name : kShippedMaps) {
        SCOPED_TRACE(name);
        MapHeader header;
        ASSERT_EQ(world().LoadFile(Ascii(MapPath(name)), header), 1) << world().LoadError();
        EXPECT_EQ(world().Width(), world().Height()) << "maps are square";
        EXPECT_GE(world().Players().Count(), 2u);
        for (Player* p : world().Players()) {
            EXPECT_EQ(p->Heroes().Count(), 1u);
            EXPECT_EQ(p->Castles().Count(), 1u);
        }
        const std::vector<u8> first = SaveBytes();
        MapHeader again;
        ASSERT_EQ(LoadBytes(first, again), 1) << world().LoadError();
        EXPECT_EQ(SaveBytes(), first);
    }
}

TEST_F(WorldFileTest, ShippedMapsCoverEverySizeAndAtLeastTwoToSixPlayers) {
    bool sizes[4] = {false, false, false, false};
    u32 fewest = 99, most = 0;
    for (const char* name : kShippedMaps) {
        MapHeader header;
        ASSERT_EQ(world().LoadFile(Ascii(MapPath(name)), header), 1) << name;
        sizes[world().MapSizeIndex()] = true;
        fewest = std::min(fewest, world().Players().Count());
        most = std::max(most, world().Players().Count());
        // Every cell a construction covers but its entry is blocked ground.
        for (i32 y = 0; y < world().Height(); ++y)
            for (i32 x = 0; x < world().Width(); ++x) {
                MapObject* o = world().ObjectAt(Point(x, y));
                if (o && !o->movable && (o->x != x || o->y != y)) {
                    EXPECT_LT(world().TerrainCosts().At(x, y), 0);
                }
            }
    }
    EXPECT_TRUE(sizes[0] && sizes[1] && sizes[2] && sizes[3]);
    EXPECT_EQ(fewest, 2u);
    EXPECT_EQ(most, 6u);
}

TEST_F(WorldFileTest, AGameSavedInTheMiddleLoadsBackIntoTheSameState) {
    MapHeader header;
    ASSERT_EQ(world().LoadFile(Ascii(MapPath("three_crowns.twm")), header), 1);
    world().BeginGame();
    // Ten rounds of turns: days, weeks, growth and wandering guards.
    for (int i = 0; i < 30; ++i) world().NextPlayer();
    ASSERT_GT(world().Day(), 8);
    const u64 before = world().Hash();
    const std::vector<u8> saved = SaveBytes();

    MapHeader again;
    ASSERT_EQ(LoadBytes(saved, again), 1) << world().LoadError();
    EXPECT_EQ(world().Hash(), before);
    EXPECT_EQ(world().Day(), static_cast<i32>(again.day));
    // The week's event is not stored.
    EXPECT_EQ(world().GetWeekEvent().kind, WeekKind::Ordinary);
    EXPECT_EQ(world().GetWeekEvent().creature, -1);
}

TEST_F(WorldFileTest, NewGamesGetTheStartingResourcesAndSavedGamesKeepTheirs) {
    const std::vector<u8> map = FileBytes(MapPath("duel.twm"));
    MapHeader header;
    ASSERT_EQ(LoadBytes(map, header, true), 1);
    const Player* human = world().Players().First();
    const Player* computer = TypedObjectList<Player, Player>::Next(human);
    const i32 humanRow[7] = {5000, 10, 10, 5, 5, 5, 5};
    const i32 computerRow[7] = {10000, 20, 20, 10, 10, 10, 10};
    ASSERT_EQ(human->GetKind(), PlayerKind::Human);
    ASSERT_EQ(computer->GetKind(), PlayerKind::Computer);
    for (int r = 0; r < 7; ++r) {
        EXPECT_EQ(human->GetResources()[r], humanRow[r]);
        EXPECT_EQ(computer->GetResources()[r], computerRow[r]);
    }

    world().Players().First()->GetResources()[0] = 1234;
    const std::vector<u8> saved = SaveBytes();
    MapHeader again;
    ASSERT_EQ(LoadBytes(saved, again), 1);
    EXPECT_EQ(world().Players().First()->GetResources()[0], 1234);
}

// A shipped map a test.
class WorldFileOfEachMap : public WorldFileTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(WorldFileOfEachMap, OnTheFirstDayEveryPlayerHasSeenOnlyWhatHisOwnThingsSee) {
    // Whichever seat the human takes (he then moves first in the turn order), no player has
    // seen a corner outside the sight circles of his own heroes, castles and constructions.
    const char* name = GetParam();
    const std::vector<u8> map = FileBytes(MapPath(name));
    MapHeader probe;
    ASSERT_EQ(LoadBytes(map, probe), 1) << name;
    for (u32 seat = 0; seat < probe.players.Count(); ++seat) {
        if (!probe.players[seat].HumanMayPlay()) continue;
        SCOPED_TRACE(std::string(name) + " seat " + std::to_string(seat));
        BytesStream in;
        in.bytes = map;
        u32 magic = 0;
        MapHeader header;
        ASSERT_EQ(in.Read(&magic, 4), 4u);
        ASSERT_EQ(header.Read(in), 1);
        for (u32 i = 0; i < header.players.Count(); ++i)
            header.players[i].kind = i == seat ? PlayerKind::Human : PlayerKind::Computer;
        header.PutHumansFirst();
        header.newGame = 1;
        header.startingResourcesRow = 2;
        ASSERT_EQ(world().Load(header, in), 1) << world().LoadError();
        world().BeginGame();
        ASSERT_EQ(world().LocalPlayer()->ColourId(), probe.players[seat].colourId);
        for (Player* p : world().Players()) {
            FogMap own;
            own.Init(world().Width(), world().Height());
            for (Hero* h : p->Heroes()) own.Reveal(h->x, h->y, h->GetVisionRadius());
            for (Castle* c : p->Castles()) own.Reveal(c->x, c->y, c->VisionRadius());
            for (OwnCnst* c : p->OwnedObjects()) own.Reveal(c->x, c->y, c->VisionRadius());
            int outside = 0;
            for (int cy = 0; cy < own.Height(); ++cy)
                for (int cx = 0; cx < own.Width(); ++cx)
                    if (p->Fog().At(cx, cy) != FogMap::Unexplored && own.At(cx, cy) == FogMap::Unexplored) ++outside;
            EXPECT_EQ(outside, 0) << "corners seen outside his own sight by colour " << p->ColourId();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(ShippedMaps, WorldFileOfEachMap, ::testing::ValuesIn(kShippedMaps), [](const auto& info) {
    return std::string(info.param).substr(0, std::string(info.param).find('.'));
});

// The cuts in three tests, every third cut in each.
class TruncatedWorldFiles : public WorldFileTest, public ::testing::WithParamInterface<int> {};

TEST_P(TruncatedWorldFiles, TruncatedFilesAreRefusedAtEveryLength) {
    const std::vector<u8> map = FileBytes(MapPath("duel.twm"));
    ASSERT_GT(map.size(), 100u);
    // Every cut from the header's end on, stepping through the grids faster than the sections.
    int n = 0;
    for (size_t cut = 8; cut < map.size(); cut += cut < 13000 ? 211 : 5) {
        if (n++ % 3 != GetParam()) continue;
        std::vector<u8> part(map.begin(), map.begin() + cut);
        MapHeader header;
        EXPECT_EQ(LoadBytes(part, header), 0) << "cut at " << cut;
    }
    EXPECT_EQ(world().Players().Count(), 0u) << "a refused file leaves the world empty";
}

INSTANTIATE_TEST_SUITE_P(Thirds, TruncatedWorldFiles, ::testing::Range(0, 3));

// Where the sections start in a file, found by walking it the way the loader does.
struct Layout {
    size_t body = 0;      // width, height
    size_t sections = 0;  // the VisCnst count
};

Layout FindLayout(const std::vector<u8>& bytes, const MapHeader& header, int width, int height) {
    Layout l;
    // magic, version, seed, size, name, description, day, count, players, end mark
    size_t at = 4 + 4 + 4 + 1;
    auto u32at = [&](size_t p) { return bytes[p] | bytes[p + 1] << 8 | bytes[p + 2] << 16 | bytes[p + 3] << 24; };
    at += 4 + 2 * u32at(at);
    at += 4 + 2 * u32at(at);
    at += 4 + 2 + header.players.Count() * 36 + 2;
    l.body = at;
    at += 4 + static_cast<size_t>(width) * height * 5;
    for (u32 i = 0; i < header.players.Count(); ++i) at += 4 + u32at(at);
    l.sections = at;
    return l;
}

TEST_F(WorldFileTest, BrokenCountsAndIndexesAreRefused) {
    const std::vector<u8> map = FileBytes(MapPath("duel.twm"));
    MapHeader header;
    ASSERT_EQ(LoadBytes(map, header), 1);
    const Layout layout = FindLayout(map, header, world().Width(), world().Height());
    const size_t tiles = layout.body + 4;
    const size_t costs = tiles + static_cast<size_t>(world().Width()) * world().Height() * 4;
    const size_t visCount = layout.sections;
    const size_t firstVis = visCount + 2;

    struct Case {
        const char* what;
        size_t offset;
        std::vector<u8> bytes;
    };
    const std::vector<Case> cases = {
        {"zero width", layout.body, {0, 0}},
        {"map wider than 256", layout.body, {0x01, 0x01}},
        {"terrain corner above 6", tiles, {0x77, 0x77}},
        {"avatar beyond the list", tiles + 2, {0xFE, 0x7F}},
        {"visitable count beyond the data", visCount, {0xFF, 0x7F}},
        {"visitable template beyond the list", firstVis, {0xFF, 0x7F}},
        {"visitable construction off the map", firstVis + 2, {0x00, 0x40}},
        {"fog block of the wrong size", costs + world().Width() * world().Height(), {0x05, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<u8> broken = map;
        ASSERT_LE(c.offset + c.bytes.size(), broken.size());
        for (size_t i = 0; i < c.bytes.size(); ++i) broken[c.offset + i] = c.bytes[i];
        MapHeader h;
        EXPECT_EQ(LoadBytes(broken, h), 0);
        EXPECT_STRNE(world().LoadError(), "");
    }
}

// Saving and loading whole grids at once against the cell-by-cell reference forms: the same
// bytes, the same worlds, and the same refusals with the same reasons.
class FileFormsTest : public WorldFileTest {
protected:
    std::vector<u8> SaveWith(bool reference) {
        SettingGuard forms(world().forms.referenceFiles, reference);
        return SaveBytes();
    }
    // What a load leaves: the result, the reason, the hash and every player's known objects.
    std::string LoadWith(const std::vector<u8>& bytes, bool reference) {
        MapHeader header;
        int loaded = 0;
        {
            SettingGuard forms(world().forms.referenceFiles, reference);
            loaded = LoadBytes(bytes, header);
        }
        std::string out = std::to_string(loaded) + " " + world().LoadError();
        if (loaded != 1) return out;
        out += " " + std::to_string(world().Hash());
        // The known list is in address order; what counts is which objects it holds.
        for (Player* p : world().Players()) {
            std::vector<std::pair<i32, i32>> cells;
            for (MapObject* o : p->KnownObjects()) cells.emplace_back(o->y, o->x);
            std::sort(cells.begin(), cells.end());
            out += " |";
            for (const auto& c : cells) out += " " + std::to_string(c.second) + "," + std::to_string(c.first);
        }
        return out;
    }
    void ExpectSameLoads(const std::vector<u8>& bytes) {
        const std::string reference = LoadWith(bytes, true);
        EXPECT_EQ(LoadWith(bytes, false), reference);
    }
};

TEST_F(FileFormsTest, WholeGridsGiveTheSameBytesAndWorldsAsCellByCell) {
    RandomSeed rng(77);
    for (const char* name : kShippedMaps) {
        SCOPED_TRACE(name);
        MapHeader header;
        ASSERT_EQ(world().LoadFile(Ascii(MapPath(name)), header), 1) << world().LoadError();
        world().BeginGame();
        for (int stage = 0; stage < 2; ++stage) {
            // A day or two on: growth, movement and sight differ from the map as shipped.
            for (u32 i = 0; stage > 0 && i < 2 * world().Players().Count(); ++i) world().NextPlayer();
            const std::vector<u8> plain = SaveWith(true);
            ASSERT_EQ(SaveWith(false), plain);
            ExpectSameLoads(plain);

            // Fog of every kind, including bytes above the highest state, which load as in sight.
            std::vector<u8> fogged = plain;
            size_t block = FindLayout(plain, header, world().Width(), world().Height()).body + 4 +
                           static_cast<size_t>(world().Width()) * world().Height() * 5;
            for (u32 p = 0; p < world().Players().Count(); ++p) {
                const size_t n = plain[block] | plain[block + 1] << 8 | plain[block + 2] << 16;
                for (size_t at = block + 4; at < block + 4 + n; at += 1 + rng.Random(3))
                    fogged[at] = static_cast<u8>(rng.Random(4) == 0 ? rng.Random(256) : rng.Random(3));
                block += 4 + n;
            }
            const std::string fogLoad = LoadWith(fogged, true);
            EXPECT_EQ(fogLoad.compare(0, 2, "1 "), 0) << fogLoad;
            EXPECT_EQ(LoadWith(fogged, false), fogLoad);

            // Back to the state saved, for the next stage.
            MapHeader again;
            ASSERT_EQ(LoadBytes(plain, again), 1) << world().LoadError();
        }
    }
}

TEST_F(FileFormsTest, BrokenGridsAreRefusedAlikeInBothForms) {
    std::vector<u8> map = FileBytes(MapPath("duel.twm"));
    ASSERT_GT(map.size(), 12u);
    map[8] = 0x2A;  // a fixed seed: a map without one draws it from the clock
    MapHeader header;
    ASSERT_EQ(LoadBytes(map, header), 1);
    const size_t cells = static_cast<size_t>(world().Width()) * world().Height();
    const Layout layout = FindLayout(map, header, world().Width(), world().Height());
    const size_t tiles = layout.body + 4;
    const size_t fog = tiles + cells * 5;

    std::vector<std::vector<u8>> files;
    // Each corner of a first, middle and last tile at the highest terrain and above it.
    for (size_t cell : {size_t(0), cells / 2 + 3, cells - 1})
        for (int corner = 0; corner < 4; ++corner)
            for (u32 terrain : {6u, 7u, 8u, 11u, 15u}) {
                std::vector<u8> f = map;
                u32 word = f[tiles + 4 * cell] | f[tiles + 4 * cell + 1] << 8;
                const int shift = 12 - 4 * corner;
                word = (word & ~(0xFu << shift)) | terrain << shift;
                f[tiles + 4 * cell] = static_cast<u8>(word);
                f[tiles + 4 * cell + 1] = static_cast<u8>(word >> 8);
                files.push_back(f);
            }
    // Avatars: none, the last there is, and beyond the list.
    for (u16 avatar : {u16(0xFFFF), u16(0), u16(0x7FFE), u16(0xFFFE)}) {
        std::vector<u8> f = map;
        f[tiles + 4 * 5 + 2] = static_cast<u8>(avatar);
        f[tiles + 4 * 5 + 3] = static_cast<u8>(avatar >> 8);
        files.push_back(f);
    }
    // A fog block of the wrong size, and cuts inside the tiles, the costs and the fog.
    std::vector<u8> wrongFog = map;
    wrongFog[fog] = 5;
    files.push_back(wrongFog);
    for (size_t cut : {tiles + 2, tiles + cells * 2 + 1, tiles + cells * 4 + 3, fog + 2, fog + 4 + cells / 3})
        files.emplace_back(map.begin(), map.begin() + cut);

    for (size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(i);
        ExpectSameLoads(files[i]);
    }
    // The cases above hold refusals as well as good files.
    EXPECT_EQ(LoadWith(files[1], false).compare(0, 2, "0 "), 0) << LoadWith(files[1], false);
    EXPECT_EQ(LoadWith(files[0], false).compare(0, 2, "1 "), 0) << LoadWith(files[0], false);
}

class SmallFileTest : public SmallWorld {
protected:
    void SetUp() override {
        SmallWorld::SetUp();
        for (int i = 0; i < 3; ++i) AddHeroTemplate(0);
        db().BuildHeroPool();
        MakeMap(8, 8);
    }

    std::vector<u8> Save() {
        BytesStream out;
        world().Save(out);
        return out.bytes;
    }
    int Load(const std::vector<u8>& bytes) {
        BytesStream in;
        in.bytes = bytes;
        u32 magic = 0;
        in.Read(&magic, 4);
        MapHeader header;
        if (!header.Read(in)) return 0;
        return world().Load(header, in);
    }
};

TEST_F(SmallFileTest, InconsistentPlacementsAreRefused) {
    const char* const cases[] = {"a guard and an item on one cell", "a hero on another hero's cell",
                                 "a hero off the map", "a map hero without an owner"};
    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE(cases[c]);
        SetUp();
        Player* p = AddPlayer(0);
        Hero* a = PlaceHero(0, p, Point(1, 1));
        if (c == 0) {
            world().AddMapGuard(new MapGuard(world(), Point(4, 4), 0, 5, 10, MapGuard::MayJoin, 0));
            MapItem* item = new PlainItem(world(), Point(5, 5), 5);
            world().AddMapItem(item);
            item->x = item->y = 4;  // saved on the guard's cell
        } else if (c == 1) {
            Hero* b = PlaceHero(1, p, Point(2, 2));
            b->x = 1;
            b->y = 1;
        } else if (c == 2) {
            a->x = 40;
        } else {
            PlaceHero(1, AddPlayer(1), Point(3, 3));
        }
        std::vector<u8> bytes = Save();
        if (c == 3) {
            // The second player's hero names colour 1; drop that player from the file by
            // making the hero name a colour no player has.
            MemoryStream record;
            Hero* h = ObjectAs<Hero>(world().ObjectAt(Point(3, 3)));
            h->Save(record);
            for (size_t i = 0; i + record.Length() <= bytes.size(); ++i)
                if (std::memcmp(bytes.data() + i, record.Data(), record.Length()) == 0) bytes[i + 2] = 0xFF;
        }
        world().Clear();
        db().ClearHeroPool();
        EXPECT_EQ(Load(bytes), 0);
        EXPECT_STRNE(world().LoadError(), "");
    }
}

TEST_F(SmallFileTest, AHeroTypeUsedTwiceIsRefused) {
    Player* p = AddPlayer(0);
    Hero* first = PlaceHero(0, p, Point(1, 1));
    PlaceHero(1, p, Point(5, 5));
    std::vector<u8> bytes = Save();
    MemoryStream record;
    first->Save(record);
    size_t at = std::string::npos;
    for (size_t i = 0; i + record.Length() <= bytes.size(); ++i)
        if (std::memcmp(bytes.data() + i, record.Data(), record.Length()) == 0) {
            at = i;
            break;
        }
    ASSERT_NE(at, std::string::npos);
    // The second map hero's type follows the first record: make it the first one's type.
    bytes[at + record.Length()] = 0;
    world().Clear();
    db().ClearHeroPool();
    EXPECT_EQ(Load(bytes), 0);
    EXPECT_NE(std::string(world().LoadError()).find("twice"), std::string::npos) << world().LoadError();
}

TEST_F(SmallFileTest, AHeroOnAConstructionsEntryCellLoads) {
    CastleType* type = const_cast<CastleType*>(AddCastleType(0, 1));
    type->cells.Append(CellOffset{-1, 0});
    type->cells.Append(CellOffset{0, -1});
    Player* p = AddPlayer(0);
    Castle* castle = new Castle(world(), type, Point(4, 4), String(u"Keep"));
    castle->SetOwner(0);
    world().AddCastle(castle);
    PlaceHero(0, p, Point(4, 4));
    world().SetTerrainCost(3, 4, -128);  // around the gate
    world().SetTerrainCost(4, 3, -128);
    const std::vector<u8> bytes = Save();
    ASSERT_EQ(Load(bytes), 1) << world().LoadError();
    Hero* hero = ObjectAs<Hero>(world().ObjectAt(Point(4, 4)));
    ASSERT_NE(hero, nullptr);
    EXPECT_NE(ObjectAs<Castle>(hero->objectUnder), nullptr);
    EXPECT_EQ(Save(), bytes);
}

TEST_F(SmallFileTest, AnIncomeBuildingOfAFormatOneCastleCountsOnceAndMovesWholeOnCapture) {
    // A small castle of faction 0 lists types 0, 1, 2, 3, 4, 36, 37, 38, 42, 43, 46, 47, 53:
    // index 10 is type 46, one of resource 1 a day. The castle itself brings 500 of resource 0.
    const CastleType* type = AddCastleType(0, 1);
    AddPlayer(0);
    PlaceHero(0, AddPlayer(1), Point(1, 1));  // a player with nothing is in no saved game
    Castle* castle = new Castle(world(), type, Point(4, 4), String(u"Qz"));
    castle->SetOwner(0);
    world().AddCastle(castle);
    ASSERT_EQ(castle->Buildings().At(10)->Type(), 46);
    std::vector<u8> bytes = Save();

    // The castle record: u16 type, name (u32 length, UTF-16), s8 owner, s16 x, s16 y, a 42-byte
    // garrison, u8 can-build flag, then the buildings block, here format 2 with no building.
    const u8 name[] = {2, 0, 0, 0, 'Q', 0, 'z', 0};
    size_t at = std::string::npos;
    for (size_t i = 0; i + sizeof name <= bytes.size(); ++i)
        if (std::memcmp(bytes.data() + i, name, sizeof name) == 0) at = i + sizeof name + 1 + 2 + 2 + 42 + 1;
    ASSERT_NE(at, std::string::npos);
    ASSERT_LE(at + 3, bytes.size());
    ASSERT_EQ(std::vector<u8>(bytes.begin() + at, bytes.begin() + at + 3), (std::vector<u8>{2, 0, 0}));
    // Format 1: u16 count, then per building u16 index and a byte the reader skips.
    const std::vector<u8> formatOne = {1, 1, 0, 10, 0, 1};
    bytes.erase(bytes.begin() + at, bytes.begin() + at + 3);
    bytes.insert(bytes.begin() + at, formatOne.begin(), formatOne.end());

    ASSERT_EQ(Load(bytes), 1) << world().LoadError();
    Player* first = world().FindPlayer(0);
    Player* second = world().FindPlayer(1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(first->Castles().Count(), 1u);
    Castle* loaded = first->Castles().First();
    ASSERT_TRUE(loaded->FindBuilding(46)->IsBuilt());
    EXPECT_EQ(first->Bonus()[Stat::Income + 0], 500);
    EXPECT_EQ(first->Bonus()[Stat::Income + 1], 1) << "counted once";

    loaded->SetOwner(1);
    EXPECT_EQ(first->Bonus()[Stat::Income + 0], 0);
    EXPECT_EQ(first->Bonus()[Stat::Income + 1], 0) << "the old owner keeps nothing";
    EXPECT_EQ(second->Bonus()[Stat::Income + 0], 500);
    EXPECT_EQ(second->Bonus()[Stat::Income + 1], 1);
}

TEST_F(SmallFileTest, AFileWithoutPlayersIsRefused) {
    AddPlayer(0);
    std::vector<u8> bytes = Save();
    BytesStream in;
    in.bytes = bytes;
    u32 magic = 0;
    in.Read(&magic, 4);
    MapHeader header;
    ASSERT_TRUE(header.Read(in));
    header.players.Clear();
    EXPECT_EQ(world().Load(header, in), 0);
}

TEST_F(SmallFileTest, ASavedGameGoesOnWithTheSequenceItWasSavedWith) {
    Player* p = AddPlayer(0);
    PlaceHero(0, p, Point(1, 1));
    world().Seed().SetState(777);
    const std::vector<u8> bytes = Save();
    RandomSeed expected(777);
    ASSERT_EQ(Load(bytes), 1);
    EXPECT_EQ(world().Seed().Next(), expected.Next());
}

// Where a header field lies, from the layout: magic, version, seed, size index, name, description,
// day, player count, then 36 bytes a player slot (colour, flag, controller, kind, 7 x u32, 2 x u16).
size_t ResourceAt(World& world, size_t slot, int resource) {
    const size_t texts = 4 + 2 * world.Name().Length() + 4 + 2 * world.Description().Length();
    return 4 + 4 + 4 + 1 + texts + 4 + 2 + 36 * slot + 4 + 4 * static_cast<size_t>(resource);
}

void PutU32(std::vector<u8>& bytes, size_t at, u32 v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<u8>(v >> (8 * i));
}

size_t Find(const std::vector<u8>& bytes, const MemoryStream& record) {
    for (size_t i = 0; i + record.Length() <= bytes.size(); ++i)
        if (std::memcmp(bytes.data() + i, record.Data(), record.Length()) == 0) return i;
    return std::string::npos;
}

// States no game can reach: a saved game names them, the loader refuses it and says where.
TEST_F(SmallFileTest, ImpossibleStatesAreRefusedWithWhereTheyLie) {
    struct Case {
        const char* what;
        int resource;  // -1: the pool hero case
        u32 amount;
        const char* reason;
    } const cases[] = {
        {"-5 gold", 0, static_cast<u32>(-5), "player 1 holds -5 of resource 0"},
        {"INT_MIN ore (one flipped bit)", 2, 0x80000000u, "player 1 holds -2147483648 of resource 2"},
        {"a pool hero with a map cell", -1, 0, "in the pool at (2, 3), not off the map"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        PlaceHero(0, AddPlayer(0), Point(1, 1));
        PlaceHero(1, AddPlayer(1, PlayerKind::Computer), Point(5, 5));
        std::vector<u8> bytes = Save();
        std::string offset;
        if (c.resource >= 0) {
            const size_t at = ResourceAt(world(), 1, c.resource);
            PutU32(bytes, at, c.amount);
            offset = "(file offset " + std::to_string(at) + ")";
        } else {
            MemoryStream record;
            Hero* pooled = db().heroPool.heroes[0];
            pooled->Save(record);
            const size_t at = Find(bytes, record);
            ASSERT_NE(at, std::string::npos);
            bytes[at + 3] = 2;  // u16 type, s8 owner, s16 x, s16 y
            bytes[at + 4] = 0;
            bytes[at + 5] = 3;
            bytes[at + 6] = 0;
        }
        world().Clear();
        db().ClearHeroPool();
        EXPECT_EQ(Load(bytes), 0);
        const std::string error = world().LoadError();
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_NE(error.find(offset), std::string::npos) << error;
        EXPECT_EQ(world().Players().Count(), 0u);
    }
}

// The costs stored under a building are not trusted: a file whose bytes open the cells around
// a castle's gate loads with those cells blocked again, and the gate itself stays open.
TEST_F(SmallFileTest, CostsUnderABuildingFollowFromTheBuilding) {
    CastleType* type = const_cast<CastleType*>(AddCastleType(0, 1));
    type->cells.Append(CellOffset{0, 0});
    type->cells.Append(CellOffset{-1, 0});
    type->cells.Append(CellOffset{0, -1});
    type->cells.Append(CellOffset{-1, -1});
    Player* p = AddPlayer(0);
    PlaceHero(0, p, Point(1, 6));
    Castle* castle = new Castle(world(), type, Point(4, 4), String(u"Keep"));
    castle->SetOwner(0);
    world().AddCastle(castle);
    world().SetTerrainCost(5, 5, -3);      // blocked ground stays as it is
    const std::vector<u8> bytes = Save();  // the fixture's costs: 8 on every cell
    ASSERT_EQ(Load(bytes), 1) << world().LoadError();
    const Grid<i8>& costs = world().TerrainCosts();
    EXPECT_EQ(costs.At(3, 4), -128);
    EXPECT_EQ(costs.At(4, 3), -128);
    EXPECT_EQ(costs.At(3, 3), -128);
    EXPECT_EQ(costs.At(4, 4), 8) << "the gate";
    EXPECT_EQ(costs.At(5, 4), 8);
    EXPECT_EQ(costs.At(5, 5), -3);
}

// A list longer than its 16-bit count is not saved: the save fails and the old file stays;
// 65535 entries, the most the field holds, save and load back.
TEST_F(SmallFileTest, ListsLongerThanTheirCountFieldAreNotSaved) {
    TempFolder folder;
    ASSERT_TRUE(folder.Write("save01.tws", "the previous save"));
    const String path = folder.Path("save01.tws");
    Hero* hero = PlaceHero(0, AddPlayer(0), Point(1, 1));
    TimedEffect marker;
    marker.source = 7;
    for (int i = 0; i < 65535; ++i) hero->Effects().Append(marker);
    ASSERT_EQ(world().SaveFile(path), 1);
    MapHeader header;
    ASSERT_EQ(world().LoadFile(path, header), 1) << world().LoadError();
    hero = ObjectAs<Hero>(world().ObjectAt(Point(1, 1)));
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->Effects().Count(), 65535u);

    ASSERT_TRUE(folder.Write("save01.tws", "the previous save"));
    hero->Effects().Append(marker);
    EXPECT_EQ(world().SaveFile(path), 0);
    std::ifstream in(folder.NativePath("save01.tws"), std::ios::binary);
    std::stringstream kept;
    kept << in.rdbuf();
    EXPECT_EQ(kept.str(), "the previous save");
    BytesStream out;
    EXPECT_EQ(world().Save(out), 0);
    EXPECT_TRUE(out.bytes.empty()) << "nothing written";
}

// A file must end where its layout ends, also past 4 GiB, where a 32-bit size wraps around to
// the size of the good part.
TEST_F(SmallFileTest, AFileThatGoesOnAfterItsLayoutIsRefused) {
    PlaceHero(0, AddPlayer(0), Point(1, 1));
    TempFolder folder;
    const std::vector<u8> good = Save();
    for (const u64 extra : {u64{1}, u64{1} << 32}) {
        SCOPED_TRACE(extra);
        const std::string native = folder.NativePath("long.tws");
        ASSERT_TRUE(folder.Write("long.tws", std::string(good.begin(), good.end())));
        ASSERT_EQ(truncate(native.c_str(), static_cast<off_t>(good.size() + extra)), 0);  // zeros, sparse
        MapHeader header;
        EXPECT_EQ(world().LoadFile(folder.Path("long.tws"), header), 0);
        EXPECT_STRNE(world().LoadError(), "");
        std::remove(native.c_str());
    }
}

}  // namespace
