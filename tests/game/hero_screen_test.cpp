// The hero screen and the hero meeting screen driven through the headless harness on the
// game's own application, so that their switches reach the game: the tiles, skill slots and
// pages, equipping through the paper doll, dismissal, stepping between heroes, and stacks and
// artifacts changing hands at a meeting. Pictures are saved into TW_SHOT_DIR when set.
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/game.h"
#include "engine/gfx/font_set.h"
#include "engine/platform/application.h"
#include "engine/platform/program_paths.h"
#include "engine/ui/icon_tab_bar.h"
#include "engine/ui/toggle_button.h"
#include "engine/ui/ui_root.h"
#include "screens/army_strip.h"
#include "screens/artifact_widgets.h"
#include "screens/castle_pages.h"
#include "screens/castle_screen.h"
#include "screens/hero_info_dialogs.h"
#include "screens/hero_meeting_screen.h"
#include "screens/hero_screen.h"
#include "screens/map_encounter_dialogs.h"
#include "screens/spell_book.h"
#include "support/screens/dialog_answerer.h"
#include "support/engine/gfx_fixtures.h"
#include "support/world/small_world.h"
#include "support/engine/ui_harness.h"
#include "world/castle.h"
#include "world/map_item.h"
#include "world/own_cnst.h"
#include "world/own_cnst_template.h"

namespace {

Point Centre(const Rect& r) { return Point(r.x + r.width / 2, r.y + r.height / 2); }
Point Centre(const View* v) { return Centre(v->GetScreenRect()); }

class HeroScreens : public SmallWorld {
protected:
    void SetUp() override {
        SmallWorld::SetUp();
        ASSERT_TRUE(ui.Ok());
        if (!dialogs.Shown().empty()) dialogs.Clear();
        if (!UiHarness::HasGamePictures()) GTEST_SKIP() << "the game's data are not built";
        MakeMap(10, 10);
        for (int i = 0; i < 3; ++i) {
            AddHeroTemplate(i % 2);
            HeroTemplate* t = db().heroPool.templates[static_cast<u32>(i)];
            t->nameText = static_cast<i16>(1022 + i);
            t->portrait = static_cast<u16>(1335 + i);
            t->largePortrait = static_cast<u16>(1383 + i);
        }
        db().BuildHeroPool();
        StatBlock attack;
        attack[Stat::Attack] = 3;
        sword = AddArtifact(4, 0, -1, attack);  // a hand
        db().artifacts[sword]->picture = 1;
        player = AddPlayer(2);
        world().SetCurrentPlayer(player);
        world().SetLocalPlayer(player);
        hero = PlaceHero(0, player, Point(2, 2));
        second = PlaceHero(1, player, Point(5, 5));
        player->SetCurrentHero(hero);
        hero->GetArmy().Clear();
        hero->GetArmy().SetSlot(0, 12, 25);
        hero->GetArmy().SetSlot(2, 13, 8);
        second->GetArmy().Clear();
        second->GetArmy().SetSlot(0, 20, 4);
    }
    void TearDown() override {
        TheGame.DeleteScreens();
        ui.Pump();
        SmallWorld::TearDown();
    }

    HeroScreen* OpenHeroScreen() {
        TheGame.SwitchScreen(Game::HeroView);
        ui.Pump();
        return TheGame.CurrentScreenIndex() == Game::HeroView ? static_cast<HeroScreen*>(TheGame.CurrentScreen())
                                                              : nullptr;
    }
    void Shoot(const char* name) {
        const char* dir = std::getenv("TW_SHOT_DIR");
        EXPECT_TRUE(ui.SaveBmp(std::string(dir != nullptr ? dir : ::testing::TempDir().c_str()) + "/" + name + ".bmp"));
    }
    void Drag(Point a, Point b) {
        ui.Drag(a.x, a.y, b.x, b.y, 4);
        ui.Pump();
    }
    void Tap(Point p) {
        ui.Tap(p.x, p.y);
        ui.Pump();
    }

    UiHarness ui{TheApplication, &TheGame};
    DialogAnswerer dialogs{ui};
    Player* player = nullptr;
    Hero* hero = nullptr;
    Hero* second = nullptr;
    u16 sword = 0;
};

TEST_F(HeroScreens, ExperienceTileTellsWhatTheNextLevelStillNeeds) {
    hero->level = 1;
    hero->experience = 120;
    HeroScreen* screen = OpenHeroScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->hero, hero);
    EXPECT_EQ(screen->shownPage, 0);
    Shoot("hero_screen_skills");
    auto* page = static_cast<HeroSkillsPage*>(screen->pages[0]);
    Tap(Centre(page->tiles[0]));
    ASSERT_EQ(dialogs.Kinds(), (std::vector<std::string>{"PictureMessageDialog"}));
    EXPECT_EQ(dialogs.Shown()[0].text, Utf8(String::Format(GameText(63), 380)));
    EXPECT_EQ(dialogs.Shown()[0].title, Utf8(String::Format(u"%s %d", GameText(235), 1)));
    EXPECT_EQ(dialogs.Shown()[0].frame, 2);
    // The other tiles only show.
    dialogs.Clear();
    for (int i = 1; i < 5; ++i) Tap(Centre(page->tiles[i]));
    EXPECT_TRUE(dialogs.Shown().empty());
}

// The values of the experience, spell point and movement tiles stay inside their outlined boxes:
// no part of a digit, nor a ring around it, cuts the outline.
TEST_F(HeroScreens, StatValuesStayInsideTheirBoxes) {
    hero->experience = 124;
    hero->spellPoints = 10;
    hero->movementPoints = 5;
    HeroScreen* screen = OpenHeroScreen();
    ASSERT_NE(screen, nullptr);
    auto* page = static_cast<HeroSkillsPage*>(screen->pages[0]);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const Rect r = page->tiles[i]->GetScreenRect();
        const Rect box(r.x + r.width / 2 - 16, r.y + r.height - 12, 33, 10);
        EXPECT_EQ(ui.CountPixels(Rect(box.x, box.y, box.width, 1), 0xC404), box.width);
        EXPECT_EQ(ui.CountPixels(Rect(box.x, box.y + box.height - 1, box.width, 1), 0xC404), box.width);
        EXPECT_EQ(ui.CountPixels(Rect(box.x, box.y, 1, box.height), 0xC404), box.height);
        EXPECT_EQ(ui.CountPixels(Rect(box.x + box.width - 1, box.y, 1, box.height), 0xC404), box.height);
        // The digits are drawn.
        EXPECT_GT(ui.CountPixels(Rect(box.x + 1, box.y + 1, box.width - 2, box.height - 2), 0xFFE0), 10);
    }
}

// Experience beyond 32 bits (a saved game holds up to 4,294,967,295) shows as the number, not
// as a negative one; at the highest level nothing more is needed.
TEST_F(HeroScreens, ExperienceBeyondThirtyTwoBitsShowsAsANumberThatFitsItsBox) {
    hero->level = kMaxHeroLevel;
    hero->experience = 4294967295ll;
    HeroScreen* screen = OpenHeroScreen();
    ASSERT_NE(screen, nullptr);
    Shoot("hero_screen_most_experience");
    auto* page = static_cast<HeroSkillsPage*>(screen->pages[0]);
    const Rect r = page->tiles[0]->GetScreenRect();
    // The value box grows from its 31 pixels up to the tile's bevel for a number that needs it.
    const Rect box(r.x + 2, r.y + r.height - 11, r.width - 4, 8);
    // The digits the tile shows, against the number drawn alone in the same style, centred in
    // the tile: in full when it fits inside the bevel, else in millions (thousands are only for
    // numbers below a million).
    TextStyle style{0, 0xFFE0, kTransparentKey, 255};
    const char16_t* expected =
        TheFontSet.MeasureLine(style, String(u"4294967295")).width <= box.width ? u"4294967295" : u"4294M";
    auto drawn = [&](const char16_t* text) {
        Image16 alone(Size(320, 240));
        alone.FillRect(Rect(0, 0, 320, 240), 0x0000, 255);
        TheFontSet.DrawLine(style, alone, Point(box.x, box.y), String(text), box, ALIGN_CENTER);
        std::vector<u16> pixels;
        for (i32 y = box.y; y < box.y + box.height; ++y)
            for (i32 x = box.x; x < box.x + box.width; ++x) pixels.push_back(alone.At(x, y) == 0xFFE0);
        return pixels;
    };
    std::vector<u16> shown;
    for (i32 y = box.y; y < box.y + box.height; ++y)
        for (i32 x = box.x; x < box.x + box.width; ++x) shown.push_back(ui.Pixel(x, y) == 0xFFE0);
    EXPECT_EQ(shown, drawn(expected));
    EXPECT_NE(shown, drawn(u"-1"));
    Tap(Centre(page->tiles[0]));
    ASSERT_EQ(dialogs.Kinds(), (std::vector<std::string>{"PictureMessageDialog"}));
    EXPECT_EQ(dialogs.Shown()[0].text, Utf8(String::Format(GameText(63), 0)));
}

// The rows of the portrait panel (0, 22, 56, 197) below the portrait holding a pixel of the colour,
// grouped into runs of adjacent rows: {first row, last row}.
std::vector<std::pair<i32, i32>> RowRuns(UiHarness& ui, u16 colour) {
    std::vector<std::pair<i32, i32>> runs;
    for (i32 y = 22 + 55; y < 22 + 197; ++y) {
        if (ui.CountPixels(Rect(0, y, 56, 1), colour) == 0) continue;
        if (!runs.empty() && runs.back().second == y - 1)
            runs.back().second = y;
        else
            runs.push_back({y, y});
    }
    return runs;
}

TEST_F(HeroScreens, PortraitPanelSpreadsTheFourStatsOverThePanel) {
    for (int i = 0; i < 4; ++i) hero->Base()[i] = 10 + i;
    ASSERT_NE(OpenHeroScreen(), nullptr);
    Shoot("hero_screen_portrait_panel");
    const auto names = RowRuns(ui, 0xFE10), values = RowRuns(ui, 0xFFE0);
    ASSERT_EQ(names.size(), 4u);
    ASSERT_EQ(values.size(), 4u);
    // Each name with its value under it, the same way for all four; the four blocks a quarter
    // of the 142 rows under the portrait apart, and as much room above the first as below the
    // last.
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(values[i].first - names[i].first, values[0].first - names[0].first) << i;
        EXPECT_LT(names[i].second, values[i].first) << i;
        if (i > 0) {
            EXPECT_EQ(names[i].first - names[i - 1].first, 142 / 4) << i;
        }
    }
    const i32 above = names[0].first - (22 + 55), below = (22 + 197) - 1 - values[3].second;
    EXPECT_LE(std::abs(above - below), 2) << above << " above, " << below << " below";
}

TEST_F(HeroScreens, SkillSlotsShowTheHeldSkillsAndExplainThem) {
    hero->Skills().Upgrade(4);
    hero->Skills().Upgrade(9);
    hero->Skills().Upgrade(9);
    HeroScreen* screen = OpenHeroScreen();
    ASSERT_NE(screen, nullptr);
    auto* page = static_cast<HeroSkillsPage*>(screen->pages[0]);
    ASSERT_NE(page->skills[0]->skill, nullptr);
    ASSERT_NE(page->skills[1]->skill, nullptr);
    EXPECT_EQ(page->skills[1]->skill->skill, 9);
    for (int i = 2; i < 8; ++i) EXPECT_EQ(page->skills[i]->skill, nullptr) << i;
    Shoot("hero_screen_skill_slots");

    Tap(Centre(page->skills[5]));  // empty: nothing
    EXPECT_TRUE(dialogs.Shown().empty());
    bool checked = false;
    dialogs.OnShown([&](ModalWindow* w) {
        if (auto* info = dynamic_cast<SkillInfoDialog*>(w)) {
            EXPECT_EQ(info->skill, 9);
            EXPECT_EQ(info->level, 1);
            checked = true;
        }
        return true;
    });
    Tap(Centre(page->skills[1]));
    EXPECT_TRUE(checked);

    // A newly selected hero rebinds the slots.
    player->NextHero();
    ui.Pump();
    EXPECT_EQ(screen->hero, second);
    EXPECT_EQ(page->skills[0]->skill, nullptr);
    EXPECT_EQ(page->strip->army, &second->GetArmy());
}

TEST_F(HeroScreens, KeysStepThroughTheEnabledPagesOnly) {
    HeroScreen* screen = OpenHeroScreen();
    ASSERT_NE(screen, nullptr);
    struct Step {
        HardwareButton key;
        int page;
    };
    const Step steps[] = {{BTN_LEFT, 0},  {BTN_UP, 0},   {BTN_RIGHT, 1}, {BTN_RIGHT, 2},
                          {BTN_RIGHT, 2}, {BTN_DOWN, 2}, {BTN_LEFT, 1}};
    for (const Step& s : steps) {
        EXPECT_TRUE(screen->OnKeyDown(s.key));
        EXPECT_EQ(screen->shownPage, s.page) << s.key;
        EXPECT_EQ(screen->toolbar->tabs->selectedTab, s.page);
        for (int p = 0; p < HeroScreen::kPageCount; ++p) EXPECT_EQ(screen->pages[p]->visible, p == s.page ? 1 : 0);
    }
    EXPECT_FALSE(screen->OnKeyDown(BTN_ENTER));
    // A tap on the tab bar chooses the page too; the fourth tab is refused.
    const Rect tabs = screen->toolbar->tabs->GetScreenRect();
    Tap(Point(tabs.x + 16, tabs.y + 10));
    EXPECT_EQ(screen->shownPage, 0);
    Tap(Point(tabs.x + 16 + 96, tabs.y + 10));
    EXPECT_EQ(screen->shownPage, 0);
}

TEST_F(HeroScreens, SpellsPageListsTheHerosSpellsAndTheKeysWalkThem) {
    for (u16 spell : {0, 5, 12, 20}) hero->Spells().Learn(spell);
    HeroScreen* screen = OpenHeroScreen();
    ASSERT_NE(screen, nullptr);
    screen->SelectPage(2);
    ui.Pump();
    SpellBookPanel* panel = static_cast<HeroSpellsPage*>(screen->pages[2])->panel;
    EXPECT_EQ(panel->hero, hero);
    EXPECT_EQ(panel->kindMask, kAllSpells);
    ASSERT_GT(panel->list->GetItemCount(), 1);
    Shoot("hero_screen_spells");
    EXPECT_EQ(panel->list->Selected(), 0);
    EXPECT_TRUE(screen->OnKeyDown(BTN_DOWN));
    EXPECT_EQ(panel->list->Selected(), 1);
    EXPECT_TRUE(screen->OnKeyDown(BTN_UP));
    EXPECT_EQ(panel->list->Selected(), 0);
    // Another hero, another book.
    player->NextHero();
    EXPECT_EQ(panel->hero, second);
}

TEST_F(HeroScreens, EquippingThroughThePaperDollChangesTheStats) {
    hero->Artifacts().AddToBackpack(sword);
    const i32 attack = hero->GetStat(Stat::Attack);
    HeroScreen* screen = OpenHeroScreen();
    ASSERT_NE(screen, nullptr);
    screen->OnKeyDown(BTN_RIGHT);
    ui.Pump();
    auto* page = static_cast<HeroArtifactsPage*>(screen->pages[1]);
    const Point cell = Centre(page->backpack->row.CellRect(page->backpack->GetScreenRect(), 0));
    Drag(cell, Centre(page->slots[4]));  // the second hand
    EXPECT_EQ(page->slots[4]->Artifact(), sword);
    EXPECT_TRUE(hero->Artifacts().Backpack().IsEmpty());
    EXPECT_EQ(hero->GetStat(Stat::Attack), attack + 3);
    Shoot("hero_screen_equipped");

    Drag(Centre(page->slots[4]), cell);
    EXPECT_EQ(page->slots[4]->Artifact(), ArtifactSlot::kNoArtifact);
    EXPECT_EQ(hero->Artifacts().Backpack().Count(), 1u);
    EXPECT_EQ(hero->GetStat(Stat::Attack), attack);
}

TEST_F(HeroScreens, EquipSlotsSitApartOnThePaperDoll) {
    // Page 1 lays its fourteen slots out from page (65, 5), some left of and above that point;
    // the paper doll drawn there must lie under every slot and round it, the free page (the
    // empty fourth page, same rectangle) showing nowhere next to a slot.
    HeroScreen* screen = OpenHeroScreen();
    ASSERT_NE(screen, nullptr);
    screen->SelectPage(3);
    ui.Pump();
    const Rect pageRect = screen->pages[3]->GetScreenRect();
    Image16 bare(ui.Back().Bounds().GetSize());
    ui.Back().Blit(bare, Point(0, 0));
    screen->SelectPage(1);
    ui.Pump();
    Shoot("hero_screen_equipment");
    auto* page = static_cast<HeroArtifactsPage*>(screen->pages[1]);
    for (int i = 0; i < HeroArtifactsPage::kSlots; ++i) {
        SCOPED_TRACE("slot " + std::to_string(i));
        const Rect r = page->slots[i]->GetScreenRect();
        for (int j = 0; j < HeroArtifactsPage::kSlots; ++j) {
            if (j == i) continue;
            Rect withOutline = page->slots[j]->GetScreenRect();
            withOutline.Inflate(1);
            EXPECT_FALSE(r.Intersects(withOutline)) << "slot " << j;
        }
        // The pixels next to the slot's black outline, all four sides round.
        Rect ring = r;
        ring.Inflate(2);
        int bareNext = 0;
        for (i32 x = ring.x; x < ring.x + ring.width; ++x)
            for (i32 y = ring.y; y < ring.y + ring.height; ++y) {
                const bool edge =
                    x == ring.x || y == ring.y || x == ring.x + ring.width - 1 || y == ring.y + ring.height - 1;
                if (!edge) continue;
                EXPECT_TRUE(pageRect.Contains(Point(x, y))) << x << ", " << y;
                bareNext += ui.Pixel(x, y) == bare.At(x, y);
            }
        EXPECT_EQ(bareNext, 0) << "pixels of the bare page beside the slot";
    }
}

TEST_F(HeroScreens, DismissAsksAndTheScreenFollowsTheResult) {
    // A castle keeps the player in the game without heroes.
    Castle* castle = new Castle(world(), AddCastleType(0, 1), Point(8, 1), String(u"Keep"));
    castle->SetOwner(2);
    world().AddCastle(castle);
    HeroScreen* screen = OpenHeroScreen();
    ASSERT_NE(screen, nullptr);
    const Point dismiss = Centre(screen->toolbar->FindChild(HeroScreen::kDismissId));

    dialogs.Answer({DialogNo});
    Tap(dismiss);
    ASSERT_EQ(dialogs.Kinds(), (std::vector<std::string>{"QuestionDialog"}));
    EXPECT_EQ(dialogs.Shown()[0].title, Utf8(hero->GetName()));
    EXPECT_EQ(dialogs.Shown()[0].text, Utf8(GameText(HeroScreen::kDismissQuestionText)));
    EXPECT_EQ(player->Heroes().Count(), 2u);

    // Yes: the next hero is shown.
    dialogs.Clear();
    ui.Wait(1000);  // not a double tap
    dialogs.Answer({DialogYes});
    Tap(dismiss);
    EXPECT_EQ(player->Heroes().Count(), 1u);
    EXPECT_EQ(TheGame.CurrentScreen(), screen);
    EXPECT_EQ(screen->hero, second);

    // The last one: back to the map; the screen goes once its tap has been handled.
    dialogs.Clear();
    ui.Wait(1000);
    dialogs.Answer({DialogYes});
    Tap(dismiss);
    EXPECT_EQ(player->Heroes().Count(), 0u);
    EXPECT_EQ(TheGame.CurrentScreenIndex(), Game::Adventure);
    EXPECT_EQ(TheGame.ScreenAt(Game::HeroView), nullptr);
}

TEST_F(HeroScreens, NameBarStepsBetweenHeroesAndCloseReturnsToTheMap) {
    PlaceHero(2, player, Point(7, 7));
    HeroScreen* screen = OpenHeroScreen();
    ASSERT_NE(screen, nullptr);
    const Point next = Centre(screen->nameBar->FindChild(HeroScreen::kNextId));
    const Point previous = Centre(screen->nameBar->FindChild(HeroScreen::kPreviousId));
    Tap(next);
    EXPECT_EQ(screen->hero, second);
    ui.Wait(1000);
    Tap(previous);
    EXPECT_EQ(screen->hero, hero);
    // A quick second tap steps again.
    ui.Tap(previous.x, previous.y);
    ui.Tap(previous.x, previous.y);
    ui.Pump();
    EXPECT_EQ(screen->hero, second);
    EXPECT_EQ(player->CurrentHero(), second);

    Tap(Centre(screen->toolbar->FindChild(HeroScreen::kCloseId)));
    EXPECT_EQ(TheGame.CurrentScreenIndex(), Game::Adventure);
}

TEST_F(HeroScreens, MeetingExchangesStacksAndArtifactsButKeepsTheLastStack) {
    hero->Artifacts().AddToBackpack(sword);
    TheGame.OnHeroesMeet(hero, second);
    ui.Pump();
    ASSERT_EQ(TheGame.CurrentScreenIndex(), Game::HeroMeeting);
    auto* screen = static_cast<HeroMeetingScreen*>(TheGame.CurrentScreen());
    EXPECT_EQ(screen->upper->hero, hero);
    EXPECT_EQ(screen->lower->hero, second);
    Shoot("hero_meeting");

    auto cell = [](ArmyStrip* strip, int i) {
        const Rect r = strip->GetScreenRect();
        return Point(r.x + strip->cellWidth * i + strip->cellWidth / 2, r.y + r.height / 2);
    };
    // The lower hero's only stack stays with him.
    Drag(cell(screen->lower->strip, 0), cell(screen->upper->strip, 4));
    EXPECT_EQ(second->GetArmy()[0].creature, 20);
    EXPECT_TRUE(hero->GetArmy()[4].IsEmpty());
    // A stack of the upper hero goes down.
    Drag(cell(screen->upper->strip, 2), cell(screen->lower->strip, 3));
    EXPECT_TRUE(hero->GetArmy()[2].IsEmpty());
    EXPECT_EQ(second->GetArmy()[3].creature, 13);
    EXPECT_EQ(second->GetArmy()[3].count, 8);

    // Artifacts between the backpacks.
    const Rect up = screen->upper->backpack->GetScreenRect();
    const Rect down = screen->lower->backpack->GetScreenRect();
    Drag(Centre(screen->upper->backpack->row.CellRect(up, 0)), Centre(screen->lower->backpack->row.CellRect(down, 0)));
    EXPECT_TRUE(hero->Artifacts().Backpack().IsEmpty());
    ASSERT_EQ(second->Artifacts().Backpack().Count(), 1u);
    EXPECT_EQ(second->Artifacts().Backpack()[0], sword);

    // The split toggles mirror each other.
    Tap(Centre(screen->upper->split));
    EXPECT_TRUE(screen->upper->split->IsChecked());
    EXPECT_TRUE(screen->lower->split->IsChecked());
    Tap(Centre(screen->lower->split));
    EXPECT_FALSE(screen->upper->split->IsChecked());

    Tap(Centre(screen->bar->FindChild(HeroMeetingScreen::kCloseId)));
    EXPECT_EQ(TheGame.CurrentScreenIndex(), Game::Adventure);
    EXPECT_EQ(TheGame.ScreenAt(Game::HeroMeeting), nullptr);
}

TEST_F(HeroScreens, ComputerHeroesMeetWithoutAScreen) {
    Player* computer = AddPlayer(4, PlayerKind::Computer);
    Hero* a = PlaceHero(2, computer, Point(8, 8));
    TheGame.SwitchScreen(Game::SurveyMap);
    TheGame.OnHeroesMeet(a, a);
    EXPECT_EQ(TheGame.CurrentScreenIndex(), Game::SurveyMap);
}

// Whatever a drag widget in the tree still shows of a stroke: a pressed cell or slot, a drag
// of its own, a drag hovering over it.
void CollectHighlights(const View* view, std::string* out) {
    if (const auto* strip = dynamic_cast<const ArmyStrip*>(view)) {
        if (strip->pressedCell != -1 || strip->ownDrag != nullptr || strip->hoveringDrag != nullptr)
            *out += " army strip " + std::to_string(strip->id);
    }
    if (const auto* target = dynamic_cast<const ArtifactDragTarget*>(view)) {
        if (target->ownDrag != nullptr || target->hoveringDrag != nullptr)
            *out += " artifact target " + std::to_string(target->id);
    }
    if (const auto* slot = dynamic_cast<const EquipSlot*>(view)) {
        if (slot->pressed != 0 || slot->tapArmed != 0) *out += " pressed equip slot " + std::to_string(slot->slot);
    }
    if (const auto* backpack = dynamic_cast<const ArtifactBackpack*>(view)) {
        if (backpack->pressedCell != -1 || backpack->tapArmed != 0) *out += " pressed backpack";
    }
    for (const View* child : view->children) CollectHighlights(child, out);
}

TEST_F(HeroScreens, ADragCutShortChangesNothing) {
    // Every drag source and target of the screens, the pen held over a target that would take
    // the drop when the stroke is cut short: the window loses the focus, a button turns the
    // page, a second pen goes down, or the target is hidden. The stroke ends without a drop.
    StatBlock knowledge;
    knowledge[Stat::Knowledge] = 2;
    const u16 crown = AddArtifact(0, 0, -1, knowledge);
    db().artifacts[crown]->picture = 1;
    const u16 shield = AddArtifact(4);
    db().artifacts[shield]->picture = 1;
    hero->Artifacts().Equip(crown, 0);
    hero->Artifacts().Equip(shield, 3);
    hero->Artifacts().AddToBackpack(sword);
    second->Artifacts().AddToBackpack(sword);
    Castle* castle = new Castle(world(), AddCastleType(0, 1), Point(2, 2), String(u"Keep"));  // where the hero stands
    castle->SetOwner(player->ColourId());
    world().AddCastle(castle);
    world().PutHeroOnCell(hero, Point(2, 2));  // the hero stands in the castle
    castle->Garrison().SetSlot(1, 14, 30);
    OwnCnstTemplate mineType(0, 0, 0, OwnCnstTemplate::kNoPicture, 2);
    OwnCnst mine(world(), &mineType, Point(4, 4));
    mine.Guards().SetSlot(0, 36, 9);

    auto stripCell = [](const ArmyStrip* strip, int i) {
        const Rect r = strip->GetScreenRect();
        return Point(r.x + strip->cellWidth * i + strip->cellWidth / 2, r.y + r.height / 2);
    };
    auto backpackCell = [](const ArtifactBackpack* b, int i) { return Centre(b->row.CellRect(b->GetScreenRect(), i)); };
    auto heroScreen = [&](int page) {
        HeroScreen* screen = OpenHeroScreen();
        if (screen != nullptr && page == 1) {
            screen->OnKeyDown(BTN_RIGHT);
            ui.Pump();
        }
        return screen;
    };
    auto artifactsPage = [&] {
        HeroScreen* screen = heroScreen(1);
        return screen != nullptr ? static_cast<HeroArtifactsPage*>(screen->pages[1]) : nullptr;
    };
    auto meeting = [&] {
        TheGame.OnHeroesMeet(hero, second);
        ui.Pump();
        return static_cast<HeroMeetingScreen*>(TheGame.CurrentScreen());
    };
    auto armyPage = [&] {
        hero->EnterCastle(castle, true);
        auto* screen = static_cast<CastleScreen*>(TheGame.CurrentScreen());
        screen->ShowPage(CastleScreen::kArmyPage);
        ui.Pump();
        return static_cast<ArmyPage*>(screen->PageAt(CastleScreen::kArmyPage));
    };
    struct Stroke {
        Point from, to;
    };
    struct Case {
        const char* name;
        std::function<Stroke()> open;  // on a screen of the game
        bool garrisonDialog;           // in the garrison dialog instead, from guards (0) or hero (1)
        int dialogSource;
        std::vector<HardwareButton> pageKeys;  // the buttons that turn the screen's page
    } cases[] = {
        {"hero screen: stack onto an empty cell",
         [&] {
             const ArmyStrip* s = static_cast<HeroSkillsPage*>(heroScreen(0)->pages[0])->strip;
             return Stroke{stripCell(s, 0), stripCell(s, 4)};
         },
         false,
         0,
         {BTN_RIGHT}},
        {"hero screen: stack onto another creature",
         [&] {
             const ArmyStrip* s = static_cast<HeroSkillsPage*>(heroScreen(0)->pages[0])->strip;
             return Stroke{stripCell(s, 0), stripCell(s, 2)};
         },
         false,
         0,
         {BTN_RIGHT}},
        {"hero screen: worn crown into the backpack",
         [&] {
             const HeroArtifactsPage* p = artifactsPage();
             return Stroke{Centre(p->slots[0]), backpackCell(p->backpack, 2)};
         },
         false,
         0,
         {BTN_LEFT, BTN_RIGHT}},
        {"hero screen: backpack onto the free hand",
         [&] {
             const HeroArtifactsPage* p = artifactsPage();
             return Stroke{backpackCell(p->backpack, 0), Centre(p->slots[4])};
         },
         false,
         0,
         {BTN_LEFT, BTN_RIGHT}},
        {"hero screen: backpack onto the held hand",
         [&] {
             const HeroArtifactsPage* p = artifactsPage();
             return Stroke{backpackCell(p->backpack, 0), Centre(p->slots[3])};
         },
         false,
         0,
         {BTN_LEFT, BTN_RIGHT}},
        {"hero screen: hand to hand",
         [&] {
             const HeroArtifactsPage* p = artifactsPage();
             return Stroke{Centre(p->slots[3]), Centre(p->slots[4])};
         },
         false,
         0,
         {BTN_LEFT, BTN_RIGHT}},
        {"meeting: stack to the other hero",
         [&] {
             const HeroMeetingScreen* m = meeting();
             return Stroke{stripCell(m->upper->strip, 0), stripCell(m->lower->strip, 3)};
         },
         false,
         0,
         {}},
        {"meeting: artifact to the other backpack",
         [&] {
             const HeroMeetingScreen* m = meeting();
             return Stroke{backpackCell(m->upper->backpack, 0), backpackCell(m->lower->backpack, 0)};
         },
         false,
         0,
         {}},
        {"castle: garrison to the hero",
         [&] {
             const ArmyPage* p = armyPage();
             return Stroke{stripCell(p->garrison, 1), stripCell(p->heroArmy, 5)};
         },
         false,
         0,
         {BTN_LEFT, BTN_RIGHT}},
        {"castle: hero to the garrison",
         [&] {
             const ArmyPage* p = armyPage();
             return Stroke{stripCell(p->heroArmy, 0), stripCell(p->garrison, 1)};
         },
         false,
         0,
         {BTN_LEFT, BTN_RIGHT}},
        {"garrison dialog: guards to the hero", nullptr, true, 0, {}},
        {"garrison dialog: hero to the guards", nullptr, true, 1, {}},
    };

    struct State {
        Army armies[4];
        u16 worn[2][kArtifactSlotCount];
        std::vector<u16> backpacks[2];
        i32 attack, knowledge, maxMana;
    };
    auto snapshot = [&] {
        State s;
        s.armies[0] = hero->GetArmy();
        s.armies[1] = second->GetArmy();
        s.armies[2] = castle->Garrison();
        s.armies[3] = mine.Guards();
        const Hero* both[2] = {hero, second};
        for (int h = 0; h < 2; ++h) {
            for (int i = 0; i < kArtifactSlotCount; ++i) s.worn[h][i] = both[h]->Artifacts().Slot(i).artifact;
            for (u16 id : both[h]->Artifacts().Backpack()) s.backpacks[h].push_back(id);
        }
        s.attack = hero->GetStat(Stat::Attack);
        s.knowledge = hero->GetStat(Stat::Knowledge);
        s.maxMana = hero->MaxSpellPoints();
        return s;
    };
    auto expectSame = [&](const State& a, const State& b) {
        for (int i = 0; i < 4; ++i) EXPECT_EQ(a.armies[i], b.armies[i]) << "army " << i;
        for (int h = 0; h < 2; ++h) {
            for (int i = 0; i < kArtifactSlotCount; ++i) EXPECT_EQ(a.worn[h][i], b.worn[h][i]) << "slot " << i;
            EXPECT_EQ(a.backpacks[h], b.backpacks[h]);
        }
        EXPECT_EQ(a.attack, b.attack);
        EXPECT_EQ(a.knowledge, b.knowledge);
        EXPECT_EQ(a.maxMana, b.maxMana);
    };
    // The pen goes down, moves past the drag threshold and rests over the target.
    auto press = [&](const Stroke& s) {
        ui.PenDown(s.from.x, s.from.y);
        ui.PenMove(s.from.x + 8, s.from.y + 8);
        ui.PenMove(s.to.x, s.to.y);
    };
    // The drop would be taken here.
    auto expectOverATarget = [&] {
        const DragOverlay* overlay = ui.Root().GetOverlay();
        ASSERT_NE(overlay, nullptr) << "no drag";
        if (const auto* army = dynamic_cast<const ArmyDragItem*>(overlay)) {
            EXPECT_NE(army->targetStrip, nullptr);
            EXPECT_NE(army->dropCell, -1);
        } else {
            const auto* artifact = dynamic_cast<const ArtifactDragItem*>(overlay);
            ASSERT_NE(artifact, nullptr);
            EXPECT_NE(artifact->target, nullptr);
            EXPECT_NE(artifact->dropPosition, -1);
        }
    };
    // The view the drop would go to.
    auto hoveredTarget = [&]() -> View* {
        const DragOverlay* overlay = ui.Root().GetOverlay();
        if (const auto* army = dynamic_cast<const ArmyDragItem*>(overlay)) return army->targetStrip;
        if (const auto* artifact = dynamic_cast<const ArtifactDragItem*>(overlay)) return artifact->target;
        return nullptr;
    };
    // How the stroke is cut short, the pen resting over the target; the pen is lifted there after.
    struct Cut {
        std::string name;
        std::function<void(const Stroke&)> cut;
    };
    View* hidden = nullptr;
    bool movedOverHidden = false;
    auto hideTarget = [&] {
        hidden = hoveredTarget();
        ASSERT_NE(hidden, nullptr);
        hidden->visible = 0;
    };
    std::vector<Cut> commonCuts = {
        {"the focus lost",
         [](const Stroke&) {
             sys::headless::FocusLost();
             sys::headless::FocusGained();
         }},
        {"a second pen", [&](const Stroke& s) { ui.PenDown(s.to.x + 2, s.to.y); }},
        {"the target hidden under the pen", [&](const Stroke&) { hideTarget(); }},
        {"the target hidden, the pen moved on it",
         [&](const Stroke& s) {
             hideTarget();
             ui.PenMove(s.to.x + 1, s.to.y);
             movedOverHidden = true;
         }},
    };
    // Once the pen has moved over a hidden target, the drag shows no target (the red tint).
    auto expectNoTargetShown = [&] {
        if (movedOverHidden) {
            EXPECT_EQ(hoveredTarget(), nullptr) << "the hidden target shows the drop";
        }
        movedOverHidden = false;
    };
    auto cutsOf = [&](const Case& c) {
        std::vector<Cut> cuts = commonCuts;
        for (HardwareButton key : c.pageKeys)
            cuts.push_back({key == BTN_LEFT ? "the page turned by Left" : "the page turned by Right",
                            [&, key](const Stroke&) { ui.KeyPress(key); }});
        return cuts;
    };
    auto expectNothingShown = [&](const View* tree) {
        EXPECT_EQ(ui.Root().GetOverlay(), nullptr);
        std::string left;
        CollectHighlights(tree, &left);
        EXPECT_EQ(left, "");
    };
    auto showHiddenAgain = [&] {
        if (hidden != nullptr) hidden->visible = 1;
        hidden = nullptr;
    };

    for (const Case& c : cases) {
        for (const Cut& cut : cutsOf(c)) {
            SCOPED_TRACE(std::string(c.name) + ", " + cut.name);
            const State before = snapshot();
            if (!c.garrisonDialog) {
                const Stroke stroke = c.open();
                press(stroke);
                ui.Pump();
                expectOverATarget();
                cut.cut(stroke);
                ui.Pump();
                expectNoTargetShown();
                ui.PenUp(stroke.to.x, stroke.to.y);
                ui.Pump();
                ui.Pump();
                expectSame(before, snapshot());
                showHiddenAgain();
                expectNothingShown(TheGame.CurrentScreen());
                TheGame.ShowAdventureMap();
                ui.Pump();
                continue;
            }
            GarrisonDialog dialog(&ui.Root(), hero, &mine);
            dialogs.OnShown([](ModalWindow*) { return false; });
            Stroke stroke;
            ui.Script({[] {},
                       [&] {
                           const ArmyStrip* from = c.dialogSource == 0 ? dialog.guardStrip : dialog.heroStrip;
                           const ArmyStrip* to = c.dialogSource == 0 ? dialog.heroStrip : dialog.guardStrip;
                           stroke = Stroke{stripCell(from, 0), stripCell(to, 5)};
                           press(stroke);
                       },
                       [] {}, [] {},
                       [&] {
                           expectOverATarget();
                           cut.cut(stroke);
                       },
                       [] {},
                       [&] {
                           expectNoTargetShown();
                           ui.PenUp(stroke.to.x, stroke.to.y);
                       },
                       [] {}, [] {},
                       [&] {
                           expectSame(before, snapshot());
                           showHiddenAgain();
                           expectNothingShown(&dialog);
                           dialog.EndModal(DialogOk);
                       }});
            EXPECT_EQ(dialog.RunModal(), DialogOk);
            EXPECT_TRUE(ui.ScriptDone());
        }
    }
}

}  // namespace

namespace {

// Depth first: the first view with the id under the view.
View* FindView(View* view, i32 id) {
    if (view == nullptr) return nullptr;
    for (View* child : view->children) {
        if (child->id == id) return child;
        if (View* found = FindView(child, id)) return found;
    }
    return nullptr;
}

// As a new player would: from the map to the hero screen by its toolbar button, an artifact
// found on the map equipped, the spells looked at, then a walk onto the second hero and the
// armies swapped at the meeting.
TEST_F(HeroScreens, PlayedFromTheAdventureMap) {
    std::u16string folder;
    for (char c : std::string(TW_GAME_DIR) + "/") folder += static_cast<char16_t>(c);
    GameDatabase data;
    ASSERT_EQ(data.LoadFrom(String(folder.c_str())), 1);
    ASSERT_GT(data.artifacts.Count(), 0u);
    const Artifact* real = data.artifacts[0];
    StatBlock bonus;
    bonus[Stat::Defence] = 2;
    db().artifacts.Append(new BonusArtifact(real->nameText, real->descriptionText, real->value, real->slotType, 0, -1,
                                            real->picture, bonus));
    const u16 found = static_cast<u16>(db().artifacts.Count() - 1);
    for (u16 spell : {1, 8, 30}) hero->Spells().Learn(spell);

    TheGame.SwitchScreen(Game::Adventure);
    ui.Pump();
    ASSERT_EQ(TheGame.CurrentScreenIndex(), Game::Adventure);
    Shoot("play_1_map");

    // The artifact lying on the map is picked up: its information, then it is worn at once.
    const i32 defence = hero->GetStat(Stat::Defence);
    ArtifactItem item(world(), Point(3, 2), found);
    item.Activate(hero, true);
    EXPECT_EQ(dialogs.Kinds(), (std::vector<std::string>{"ArtifactInfoDialog"}));
    EXPECT_EQ(hero->GetStat(Stat::Defence), defence + 2);

    View* toolButton = FindView(TheGame.CurrentScreen(), 110);
    ASSERT_NE(toolButton, nullptr);
    Tap(Centre(toolButton));
    ASSERT_EQ(TheGame.CurrentScreenIndex(), Game::HeroView);
    auto* screen = static_cast<HeroScreen*>(TheGame.CurrentScreen());
    Shoot("play_2_hero_screen");

    const Rect tabs = screen->toolbar->tabs->GetScreenRect();
    Tap(Point(tabs.x + 48, tabs.y + 10));
    ASSERT_EQ(screen->shownPage, 1);
    auto* page = static_cast<HeroArtifactsPage*>(screen->pages[1]);
    int slot = 0;
    while (slot < HeroArtifactsPage::kSlots && page->slots[slot]->Artifact() != found) ++slot;
    ASSERT_LT(slot, HeroArtifactsPage::kSlots);
    EXPECT_EQ(ArtifactSlotTypes[slot], real->slotType);
    // Taken off into the backpack, then put on again.
    const Point backpackCell = Centre(page->backpack->row.CellRect(page->backpack->GetScreenRect(), 0));
    Drag(Centre(page->slots[slot]), backpackCell);
    EXPECT_EQ(hero->Artifacts().Backpack().Count(), 1u);
    EXPECT_EQ(hero->GetStat(Stat::Defence), defence);
    Drag(backpackCell, Centre(page->slots[slot]));
    EXPECT_EQ(page->slots[slot]->Artifact(), found);
    EXPECT_EQ(hero->GetStat(Stat::Defence), defence + 2);
    Shoot("play_3_equipped");

    Tap(Point(tabs.x + 80, tabs.y + 10));
    ASSERT_EQ(screen->shownPage, 2);
    Shoot("play_4_spells");

    Tap(Centre(screen->toolbar->FindChild(HeroScreen::kCloseId)));
    ASSERT_EQ(TheGame.CurrentScreenIndex(), Game::Adventure);

    // A walk onto the other hero: once to plan the route, once more to go.
    hero->movementPoints = 2000;
    hero->MoveTo(second->Cell());
    hero->MoveTo(second->Cell());
    for (int i = 0; i < 200 && TheGame.CurrentScreenIndex() != Game::HeroMeeting; ++i) {
        ui.Wait(50);
        ui.Pump();
    }
    ASSERT_EQ(TheGame.CurrentScreenIndex(), Game::HeroMeeting);
    auto* meeting = static_cast<HeroMeetingScreen*>(TheGame.CurrentScreen());
    EXPECT_EQ(meeting->upper->hero, hero);
    EXPECT_EQ(meeting->lower->hero, second);
    ui.Pump();  // the switch came inside a frame: drawn on the next
    Shoot("play_5_meeting");

    // Swap the first stacks of the two armies.
    auto cell = [](ArmyStrip* strip, int i) {
        const Rect r = strip->GetScreenRect();
        return Point(r.x + strip->cellWidth * i + strip->cellWidth / 2, r.y + r.height / 2);
    };
    Drag(cell(meeting->upper->strip, 0), cell(meeting->lower->strip, 0));
    EXPECT_EQ(hero->GetArmy()[0].creature, 20);
    EXPECT_EQ(second->GetArmy()[0].creature, 12);
    EXPECT_EQ(second->GetArmy()[0].count, 25);
    Shoot("play_6_swapped");
    Tap(Centre(meeting->bar->FindChild(HeroMeetingScreen::kCloseId)));
    EXPECT_EQ(TheGame.CurrentScreenIndex(), Game::Adventure);
}

// The morale and luck tiles on pictures of their own, each with an anchor, over a black screen.
class HeroMoraleLuckTiles : public SmallWorld {
protected:
    UiHarness ui;
};

TEST_F(HeroMoraleLuckTiles, PicturesAreCentredWithTheirAnchorTakenOff) {
    ASSERT_TRUE(ui.Ok());
    tools::SpriteBankWriter writer;
    for (int id = 98; id <= 103; ++id) {
        tools::SpriteImage picture(8, 6);
        for (int i = 0; i < 48; ++i) picture.Set(i % 8, i / 8, u16(0x1000 + id));
        picture.anchorX = 3;
        picture.anchorY = -2;
        writer.Set(id, picture);
    }
    testgfx::ByteStream bank(testgfx::BankBytes(writer));
    ASSERT_TRUE(TheSpriteStore.LoadBank(0, bank));
    AddHeroTemplate(0);
    db().BuildHeroPool();
    Hero& hero = *db().heroPool.heroes[0];

    // The tile (100, 50, 52, 36): n pictures 6 apart, the group (8 + 6 (n - 1) wide) centred.
    const Rect tile(100, 50, 52, 36);
    struct Case {
        bool luck;
        i32 value;
        i32 picture, count;
    } cases[] = {{false, 2, 98, 2}, {false, 0, 99, 1}, {false, -5, 100, 3},
                 {true, 1, 101, 1}, {true, 0, 102, 1}, {true, -3, 103, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.luck ? "luck " : "morale ") << c.value);
        hero.Base()[c.luck ? Stat::Luck : Stat::Morale] = c.value;
        hero.Base()[c.luck ? Stat::Morale : Stat::Luck] = 0;
        std::unique_ptr<HeroStatTile> view;
        if (c.luck)
            view = std::make_unique<HeroLuckTile>(&ui.Root(), nullptr, tile, 124);
        else
            view = std::make_unique<HeroMoraleTile>(&ui.Root(), nullptr, tile, 123);
        view->SetHero(&hero);
        ui.Back().Fill(0x0000);
        view->Draw();
        const i32 width = 8 + 6 * (c.count - 1);
        const Rect expected(tile.x + (tile.width - width) / 2, tile.y + (tile.height - 6) / 2, width, 6);
        EXPECT_EQ(ui.CountPixels(expected, u16(0x1000 + c.picture)), width * 6);
        EXPECT_EQ(ui.CountPixels(Rect(0, 0, 320, 240), u16(0x1000 + c.picture)), width * 6);
    }
    TheSpriteStore.FreeBank(0);
}

}  // namespace
