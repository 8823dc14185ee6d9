// Every place that shows a hero's, castle's, skill's or creature's name or a creature count,
// drawn with every text the game ships (its language file and fonts) and counts of up to five
// digits: each text stays inside the frame its layout gives it, and no text covers the letters
// of another. The places: the level-up dialog and its skill boxes, the surrender and battle
// hero dialogs, the tavern page, the hero screen's skill slots and name bar, the meeting's
// panels, the refuge castle list, the castle header and pop-up list, the top bar's army mode,
// the army strips, the creature and skill information, the battle's count boxes, hint line,
// stack pop-up and casualty lists, the map's hero, castle, guard and construction pop-ups, the
// guarded site's question, the hero pop-up list, the spell book header, the dwelling buttons,
// the recruit, split and join dialogs, the raised creatures and the week's message. Icons in a
// line count as its pixels. Two more tests take the numbers up to the loaders' bounds and the
// names to any length. With TW_SHOT_DIR set, the places of the hero with the widest name are
// saved there as pictures.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "advmap/adventure_toolbars.h"
#include "advmap/info_popups.h"
#include "combat/hex_grid.h"
#include "engine/gfx/display_texts.h"
#include "engine/gfx/sprite_store.h"
#include "engine/ui/icon_button.h"
#include "engine/ui/screen.h"
#include "engine/ui/text_styles.h"
#include "engine/ui/ui_root.h"
#include "engine/util/string.h"
#include "screens/army_strip.h"
#include "screens/castle_pages.h"
#include "screens/castle_screen.h"
#include "screens/creature_info_dialog.h"
#include "screens/combat/battlefield_input.h"
#include "screens/combat/combat_screen.h"
#include "screens/combat_dialogs.h"
#include "screens/combat_result_dialog.h"
#include "screens/game_shell.h"
#include "screens/hero_meeting_screen.h"
#include "screens/hero_screen.h"
#include "screens/hero_info_dialogs.h"
#include "screens/level_up_dialog.h"
#include "screens/map_encounter_dialogs.h"
#include "screens/marketplace.h"
#include "screens/raised_creatures_dialog.h"
#include "screens/recruit_dialog.h"
#include "screens/spell_book.h"
#include "screens/week_event_dialog.h"
#include "screens/widgets/castle_popup_list.h"
#include "screens/widgets/hero_popup_list.h"
#include "support/combat/battle_harness.h"
#include "support/world/small_world.h"
#include "support/engine/text_probe.h"
#include "support/engine/ui_harness.h"
#include "world/castle.h"
#include "world/creature_info.h"
#include "world/dwelling_building.h"
#include "world/game_database.h"
#include "world/hero.h"
#include "world/hero_template.h"
#include "world/map_guard.h"
#include "world/own_cnst.h"
#include "world/resources.h"
#include "world/stat_block.h"
#include "world/world.h"
#include "world/own_cnst_template.h"
#include "world/vis_cnst.h"
#include "world/vis_cnst_template.h"
#include "world/spell_info.h"
#include "world/tavern.h"
#include "world/week_event.h"

namespace {

constexpr int kTavernBuilding = 42;
constexpr int kFirstCastleName = 770;  // 16 a faction
constexpr int kCastleNames = 6 * 16;
constexpr int kSkillNames = 237;
constexpr int kOkText = 3;
constexpr int kCancelText = 4;

bool Contains(const std::u16string& text, const String& part) {
    return part.Length() != 0 && text.find(std::u16string(part.Chars(), part.Length())) != std::u16string::npos;
}

std::string Utf8(const String& text) { return TextProbe::Utf8(std::u16string(text.Chars(), text.Length())); }

// Counts of one to five digits, each of one digit repeated (a leading 1 for the zeros): the
// widest numbers and, as words, every army size.
std::vector<int> WidestCounts() {
    std::vector<int> counts;
    for (int digits = 1; digits <= 5; ++digits)
        for (int digit = 0; digit <= 9; ++digit) {
            int count = 0;
            for (int i = 0; i < digits; ++i) count = count * 10 + (i == 0 && digit == 0 ? 1 : digit);
            counts.push_back(count);
        }
    return counts;
}

// The army cell of a slot in a strip drawn from the origin (DrawArmyStrip's layout).
Rect StripCell(Point origin, Size cell, size_t slot) {
    const bool top = slot < 3;
    const i32 i = static_cast<i32>(top ? slot : slot - 3);
    return Rect(origin.x + (top ? 15 : 0) + 31 * i, origin.y + (top ? 0 : cell.height + 1), cell.width, cell.height);
}

// The values a number is drawn with from its least to its greatest: for every length the
// repeated 4 (the widest digit of the small font) and 9 and the power of ten (where a form
// begins), the same below zero, and both bounds.
std::vector<i64> ValuesWithin(i64 least, i64 most) {
    std::vector<i64> values{least, most, 0};
    i64 power = 1, fours = 4;
    for (int digits = 1; digits <= 18; ++digits, power *= 10, fours = fours * 10 + 4) {
        for (const i64 v : {fours, power * 10 - 1, power}) {
            if (v <= most) values.push_back(v);
            if (-v >= least) values.push_back(-v);
        }
    }
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    return values;
}

// The loaders' bounds: resources, stack counts (any count not below zero), experience, the
// level (a byte), the day; primary stats add a 16-bit base and effects whose sum the loader
// keeps to 16 bits (with room for what artifacts and skills add); points and their maxima stop
// at a day's walk over the largest map.
constexpr i64 kMostResource = Resources::kMaxAmount;
constexpr i64 kMostCount = 2147483647;
constexpr i64 kMostStat = 99999, kLeastStat = -99999;
constexpr i64 kMostPoints = kMaxPoints, kLeastPoints = 0;

// The five-digit count widest in the standard font.
int WidestFiveDigits() {
    int widest = 0;
    i32 most = 0;
    for (const int count : WidestCounts()) {
        TextStyle style = TheFontSet.DefaultStyle();
        const i32 w = TheFontSet.MeasureLine(style, String::Format(u"%d", count)).width;
        if (count >= 10000 && w >= most) {  // ties: the last, 99999
            most = w;
            widest = count;
        }
    }
    return widest;
}

Rect OnScreen(Dialog& dialog) {
    const Rect c = dialog.GetClientRect();
    const Point at = dialog.GetScreenPos();
    return Rect(at.x + c.x, at.y + c.y, c.width, c.height);
}

class TextFit : public SmallWorld {
protected:
    void SetUp() override {
        SmallWorld::SetUp();
        ASSERT_TRUE(ui.Ok());
        if (!UiHarness::LoadGameContent()) GTEST_SKIP() << "the game's data are not built";
        loaded = true;
        std::u16string folder;
        for (char c : std::string(TW_GAME_DIR) + "/") folder += static_cast<char16_t>(c);
        ASSERT_EQ(shipped.LoadFrom(String(folder.c_str())), 1) << shipped.LoadError();
        MakeMap(24, 24);
        player = AddPlayer(1);
        world().SetCurrentPlayer(player);
        world().SetLocalPlayer(player);
        // The shipped heroes, each with his own name, class and portraits.
        for (const HeroTemplate* h : shipped.heroPool.templates) {
            const u16 type = AddHeroTemplate(h->heroClass);
            HeroTemplate* t = db().heroPool.templates[type];
            t->nameText = h->nameText;
            t->portrait = h->portrait;
            t->largePortrait = h->largePortrait;
        }
        db().BuildHeroPool();
        for (u16 type = 0; type < db().heroPool.TemplateCount(); ++type) {
            Hero* hero = db().heroPool.Take(type);
            ASSERT_NE(hero, nullptr);
            heroes.push_back(hero);
        }
        backdrop.reset(new Backdrop(&ui.Root()));
        ui.Root().SetMainView(backdrop.get());
    }
    void TearDown() override {
        ui.Root().SetMainView(nullptr);
        backdrop.reset();
        // The world and the tavern keep theirs.
        for (Hero* hero : heroes)
            if (hero != placed && hero != offered) db().heroPool.Put(hero);
        if (loaded) UiHarness::FreeGameContent();
        SmallWorld::TearDown();
    }

    // Lays a dialog out as its modal run would and draws it once under the probe.
    void DrawDialog(Dialog& dialog) {
        ui.Back().Fill(0x2945);
        dialog.Center();
        dialog.CreateControls();
        dialog.visible = 1;
        probe.Clear();
        Rect present;
        dialog.DrawTree(present);
    }
    // Lays a pop-up out at (20, 20) and draws its client (the frame has no texts) once under
    // the probe; gives the client.
    Rect DrawPopup(FramedPopup& popup) {
        ui.Back().Fill(0x2945);
        Size size;
        popup.MeasureClient(size);
        const Rect client(20 + FramedPopup::kBorder, 20 + FramedPopup::kBorder, size.width, size.height);
        probe.Clear();
        popup.DrawClient(client);
        return client;
    }
    void DrawView(View& view) {
        ui.Back().Fill(0x2945);
        view.visible = 1;
        probe.Clear();
        Rect present;
        view.DrawTree(present);
    }
    // The level-up dialog of the hero raising one stat, offered two skills, drawn once under
    // the probe; gives its client on the screen.
    Rect DrawLevelUp(Hero* hero, int raised) {
        LevelUpChoice choice;
        choice.primary = raised;
        choice.skillA = 7;
        choice.skillB = 12;
        LevelUpDialog dialog(&ui.Root(), hero, choice);
        DrawDialog(dialog);
        return OnScreen(dialog);
    }
    // The frame of each line of a hero's pop-up drawn in the client: the name above the
    // picture, the four stats (icon and value) in the line below it, each count in its cell.
    static std::function<Rect(size_t, const TextProbe::Line&)> HeroPopupFrames(const Rect& c) {
        return [c](size_t index, const TextProbe::Line&) {
            if (index == 0) return Rect(c.x, c.y, c.width, 14);
            if (index <= 4) return Rect(c.x, c.y + 39, c.width, 14);
            return StripCell(Point(c.x, c.y + 53), Size(30, 32), index - 5);
        };
    }
    // The hero whose name is widest in the highlight style.
    Hero* WidestNamed() const {
        Hero* widest = nullptr;
        i32 most = 0;
        for (Hero* hero : heroes) {
            TextStyle style = HighlightTextStyle;
            const i32 w = TheFontSet.MeasureLine(style, hero->GetName()).width;
            if (w > most) {
                most = w;
                widest = hero;
            }
        }
        return widest;
    }
    void Shoot(Hero* hero, Hero* widest, const char* name) { Shoot(hero == widest, name); }
    void Shoot(bool when, const char* name) {
        const char* dir = std::getenv("TW_SHOT_DIR");
        if (dir != nullptr && when) {
            EXPECT_TRUE(ui.SaveBmp(std::string(dir) + "/" + name + ".bmp"));
        }
    }

    // What one place got wrong: texts outside their frames and texts over others, each with
    // its first few cases.
    struct Findings {
        std::string outside, covered;
        int outsideCount = 0, coveredCount = 0, drawn = 0;
        void Check(const TextProbe& probe, const std::string& what,
                   const std::function<Rect(size_t, const TextProbe::Line&)>& frameOf) {
            drawn += probe.Lines().empty() ? 0 : 1;
            Add(what, probe.Outside(frameOf), outside, outsideCount);
            Add(what, probe.Overlaps(), covered, coveredCount);
        }
        static void Add(const std::string& what, const std::string& found, std::string& text, int& count) {
            if (found.empty()) return;
            if (count++ < 4) text += what + ": " + found + "\n";
        }
        void Expect(const char* place) const {
            EXPECT_GT(drawn, 0) << place << ": nothing written";
            EXPECT_EQ(outsideCount, 0) << place << ", texts outside their frames:\n" << outside;
            EXPECT_EQ(coveredCount, 0) << place << ", texts over other texts:\n" << covered;
        }
    };

    // The battle result's casualty lists, kinds of creatures lost on each side, count of each:
    // each number in its column (more kinds than the widest dialog holds share its width).
    void CheckCasualties(Findings& found, int kinds, i32 count, bool shoot, const char* shot) {
        BattleResult result;
        result.outcome = BattleResult::AttackerWon;
        CombatResultDialog dialog(&ui.Root(), nullptr, result);
        for (int i = 0; i < kinds; ++i) {
            dialog.attackerCasualties.Append(CreatureStack(i, count));
            dialog.defenderCasualties.Append(CreatureStack(kCreatureTypeCount - 1 - i, count));
        }
        DrawDialog(dialog);
        Shoot(shoot, shot);
        const Rect client = OnScreen(dialog);
        const i32 cell = kinds * CombatResultDialog::kCellWidth <= client.width ? CombatResultDialog::kCellWidth
                                                                                : client.width / kinds;
        const i32 left = client.x + client.width / 2 - (kinds * cell) / 2;
        size_t counts = 0;
        const std::u16string number(u"0123456789kM");
        const std::string what = std::to_string(kinds) + " kinds of " + std::to_string(count);
        found.Check(probe, what, [&](size_t, const TextProbe::Line& line) {
            if (line.text.find_first_not_of(number) != std::u16string::npos) return client;
            const i32 column = static_cast<i32>(counts++ % static_cast<size_t>(kinds));
            return Rect(left + column * cell, client.y, cell, client.height);
        });
        EXPECT_EQ(counts, 2u * static_cast<size_t>(kinds)) << what;
    }

    struct Backdrop : Screen {
        using Screen::Screen;
        void Draw() override { root->BackBuffer()->Fill(0x2945); }
    };

    UiHarness ui;
    bool loaded = false;
    GameDatabase shipped;
    Player* player = nullptr;
    std::vector<Hero*> heroes;
    Hero* placed = nullptr;
    Hero* offered = nullptr;
    std::unique_ptr<Backdrop> backdrop;
    TextProbe probe;
};

TEST_F(TextFit, EveryNameAndCountStaysInsideItsFrameAndOffOtherTexts) {
    ASSERT_EQ(heroes.size(), 48u);
    Hero* const widest = WidestNamed();

    {  // The level-up dialog: every text inside the client.
        Findings found;
        for (Hero* hero : heroes) {
            for (const int level : {2, 10, 12, 99}) {
                hero->level = level;
                const Rect client = DrawLevelUp(hero, 1);
                if (level == 12) Shoot(hero, widest, "text_fit_level_up");
                const std::string what = Utf8(hero->GetName()) + " at level " + std::to_string(level);
                found.Check(probe, what, [&](size_t, const TextProbe::Line&) { return client; });
            }
            hero->level = 1;
        }
        found.Expect("level-up dialog");
    }

    {  // The surrender offer: the heading and the price right of the portrait box, above the
        // buttons.
        Findings found;
        for (Hero* hero : heroes) {
            SurrenderDialog dialog(&ui.Root(), hero, 20000);
            DrawDialog(dialog);
            Shoot(hero, widest, "text_fit_surrender");
            const Rect client = OnScreen(dialog);
            const Rect column(client.x + 5 + 57, client.y + 5, client.width - 10 - 55, client.height - 16 - 5);
            const std::string what = Utf8(hero->GetName());
            found.Check(probe, what, [&](size_t, const TextProbe::Line& line) {
                const bool label = line.text == std::u16string(GameText(kOkText).Chars()) ||
                                   line.text == std::u16string(GameText(kCancelText).Chars());
                return label ? Rect() : column;
            });
        }
        found.Expect("surrender dialog");
    }

    {  // The battle's hero information: the header in the client's top 15 rows.
        Findings found;
        for (Hero* hero : heroes) {
            hero->level = 99;
            HeroInfoDialog dialog(&ui.Root(), hero, 3);
            DrawDialog(dialog);
            Shoot(hero, widest, "text_fit_hero_information");
            const Rect client = OnScreen(dialog);
            const std::string what = Utf8(hero->GetName());
            found.Check(probe, what, [&](size_t, const TextProbe::Line& line) {
                return Contains(line.text, hero->GetName()) ? Rect(client.x, client.y, client.width, 15) : client;
            });
            hero->level = 1;
        }
        found.Expect("hero information");
    }

    {  // The tavern: the offered hero's lines between the portrait box and the page divider.
        Castle* castle = new Castle(world(), AddCastleType(0, 1), Point(8, 8), String(u"Keep"));
        castle->SetOwner(player->ColourId());
        world().AddCastle(castle);
        castle->UpdateBuildAvailability();
        castle->FindBuilding(kTavernBuilding)->Complete();
        Tavern* tavern = castle->GetTavern(true);
        ASSERT_NE(tavern, nullptr);
        TavernPage page(&ui.Root());
        Findings found;
        for (Hero* hero : heroes) {
            tavern->SetHero(hero);  // the one offered before goes back to the pool
            if (offered != nullptr) db().heroPool.Take(offered->Template()->index);
            offered = hero;
            page.SetCastle(castle);
            DrawView(page);
            Shoot(hero, widest, "text_fit_tavern");
            const Rect r = page.GetScreenRect();
            const std::string what = Utf8(hero->GetName());
            found.Check(probe, what, [&](size_t, const TextProbe::Line& line) {
                return Contains(line.text, hero->GetName()) ? Rect(r.x + 55, r.y, 105, 65) : Rect();
            });
        }
        found.Expect("tavern page");
    }

    {  // The hero screen's skill slots: both lines right of the picture, inside the bevel.
        HeroSkillSlot slot(&ui.Root(), nullptr, Rect(0, 37, 131, 30), 110);
        Findings found;
        for (int skill = 0; skill < kSkillCount; ++skill) {
            for (int level = 1; level < kSkillLevelCount; ++level) {
                SecondarySkill held{static_cast<u8>(skill), static_cast<u8>(level)};
                slot.skill = &held;
                DrawView(slot);
                Shoot(skill == 1 && level == 1, "text_fit_skill_slot");
                const Rect r = slot.GetScreenRect();
                const Rect text(r.x + r.height, r.y + 1, r.width - r.height - 1, r.height - 2);
                const std::string what = Utf8(GameText(kSkillNames + skill)) + " " + std::to_string(level);
                found.Check(probe, what, [&](size_t, const TextProbe::Line&) { return text; });
            }
        }
        slot.skill = nullptr;
        found.Expect("hero screen skill slot");
    }

    {  // The castle list of the refuge choice: name and hero line right of the picture, in
        // the row.
        int added = 0;
        for (int i = 0; i < kCastleNames; ++i) {
            const String& name = GameText(kFirstCastleName + i);
            if (name.IsEmpty()) continue;
            Castle* castle =
                new Castle(world(), AddCastleType(i / 16, 1), Point(1 + (added % 11) * 2, 12 + (added / 11)), name);
            castle->SetOwner(player->ColourId());
            world().AddCastle(castle);
            ++added;
        }
        CastleList list(&ui.Root(), nullptr, Rect(15, 40, 174, 130), 101, player);
        Findings found;
        const i32 rows = list.GetItemCount();
        for (i32 row = 0; row < rows; ++row) {
            if (list.CastleAt(row) == nullptr || list.CastleAt(row)->Name() == String(u"Keep")) continue;
            for (const bool selected : {false, true}) {
                const Rect r(15, 40, 174, 26);
                ui.Back().Fill(0x2945);
                probe.Clear();
                list.DrawItem(row, selected, r);
                Shoot(row == 2 && !selected, "text_fit_castle_list");
                const Rect text(r.x + 2 + 36, r.y, r.width - 4 - 36, r.height);
                const std::string what = Utf8(list.CastleAt(row)->Name());
                found.Check(probe, what, [&](size_t, const TextProbe::Line&) { return text; });
            }
        }
        EXPECT_GT(rows, 90);
        found.Expect("castle list");
    }

    {  // The top bar's army mode: each count between its creature's icon and the next
        // separator, the last one before the menu button.
        Hero* hero = heroes[1];
        placed = world().PlaceHero(hero, player, Point(3, 3), 0);
        player->SetCurrentHero(hero);
        TopStatusBar bar(&ui.Root(), nullptr, Rect(0, 0, 320, 15), world());
        bar.mode = TopStatusBar::kArmy;
        const i32 menu = bar.menuButton->GetScreenRect().x;
        Findings found;
        for (int digits = 1; digits <= 5; ++digits) {
            for (int digit = 1; digit <= 9; ++digit) {
                int count = 0;
                for (int i = 0; i < digits; ++i) count = count * 10 + digit;
                for (int slot = 0; slot < Army::kSlots; ++slot) hero->GetArmy().SetSlot(slot, slot, count);
                DrawView(bar);
                Shoot(count == 99999, "text_fit_top_bar_army");
                found.Check(probe, std::to_string(count), [&](size_t index, const TextProbe::Line&) {
                    const i32 x = 1 + 43 * static_cast<i32>(index) + 15;
                    const i32 end = index + 1 < Army::kSlots ? x - 15 + 41 : menu;
                    return Rect(x, 0, end - x, 15);
                });
            }
        }
        found.Expect("top bar army mode");
    }
    {  // Army strips of every size the screens use: each count inside its cell.
        const Size cells[] = {{34, 39}, {41, 36}, {40, 37}, {35, 35}};
        Findings found;
        for (const Size& cell : cells) {
            ArmyStrip strip(&ui.Root(), nullptr, Point(4, 100), nullptr, cell, 110);
            Army army;
            strip.SetArmy(&army, nullptr, true);
            for (int digits = 1; digits <= 5; ++digits) {
                for (int digit = 1; digit <= 9; ++digit) {
                    int count = 0;
                    for (int i = 0; i < digits; ++i) count = count * 10 + digit;
                    for (int slot = 0; slot < Army::kSlots; ++slot) army.SetSlot(slot, slot * 6, count);
                    DrawView(strip);
                    const std::string what = std::to_string(cell.width) + " wide, " + std::to_string(count);
                    found.Check(probe, what, [&](size_t index, const TextProbe::Line&) {
                        return Rect(4 + static_cast<i32>(index) * (cell.width + 1), 100, cell.width, cell.height);
                    });
                }
            }
        }
        found.Expect("army strip");
    }

    {  // The creature information: the name and the rows inside the client, for every creature
        // with a five-digit stack.
        Findings found;
        for (int type = 0; type < kCreatureTypeCount; ++type) {
            CreatureStack stack(type, 99999);
            CreatureInfoDialog dialog(&ui.Root(), -1, &stack, StatBlock(), true);
            DrawDialog(dialog);
            const Rect client = OnScreen(dialog);
            found.Check(probe, std::to_string(type), [&](size_t, const TextProbe::Line&) { return client; });
        }
        found.Expect("creature information");
    }
    {  // The name lines of the hero screen (between its arrows) and of the meeting's panels.
        HeroNameBar bar(&ui.Root(), nullptr, Rect(0, 0, 320, 22));
        ArtifactDragGroup group;
        HeroMeetingPanel panel(&ui.Root(), db(), nullptr, &group, Point(0, 110));
        Findings found;
        for (Hero* hero : heroes) {
            hero->level = 99;
            bar.hero = hero;
            DrawView(bar);
            found.Check(probe, Utf8(hero->GetName()),
                        [&](size_t, const TextProbe::Line&) { return Rect(33 + 1, 1, 320 - 66 - 2, 20); });
            panel.SetHero(hero);
            DrawView(panel);
            found.Check(probe, Utf8(hero->GetName()), [&](size_t, const TextProbe::Line& line) {
                return Contains(line.text, hero->GetName()) ? Rect(1, 110, 318, 17) : Rect();
            });
            panel.SetHero(nullptr);
            hero->level = 1;
        }
        bar.hero = nullptr;
        found.Expect("hero name lines");
    }
    {  // Castle names in the castle screen's header and in the castle pop-up list's rows.
        CastleHeader header(&ui.Root(), nullptr, Rect(0, 15, 320, 22));
        CastlePopupList popup(&ui.Root(), player);
        Findings found;
        for (Castle* castle : player->Castles()) {
            header.SetCastle(castle);
            DrawView(header);
            found.Check(probe, Utf8(castle->Name()),
                        [&](size_t, const TextProbe::Line&) { return Rect(33 + 1, 16, 320 - 66 - 2, 20); });
        }
        header.SetCastle(nullptr);
        for (i32 row = 0; row < static_cast<i32>(player->Castles().Count()); ++row) {
            const Rect rect(20, 40, popup.rowWidth, popup.rowHeight);
            const Rect r = PopupList::DrawRowFrame(ui.Back(), rect, 0, 34);
            probe.Clear();
            popup.DrawRow(row, ui.Back(), rect, 0);
            found.Check(probe, Utf8(popup.CastleAt(row)->Name()),
                        [&](size_t, const TextProbe::Line&) { return Rect(r.x + 34, r.y, r.width - 34, r.height); });
        }
        found.Expect("castle names");
    }
    {  // The battle's count boxes, at every row's cells of both offsets: each number inside its
        // box's outline.
        Findings found;
        for (const int count : WidestCounts()) {
            for (i32 row = 0; row < kBattleRows; ++row) {
                for (i32 column = 0; column < 2; ++column) {
                    const Point origin = CombatScreen::CellOrigin(Point(column, row));
                    ui.Back().Fill(0x2945);
                    probe.Clear();
                    CombatScreen::DrawCountBox(ui.Back(), origin, count, 3);
                    Rect inside = CombatScreen::CountBoxOf(origin, static_cast<i32>(ui.Back().Height()), count);
                    inside.Shrink(1);
                    found.Check(probe, std::to_string(count), [&](size_t, const TextProbe::Line&) { return inside; });
                }
            }
        }
        found.Expect("battle count box");
    }

    {  // The adventure map's hero and castle pop-ups: the name above the picture, the
        // statistics line, and each count (a word at detail 1, a number at 2) in its cell.
        Findings found;
        const Size cell(30, 32);
        auto heroPopup = [&](Hero* hero, int detail, int count, const std::string& what) {
            for (int slot = 0; slot < Army::kSlots; ++slot) hero->GetArmy().SetSlot(slot, slot * 7, count);
            HeroInfoPopup popup(&ui.Root(), hero, detail);
            const Rect c = DrawPopup(popup);
            Shoot(hero == widest && detail == 2 && count == 99999, "text_fit_hero_popup");
            found.Check(probe, what, HeroPopupFrames(c));
            hero->GetArmy() = Army();
        };
        for (Hero* hero : heroes) heroPopup(hero, 2, WidestFiveDigits(), Utf8(hero->GetName()));
        std::set<i32> words;
        for (const int count : WidestCounts()) {
            if (words.insert(ArmySizeBucket(count)).second) heroPopup(widest, 1, count, std::to_string(count));
            heroPopup(widest, 2, count, std::to_string(count));
        }
        for (Castle* castle : player->Castles()) {
            for (int slot = 0; slot < Army::kSlots; ++slot)
                castle->Garrison().SetSlot(slot, slot * 9, WidestFiveDigits());
            CastleInfoPopup popup(&ui.Root(), castle, 2);
            const Rect c = DrawPopup(popup);
            found.Check(probe, Utf8(castle->Name()), [&](size_t index, const TextProbe::Line&) {
                if (index == 0) return Rect(c.x, c.y, c.width, 14);
                return StripCell(Point(c.x, c.y + 39), cell, index - 1);
            });
            castle->Garrison() = Army();
        }
        found.Expect("hero and castle pop-ups");
    }

    {  // A wandering guard's pop-up: its line, every creature with every size word and the
        // five-digit numbers, inside the client.
        Findings found;
        for (int type = 0; type < kCreatureTypeCount; ++type) {
            std::set<i32> words;
            for (const int count : WidestCounts()) {
                if (count < 10000 ? !words.insert(ArmySizeBucket(count)).second : count != WidestFiveDigits()) continue;
                const int detail = count < 10000 ? 1 : 2;
                MapGuard guard(world(), Point(2, 2), type, count, 0, 0, 0);
                MapGuardInfoPopup popup(&ui.Root(), &guard, detail, nullptr);
                const Rect c = DrawPopup(popup);
                found.Check(probe, Utf8(FormatCreatureLabel(type, count, detail)),
                            [&](size_t, const TextProbe::Line&) { return c; });
            }
        }
        found.Expect("guard pop-up");
    }

    {  // The hero pop-up list: name and statistics (icons included) right of the portrait and the
        // two bars.
        Player* other = AddPlayer(2);
        for (Hero* hero : heroes) other->AddHero(hero);
        HeroPopupList list(&ui.Root(), other);
        Findings found;
        for (i32 row = 0; row < static_cast<i32>(other->Heroes().Count()); ++row) {
            const Rect rect(20, 40, list.rowWidth, list.rowHeight);
            const Rect r = PopupList::DrawRowFrame(ui.Back(), rect, 0, 44);
            probe.Clear();
            list.DrawRow(row, ui.Back(), rect, 0);
            Shoot(list.HeroAt(row) == widest, "text_fit_hero_popup_list");
            // Right of the portrait box (r.x + 1 .. r.x + 44) and its bars, inside the row.
            found.Check(probe, Utf8(list.HeroAt(row)->GetName()),
                        [&](size_t, const TextProbe::Line&) { return Rect(r.x + 45, r.y, r.width - 45, r.height); });
        }
        for (Hero* hero : heroes) other->RemoveHero(hero);
        found.Expect("hero pop-up list");
    }

    {  // The spell book's header: class, name and level in the top rows, the mana line below.
        Findings found;
        for (Hero* hero : heroes) {
            hero->level = 99;
            SpellBookDialog dialog(&ui.Root(), db(), hero, SpellBookDialog::kAdventure);
            DrawDialog(dialog);
            Shoot(hero, widest, "text_fit_spell_book");
            const Rect client = OnScreen(dialog);
            found.Check(probe, Utf8(hero->GetName()), [&](size_t, const TextProbe::Line& line) {
                return Contains(line.text, hero->GetName()) ? Rect(client.x, client.y, client.width, 13) : Rect();
            });
            hero->level = 1;
        }
        found.Expect("spell book header");
    }

    {  // The castle's dwelling buttons, the recruit, split and join dialogs: every creature's
        // name with five-digit counts.
        Castle* castle = player->Castles().At(0);
        Findings buttons, recruit, split, join;
        for (int type = 0; type < kCreatureTypeCount; ++type) {
            DwellingBuilding dwelling(castle, type);
            for (const int count : {1, WidestFiveDigits()}) {
                dwelling.stock = count;
                DwellingButton button(&ui.Root(), nullptr, Rect(20, 40, 106, 53), 50);
                button.dwelling = &dwelling;
                DrawView(button);
                Shoot(type == 0 && count > 1, "text_fit_dwelling");
                const Rect r = button.GetScreenRect();
                const std::string what = Utf8(GameText(CreatureNameText(type))) + " " + std::to_string(count);
                buttons.Check(probe, what, [&](size_t index, const TextProbe::Line&) {
                    if (index == 0) return Rect(r.x + 1, r.y + 1, r.width - 2, r.height - 2);
                    return Rect(r.x + 41, r.y + 1, r.width - 42, r.height - 2);
                });
            }
            dwelling.stock = WidestFiveDigits();
            {
                RecruitDialog dialog(&ui.Root(), world(), &dwelling, &castle->Garrison());
                DrawDialog(dialog);
                const Rect client = OnScreen(dialog);
                recruit.Check(probe, Utf8(GameText(CreatureNameText(type))), [&](size_t index, const TextProbe::Line&) {
                    return index == 0 ? Rect(client.x, client.y, client.width, 20) : client;
                });
            }
            {
                CreatureStack source(type, 99999), into(type, 99999);
                SplitStackDialog dialog(&ui.Root(), 0, &source, &into, 0);
                DrawDialog(dialog);
                Shoot(type == 0, "text_fit_split");
                const Rect client = OnScreen(dialog);
                const Rect row(client.x + client.width / 2 - 65, client.y + 20, 130, 46);
                split.Check(probe, Utf8(GameText(CreatureNameText(type))), [&](size_t index, const TextProbe::Line&) {
                    if (index == 0) return Rect(client.x, client.y, client.width, 20);
                    if (index == 1) return Rect(row.x, row.y, 42, 46);
                    if (index == 2) return Rect(row.x + 88, row.y, 42, 46);
                    return client;
                });
            }
            {
                JoinCreaturesDialog dialog(&ui.Root(), heroes[0], CreatureStack(type, 99999));
                DrawDialog(dialog);
                Shoot(type == 0, "text_fit_join");
                const Rect client = OnScreen(dialog);
                join.Check(probe, Utf8(GameText(CreatureNameText(type))), [&](size_t index, const TextProbe::Line&) {
                    return index == 0 ? Rect(client.x, client.y, client.width, 20) : client;
                });
            }
        }
        buttons.Expect("dwelling buttons");
        recruit.Expect("recruit dialog");
        split.Expect("split dialog");
        join.Expect("join dialog");
    }
    {  // The guard lines of a construction's pop-up and of the guarded site's question: every
        // creature, seven to a list, with the widest size word and the widest number.
        const OwnCnstTemplate* ownType = nullptr;
        for (const OwnCnstTemplate* t : shipped.ownCnstTemplates)
            if (ownType == nullptr && t != nullptr) ownType = t;
        const VisCnstTemplate* visType = nullptr;
        for (const VisCnstTemplate* t : shipped.visCnstTemplates)
            if (visType == nullptr && t != nullptr) visType = t;
        ASSERT_NE(ownType, nullptr);
        ASSERT_NE(visType, nullptr);
        OwnCnst own(world(), ownType, Point(4, 4));
        VisCnst vis(world(), visType, Point(5, 5));
        // The widest size word and the widest number.
        int wordiest = 1;
        i32 most = 0;
        for (const int count : WidestCounts()) {
            TextStyle style = SmallBodyTextStyle;
            const i32 w = TheFontSet.MeasureLine(style, FormatCreatureCount(count, 1)).width;
            if (w > most) {
                most = w;
                wordiest = count;
            }
        }
        const int counts[] = {wordiest, WidestFiveDigits()};
        Findings found;
        for (int first = 0; first < kCreatureTypeCount; first += Army::kSlots) {
            for (const int count : counts) {
                const int detail = count == WidestFiveDigits() ? 2 : 1;
                Army guards;
                for (int slot = 0; slot < Army::kSlots; ++slot)
                    guards.SetSlot(slot, (first + slot) % kCreatureTypeCount, count);
                const std::string what = std::to_string(first) + ".., " + std::to_string(count);
                own.Guards() = guards;
                OwnCnstInfoPopup ownPopup(&ui.Root(), &own, detail);
                Rect c = DrawPopup(ownPopup);
                found.Check(probe, "construction " + what, [&](size_t, const TextProbe::Line&) { return c; });
                vis.Guards() = guards;
                VisCnstInfoPopup visPopup(&ui.Root(), &vis, detail, heroes[0]);
                c = DrawPopup(visPopup);
                found.Check(probe, "site " + what, [&](size_t, const TextProbe::Line&) { return c; });
                CreatureStack slots[Army::kSlots];
                for (int slot = 0; slot < Army::kSlots; ++slot) slots[slot] = guards[slot];
                GuardedSiteDialog dialog(&ui.Root(), GameText(visType->nameText), slots, 0, detail);
                DrawDialog(dialog);
                Shoot(first == 0 && detail == 2, "text_fit_guarded_site");
                const Rect client = OnScreen(dialog);
                found.Check(probe, "question " + what, [&](size_t, const TextProbe::Line&) { return client; });
            }
        }
        own.Guards() = Army();
        vis.Guards() = Army();
        found.Expect("guard lines");
    }
    {  // The battle result's casualty lists: each count in its column, however many kinds
        // (more than the widest dialog holds share its width).
        Findings found;
        for (const int kinds : {1, 7, 10, 12, 16}) {
            for (const int count : {1, WidestFiveDigits()})
                CheckCasualties(found, kinds, count, kinds == 7 && count > 1, "text_fit_combat_result");
        }
        found.Expect("battle result casualties");
    }
    {  // The level-up dialog's skill boxes (the choices and the one offer shown alone): every
        // skill at every level, name and level right of the icon, inside the box.
        LevelUpChoice choice;
        choice.skillA = 7;
        choice.skillB = 12;
        LevelUpDialog dialog(&ui.Root(), heroes[0], choice);
        DrawDialog(dialog);
        const Rect client = OnScreen(dialog);
        const Size boxes[] = {{client.width - 36, 28}, {client.width - 10, 30}};
        Findings found;
        for (const Size& size : boxes) {
            for (int skill = 0; skill < kSkillCount; ++skill) {
                for (int level = 1; level < kSkillLevelCount; ++level) {
                    const Rect r(client.x + 5, client.y + 20, size.width, size.height);
                    ui.Back().Fill(0x2945);
                    probe.Clear();
                    DrawSkillBox(ui.Back(), r, 0, skill, level);
                    const std::string what = Utf8(GameText(kSkillNames + skill)) + " " + std::to_string(level);
                    found.Check(probe, what, [&](size_t, const TextProbe::Line&) {
                        return Rect(r.x + 30, r.y + 1, r.width - 31, r.height - 2);
                    });
                }
            }
        }
        found.Expect("level-up skill boxes");
    }
    {  // The battle's stack pop-up: every creature's name above its picture, a five-digit
        // count among the rows.
        Findings found;
        for (int type = 0; type < kCreatureTypeCount; ++type) {
            ManualBattle battle(MakeArmy({{type, WidestFiveDigits()}}), MakeArmy({{0, 1}}));
            CombatUnitInfoPopup popup(&ui.Root(), 0, battle.A(0));
            const Rect c = DrawPopup(popup);
            const String name = GameText(CreatureNameText(type));
            const std::u16string whole(name.Chars(), name.Length());
            // Each line of the (singular) name above the picture's pixels, which go down for a
            // second line.
            const String singular = GameText(CreatureNameText(type) - 1);
            const i32 title = TheFontSet.MeasureWrapped(singular, c.width, HighlightTextStyle).height;
            const SpriteId picture = static_cast<SpriteId>(785 + type);
            const i32 top =
                c.y + title + 45 / 2 - TheSpriteStore.GetSize(picture).height / 2 - TheSpriteStore.GetAnchor(picture).y;
            found.Check(probe, Utf8(name), [&](size_t, const TextProbe::Line& line) {
                const bool part = !line.text.empty() && whole.find(line.text) != std::u16string::npos;
                return part ? Rect(c.x, c.y, c.width, std::max(title, top - c.y)) : c;
            });
        }
        found.Expect("battle stack pop-up");
    }
    {  // The battle's hint line in the sky band: the attack and shot hints with every
        // creature's name and five-digit damage, and the widest spell on every creature.
        constexpr int kMeleeHint = 131, kShotHint = 132, kDamageTwo = 134, kUnitSpellHint = 143;
        String spell;
        i32 most = 0;
        for (int id = 0; id < kSpellCount; ++id) {
            TextStyle style = HighlightTextStyle;
            const String name = GameText(SpellNameText(id));
            if (TheFontSet.MeasureLine(style, name).width > most) {
                most = TheFontSet.MeasureLine(style, name).width;
                spell = name;
            }
        }
        Findings found;
        for (int type = 0; type < kCreatureTypeCount; ++type) {
            const String name = GameText(CreatureNameText(type));
            const int damage = WidestFiveDigits();
            for (const int hint : {kMeleeHint, kShotHint, kUnitSpellHint}) {
                String text = hint == kUnitSpellHint ? String::Format(GameText(hint), spell, name)
                                                     : String::Format(GameText(hint), name);
                if (hint != kUnitSpellHint) text.AppendFormat(GameText(kDamageTwo), damage, damage);
                ui.Back().Fill(0x2945);
                probe.Clear();
                CombatScreen::DrawStatusLine(ui.Back(), text, 0, kNonePoint);
                Shoot(type == 0 && hint == kMeleeHint, "text_fit_battle_hint");
                found.Check(probe, Utf8(text), [&](size_t, const TextProbe::Line&) {
                    return CombatScreen::StatusLineRect(i32(ui.Back().Height()), kNonePoint);
                });
            }
        }
        found.Expect("battle hint line");
    }
    {  // The skill information: every skill's name and level, inside the client.
        Findings found;
        for (int skill = 0; skill < kSkillCount; ++skill) {
            for (int level = 1; level < kSkillLevelCount; ++level) {
                SkillInfoDialog dialog(&ui.Root(), skill, level, 0);
                DrawDialog(dialog);
                const Rect client = OnScreen(dialog);
                found.Check(probe, Utf8(GameText(kSkillNames + skill)) + " " + std::to_string(level),
                            [&](size_t, const TextProbe::Line&) { return client; });
            }
        }
        found.Expect("skill information");
    }

    {  // The raised creatures: the count in the text and in its cell, every width.
        Findings found;
        for (const int count : WidestCounts()) {
            RaisedCreaturesDialog dialog(&ui.Root(), 0, count);
            DrawDialog(dialog);
            const Rect client = OnScreen(dialog);
            const Rect column(client.x + client.width / 2 - 18, client.y, 36, client.height);
            const std::u16string digits = std::u16string(String::Format(u"%d", count).Chars());
            found.Check(probe, std::to_string(count),
                        [&](size_t, const TextProbe::Line& line) { return line.text == digits ? column : client; });
        }
        found.Expect("raised creatures");
    }
    {  // The new week's and month's message with every creature featured, inside the client.
        Findings found;
        for (int type = 0; type < kCreatureTypeCount; ++type) {
            for (const bool month : {false, true}) {
                WeekEvent event;
                event.monthStart = month ? 1 : 0;
                event.kind = month ? WeekKind::CreatureMonth : WeekKind::CreatureWeek;
                event.creature = type;
                WeekEventDialog dialog(&ui.Root(), 0, event);
                DrawDialog(dialog);
                const Rect client = OnScreen(dialog);
                found.Check(probe, Utf8(GameText(CreatureNameText(type))),
                            [&](size_t, const TextProbe::Line&) { return client; });
            }
        }
        found.Expect("week and month message");
    }
}

// Every number a place shows, at every width it can take up to the loader's bound for it: each
// stays inside its frame (icons included) and off the other texts, in the next smaller font or
// short ("12k", "3M") where it must.
TEST_F(TextFit, EveryNumberUpToItsBoundStaysInsideItsFrameAndOffOtherTexts) {
    Hero* const hero = heroes[0];
    placed = world().PlaceHero(hero, player, Point(3, 3), 0);
    player->SetCurrentHero(hero);
    const std::vector<i64> counts = ValuesWithin(0, kMostCount);
    const std::vector<i64> stats = ValuesWithin(kLeastStat, kMostStat);
    auto setStats = [&](i64 v) {
        for (int i = 0; i < 4; ++i) hero->Base()[i] = static_cast<i32>(v);
    };

    {  // The top bar: the seven resources, the army's counts, the date.
        TopStatusBar bar(&ui.Root(), nullptr, Rect(0, 0, 320, 15), world());
        const i32 menu = bar.menuButton->GetScreenRect().x;
        Findings found;
        bar.mode = TopStatusBar::kResources;
        for (const i64 v : ValuesWithin(0, kMostResource)) {
            for (int r = 0; r < Resources::kCount; ++r) player->GetResources()[r] = static_cast<i32>(v);
            DrawView(bar);
            found.Check(probe, "resources " + std::to_string(v), [&](size_t index, const TextProbe::Line&) {
                // Each amount from 18 right of its icon to a pixel before the next icon.
                const i32 r = static_cast<i32>(index);
                const i32 x = TopStatusBar::ResourceX(r) + 18;
                const i32 end = r + 1 < Resources::kCount ? TopStatusBar::ResourceX(r + 1) : menu;
                return Rect(x, 0, end - 1 - x, 15);
            });
        }
        bar.mode = TopStatusBar::kArmy;
        for (const i64 v : counts) {
            for (int slot = 0; slot < Army::kSlots; ++slot) hero->GetArmy().SetSlot(slot, slot, static_cast<i32>(v));
            DrawView(bar);
            found.Check(probe, "army " + std::to_string(v), [&](size_t index, const TextProbe::Line&) {
                const i32 x = 1 + 43 * static_cast<i32>(index) + 15;
                const i32 end = index + 1 < Army::kSlots ? x - 15 + 41 : menu;
                return Rect(x, 0, end - 1 - x, 15);
            });
        }
        bar.mode = 2;
        for (const i32 day : {1, 28 * 9999, 28 * 9999 + 1, World::kMaxDay}) {
            world().SetDay(day);
            DrawView(bar);
            found.Check(probe, "day " + std::to_string(day),
                        [&](size_t, const TextProbe::Line&) { return Rect(0, 0, menu, 15); });
        }
        world().SetDay(1);
        found.Expect("top bar");
    }

    {  // Army strips of the sizes the screens use, and the battle's count boxes.
        const Size cells[] = {{34, 39}, {41, 36}, {40, 37}, {35, 35}};
        Findings strips, boxes;
        for (const Size& cell : cells) {
            ArmyStrip strip(&ui.Root(), nullptr, Point(4, 100), nullptr, cell, 110);
            Army army;
            strip.SetArmy(&army, nullptr, true);
            for (const i64 v : counts) {
                for (int slot = 0; slot < Army::kSlots; ++slot) army.SetSlot(slot, slot * 6, static_cast<i32>(v));
                DrawView(strip);
                strips.Check(probe, std::to_string(cell.width) + " wide, " + std::to_string(v),
                             [&](size_t index, const TextProbe::Line&) {
                                 return Rect(4 + static_cast<i32>(index) * (cell.width + 1), 100, cell.width,
                                             cell.height);
                             });
            }
        }
        for (const i64 v : counts) {
            const Point origin = CombatScreen::CellOrigin(Point(1, 5));
            ui.Back().Fill(0x2945);
            probe.Clear();
            CombatScreen::DrawCountBox(ui.Back(), origin, static_cast<i32>(v), 3);
            Rect inside = CombatScreen::CountBoxOf(origin, static_cast<i32>(ui.Back().Height()), static_cast<i32>(v));
            inside.Shrink(1);
            boxes.Check(probe, std::to_string(v), [&](size_t, const TextProbe::Line&) { return inside; });
        }
        strips.Expect("army strips");
        boxes.Expect("battle count boxes");
    }

    {  // The hero screen: the experience, spell point and movement tiles (each value inside its
        // tile's bevel and box), and the primary stats under the portrait.
        HeroExperienceTile experience(&ui.Root(), nullptr, Rect(57, 22, 53, 36), 120);
        HeroSpellPointsTile mana(&ui.Root(), nullptr, Rect(110, 22, 53, 36), 121);
        HeroMovementTile movement(&ui.Root(), nullptr, Rect(163, 22, 53, 36), 122);
        HeroPortraitPanel portrait(&ui.Root(), Rect(0, 22, 56, 197));
        for (HeroStatTile* tile : {static_cast<HeroStatTile*>(&experience), static_cast<HeroStatTile*>(&mana),
                                   static_cast<HeroStatTile*>(&movement)})
            tile->SetHero(hero);
        portrait.hero = hero;
        auto box = [](const View& tile) {
            const Rect r = tile.GetScreenRect();
            return Rect(r.x + 2, r.y + r.height - 11, r.width - 4, 8);
        };
        Findings found;
        for (const i64 v : ValuesWithin(0, kMaxExperience)) {
            hero->experience = v;
            DrawView(experience);
            found.Check(probe, "experience " + std::to_string(v),
                        [&](size_t, const TextProbe::Line&) { return box(experience); });
        }
        const std::vector<i64> points = ValuesWithin(0, kMostPoints);
        const std::vector<i64> maxima = ValuesWithin(kLeastPoints, kMostPoints);
        for (const i64 most : maxima) {
            // Knowledge k with -90 % gives 10k - 9k = k spell points; -100 % movement leaves the bonus.
            hero->Base()[Stat::Knowledge] = static_cast<i32>(most);
            hero->Base()[Stat::ManaPercent] = -90;
            hero->Base()[Stat::MovePercent] = -100;
            hero->Base()[Stat::MoveBonus] = static_cast<i32>(most);
            ASSERT_EQ(hero->MaxSpellPoints(), most);
            ASSERT_EQ(hero->MaxMovement(), most);
            for (const i64 v : {points.front(), points.back(), most < 0 ? points.back() : most}) {
                hero->spellPoints = static_cast<i32>(v);
                hero->movementPoints = static_cast<i32>(v);
                const std::string what = std::to_string(v) + "/" + std::to_string(most);
                DrawView(mana);
                Shoot(v == most && most == 1000, "text_fit_hero_mana");
                found.Check(probe, "spell points " + what, [&](size_t, const TextProbe::Line&) { return box(mana); });
                DrawView(movement);
                found.Check(probe, "movement " + what, [&](size_t, const TextProbe::Line&) { return box(movement); });
            }
        }
        for (const i64 v : points) {
            hero->spellPoints = static_cast<i32>(v);
            DrawView(mana);
            found.Check(probe, "spell points " + std::to_string(v),
                        [&](size_t, const TextProbe::Line&) { return box(mana); });
        }
        hero->Base() = StatBlock();
        for (const i64 v : stats) {
            setStats(v);
            DrawView(portrait);
            const Rect r = portrait.GetScreenRect();
            found.Check(probe, "portrait stats " + std::to_string(v), [&](size_t, const TextProbe::Line&) {
                return Rect(r.x + 1, r.y + 1, r.width - 2, r.height - 2);
            });
        }
        found.Expect("hero screen numbers");
    }

    {  // The hero pop-up list: the stats right of the portrait box and its two bars, inside the
        // row; the quick-information pop-up's stats line; the level-up dialog's.
        Findings list, popup, levelUp;
        for (const i64 v : stats) {
            setStats(v);
            {
                HeroPopupList heroList(&ui.Root(), player);
                const Rect rect(20, 40, heroList.rowWidth, heroList.rowHeight);
                const Rect r = PopupList::DrawRowFrame(ui.Back(), rect, 0, 44);
                probe.Clear();
                heroList.DrawRow(0, ui.Back(), rect, 0);
                Shoot(v == 444, "text_fit_hero_list_three_digits");
                list.Check(probe, std::to_string(v),
                           [&](size_t, const TextProbe::Line&) { return Rect(r.x + 45, r.y, r.width - 45, r.height); });
            }
            {
                HeroInfoPopup heroPopup(&ui.Root(), hero, 2);
                const Rect c = DrawPopup(heroPopup);
                popup.Check(probe, std::to_string(v), HeroPopupFrames(c));
            }
            for (const int level : {0, 99, kMaxHeroLevel}) {
                hero->level = level;
                const Rect client = DrawLevelUp(hero, 3);
                levelUp.Check(probe, std::to_string(v) + " at level " + std::to_string(level),
                              [&](size_t, const TextProbe::Line&) { return client; });
            }
            hero->level = 1;
        }
        hero->Base() = StatBlock();
        list.Expect("hero pop-up list stats");
        popup.Expect("hero pop-up stats");
        levelUp.Expect("level-up stats");
    }

    {  // The market: each stock under its button's picture, and the deal line of the largest trade.
        Castle* castle = new Castle(world(), AddCastleType(0, 1), Point(10, 10), String(u"Keep"));
        castle->SetOwner(player->ColourId());
        world().AddCastle(castle);
        castle->UpdateBuildAvailability();
        castle->FindBuilding(43)->Complete();  // a marketplace
        Findings found;
        for (const i64 v : ValuesWithin(0, kMostResource)) {
            for (int r = 0; r < Resources::kCount; ++r) player->GetResources()[r] = static_cast<i32>(v);
            MarketPage page(&ui.Root(), world());
            page.SetCastle(castle);
            MarketPanel& panel = *page.panel;
            if (v > 0) {
                panel.OnCommand(static_cast<Control*>(panel.FindChild(MarketPanel::kFirstGiveId + 1)), NotifyTap, 0);
                panel.OnCommand(static_cast<Control*>(panel.FindChild(MarketPanel::kFirstTakeId + 0)), NotifyTap, 0);
                panel.OnCommand(static_cast<Control*>(panel.FindChild(MarketPanel::kMaxId)), NotifyTap, 0);
            }
            DrawView(page);
            Shoot(v == 9999999, "text_fit_market");
            const Rect p = panel.GetScreenRect();
            std::vector<Rect> labels;
            for (MarketResourceButton* button : panel.giveButtons) {
                const Rect b = button->GetScreenRect();
                labels.push_back(Rect(b.x + 1, b.y + b.height - 13, b.width - 2, 12));
            }
            for (MarketResourceButton* button : panel.takeButtons) {
                const Rect b = button->GetScreenRect();
                labels.push_back(Rect(b.x + 1, b.y + b.height - 13, b.width - 2, 12));
            }
            found.Check(probe, std::to_string(v), [&](size_t, const TextProbe::Line& line) {
                // A number (with its resource icons in the deal line) is in a button's label or
                // in the panel.
                const Rect b = line.Bounds();
                for (const Rect& label : labels)
                    if (b.x >= label.x - 8 && b.x < label.x + label.width && b.y >= label.y - 2 &&
                        b.y < label.y + label.height)
                        return label;
                return p;
            });
        }
        found.Expect("market");
    }

    {  // The castle's counts: each dwelling's stock on its button, the recruit dialog's
        // available count, amount and total cost in their boxes, the split dialog's two counts
        // beside the picture, the join dialog's strips, the casualties of a battle in their
        // columns, and the garrison in the castle's map pop-up.
        Castle* castle = player->Castles().At(0);
        // The creature whose cost names the most resources, so that its total is the longest.
        int type = 0, kinds = 0;
        for (int t = 0; t < kCreatureTypeCount; ++t) {
            int n = 0;
            for (int r = 0; r < Resources::kCount; ++r) n += kCreatureInfo[t].cost[r] != 0 ? 1 : 0;
            if (n > kinds) {
                kinds = n;
                type = t;
            }
        }
        DwellingBuilding dwelling(castle, type);
        Findings buttons, recruit, split, join, casualties, popup;
        for (int r = 0; r < Resources::kCount; ++r) player->GetResources()[r] = static_cast<i32>(kMostResource);
        for (const i64 v : counts) {
            const i32 count = static_cast<i32>(v);
            const std::string what = std::to_string(v);
            dwelling.stock = count;
            {
                DwellingButton button(&ui.Root(), nullptr, Rect(20, 40, 106, 53), 50);
                button.dwelling = &dwelling;
                DrawView(button);
                const Rect r = button.GetScreenRect();
                buttons.Check(probe, what, [&](size_t index, const TextProbe::Line&) {
                    if (index == 0) return Rect(r.x + 1, r.y + 1, r.width - 2, r.height - 2);
                    return Rect(r.x + 41, r.y + 1, r.width - 42, r.height - 2);
                });
            }
            {
                RecruitDialog dialog(&ui.Root(), world(), &dwelling, &castle->Garrison());
                DrawDialog(dialog);  // the most the owner can buy
                dialog.OnCommand(dialog.maxButton, NotifyTap, 0);
                probe.Clear();
                Rect present;
                dialog.DrawTree(present);
                Shoot(v == kMostCount, "text_fit_recruit_bound");
                const Rect client = OnScreen(dialog);
                const i32 e = client.x + client.width / 2;
                // Four lines a box: the available count and the unit cost, the amount and the total.
                recruit.Check(probe, what, [&](size_t index, const TextProbe::Line&) {
                    if (index == 0) return Rect(client.x, client.y, client.width, 20);
                    if (index > 8) return client;
                    return Rect((index <= 4 ? e - 100 : e + 22) + 3, client.y + 23, 78 - 6, 56 - 6);
                });
            }
            for (const i32 into : {1, count}) {
                CreatureStack source(type, count), target(type, into);
                SplitStackDialog dialog(&ui.Root(), 0, &source, &target, 0);
                DrawDialog(dialog);
                Shoot(v == kMostCount && into > 1, "text_fit_split_bound");
                const Rect client = OnScreen(dialog);
                const Rect row(client.x + client.width / 2 - 65, client.y + 20, 130, 46);
                split.Check(probe, what, [&](size_t index, const TextProbe::Line&) {
                    if (index == 0) return Rect(client.x, client.y, client.width, 20);
                    if (index == 1) return Rect(row.x, row.y, 42, 46);
                    if (index == 2) return Rect(row.x + 88, row.y, 42, 46);
                    return client;
                });
            }
            {
                for (int slot = 0; slot < Army::kSlots; ++slot) hero->GetArmy().SetSlot(slot, slot, count);
                JoinCreaturesDialog dialog(&ui.Root(), hero, CreatureStack(type, count));
                DrawDialog(dialog);
                const Rect client = OnScreen(dialog);
                join.Check(probe, what, [&](size_t index, const TextProbe::Line&) {
                    return index == 0 ? Rect(client.x, client.y, client.width, 20) : client;
                });
                hero->GetArmy() = Army();
            }
            for (const int lost : {1, 7, 11})  // seven stacks and the four summoned kinds at most
                CheckCasualties(casualties, lost, count, lost == 7 && v == kMostCount, "text_fit_combat_result_bound");
            {
                for (int slot = 0; slot < Army::kSlots; ++slot) castle->Garrison().SetSlot(slot, slot * 9, count);
                CastleInfoPopup castlePopup(&ui.Root(), castle, 2);
                const Rect c = DrawPopup(castlePopup);
                popup.Check(probe, what, [&](size_t index, const TextProbe::Line&) {
                    if (index == 0) return Rect(c.x, c.y, c.width, 14);
                    return StripCell(Point(c.x, c.y + 39), Size(30, 32), index - 1);
                });
                castle->Garrison() = Army();
            }
        }
        buttons.Expect("dwelling stock");
        recruit.Expect("recruit dialog");
        split.Expect("split dialog");
        join.Expect("join dialog");
        casualties.Expect("battle result casualties");
        popup.Expect("castle pop-up garrison");
    }

    {  // The creature information with a hero's modifiers at their bounds: each label and value
        // in its column of the row.
        Findings found;
        for (const i64 v : stats) {
            StatBlock modifiers;
            for (const int stat :
                 {Stat::Attack, Stat::Defence, Stat::HitPointBonus, Stat::SpeedBonus, Stat::Morale, Stat::Luck})
                modifiers[stat] = static_cast<i32>(v);
            for (const int type : {0, kCreatureTypeCount - 1}) {
                CreatureStack stack(type, static_cast<i32>(kMostCount));
                CreatureInfoDialog dialog(&ui.Root(), -1, &stack, modifiers, true);
                DrawDialog(dialog);
                Shoot(v == kMostStat && type == 0, "text_fit_creature_information_bound");
                const Rect client = OnScreen(dialog);
                found.Check(probe, std::to_string(v), [&](size_t index, const TextProbe::Line&) {
                    if (index == 0 || index > 16) return client;
                    // A label's descender may reach the next row; the columns keep apart.
                    return index % 2 == 1 ? Rect(client.x, client.y, 90, client.height)
                                          : Rect(client.x + 95, client.y, client.width - 105, client.height);
                });
            }
        }
        found.Expect("creature information");
    }
}

// Names of every length up to far past any frame, of the widest letter, and a long one of words.
std::vector<std::u16string> LongNames(const char16_t* words) {
    std::vector<std::u16string> names;
    for (const int length : {1, 8, 12, 16, 20, 24, 32, 48, 4096})
        names.push_back(std::u16string(static_cast<size_t>(length), u'W'));
    names.push_back(words);
    return names;
}

// A hero's name from a map or a save may be of any length: every place that shows it keeps it
// inside its frame and off the other texts, cut where it must be.
TEST_F(TextFit, TheLongestNamesStayInsideTheirFrames) {
    Hero* const hero = heroes[0];
    const std::vector<std::u16string> names =
        LongNames(u"Wilhelmina Wolfram Winterbourne Wexley of the Western Wastes");
    Findings bar, list, popup, levelUp;
    HeroNameBar nameBar(&ui.Root(), nullptr, Rect(0, 0, 320, 22));
    Player* other = AddPlayer(2);
    other->AddHero(hero);
    for (const std::u16string& name : names) {
        hero->customName = String(name.c_str());
        const std::string what = std::to_string(name.size()) + " characters";
        for (const int level : {0, kMaxHeroLevel}) {
            hero->level = level;
            nameBar.hero = hero;
            DrawView(nameBar);
            Shoot(name.size() == 4096 && level == kMaxHeroLevel, "text_fit_long_name_bar");
            bar.Check(probe, what, [&](size_t, const TextProbe::Line&) { return Rect(33 + 1, 1, 320 - 66 - 2, 20); });
            const Rect client = DrawLevelUp(hero, 1);
            levelUp.Check(probe, what, [&](size_t, const TextProbe::Line&) { return client; });
        }
        hero->level = 1;
        {
            HeroPopupList heroList(&ui.Root(), other);
            const Rect rect(20, 40, heroList.rowWidth, heroList.rowHeight);
            const Rect r = PopupList::DrawRowFrame(ui.Back(), rect, 0, 44);
            probe.Clear();
            heroList.DrawRow(0, ui.Back(), rect, 0);
            list.Check(probe, what,
                       [&](size_t, const TextProbe::Line&) { return Rect(r.x + 45, r.y, r.width - 45, r.height); });
        }
        {
            HeroInfoPopup heroPopup(&ui.Root(), hero, 2);
            const Rect c = DrawPopup(heroPopup);
            popup.Check(probe, what, [&](size_t index, const TextProbe::Line&) {
                return index == 0 ? Rect(c.x, c.y, c.width, 14) : Rect();
            });
        }
    }
    nameBar.hero = nullptr;
    other->RemoveHero(hero);
    hero->customName = String();
    bar.Expect("hero screen name bar");
    levelUp.Expect("level-up dialog");
    list.Expect("hero pop-up list");
    popup.Expect("hero pop-up");
}

// A castle's name from a map or a save may be of any length too: the castle screen's header,
// the refuge's castle list, the castle pop-up list and the castle's map pop-up keep it inside.
TEST_F(TextFit, TheLongestCastleNamesStayInsideTheirFrames) {
    const std::vector<std::u16string> names = LongNames(u"Wolfsmoor Watchtower of the Western Wilderness Wardens");
    Findings header, refuge, popupList, popup;
    CastleHeader castleHeader(&ui.Root(), nullptr, Rect(0, 15, 320, 22));
    for (size_t i = 0; i < names.size(); ++i) {
        Castle* castle =
            new Castle(world(), AddCastleType(0, 1), Point(1 + 2 * static_cast<i32>(i), 8), String(names[i].c_str()));
        castle->SetOwner(player->ColourId());
        world().AddCastle(castle);
    }
    ASSERT_EQ(player->Castles().Count(), names.size());
    CastleList refugeList(&ui.Root(), nullptr, Rect(15, 40, 174, 130), 101, player);
    CastlePopupList castleList(&ui.Root(), player);
    for (i32 row = 0; row < static_cast<i32>(names.size()); ++row) {
        Castle* castle = castleList.CastleAt(row);
        ASSERT_NE(castle, nullptr);
        const u32 length = castle->Name().Length();
        const std::string what = std::to_string(length) + " characters";
        castleHeader.SetCastle(castle);
        DrawView(castleHeader);
        Shoot(length == 4096, "text_fit_long_castle_header");
        header.Check(probe, what, [&](size_t, const TextProbe::Line&) { return Rect(33 + 1, 16, 320 - 66 - 2, 20); });
        castleHeader.SetCastle(nullptr);
        for (i32 item = 0; item < refugeList.GetItemCount(); ++item) {
            if (refugeList.CastleAt(item) != castle) continue;
            for (const bool selected : {false, true}) {
                const Rect r(15, 40, 174, 26);
                ui.Back().Fill(0x2945);
                probe.Clear();
                refugeList.DrawItem(item, selected, r);
                const Rect text(r.x + 2 + 36, r.y, r.width - 4 - 36, r.height);
                refuge.Check(probe, what, [&](size_t, const TextProbe::Line&) { return text; });
            }
        }
        {
            const Rect rect(20, 40, castleList.rowWidth, castleList.rowHeight);
            const Rect r = PopupList::DrawRowFrame(ui.Back(), rect, 0, 34);
            probe.Clear();
            castleList.DrawRow(row, ui.Back(), rect, 0);
            Shoot(length == 4096, "text_fit_long_castle_popup_list");
            popupList.Check(probe, what, [&](size_t, const TextProbe::Line&) {
                return Rect(r.x + 34, r.y, r.width - 34, r.height);
            });
        }
        {
            CastleInfoPopup castlePopup(&ui.Root(), castle, 2);
            const Rect c = DrawPopup(castlePopup);
            popup.Check(probe, what, [&](size_t index, const TextProbe::Line&) {
                return index == 0 ? Rect(c.x, c.y, c.width, 14) : Rect();
            });
        }
    }
    {  // A visiting hero's name of any length under the castle's in the refuge list.
        Castle* castle = castleList.CastleAt(0);
        ASSERT_NE(castle, nullptr);
        placed = world().PlaceHero(heroes[0], player, Point(castle->x, castle->y), 0);
        ASSERT_EQ(castle->GetVisitingHero(), placed);
        for (const std::u16string& name : names) {
            placed->customName = String(name.c_str());
            const std::string what = "a visiting hero of " + std::to_string(name.size()) + " characters";
            for (i32 item = 0; item < refugeList.GetItemCount(); ++item) {
                if (refugeList.CastleAt(item) != castle) continue;
                const Rect r(15, 40, 174, 26);
                ui.Back().Fill(0x2945);
                probe.Clear();
                refugeList.DrawItem(item, false, r);
                Shoot(name.size() == 4096, "text_fit_long_visitor_refuge_list");
                const Rect text(r.x + 2 + 36, r.y, r.width - 4 - 36, r.height);
                refuge.Check(probe, what, [&](size_t, const TextProbe::Line&) { return text; });
            }
        }
        placed->customName = String();
    }
    header.Expect("castle header");
    refuge.Expect("refuge castle list");
    popupList.Expect("castle pop-up list");
    popup.Expect("castle pop-up");
}

}  // namespace
