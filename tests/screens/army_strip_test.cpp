// The army strip driven with the stylus through the headless harness: drags that merge, swap
// and move stacks, the last stack of a hero's army, split mode, and taps and double taps.
#include <vector>

#include "engine/ui/skinned_scroll_bar.h"
#include "engine/ui/toggle_button.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/view.h"
#include "screens/army_strip.h"
#include "screens/creature_info_dialog.h"
#include "screens/hero_info_dialogs.h"
#include "support/screens/dialog_answerer.h"
#include "support/world/small_world.h"
#include "world/castle.h"
#include "world/world.h"

namespace {

struct Notifications : CommandListener {
    struct Entry {
        i32 id, code, value;
    };
    std::vector<Entry> entries;
    void OnCommand(Control* sender, i32 code, i32 value) override { entries.push_back({sender->id, code, value}); }
};

// A hero strip over a garrison strip, each a drop target of the other, with a split toggle.
class ArmyStripTest : public SmallWorld {
protected:
    static constexpr i32 kCell = 35;
    static constexpr i32 kTopY = 20;
    static constexpr i32 kBottomY = 80;

    void SetUp() override {
        SmallWorld::SetUp();
        ASSERT_TRUE(ui.Ok());
        panel = new View(&ui.Root(), Rect(0, 0, 320, 240), VIEW_PLAIN, 1, VIEW_VISIBLE | VIEW_ENABLED);
        toggle =
            new ToggleButton(&ui.Root(), &notes, Rect(280, 20, 20, 71), 60, 100, VIEW_VISIBLE | VIEW_ENABLED, false);
        heroStrip = new ArmyStrip(&ui.Root(), &notes, Point(10, kTopY), toggle, Size(kCell, kCell), 101);
        garrisonStrip = new ArmyStrip(&ui.Root(), &notes, Point(10, kBottomY), toggle, Size(kCell, kCell), 102);
        heroStrip->JoinGroup(garrisonStrip);
        garrisonStrip->JoinGroup(heroStrip);
        heroStrip->SetArmy(&heroArmy, nullptr, false);
        garrisonStrip->SetArmy(&garrison, nullptr, true);
        for (View* v : {static_cast<View*>(toggle), static_cast<View*>(heroStrip), static_cast<View*>(garrisonStrip)})
            panel->AddChild(v);
        ui.Root().SetMainView(panel);
        ui.Pump();
    }
    void TearDown() override {
        ui.Root().SetMainView(nullptr);
        delete panel;
        SmallWorld::TearDown();
    }
    static Point CellCentre(i32 stripY, i32 cell) {
        return Point(10 + cell * (kCell + 1) + kCell / 2, stripY + kCell / 2);
    }
    void DragCell(i32 fromY, i32 fromCell, i32 toY, i32 toCell) {
        const Point a = CellCentre(fromY, fromCell), b = CellCentre(toY, toCell);
        ui.Drag(a.x, a.y, b.x, b.y, 4);
        ui.Pump();
    }

    UiHarness ui;
    Notifications notes;
    Army heroArmy;
    Army garrison;
    View* panel = nullptr;
    ToggleButton* toggle = nullptr;
    ArmyStrip* heroStrip = nullptr;
    ArmyStrip* garrisonStrip = nullptr;
};

TEST_F(ArmyStripTest, HerosLastStackIsNeverGivenAway) {
    heroArmy.SetSlot(0, 3, 5);
    garrison.SetSlot(2, 7, 4);

    // While it is over an empty garrison cell the drop is refused (drawn red).
    const Point a = CellCentre(kTopY, 0), over = CellCentre(kBottomY, 0);
    ui.PenDown(a.x, a.y);
    ui.PenMove(a.x + 10, a.y + 10);
    ui.PenMove(over.x, over.y);
    ui.Pump();
    ASSERT_NE(heroStrip->ownDrag, nullptr);
    EXPECT_EQ(heroStrip->ownDrag->targetStrip, garrisonStrip);
    EXPECT_EQ(heroStrip->ownDrag->dropCell, -1);
    EXPECT_EQ(ui.Root().GetOverlay(), heroStrip->ownDrag);
    ui.PenUp(over.x, over.y);
    ui.Pump();
    EXPECT_EQ(heroStrip->ownDrag, nullptr);
    EXPECT_EQ(ui.Root().GetOverlay(), nullptr);
    EXPECT_EQ(heroArmy[0].count, 5);
    EXPECT_TRUE(garrison[0].IsEmpty());

    // Onto a different creature it swaps: the hero still has one stack.
    DragCell(kTopY, 0, kBottomY, 2);
    EXPECT_EQ(heroArmy[0].creature, 7);
    EXPECT_EQ(garrison[2].creature, 3);
    EXPECT_EQ(garrison[2].count, 5);

    // Within the hero's own strip it moves.
    DragCell(kTopY, 0, kTopY, 4);
    EXPECT_TRUE(heroArmy[0].IsEmpty());
    EXPECT_EQ(heroArmy[4].creature, 7);
    EXPECT_EQ(heroArmy[4].count, 4);
}

TEST_F(ArmyStripTest, SameCreatureMergesIntoTheDropCellAndTheSourceCellChangesNothing) {
    heroArmy.SetSlot(0, 3, 5);
    heroArmy.SetSlot(1, 4, 2);
    garrison.SetSlot(5, 3, 6);
    DragCell(kTopY, 0, kBottomY, 5);
    EXPECT_TRUE(heroArmy[0].IsEmpty());
    EXPECT_EQ(garrison[5].count, 11);

    const Army before = heroArmy;
    const Point a = CellCentre(kTopY, 1);
    ui.Drag(a.x, a.y, a.x + 8, a.y, 3);  // a drag that ends on its own cell
    ui.Pump();
    EXPECT_EQ(heroArmy, before);

    // A garrison may be emptied.
    DragCell(kBottomY, 5, kTopY, 3);
    EXPECT_TRUE(garrison.IsEmpty());
    EXPECT_EQ(heroArmy[3].count, 11);
}

// Near the largest count a drop onto the same creature fills the drop cell and the rest stays
// in the source cell, between every pair of armies the player rearranges (a hero and a castle's
// or a construction's garrison, two heroes meeting, one army's own cells); the game saved then
// loads with every creature.
TEST_F(ArmyStripTest, AMergePastTheLargestCountKeepsTheRestInTheSource) {
    constexpr i32 M = kMaxCount;
    constexpr i32 kMoved = 3, kKept = 9;
    enum Bottom { Garrison, OtherHero };
    struct Case {
        const char* what;
        Bottom bottom;
        bool fromTop, toTop;
        i32 fromCount, toCount;
        i32 fromAfter, toAfter;  // the source cell's count afterwards, 0 when emptied
    } cases[] = {
        {"a hero's stack onto the garrison's", Garrison, true, false, M - 1, M - 1, M - 2, M},
        {"the garrison's stack onto a hero's", Garrison, false, true, M, M - 5, M - 5, M},
        {"onto a full stack nothing moves", Garrison, true, false, 7, M, 7, M},
        {"within one army", Garrison, true, true, 10, M - 3, 7, M},
        {"all of them fit: the source empties", Garrison, false, true, 10, M - 10, 0, M},
        {"between two heroes meeting", OtherHero, true, false, M, M - 1, M - 1, M},
        {"far below the bound, as ever", OtherHero, false, true, 5, 6, 0, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetGame();
        AddHeroTemplate(0);
        AddHeroTemplate(0);
        db().BuildHeroPool();
        MakeMap(16, 16);
        Player* player = AddPlayer(0);
        Hero* hero = PlaceHero(0, player, Point(4, 4));
        Hero* other = PlaceHero(1, player, Point(5, 4));
        ASSERT_TRUE(hero != nullptr && other != nullptr);
        Castle* castle = new Castle(world(), AddCastleType(0, 1), Point(10, 10), String(u"Keep"));
        castle->SetOwner(player->ColourId());
        world().AddCastle(castle);

        Army& top = hero->GetArmy();
        Army& bottom = c.bottom == Garrison ? castle->Garrison() : other->GetArmy();
        top.Clear();
        bottom.Clear();
        for (Army* a : {&top, &bottom}) a->SetSlot(6, kKept, 1);  // no hero moves his last stack
        heroStrip->SetArmy(&top, hero, false);
        garrisonStrip->SetArmy(&bottom, c.bottom == Garrison ? nullptr : other, c.bottom == Garrison);
        const i32 fromCell = 0, toCell = c.fromTop == c.toTop ? 1 : 0;
        (c.fromTop ? top : bottom).SetSlot(fromCell, kMoved, c.fromCount);
        (c.toTop ? top : bottom).SetSlot(toCell, kMoved, c.toCount);

        DragCell(c.fromTop ? kTopY : kBottomY, fromCell, c.toTop ? kTopY : kBottomY, toCell);
        const CreatureStack& from = (c.fromTop ? top : bottom)[fromCell];
        const CreatureStack& to = (c.toTop ? top : bottom)[toCell];
        EXPECT_EQ(to.creature, kMoved);
        EXPECT_EQ(to.count, c.toAfter);
        EXPECT_EQ(from.creature, c.fromAfter > 0 ? kMoved : -1);
        EXPECT_EQ(from.count, c.fromAfter);
        EXPECT_EQ(top.CountOf(kMoved) + (&top == &bottom ? 0 : bottom.CountOf(kMoved)),
                  static_cast<i64>(c.fromCount) + c.toCount)
            << "creatures lost";

        const std::vector<u8> saved = SavedBytes();
        heroStrip->SetArmy(nullptr, nullptr, false);
        garrisonStrip->SetArmy(nullptr, nullptr, false);
        ASSERT_EQ(LoadSaved(saved), 1) << world().LoadError();
        EXPECT_TRUE(SavedBytes() == saved) << "the loaded game saves other bytes";
    }
}

TEST_F(ArmyStripTest, SplitModeOpensTheSplitDialogWithTheKeepFlagsOnce) {
    DialogAnswerer dialogs(ui);
    std::vector<i32> flags;
    dialogs.OnShown([&](ModalWindow* w) {
        if (SplitStackDialog* d = dynamic_cast<SplitStackDialog*>(w)) flags.push_back(d->flags);
        return true;
    });
    heroArmy.SetSlot(0, 3, 5);
    garrison.SetSlot(1, 3, 6);
    garrison.SetSlot(2, 8, 2);

    struct Case {
        i32 fromY, fromCell, toY, toCell, flags;
        const char* what;
    } cases[] = {
        {kTopY, 0, kBottomY, 0, 1, "the hero's only stack as source"},
        {kBottomY, 1, kTopY, 0, 2, "into the hero's only stack"},
        {kTopY, 0, kTopY, 3, 0, "within one strip"},
        // The target's keep bit is for a same-creature split only.
        {kBottomY, 1, kTopY, 2, 0, "onto an empty cell of the hero's strip"},
    };
    for (const Case& c : cases) {
        flags.clear();
        toggle->SetChecked(true, false);
        DragCell(c.fromY, c.fromCell, c.toY, c.toCell);
        ASSERT_EQ(flags.size(), 1u) << c.what;
        EXPECT_EQ(flags[0], c.flags) << c.what;
        EXPECT_FALSE(toggle->IsChecked()) << c.what;
    }
    EXPECT_EQ(heroArmy[0].count, 5);  // every dialog was answered with OK without moving its slider

    // A cell with another creature is never the drop cell in split mode: the release drops
    // on the last accepted cell of that strip, or nowhere.
    flags.clear();
    toggle->SetChecked(true, false);
    DragCell(kTopY, 0, kBottomY, 2);
    EXPECT_TRUE(flags.empty());
    EXPECT_FALSE(toggle->IsChecked());
}

TEST_F(ArmyStripTest, TapsDoubleTapsAndTheInformationDialog) {
    DialogAnswerer dialogs(ui);
    std::vector<int> dismiss;
    dialogs.OnShown([&](ModalWindow* w) {
        if (CreatureInfoDialog* d = dynamic_cast<CreatureInfoDialog*>(w)) dismiss.push_back(d->showDismiss);
        return true;
    });
    heroArmy.SetSlot(2, 3, 5);
    garrison.SetSlot(0, 4, 1);
    const Point c = CellCentre(kTopY, 2);
    auto tap = [&](ArmyStrip* strip, Point p) {
        strip->OnPenDown(p);
        strip->OnTap(p);
    };

    tap(heroStrip, c);
    ui.Wait(499);
    tap(heroStrip, c);
    ASSERT_EQ(notes.entries.size(), 2u);
    EXPECT_EQ(notes.entries[0].code, NotifyTap);
    EXPECT_EQ(notes.entries[0].value, 2);
    EXPECT_EQ(notes.entries[1].code, NotifyDoubleTap);
    EXPECT_EQ(dismiss, (std::vector<int>{0}));  // a hero's only stack cannot be dismissed

    notes.entries.clear();
    tap(heroStrip, c);
    ui.Wait(500);
    tap(heroStrip, c);
    ASSERT_EQ(notes.entries.size(), 2u);
    EXPECT_EQ(notes.entries[1].code, NotifyTap);

    const Point g = CellCentre(kBottomY, 0);
    tap(garrisonStrip, g);
    ui.Wait(100);
    tap(garrisonStrip, g);
    EXPECT_EQ(dismiss, (std::vector<int>{0, 1}));

    // Released over another cell: nothing is sent and the pressed cell stays.
    notes.entries.clear();
    heroStrip->OnPenDown(c);
    heroStrip->OnTap(CellCentre(kTopY, 5));
    EXPECT_TRUE(notes.entries.empty());
    EXPECT_EQ(heroStrip->pressedCell, 2);
    // Empty cells send nothing.
    tap(heroStrip, CellCentre(kTopY, 6));
    EXPECT_TRUE(notes.entries.empty());
}

TEST(SplitStackDialog, SliderRangesAndWhatOkWrites) {
    UiHarness ui;
    ASSERT_TRUE(ui.Ok());
    constexpr i32 M = kMaxCount;
    struct Case {
        CreatureStack source, target;
        i32 flags, position;
        bool cancel;
        CreatureStack sourceAfter, targetAfter;
        i32 positions;
        const char* what;
    } cases[] = {
        {{3, 1}, {}, 0, 1, false, {}, {3, 1}, 2, "one creature moved into an empty cell"},
        {{3, 10}, {3, 0}, 3, 0, false, {3, 9}, {3, 1}, 9, "both keep one: position 0"},
        {{3, 10}, {3, 0}, 3, 8, false, {3, 1}, {3, 9}, 9, "both keep one: position 8"},
        {{3, 6}, {3, 4}, 0, -1, false, {3, 6}, {3, 4}, 11, "the slider left where it started"},
        {{3, 6}, {3, 4}, 0, 10, true, {3, 6}, {3, 4}, 11, "cancelled"},
        {{3, 6}, {3, 4}, 0, 10, false, {}, {3, 10}, 11, "all into the target"},
        // Past what one stack holds the target takes at most that, and no creature is lost.
        {{3, M}, {3, M}, 0, -1, false, {3, M}, {3, M}, 1, "two full stacks"},
        {{3, M - 1}, {3, 10}, 0, 0, false, {3, M}, {3, 9}, M - 8, "the most the source takes"},
        {{3, 10}, {3, M - 1}, 2, M - 9, false, {3, 9}, {3, M}, M - 8, "the most the target takes"},
        {{3, M}, {}, 0, M - 1, false, {3, 1}, {3, M - 1}, M, "a full stack into an empty cell"},
    };
    for (const Case& c : cases) {
        CreatureStack source = c.source, target = c.target;
        SplitStackDialog d(&ui.Root(), -1, &source, &target, c.flags);
        i32 positions = -1;
        ui.Script({[&] {
            positions = d.slider->Total();
            if (c.position >= 0) {
                d.slider->SetPos(c.position);
                d.OnCommand(d.slider, NotifyScrollThumb, c.position);
            }
            Control* button = static_cast<Control*>(d.FindChild(c.cancel ? DialogCancel : DialogOk));
            d.OnCommand(button, NotifyTap, 0);
        }});
        EXPECT_EQ(d.RunModal(), c.cancel ? DialogCancel : DialogOk) << c.what;
        EXPECT_EQ(positions, c.positions) << c.what;
        EXPECT_EQ(source.creature, c.sourceAfter.creature) << c.what;
        EXPECT_EQ(source.count, c.sourceAfter.count) << c.what;
        EXPECT_EQ(target.creature, c.targetAfter.creature) << c.what;
        EXPECT_EQ(target.count, c.targetAfter.count) << c.what;
    }
}

}  // namespace
