// The map selection and the player setup: which files are listed, when a map can be confirmed,
// where the players' buttons stand and how the one human player is chosen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gfx/image16.h"
#include "engine/gfx/painters.h"
#include "engine/platform/sys/files.h"
#include "engine/ui/text_button.h"
#include "engine/ui/ui_root.h"
#include "screens/new_game_dialogs.h"
#include "support/engine/temp_folder.h"
#include "support/engine/ui_harness.h"

namespace {

// One player slot as MapBytes and Header take it; MapBytes writes the three numbers as one byte
// apiece. In the tests below a controller of 0 or 2 lets a human play the slot, and 1 keeps it for
// the computer.
struct SlotSpec {
    int colour, flag, controller;
};

// Magic, then a header the reader accepts (or one of another version).
std::string MapBytes(const std::vector<SlotSpec>& slots, const std::u16string& name, const std::u16string& description,
                     unsigned sizeIndex = 1, uint32_t version = 14, uint32_t magic = 0x76235278) {
    // Numbers go in low byte first whatever the machine's own order, because bytes are pushed one
    // by one instead of copied from memory: a magic of 0x76235278 becomes 78 52 23 76 in the file.
    std::string b;
    auto u8 = [&](unsigned v) { b.push_back(static_cast<char>(v & 0xFF)); };
    auto u16 = [&](unsigned v) {
        u8(v);
        u8(v >> 8);
    };
    auto u32 = [&](uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    // A text is its length in UTF-16 code units, then the units themselves, with no terminator:
    // "Old" takes 4 + 3 * 2 = 10 bytes.
    auto text = [&](const std::u16string& s) {
        u32(static_cast<uint32_t>(s.size()));
        for (char16_t c : s) u16(c);
    };
    u32(magic);
    u32(version);
    u32(77);
    u8(sizeIndex);
    text(name);
    text(description);
    u32(1);
    u16(static_cast<unsigned>(slots.size()));
    // A slot takes 36 bytes: four single ones, seven 32-bit zeros and two 16-bit zeros. Leaving
    // out a zero would shift the slots after it and the closing 0xFFFF.
    for (const SlotSpec& s : slots) {
        u8(s.colour);
        u8(s.flag);
        u8(s.controller);
        u8(0);
        for (int r = 0; r < 7; ++r) u32(0);
        u16(0);
        u16(0);
    }
    u16(0xFFFF);
    return b;
}

// Shows whether something was drawn without comparing whole pictures. A pixel counts when it
// equals the colour exactly, so blended edges of letters add nothing. The area's right and bottom
// edges are exclusive, and it is not clipped to the image here.
int CountColour(Image16& image, const Rect& area, u16 colour) {
    int n = 0;
    for (int y = area.y; y < area.y + area.height; ++y)
        for (int x = area.x; x < area.x + area.width; ++x) n += image.At(x, y) == colour;
    return n;
}

// GoogleTest builds a new fixture object per test, so the harness and the maps folder are never
// shared between tests. The game content is: it is loaded once before the first test and freed
// after the last.
class NewGameDialogTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { contentLoaded = UiHarness::LoadGameContent(); }
    static void TearDownTestSuite() { UiHarness::FreeGameContent(); }
    void SetUp() override {
        // The load happens once for the suite, but its result is checked here, because a fatal
        // failure in SetUp keeps the test body from running without fonts and pictures.
        ASSERT_TRUE(contentLoaded) << "the built game folder holds fonts, texts and pictures";
        ASSERT_TRUE(ui.Ok());
    }

    // A maps folder with good maps and every kind of file that must stay out of the list.
    void FillFolder() {
        // The tests address rows by number, and the name prefixes fix that order, not the order of
        // writing: a_upper.TWM is row 0, b_plain.twm row 1, c_cpu.twm row 2 and f_short.twm row 3.
        ASSERT_TRUE(maps.Write("b_plain.twm", MapBytes({{0, 0, 0}, {1, 1, 1}}, u"Plains", u"Wide and open.")));
        ASSERT_TRUE(maps.Write("a_upper.TWM", MapBytes({{2, 2, 2}}, u"Upper", u"Named in capitals.", 0)));
        ASSERT_TRUE(maps.Write("c_cpu.twm", MapBytes({{0, 0, 1}, {1, 1, 1}}, u"Machines", u"Nobody may play.", 3)));
        ASSERT_TRUE(maps.Write("d_magic.twm", MapBytes({{0, 0, 0}}, u"Magic", u"", 1, 14, 0x12345678)));
        ASSERT_TRUE(maps.Write("e_old.twm", MapBytes({{0, 0, 0}}, u"Old", u"", 1, 13)));
        // Thirty bytes end inside the header: 4 + 4 + 4 + 1 up to the size, 4 + 10 for the name,
        // then three of the four bytes of the description's length. Magic and version survive, so
        // the file still counts as a map of this game.
        ASSERT_TRUE(maps.Write("f_short.twm", MapBytes({{0, 0, 0}}, u"Short", u"").substr(0, 30)));
        ASSERT_TRUE(maps.Write("g_note.txt", MapBytes({{0, 0, 0}}, u"Note", u"")));
        ASSERT_TRUE(sys::CreateFolder(maps.Path("h_folder.twm").Chars()));
    }

    // Rows are 16 pixels from the top of the list (client origin of a centred 270 x 208 dialog).
    static Point RowPoint(const MapSelectDialog& d, int row) { return Point(d.x + 10 + 100, d.y + 14 + 16 * row + 8); }

    static bool contentLoaded;
    UiHarness ui;
    TempFolder maps;
};
bool NewGameDialogTest::contentLoaded = false;

TEST_F(NewGameDialogTest, ScanListsEveryReadableMapInFolderOrder) {
    FillFolder();
    Array<MapHeader> headers;
    ScanMaps(headers, maps.Folder());
    ASSERT_EQ(headers.Count(), 4u) << "wrong magic, version 13, another extension and a folder stay out";
    const char* files[] = {"a_upper.TWM", "b_plain.twm", "c_cpu.twm"};
    const char16_t* names[] = {u"Upper", u"Plains", u"Machines"};
    // The counts follow the controllers in FillFolder: Plains has one slot with 0 and one with 1,
    // so a human may play one of them; both slots of Machines have 1, so there is none.
    const int playable[] = {1, 1, 0};
    for (u32 i = 0; i < 3; ++i) {
        SCOPED_TRACE(files[i]);
        EXPECT_TRUE(headers[i].name == names[i]);
        EXPECT_TRUE(headers[i].path == maps.Path(files[i]));
        EXPECT_EQ(headers[i].newGame, 1);
        EXPECT_EQ(headers[i].startingResourcesRow, 2);
        EXPECT_EQ(headers[i].CountHumanPlayable(), playable[i]);
        EXPECT_STREQ(headers[i].error, "");
    }
    // A map of this game whose header is cut short is listed by its file name, with nobody to play.
    EXPECT_TRUE(headers[3].name == u"f_short.twm");
    EXPECT_STRNE(headers[3].error, "");
    EXPECT_EQ(headers[3].players.Count(), 0u);
    EXPECT_EQ(headers[3].CountHumanPlayable(), 0);

    Array<MapHeader> none;
    ScanMaps(none, String::ConcatText(maps.Folder(), u"missing\\"));
    EXPECT_EQ(none.Count(), 0u);
}

TEST_F(NewGameDialogTest, CopiesOfAHeaderShareNothing) {
    FillFolder();
    Array<MapHeader> headers;
    ScanMaps(headers, maps.Folder());
    ASSERT_EQ(headers.Count(), 4u);
    // The copy is changed in the three places where shared storage would show in the original: the
    // text of the name, a field of an existing slot and the length of the slot array.
    MapHeader copy(headers[1]);
    copy.name = u"Changed";
    copy.players[0].kind = PlayerKind::Computer;
    copy.players.Append(PlayerSlot());
    EXPECT_TRUE(headers[1].name == u"Plains");
    EXPECT_EQ(headers[1].players[0].kind, PlayerKind::Human);
    EXPECT_EQ(headers[1].players.Count(), 2u);
}

TEST_F(NewGameDialogTest, AMapWithADamagedHeaderIsListedByNameAndCannotBeChosen) {
    FillFolder();
    MapSelectDialog dialog(&ui.Root(), maps.Folder());
    Image16& back = ui.Back();
    // Both start at -1, which neither check after RunModal accepts, so a script that ended before
    // its steps ran would fail the test.
    int rowPixels = -1, okAfterTap = -1;
    // RunModal works through these steps one per pass, so a step sees the outcome of the one
    // before. The empty first step lets the dialog be drawn; without it the pixel count would read
    // a back buffer that does not show the list yet.
    ui.Script({
        [] {},
        [&] {  // drawn once by now
            const Point p = RowPoint(dialog, 3);
            // The strip covers 12 of the row's 16 pixels, leaving two at the top and two at the
            // bottom, so text of a neighbouring row is not counted.
            rowPixels = CountColour(back, Rect(dialog.x + 12, p.y - 6, 200, 12), 0xFFFF);
            ui.Tap(p.x, p.y);
        },
        [&] {
            EXPECT_EQ(dialog.Selected(), 3);
            okAfterTap = static_cast<TextButton*>(dialog.FindChild(DialogOk))->enabled;
            dialog.EndModal(DialogCancel);
        },
    });
    dialog.RunModal();
    EXPECT_GT(rowPixels, 0) << "the fourth row names the damaged file";
    EXPECT_EQ(okAfterTap, 0);
}

TEST_F(NewGameDialogTest, OkOnlyForAChosenMapThatAHumanMayPlay) {
    FillFolder();
    MapSelectDialog dialog(&ui.Root(), maps.Folder());
    TextButton* ok = nullptr;
    Image16& back = ui.Back();
    int noMapPixels = -1, descriptionPixels = -1, okAfterCpu = -1, okAfterPlain = -1;
    // The steps walk through the dialog's states in order: nothing chosen, a computer-only map, a
    // double tap on it, a playable map, a double tap on that. Each relies on the taps before it,
    // so they cannot be reordered.
    ui.Script({
        [&] {
            ok = static_cast<TextButton*>(dialog.FindChild(DialogOk));
            ASSERT_NE(ok, nullptr);
            // This is a 270 x 208 dialog centred on 320 x 240: (320 - 270) / 2 = 25 and (240 -
            // 208) / 2 = 16. The fixed pixel areas in the later steps depend on this position.
            EXPECT_EQ(Rect(dialog.x, dialog.y, dialog.width, dialog.height), Rect(25, 16, 270, 208));
            EXPECT_EQ(dialog.Selected(), -1);
            EXPECT_FALSE(ok->enabled);
        },
        [&] {  // drawn once by now
            noMapPixels = CountColour(back, Rect(35, 150, 250, 40), 0xFE18);
            const Point p = RowPoint(dialog, 2);  // the computer-only map
            ui.Tap(p.x, p.y);
        },
        [&] {
            okAfterCpu = ok->enabled;
            const Point p = RowPoint(dialog, 2);
            ui.Tap(p.x, p.y);  // a double tap, but this map cannot be confirmed
        },
        [&] {
            EXPECT_EQ(dialog.result, -1);
            const Point p = RowPoint(dialog, 1);
            ui.Tap(p.x, p.y);
        },
        [&] { okAfterPlain = ok->enabled; },
        [&] {
            // The description is counted one step after OK was read, when a pass has drawn the new
            // selection. The tap below follows the first one on this row by two steps and still
            // makes a double tap.
            descriptionPixels = CountColour(back, Rect(35, 150, 250, 40), 0xC61F);
            const Point p = RowPoint(dialog, 1);
            ui.Tap(p.x, p.y);
        },
    });
    EXPECT_EQ(dialog.RunModal(), DialogOk) << "a double tap on a playable map confirms it";
    EXPECT_GT(noMapPixels, 0) << "the no-map line is written";
    EXPECT_EQ(okAfterCpu, 0);
    EXPECT_EQ(okAfterPlain, 1);
    EXPECT_GT(descriptionPixels, 0) << "the chosen map's description is written";
    EXPECT_EQ(dialog.Selected(), 1);
    ASSERT_NE(dialog.SelectedHeader(), nullptr);
    EXPECT_TRUE(dialog.SelectedHeader()->name == u"Plains");
}

TEST_F(NewGameDialogTest, AnEmptyFolderLeavesOnlyCancel) {
    MapSelectDialog dialog(&ui.Root(), maps.Folder());
    // Starts with the wrong answer, so the check at the end fails if the step never ran.
    bool okEnabled = true;
    ui.Script({
        [&] {
            okEnabled = dialog.FindChild(DialogOk)->enabled;
            ui.Tap(dialog.x + 110, dialog.y + 30);  // where the first row would be
        },
        [&] {
            EXPECT_EQ(dialog.Selected(), -1);
            // OK, disabled, does nothing; Cancel ends the dialog.
            const View* okButton = dialog.FindChild(DialogOk);
            ui.Tap(okButton->GetScreenRect().x + 5, okButton->GetScreenRect().y + 5);
        },
        [&] {
            EXPECT_EQ(dialog.result, -1);
            const Rect cancel = dialog.FindChild(DialogCancel)->GetScreenRect();
            ui.Tap(cancel.x + 5, cancel.y + 5);
        },
    });
    EXPECT_EQ(dialog.RunModal(), DialogCancel);
    EXPECT_FALSE(okEnabled);
    EXPECT_EQ(dialog.Headers().Count(), 0u);
}

TEST_F(NewGameDialogTest, TheScrollBarBesideTheListMovesItsRows) {
    // The bar is as high as seven rows of 16 pixels, so ten maps leave something to scroll.
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(maps.Write("m" + std::to_string(i) + ".twm", MapBytes({{0, 0, 0}}, u"Map", u"")));
    MapSelectDialog dialog(&ui.Root(), maps.Folder());
    ui.Script({
        [&] {
            const View* bar = dialog.FindChild(MapSelectDialog::kScrollBarId);
            ASSERT_NE(bar, nullptr);
            EXPECT_EQ(Rect(bar->x, bar->y, bar->width, bar->height), Rect(245, 14, 15, 112));
            const Rect r = bar->GetScreenRect();
            ui.Tap(r.x + 7, r.y + r.height - 4);  // the down arrow at its foot
        },
        [] {},
        [&] {
            const ListBox* list = static_cast<const ListBox*>(dialog.FindChild(MapSelectDialog::kListId));
            EXPECT_EQ(list->FirstVisible(), 1);
            dialog.EndModal(DialogCancel);
        },
    });
    EXPECT_EQ(dialog.RunModal(), DialogCancel);
    EXPECT_EQ(dialog.Headers().Count(), 10u);
}

// Builds a header without a file. The first slot a human may play becomes the human and the others
// go to the computer: controllers 1, 2, 0, 1 give Computer, Human, Computer, Computer. With no
// playable slot there is no human at all.
MapHeader Header(const std::vector<SlotSpec>& slots) {
    MapHeader h;
    h.name = u"Setup";
    bool human = false;
    for (const SlotSpec& s : slots) {
        PlayerSlot slot;
        slot.colourId = s.colour;
        slot.flagPicture = s.flag;
        slot.controller = s.controller;
        slot.kind = !human && slot.HumanMayPlay() ? PlayerKind::Human : PlayerKind::Computer;
        human = human || slot.kind == PlayerKind::Human;
        h.players.Append(slot);
    }
    return h;
}

TEST_F(NewGameDialogTest, PlayerColumnsAreCentredOnTheDialog) {
    // A row of n buttons, 34 wide and 37 apart, spans 37n - 3 pixels. On a width of 270, three
    // players take 108 and start at 162 / 2 = 81. Two take 71, and the half pixel of 199 / 2 goes
    // up to 100.
    struct Case {
        int players;
        int firstColumn;  // relative to the dialog
    } cases[] = {{1, 118}, {2, 100}, {3, 81}, {6, 26}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.players);
        std::vector<SlotSpec> slots;
        for (int i = 0; i < c.players; ++i) slots.push_back({i, i, i == 0 ? 0 : 2});
        MapHeader header = Header(slots);
        PlayerSetupDialog dialog(&ui.Root(), &header);
        // The dialog is never run here, so its controls have to be made by a direct call before
        // the button arrays are read.
        dialog.CreateControls();
        ASSERT_EQ(dialog.FlagButtons().Count(), static_cast<u32>(c.players));
        for (int i = 0; i < c.players; ++i) {
            const PlayerFlagButton* flag = dialog.FlagButtons()[static_cast<u32>(i)];
            const PlayerControllerButton* who = dialog.ControllerButtons()[static_cast<u32>(i)];
            EXPECT_EQ(Rect(flag->x, flag->y, flag->width, flag->height), Rect(c.firstColumn + 37 * i, 100, 34, 22));
            EXPECT_EQ(Rect(who->x, who->y, who->width, who->height), Rect(c.firstColumn + 37 * i, 125, 34, 34));
            EXPECT_EQ(flag->id, 150 + i);
            EXPECT_EQ(who->id, 200 + i);
        }
    }
}

TEST_F(NewGameDialogTest, ExactlyOneHumanAmongThePlayablePlayers) {
    MapHeader header = Header({{0, 0, 1}, {1, 1, 2}, {2, 2, 0}, {3, 3, 1}});
    PlayerSetupDialog dialog(&ui.Root(), &header);
    auto kinds = [&] {
        std::vector<int> k;
        for (const PlayerControllerButton* b : dialog.ControllerButtons()) k.push_back(b->kind);
        return k;
    };
    auto tapController = [&](int i) {
        const Rect r = dialog.ControllerButtons()[static_cast<u32>(i)]->GetScreenRect();
        ui.Tap(r.x + 17, r.y + 17);
    };
    std::vector<std::vector<int>> seen;
    ui.Script({
        [&] {
            seen.push_back(kinds());
            std::vector<int> enabled;
            for (const PlayerControllerButton* b : dialog.ControllerButtons()) enabled.push_back(b->enabled);
            EXPECT_EQ(enabled, (std::vector<int>{0, 1, 1, 0}));
            // Slot 2 becomes the human, and slot 1 must fall back to the computer in the same tap.
            tapController(2);
        },
        [&] {
            seen.push_back(kinds());
            // This must not toggle the slot back to the computer, which would leave the game
            // without a human.
            tapController(2);  // the human one again
        },
        [&] {
            seen.push_back(kinds());
            tapController(3);  // computer only: disabled
        },
        [&] {
            seen.push_back(kinds());
            EXPECT_EQ(header.players[2].kind, PlayerKind::Computer) << "the header changes only when the dialog ends";
            const Rect ok = dialog.FindChild(DialogOk)->GetScreenRect();
            ui.Tap(ok.x + 5, ok.y + 5);
        },
    });
    EXPECT_EQ(dialog.RunModal(), DialogOk);
    const int H = PlayerKind::Human, C = PlayerKind::Computer;
    EXPECT_EQ(seen[0], (std::vector<int>{C, H, C, C})) << "the first playable slot starts as the human";
    EXPECT_EQ(seen[1], (std::vector<int>{C, C, H, C}));
    EXPECT_EQ(seen[2], (std::vector<int>{C, C, H, C}));
    EXPECT_EQ(seen[3], (std::vector<int>{C, C, H, C}));
    for (u32 i = 0; i < 4; ++i) EXPECT_EQ(header.players[i].kind, i == 2 ? H : C);
}

TEST_F(NewGameDialogTest, CancelAlsoWritesTheKinds) {
    // Both slots are open to a human and slot 0 starts as one, so the tap on slot 1 swaps them.
    // The swap stays in the header after Cancel: a caller that needs the former kinds must save
    // them before running the dialog.
    MapHeader header = Header({{0, 0, 0}, {1, 1, 0}});
    PlayerSetupDialog dialog(&ui.Root(), &header);
    ui.Script({
        [&] {
            const Rect r = dialog.ControllerButtons()[1]->GetScreenRect();
            ui.Tap(r.x + 5, r.y + 5);
        },
        [&] {
            const Rect cancel = dialog.FindChild(DialogCancel)->GetScreenRect();
            ui.Tap(cancel.x + 5, cancel.y + 5);
        },
    });
    EXPECT_EQ(dialog.RunModal(), DialogCancel);
    EXPECT_EQ(header.players[0].kind, PlayerKind::Computer);
    EXPECT_EQ(header.players[1].kind, PlayerKind::Human);
}

TEST_F(NewGameDialogTest, SetupDrawsFlagsAndKeepsTheDescriptionAboveThem) {
    ASSERT_TRUE(UiHarness::HasGamePictures());
    // Colour and flag differ in both slots, so a button that chose its picture by colour would be
    // caught below, where pictures 1329 + 2 = 1331 and 1329 + 5 = 1334 are expected.
    MapHeader header = Header({{0, 2, 0}, {4, 5, 1}});
    std::u16string longText;
    for (int i = 0; i < 60; ++i) longText += u"Rivers wind between the hills and forests. ";
    Image16& back = ui.Back();
    std::vector<Rect> flags;
    // Runs the dialog for a single step and keeps a copy of the frame. The back buffer is filled
    // with one fixed value before the explicit Draw, so both frames start alike and a difference
    // between them comes from the description.
    auto render = [&](const std::u16string& description, std::vector<u16>& pixels) {
        header.description = String(description.c_str());
        PlayerSetupDialog dialog(&ui.Root(), &header);
        ui.Script({[&] {
            flags.clear();
            for (const PlayerFlagButton* f : dialog.FlagButtons()) flags.push_back(f->GetScreenRect());
            back.Fill(0x1234);
            Rect present;
            ui.Root().Draw(present);
            pixels.assign(back.Pixels(), back.Pixels() + back.Width() * back.Height());
            dialog.EndModal(DialogCancel);
        }});
        dialog.RunModal();
        return Point(dialog.x, dialog.y);
    };
    std::vector<u16> plain, wordy;
    const Point at = render(u"", plain);
    render(longText, wordy);
    const int width = static_cast<int>(back.Width());
    int changedInBand = 0, changedBelow = 0;
    // The band begins 29 pixels down and ends at the foot of the flag buttons, 100 + 22. It is
    // split at 98, two pixels above the flags, so long text has to stop short of them to leave
    // changedBelow at 0.
    for (int y = at.y + 29; y < at.y + 100 + 22; ++y) {
        for (int x = at.x + 10; x < at.x + 260; ++x) {
            const bool differs = plain[static_cast<size_t>(y * width + x)] != wordy[static_cast<size_t>(y * width + x)];
            (y < at.y + 98 ? changedInBand : changedBelow) += differs;
        }
    }
    EXPECT_GT(changedInBand, 0) << "the description is written under the title";
    EXPECT_EQ(changedBelow, 0) << "nothing of it reaches the flags";

    // Each flag shows the player-setup flag picture of its slot (plain, so drawing it again over
    // the button's inside changes nothing there).
    for (u32 i = 0; i < 2; ++i) {
        ASSERT_EQ(flags.size(), 2u);
        Image16 copy(Size(width, static_cast<i32>(back.Height())));
        for (u32 p = 0; p < plain.size(); ++p) copy.Pixels()[p] = plain[p];
        Rect inner = flags[i];
        inner.Shrink(1);
        DrawSpriteCentered(copy, 1329 + header.players[i].flagPicture, inner, 63);
        int different = 0;
        // One more pixel is left off at each side of the shrunken rectangle, so the outermost ring
        // of the redrawn area does not count.
        for (int y = inner.y + 1; y < inner.y + inner.height - 1; ++y)
            for (int x = inner.x + 1; x < inner.x + inner.width - 1; ++x)
                different += copy.At(x, y) != plain[static_cast<size_t>(y * width + x)];
        EXPECT_EQ(different, 0) << "flag " << i;
    }
}

}  // namespace
