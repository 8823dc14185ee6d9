// The loader accepts every field only within what the game itself can write: a value just past
// its range is refused with a reason naming the field, the value at the edge loads. Where play
// can reach a bound the arithmetic stops there, so what the game writes always loads again.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/memory_stream.h"
#include "support/engine/bytes_stream.h"
#include "support/world/small_world.h"
#include "world/castle.h"
#include "world/dwelling_building.h"
#include "world/hero.h"
#include "world/map_guard.h"
#include "world/map_header.h"
#include "world/player.h"
#include "world/stat_block.h"
#include "world/vis_cnst.h"
#include "world/vis_cnst_template.h"
#include "world/week_event.h"
#include "world/world.h"

namespace {

// The fields a case may change; the rest of the file is fixed.
struct Fields {
    u32 day = 12;
    u32 gold = 5000;  // player 1's resource 0
    u32 gems = 5;     // player 1's resource 6
    u8 cost = 8;      // cell (2, 2)
    u32 resourceAmount = 700;
    u32 plainValue = 5;
    u32 campGold = 400;
    u32 campAmount = 4;
    u32 chestValue = 600;
    u32 experience = 1000;  // the first map hero's
    struct Effect {
        u16 stat;
        u32 amount;
    };
    std::vector<Effect> effects = {{Stat::Morale, 1}, {0xFFFF, 0}};
    i16 poolX = 0x7FFF, poolY = 0x7FFF;      // the pool hero's cell
    i16 tavernX = 0x7FFF, tavernY = 0x7FFF;  // the tavern hero's cell
    u32 stock = 12;                          // of the castle's first dwelling
    u32 spellPoints = 0xFFFFFFFFu;           // the first map hero's (-1: his maximum)
    u32 movement = 0xFFFFFFFFu;
};

// Little-endian fields as the file layout gives them.
class Writer {
public:
    std::vector<u8> bytes;
    void U8(u32 v) { bytes.push_back(static_cast<u8>(v)); }
    void U16(u32 v) {
        U8(v);
        U8(v >> 8);
    }
    void U32(u32 v) {
        U16(v);
        U16(v >> 16);
    }
    void Text(const char16_t* s) {
        const size_t n = std::char_traits<char16_t>::length(s);
        U32(static_cast<u32>(n));
        for (size_t i = 0; i < n; ++i) U16(s[i]);
    }
    void EmptyArmy() {
        for (int i = 0; i < 7; ++i) {
            U16(0xFFFF);
            U32(0);
        }
    }
    // u16 type, then the record: owner, cell, facing, name, level, experience, skills,
    // artifacts, effects, base stats, army, spell flag, used spells, spell and movement points.
    void Hero(u16 type, i8 owner, i16 x, i16 y, u32 experience, const std::vector<Fields::Effect>& effects,
              u32 spellPoints = 0xFFFFFFFFu, u32 movement = 0xFFFFFFFFu) {
        U16(type);
        U8(static_cast<u8>(owner));
        U16(static_cast<u16>(x));
        U16(static_cast<u16>(y));
        U8(0);
        Text(u"");
        U8(0);
        U32(experience);
        U8(0);
        U16(0);
        U16(static_cast<u32>(effects.size()));
        for (const Fields::Effect& e : effects) {
            U32(7);
            U16(e.stat);
            U16(1);
            U32(e.amount);
        }
        U16(0);
        EmptyArmy();
        U8(0);
        U8(0);
        U32(spellPoints);
        U32(movement);
    }
};

constexpr int kSide = 4;

// Two players on a 4 x 4 map, each with a hero; a neutral castle with a tavern, one item of
// every kind with an amount, a guard, and a hero in the pool.
std::vector<u8> SaveBytes(const Fields& f) {
    Writer w;
    w.U32(MapHeader::kMagic);
    w.U32(14);
    w.U32(99);  // seed
    w.U8(0);    // map size index
    w.Text(u"Ranges");
    w.Text(u"");
    w.U32(f.day);
    w.U16(2);
    for (int p = 0; p < 2; ++p) {
        w.U8(static_cast<u32>(p));  // colour
        w.U8(0);                    // flag
        w.U8(0);                    // controller
        w.U8(p == 0 ? 1 : 2);       // kind
        const u32 amounts[7] = {p == 1 ? f.gold : 5000u, 10, 10, 5, 5, 5, p == 1 ? f.gems : 5u};
        for (u32 a : amounts) w.U32(a);
        w.U16(0xFFFF);
        w.U16(0xFFFF);
    }
    w.U16(0xFFFF);
    w.U16(kSide);
    w.U16(kSide);
    for (int i = 0; i < kSide * kSide; ++i) w.U32(0xFFFF1111u);  // terrain 1, no avatar
    for (int i = 0; i < kSide * kSide; ++i) w.U8(i == 2 * kSide + 2 ? f.cost : 8);
    w.U32(0);  // fog blocks: none
    w.U32(0);
    w.U16(0);  // visitable constructions
    w.U16(0);  // ownable constructions
    // A neutral castle at (3, 1): format 2 buildings, the first dwelling (index 0) with its
    // stock and the tavern (index 8) with its hero.
    w.U16(1);
    w.U16(0);
    w.Text(u"Keep");
    w.U8(0xFF);
    w.U16(3);
    w.U16(1);
    w.EmptyArmy();
    w.U8(1);
    w.U8(2);
    w.U16(2);
    w.U16(0);
    w.U8(1);
    w.U32(f.stock);
    w.U16(8);
    w.U8(1);
    w.Hero(2, -1, f.tavernX, f.tavernY, 0, {});
    // Map items: kind, cell, guards, message, then the kind's data.
    auto item = [&w](u8 kind, i16 x, i16 y) {
        w.U8(kind);
        w.U16(static_cast<u16>(x));
        w.U16(static_cast<u16>(y));
        w.EmptyArmy();
        w.Text(u"");
    };
    w.U16(4);
    item(0, 1, 0);
    w.U8(0);
    w.U32(f.resourceAmount);
    item(1, 2, 0);
    w.U32(f.plainValue);
    item(2, 3, 0);
    w.U32(f.campGold);
    w.U8(1);
    w.U32(f.campAmount);
    item(3, 0, 1);
    w.U32(f.chestValue);
    // A guard: creature, count, join roll, disposition, fixed flag, cell, name.
    w.U16(1);
    w.U16(3);
    w.U32(12);
    w.U8(50);
    w.U8(1);
    w.U8(0);
    w.U16(1);
    w.U16(1);
    w.Text(u"");
    w.U16(2);
    w.Hero(0, 0, 0, 3, f.experience, f.effects, f.spellPoints, f.movement);
    w.Hero(1, 1, 3, 3, 0, {});
    w.U16(1);
    w.Hero(3, -1, f.poolX, f.poolY, 0, {});
    return w.bytes;
}

class WorldRangesTest : public SmallWorld {
protected:
    void SetUp() override {
        SmallWorld::SetUp();
        for (int i = 0; i < 4; ++i) AddHeroTemplate(0);
        AddCastleType(0, 1);
    }

    // 1 or 0, and the loader's reason.
    int Load(const std::vector<u8>& bytes) {
        BytesStream in(bytes);
        u32 magic = 0;
        in.Read(&magic, 4);
        MapHeader header;
        if (!header.Read(in)) return 0;
        return world().Load(header, in);
    }

    std::vector<u8> Save() {
        BytesStream out;
        EXPECT_EQ(world().Save(out), 1);
        return out.bytes;
    }
};

TEST_F(WorldRangesTest, TheFixtureLoads) {
    ASSERT_EQ(Load(SaveBytes(Fields())), 1) << world().LoadError();
    EXPECT_EQ(world().Players().Count(), 2u);
    EXPECT_EQ(world().Day(), 12);
    EXPECT_EQ(world().NeutralCastles().Count(), 1u);
    EXPECT_EQ(world().MapItems().Count(), 4u);
    EXPECT_FALSE(Save().empty());
}

// Each field at the edge of its range loads; one step past it is refused, naming the field and
// the value, and saying where in the file it lies.
TEST_F(WorldRangesTest, EachFieldLoadsAtItsBoundAndIsRefusedJustPastIt) {
    using Set = void (*)(Fields&, bool past);
    struct Case {
        const char* field;
        Set set;
        const char* reason;  // part of the refusal
    } const cases[] = {
        {"day", [](Fields& f, bool past) { f.day = past ? 1000000u : 999999u; }, "day 1000000 outside 0..999999"},
        {"day -1", [](Fields& f, bool past) { f.day = past ? 0xFFFFFFFFu : 0u; }, "day 4294967295"},
        {"gold", [](Fields& f, bool past) { f.gold = past ? 1000000001u : 1000000000u; },
         "player 1 holds 1000000001 of resource 0"},
        {"gems at 2^31-1", [](Fields& f, bool past) { f.gems = past ? 0x7FFFFFFFu : 0u; },
         "player 1 holds 2147483647 of resource 6"},
        {"terrain cost 5", [](Fields& f, bool past) { f.cost = past ? 5 : 6; }, "terrain cost 5 of cell (2, 2)"},
        {"terrain cost 12", [](Fields& f, bool past) { f.cost = past ? 12 : 11; }, "terrain cost 12 of cell (2, 2)"},
        {"terrain cost 0", [](Fields& f, bool past) { f.cost = past ? 0 : 0x80; }, "terrain cost 0 of cell (2, 2)"},
        {"terrain cost 127", [](Fields& f, bool past) { f.cost = past ? 127 : 0xFF; }, "terrain cost 127"},
        {"resource item", [](Fields& f, bool past) { f.resourceAmount = past ? 1000000001u : 1000000000u; },
         "resource item amount 1000000001"},
        {"plain item", [](Fields& f, bool past) { f.plainValue = past ? 0xFFFFFFFFu : 0u; }, "item value -1"},
        {"camp gold", [](Fields& f, bool past) { f.campGold = past ? 0xFFFFFFFEu : 0xFFFFFFFFu; }, "camp gold -2"},
        {"camp amount", [](Fields& f, bool past) { f.campAmount = past ? 1000000001u : 1000000000u; },
         "camp amount 1000000001"},
        {"chest", [](Fields& f, bool past) { f.chestValue = past ? 0x7FFFFFFFu : 1000000000u; },
         "chest value 2147483647"},
        {"experience", [](Fields& f, bool past) { f.experience = past ? 1000000001u : 1000000000u; },
         "hero experience 1000000001"},
        {"effect amount",
         [](Fields& f, bool past) {
             f.effects = {{Stat::PathfindingPercent, past ? 0x7FFFFFFFu : 32767u}};
         },
         "hero effect amount 2147483647 on stat 6"},
        {"negative effect amount",
         [](Fields& f, bool past) {
             f.effects = {{Stat::Vision, past ? 0xFFFF7FFFu : 0xFFFF8000u}};
         },
         "hero effect amount -32769 on stat 7"},
        {"effects adding up on one stat",
         [](Fields& f, bool past) {
             f.effects = {{Stat::Luck, 20000}, {Stat::Luck, past ? 12768u : 12767u}};
         },
         "hero effect amount 12768 on stat 36"},
        {"a marker with an amount",
         [](Fields& f, bool past) {
             f.effects = {{0xFFFF, past ? 1u : 0u}};
         },
         "hero effect marker with amount 1"},
        {"movement points", [](Fields& f, bool past) { f.movement = past ? kMaxPoints + 1u : u32{kMaxPoints}; },
         "hero movement points 12910593 above 12910592"},
        {"movement points at 2^31-1", [](Fields& f, bool past) { f.movement = past ? 0x7FFFFFFFu : 0u; },
         "hero movement points 2147483647"},
        {"spell points", [](Fields& f, bool past) { f.spellPoints = past ? kMaxPoints + 1u : u32{kMaxPoints}; },
         "hero spell points 12910593 above 12910592"},
        {"dwelling stock", [](Fields& f, bool past) { f.stock = past ? 0x80000000u : 0x7FFFFFFFu; },
         "castle at (3, 1) has broken buildings: a dwelling's stock is negative"},
        {"tavern hero's cell",
         [](Fields& f, bool past) {
             f.tavernX = 0x7FFF;
             f.tavernY = past ? 32674 : 0x7FFF;
         },
         "castle at (3, 1) has broken buildings: the tavern's hero at (32767, 32674), not off the map"},
        {"pool hero's cell",
         [](Fields& f, bool past) {
             f.poolX = past ? -1 : 0x7FFF;
             f.poolY = past ? -1 : 0x7FFF;
         },
         "in the pool at (-1, -1), not off the map (32767, 32767)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        Fields inside;
        c.set(inside, false);
        EXPECT_EQ(Load(SaveBytes(inside)), 1) << world().LoadError();
        if (world().Players().Count() != 0) {
            // What loaded saves and loads again.
            const std::vector<u8> again = Save();
            EXPECT_EQ(Load(again), 1) << world().LoadError();
        }
        Fields past;
        c.set(past, true);
        EXPECT_EQ(Load(SaveBytes(past)), 0);
        const std::string error = world().LoadError();
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_NE(error.find("offset"), std::string::npos) << error;
        EXPECT_EQ(world().Players().Count(), 0u);
    }
}

// Income, finds and experience stop at the loader's bounds instead of wrapping: the game then
// saves a file it loads again.
TEST_F(WorldRangesTest, GainsStopAtTheBoundsAndTheSaveLoadsAgain) {
    Fields f;
    f.gold = static_cast<u32>(Resources::kMaxAmount - 10);
    f.gems = static_cast<u32>(Resources::kMaxAmount);
    f.experience = 999999990u;
    ASSERT_EQ(Load(SaveBytes(f)), 1) << world().LoadError();
    Player* second = world().FindPlayer(1);
    ASSERT_NE(second, nullptr);
    second->Bonus()[Stat::Income + 0] = 2000000000;  // far past any castle's income
    second->Bonus()[Stat::Income + 6] = 1;
    second->Heroes().First()->Base()[Stat::Income + 6] = 30000;
    world().NewDay();
    EXPECT_EQ(second->GetResources()[0], Resources::kMaxAmount);
    EXPECT_EQ(second->GetResources()[6], Resources::kMaxAmount);
    second->AddResource(6, -2000000000);
    EXPECT_EQ(second->GetResources()[6], 0) << "nor below nothing";

    Hero* hero = world().FindPlayer(0)->Heroes().First();
    hero->AddExperience(2000000000);
    EXPECT_EQ(hero->experience, kMaxExperience);
    hero->Base()[Stat::Attack] = kMaxBaseStat;
    Building* dwelling = world().NeutralCastles().First()->Buildings().At(0);
    ASSERT_NE(dwelling, nullptr);
    static_cast<DwellingBuilding*>(dwelling)->stock = 0x7FFFFFFF;
    world().NewWeek();
    EXPECT_EQ(static_cast<DwellingBuilding*>(dwelling)->stock, 0x7FFFFFFF) << "growth stops at the largest count";
    world().SetDay(World::kMaxDay - 1);
    world().NewDay();
    EXPECT_EQ(world().Day(), World::kMaxDay) << "the last day comes";
    world().NewDay();
    EXPECT_EQ(world().Day(), World::kMaxDay) << "the calendar stops at its last day";

    const std::vector<u8> saved = Save();
    ASSERT_EQ(Load(saved), 1) << world().LoadError();
    EXPECT_EQ(world().FindPlayer(1)->GetResources()[0], Resources::kMaxAmount);
    EXPECT_EQ(world().Day(), World::kMaxDay);
}

// A negative count of spell or movement points, whatever its size, stands for the hero's
// maximum: it loads as the maximum that -1 gives.
TEST_F(WorldRangesTest, NegativePointsLoadAsTheHerosMaxima) {
    for (const u32 points : {0xFFFFFFFFu, 0xFFFFFFFEu, static_cast<u32>(-1000), 0x80000000u}) {
        SCOPED_TRACE(static_cast<i32>(points));
        Fields f;
        f.spellPoints = points;
        f.movement = points;
        f.effects = {{Stat::Knowledge, 4}};
        ASSERT_EQ(Load(SaveBytes(f)), 1) << world().LoadError();
        const Hero* hero = world().FindPlayer(0)->Heroes().First();
        EXPECT_EQ(hero->spellPoints, 40) << "ten a point of Knowledge";
        EXPECT_EQ(hero->movementPoints, hero->MaxMovement());
        EXPECT_GT(hero->movementPoints, 0);
    }
}

// Spell points a day takes away (a negative regain) stop at none: a negative count would load
// as the hero's maximum.
TEST_F(WorldRangesTest, ADayThatTakesSpellPointsStopsAtNoneAndTheSaveLoadsAgain) {
    Fields f;
    f.spellPoints = 20;
    f.effects = {{Stat::Knowledge, 5}, {Stat::ManaRegen, 0xFFFF8000u}};  // the most a file may take away
    ASSERT_EQ(Load(SaveBytes(f)), 1) << world().LoadError();
    Hero* hero = world().FindPlayer(0)->Heroes().First();
    ASSERT_EQ(hero->MaxSpellPoints(), 50);
    hero->NewDay();
    EXPECT_EQ(hero->spellPoints, 0);
    ASSERT_EQ(Load(Save()), 1) << world().LoadError();
    EXPECT_EQ(world().FindPlayer(0)->Heroes().First()->spellPoints, 0);
}

// Every count of creatures and every hero's points that play makes grow stops at its bound,
// and the game saved then loads again with the same amounts.
TEST_F(WorldRangesTest, CountsAndPointsStopAtTheirBoundsAndTheSaveLoadsAgain) {
    ASSERT_EQ(Load(SaveBytes(Fields())), 1) << world().LoadError();
    Hero* hero = world().FindPlayer(0)->Heroes().First();
    Army& army = hero->GetArmy();
    army.Clear();
    army.SetSlot(0, 3, kMaxCount - 3);
    EXPECT_TRUE(army.Add(3, 10)) << "joining, recruiting or raising into the stack";
    army.SetSlot(1, 4, kMaxCount);
    army.SetSlot(2, 4, kMaxCount);
    EXPECT_TRUE(army.MergeDuplicates());
    army.SetSlot(3, 5, kMaxCount - 1);
    army[3].Grow(1);
    world().MapGuards().First()->stack.count = kMaxCount - 2;
    world().NewWeek();  // the wandering guard grows

    // A maximum past the bound, a movement site on top of it, a mana site's multiple of it.
    hero->Bonus()[Stat::MovePercent] = 2000000000;
    hero->Bonus()[Stat::Knowledge] = 2000000000;
    EXPECT_EQ(hero->MaxMovement(), kMaxPoints);
    EXPECT_EQ(hero->MaxSpellPoints(), kMaxPoints);
    hero->NewDay();
    EXPECT_EQ(hero->movementPoints, kMaxPoints);
    MovementCnstTemplate well(i16(0), u16(0), i16(1), i16(2), i16(3), 400);
    ManaCnstTemplate spring(i16(0), u16(1), i16(1), i16(2), i16(3), 2);
    for (VisCnstTemplate* t : {static_cast<VisCnstTemplate*>(&well), static_cast<VisCnstTemplate*>(&spring)}) {
        std::unique_ptr<VisCnst> site(ObjectAs<VisCnst>(t->CreateInstance(world(), Point(2, 2))));
        ASSERT_NE(site, nullptr);
        site->ApplyEffect(hero);
    }
    EXPECT_EQ(hero->movementPoints, kMaxPoints);
    EXPECT_EQ(hero->spellPoints, kMaxPoints);
    hero->Bonus()[Stat::MovePercent] -= 2000000000;
    hero->Bonus()[Stat::Knowledge] = 0;
    hero->Bonus()[Stat::MovePercent] -= 20000;  // a maximum below nothing is none
    EXPECT_EQ(hero->MaxMovement(), 0);

    CreatureDwellingTemplate camp(i16(0), u16(2), i16(1), i16(2), i16(3), 3);
    std::unique_ptr<CreatureDwelling> dwelling(ObjectAs<CreatureDwelling>(camp.CreateInstance(world(), Point(2, 2))));
    ASSERT_NE(dwelling, nullptr);
    dwelling->available = kMaxCount - 1;
    dwelling->OnNewWeek(WeekEvent());
    EXPECT_EQ(dwelling->available, kMaxCount);

    const std::vector<u8> saved = Save();
    ASSERT_EQ(Load(saved), 1) << world().LoadError();
    hero = world().FindPlayer(0)->Heroes().First();
    const i32 counts[4] = {kMaxCount, kMaxCount, 0, kMaxCount};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(hero->GetArmy()[i].count, counts[i]) << "slot " << i;
    EXPECT_EQ(world().MapGuards().First()->stack.count, kMaxCount);
    EXPECT_EQ(hero->movementPoints, kMaxPoints);
    EXPECT_EQ(hero->spellPoints, kMaxPoints);
}

// Losing his last hero and castle puts a player out, so no saved game holds a player with
// neither; one in a file could never be put out (on a map of one cell nothing can reach him).
TEST_F(WorldRangesTest, APlayerWithNeitherHeroesNorCastlesIsRefused) {
    std::vector<u8> bytes = SaveBytes(Fields());
    // The second map hero's owner: the byte after his u16 type, the last but one record.
    Writer hero;
    hero.Hero(1, 1, 3, 3, 0, {});
    Writer pool;
    pool.Hero(3, -1, 0x7FFF, 0x7FFF, 0, {});
    const size_t owner = bytes.size() - pool.bytes.size() - 2 - hero.bytes.size() + 2;
    ASSERT_EQ(bytes[owner], 1);
    bytes[owner] = 0;  // both heroes now red's
    EXPECT_EQ(Load(bytes), 0);
    const std::string error = world().LoadError();
    EXPECT_NE(error.find("player 1 has neither heroes nor castles"), std::string::npos) << error;
    EXPECT_NE(error.find("file offset"), std::string::npos) << error;
}

}  // namespace
