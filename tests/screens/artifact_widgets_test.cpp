// The artifact widgets under the stylus: equipping from the backpack and back, exchanges, the
// requirement test of the equip slots, the backpack's wrapping row and the list view's taps.
#include <vector>

#include "engine/ui/ui_root.h"
#include "engine/ui/view.h"
#include "screens/artifact_widgets.h"
#include "screens/hero_info_dialogs.h"
#include "support/screens/dialog_answerer.h"
#include "support/world/small_world.h"

namespace {

// Drives equip slots and a backpack, bound to one hero, with stylus drags and taps, and checks
// what ends up in the hero's artifacts and stats. SetUp makes the hero and four artifacts, then
// puts three slots and the backpack on one panel, joined by a shared drag group. The drag tests
// fill the artifacts directly, drag between computed cell centres, and then read the hero back
// instead of the widgets. Since the widgets look at the live hero, a test can add artifacts or
// raise his level between two drags. The list view test stands apart and calls the pen handlers
// itself.
class ArtifactWidgetsTest : public SmallWorld {
protected:
    static constexpr i32 kCell = 32;
    static constexpr i32 kBackpackY = 100;

    void SetUp() override {
        SmallWorld::SetUp();
        ASSERT_TRUE(ui.Ok());
        MakeMap(8, 8);
        AddHeroTemplate(0);
        db().BuildHeroPool();
        hero = PlaceHero(0, AddPlayer(0), Point(2, 2));
        // Sword and shield raise different stats, so after an exchange the tests can tell which of
        // the two bonuses is in force.
        StatBlock attack;
        attack[Stat::Attack] = 2;
        StatBlock defence;
        defence[Stat::Defence] = 3;
        sword = AddArtifact(4, 0, -1, attack);
        shield = AddArtifact(4, 0, -1, defence);
        crown = AddArtifact(3);
        relic = AddArtifact(4, 5);  // needs level 5
        panel = new View(&ui.Root(), Rect(0, 0, 320, 240), VIEW_PLAIN, 1, VIEW_VISIBLE | VIEW_ENABLED);
        // Slots 3 and 4 take position type 4 (sword, shield, relic) and slot 7 takes type 3
        // (crown), which gives the tests both a matching pair and a mismatch.
        const i32 slots[] = {3, 4, 7};
        for (int i = 0; i < 3; ++i) {
            equip[i] =
                new EquipSlot(&group, &ui.Root(), db(), nullptr, Point(10 + 40 * i, 20), Size(kCell, kCell), 10 + i);
            equip[i]->Bind(hero, slots[i]);
            panel->AddChild(equip[i]);
        }
        backpack = new ArtifactBackpack(&group, &ui.Root(), db(), nullptr, Point(10, kBackpackY), Size(kCell, kCell), 3,
                                        1, 20);
        backpack->Bind(hero);
        panel->AddChild(backpack);
        ui.Root().SetMainView(panel);
        ui.Pump();
    }
    void TearDown() override {
        // The root must let go of the panel before it is deleted, or it would keep a dangling main
        // view.
        ui.Root().SetMainView(nullptr);
        delete panel;
        SmallWorld::TearDown();
    }
    Point EquipCentre(int i) const { return Point(10 + 40 * i + kCell / 2, 20 + kCell / 2); }
    // The first cell starts 16 pixels in, leaving room for the back arrow, and cells are one pixel
    // apart: cell 1 is centred at x = 10 + 16 + 33 + 16 = 75.
    static Point BackpackCentre(int cell) { return Point(10 + 16 + cell * (kCell + 1) + kCell / 2, kBackpackY + 16); }
    void Drag(Point a, Point b) {
        ui.Drag(a.x, a.y, b.x, b.y, 4);
        ui.Pump();
    }
    // A copy in backpack order, so the comparisons check positions as well as contents.
    std::vector<u16> Backpack() const {
        return std::vector<u16>(hero->Artifacts().Backpack().begin(), hero->Artifacts().Backpack().end());
    }

    UiHarness ui;
    Hero* hero = nullptr;
    u16 sword = 0, shield = 0, crown = 0, relic = 0;
    ArtifactDragGroup group;
    View* panel = nullptr;
    EquipSlot* equip[3] = {};
    ArtifactBackpack* backpack = nullptr;
};

TEST_F(ArtifactWidgetsTest, EquipFromTheBackpackAndExchangeWithAnOccupiedSlot) {
    hero->Artifacts().AddToBackpack(sword);
    hero->Artifacts().AddToBackpack(shield);
    const i32 attack = hero->GetStat(Stat::Attack), defence = hero->GetStat(Stat::Defence);

    Drag(BackpackCentre(0), EquipCentre(0));
    EXPECT_EQ(hero->Artifacts().Slot(3).artifact, sword);
    EXPECT_EQ(hero->GetStat(Stat::Attack), attack + 2);
    EXPECT_EQ(Backpack(), (std::vector<u16>{shield}));

    // The shield takes the sword's place, the sword the shield's in the backpack.
    Drag(BackpackCentre(0), EquipCentre(0));
    EXPECT_EQ(hero->Artifacts().Slot(3).artifact, shield);
    EXPECT_EQ(Backpack(), (std::vector<u16>{sword}));
    EXPECT_EQ(hero->GetStat(Stat::Attack), attack);
    EXPECT_EQ(hero->GetStat(Stat::Defence), defence + 3);

    // The crown's position type is another: refused.
    hero->Artifacts().AddToBackpack(crown);
    // The exchange left the sword in cell 0, so the crown was appended to cell 1.
    Drag(BackpackCentre(1), EquipCentre(1));
    EXPECT_TRUE(hero->Artifacts().Slot(4).IsEmpty());
    Drag(BackpackCentre(1), EquipCentre(2));
    EXPECT_EQ(hero->Artifacts().Slot(7).artifact, crown);
}

TEST_F(ArtifactWidgetsTest, RequirementRefusedBySlotsButNotByTheBackpack) {
    hero->Artifacts().AddToBackpack(relic);
    hero->Artifacts().AddToBackpack(sword);
    const Point from = BackpackCentre(0), to = EquipCentre(0);
    // The drag is done by hand and not with Drag(), because ownDrag has to be inspected while the
    // pen is still down.
    ui.PenDown(from.x, from.y);
    ui.PenMove(from.x + 8, from.y);
    ui.PenMove(to.x, to.y);
    ui.Pump();
    ASSERT_NE(backpack->ownDrag, nullptr);
    // The slot under the pen is recorded as the target even though it refuses; the refusal shows
    // only in dropPosition being -1.
    EXPECT_EQ(backpack->ownDrag->target, equip[0]);
    EXPECT_EQ(backpack->ownDrag->dropPosition, -1);
    ui.PenUp(to.x, to.y);
    ui.Pump();
    EXPECT_TRUE(hero->Artifacts().Slot(3).IsEmpty());
    EXPECT_EQ(Backpack(), (std::vector<u16>{relic, sword}));

    // Within the backpack the two change places.
    Drag(BackpackCentre(0), BackpackCentre(1));
    EXPECT_EQ(Backpack(), (std::vector<u16>{sword, relic}));
    hero->level = 5;
    // The relic is now in cell 1 after changing places, and the same drag that failed at the lower
    // level succeeds at level 5.
    Drag(BackpackCentre(1), EquipCentre(1));
    EXPECT_EQ(hero->Artifacts().Slot(4).artifact, relic);
}

TEST_F(ArtifactWidgetsTest, SlotsOfOneTypeExchangeAndUnequippingAppendsOrInserts) {
    hero->Artifacts().Equip(sword, 3);
    hero->Artifacts().Equip(shield, 4);
    // Read after equipping, so it already includes the sword's 2; taking the sword off later must
    // give attack - 2.
    const i32 attack = hero->GetStat(Stat::Attack);
    Drag(EquipCentre(0), EquipCentre(1));
    EXPECT_EQ(hero->Artifacts().Slot(3).artifact, shield);
    EXPECT_EQ(hero->Artifacts().Slot(4).artifact, sword);
    EXPECT_EQ(hero->GetStat(Stat::Attack), attack);  // bonuses counted once

    hero->Artifacts().AddToBackpack(crown);
    Drag(EquipCentre(1), BackpackCentre(2));  // past the last entry: appended
    EXPECT_EQ(Backpack(), (std::vector<u16>{crown, sword}));
    EXPECT_EQ(hero->GetStat(Stat::Attack), attack - 2);
    Drag(EquipCentre(0), BackpackCentre(0));  // onto an entry: before it
    EXPECT_EQ(Backpack(), (std::vector<u16>{shield, crown, sword}));
    EXPECT_TRUE(hero->Artifacts().Slot(3).IsEmpty());
}

TEST_F(ArtifactWidgetsTest, BackpackRowWrapsAndItsArrowsIdleWhenAllFit) {
    for (u16 id : {sword, shield, crown}) hero->Artifacts().AddToBackpack(id);
    const Rect r = backpack->GetScreenRect();
    // Both points lie 7 pixels in from an end of the widget, inside the 16-pixel margins that hold
    // the arrows.
    const Point back(r.x + 7, r.y + 16), forward(r.x + r.width - 7, r.y + 16);
    ui.Tap(forward.x, forward.y);
    ui.Pump();
    EXPECT_EQ(backpack->row.firstShown, 0);  // all three fit
    hero->Artifacts().AddToBackpack(relic);
    // Four entries in three cells: the first shown entry steps through 1, 2 and 3, then wraps to
    // 0. A step back from 0 wraps to 3.
    const int expected[] = {1, 2, 3, 0};
    for (int e : expected) {
        ui.Tap(forward.x, forward.y);
        ui.Pump();
        EXPECT_EQ(backpack->row.firstShown, e);
    }
    ui.Tap(back.x, back.y);
    ui.Pump();
    EXPECT_EQ(backpack->row.firstShown, 3);
    // With entry 3 shown first, cell 1 holds entry (3 + 1) % 4 = 0.
    EXPECT_EQ(backpack->row.EntryAt(&hero->Artifacts().Backpack(), 1), 0);  // after the last, the first
    EXPECT_EQ(backpack->row.CellAt(r, forward), -1);
}

TEST(ArtifactListView, OpensInformationOnlyForTheCellPressedAndReleased) {
    UiHarness ui;
    ASSERT_TRUE(ui.Ok());
    DialogAnswerer dialogs(ui);
    Array<u16> list;
    list.Append(0);
    list.Append(1);
    ArtifactListView view(&ui.Root(), TheTestGame().Database(), nullptr, &list, Point(20, 50), Size(32, 32), 6, 1, 101);
    const Rect r = view.GetScreenRect();
    const Point cell0(r.x + 16 + 16, r.y + 16), cell1(r.x + 16 + 33 + 16, r.y + 16);
    // Pressed on one cell and released on another: the tap that follows must open nothing.
    view.OnPenDown(cell0);
    view.OnPenUp(cell1);
    view.OnTap(cell1);
    EXPECT_TRUE(dialogs.Shown().empty());
    view.OnPenDown(cell1);
    view.OnPenUp(cell1);
    view.OnTap(cell1);
    ASSERT_EQ(dialogs.Kinds(), (std::vector<std::string>{"ArtifactInfoDialog"}));
    EXPECT_EQ(dialogs.Shown()[0].frame, -1);  // no hero
}

}  // namespace
