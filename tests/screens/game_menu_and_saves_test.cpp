// The game menu's buttons and results, and the save slots: the file names, what a slot shows
// and which selections the dialog accepts in each mode.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>

#include "engine/platform/program_paths.h"
#include "engine/platform/text_table.h"
#include "engine/ui/message_dialog.h"
#include "engine/ui/modal_window.h"
#include "engine/ui/text_button.h"
#include "engine/ui/ui_root.h"
#include "screens/game_menu.h"
#include "screens/save_load_dialog.h"
#include "support/engine/temp_folder.h"
#include "support/engine/ui_harness.h"
#include "world/map_header.h"

namespace {

// Taps the middle of a child view, using its rectangle on the screen because the tap goes to the
// interface as a whole. A failed assertion returns from this helper alone, so the script step that
// called it goes on.
void TapChild(UiHarness& ui, View* parent, i32 id) {
    ASSERT_NE(parent, nullptr);
    View* button = parent->FindChild(id);
    ASSERT_NE(button, nullptr) << id;
    const Rect r = button->GetScreenRect();
    ui.Tap(r.x + r.width / 2, r.y + r.height / 2);
}

// The top modal is looked up at the moment of the tap. The same call therefore reaches the dialog
// under test or a question lying over it, whichever is on top in that step.
void TapTop(UiHarness& ui, i32 id) { TapChild(ui, ui.Root().TopModal(), id); }

// Gives each test its own harness and its own temporary save folder, while the game content is
// loaded once for the whole suite. TheSaveFolder is a global, so TearDown puts the former value
// back for whatever runs next.
class ScreensTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { contentLoaded = UiHarness::LoadGameContent(); }
    static void TearDownTestSuite() { UiHarness::FreeGameContent(); }
    void SetUp() override {
        ASSERT_TRUE(contentLoaded);
        ASSERT_TRUE(ui.Ok());
        // The old folder has to be kept before the next line overwrites it, as TearDown restores
        // from this copy.
        saved = TheSaveFolder;
        // This sets the path only and creates no folder. Tests that want files in the slots make
        // Save themselves, and those that don't see an installation without one.
        TheSaveFolder = String::ConcatText(folder.Folder(), u"Save\\");
    }
    void TearDown() override { TheSaveFolder = saved; }

    static bool contentLoaded;
    UiHarness ui;
    TempFolder folder;
    String saved;
};
bool ScreensTest::contentLoaded = false;

// ---------------------------------------------------------------------------------------------

TEST_F(ScreensTest, GameMenuButtons) {
    GameMenuDialog menu(&ui.Root());
    // The y values are offsets from the top of the client area and the texts are numbers in the
    // text table. The last button sits 35 pixels below its neighbour, where the others are 25
    // apart.
    struct Case {
        i32 id;
        i32 y;
        u32 text;
        bool enabled;
    } cases[] = {{0, 0, 177, false}, {1, 25, 174, true}, {2, 50, 178, true}, {3, 75, 179, true}, {4, 110, 180, true}};
    // RunModal does not return until the dialog ends, so the whole script is handed over first and
    // its steps run one after another inside the modal loop.
    ui.Script({[&] {
                   const Rect client = menu.GetClientRect();
                   for (const Case& c : cases) {
                       SCOPED_TRACE(c.id);
                       TextButton* button = static_cast<TextButton*>(menu.FindChild(c.id));
                       ASSERT_NE(button, nullptr);
                       EXPECT_EQ(button->text, c.text);
                       EXPECT_EQ(Rect(button->x, button->y, button->width, button->height),
                                 Rect(client.x, client.y + c.y, 120, 20));
                       EXPECT_EQ(button->IsEnabled(), c.enabled);
                   }
                   TapTop(ui, 0);  // the first button never answers
               },
               [&] { EXPECT_EQ(menu.result, -1); }, [&] { TapTop(ui, GameMenuDialog::kClose); }});
    EXPECT_EQ(menu.RunModal(), GameMenuDialog::kClose);
}

TEST_F(ScreensTest, GameMenuSaveEndsAtOnce) {
    GameMenuDialog menu(&ui.Root());
    // One step is enough here: if Save opened a question, nothing in the script would answer it.
    ui.Script({[&] { TapTop(ui, GameMenuDialog::kSave); }});
    EXPECT_EQ(menu.RunModal(), GameMenuDialog::kSave);
}

TEST_F(ScreensTest, EndGameAndQuitAskFirst) {
    struct Case {
        i32 button;
        u32 question;
    } cases[] = {{GameMenuDialog::kEndGame, 87}, {GameMenuDialog::kQuit, 86}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // No keeps the menu open; the second time Yes ends it with the button's id.
        GameMenuDialog menu(&ui.Root());
        String asked;
        // The order is tap, No, an empty step, tap again, Yes. RunModal can then return the
        // button's id only by way of the second question.
        ui.Script({[&] { TapTop(ui, c.button); },
                   [&] {
                       // The text is taken out while the question is still open, because the
                       // comparison comes after RunModal has returned.
                       asked = static_cast<MessageDialog*>(ui.Root().TopModal())->text;
                       TapTop(ui, DialogNo);
                   },
                   [&] {},
                   [&] {
                       // The empty step before this one leaves a pass between the No and the check
                       // that the menu is on top again.
                       EXPECT_EQ(ui.Root().TopModal(), &menu);
                       TapTop(ui, c.button);
                   },
                   [&] { TapTop(ui, DialogYes); }});
        EXPECT_EQ(menu.RunModal(), c.button);
        EXPECT_EQ(asked, TheTextTable.Get(c.question));
    }
}

// ---------------------------------------------------------------------------------------------

void PutU32(std::string& s, u32 v) {
    // The lowest byte goes first whatever the machine's own order: 0x12345678 is written as 78 56
    // 34 12.
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void PutU16(std::string& s, u16 v) {
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>(v >> 8));
}
// A text is its length in 16-bit units followed by the units, with no end mark. "Old" takes 4 + 3
// * 2 = 10 bytes, and an empty text just the 4 bytes of the length.
void PutText(std::string& s, const std::u16string& t) {
    PutU32(s, static_cast<u32>(t.size()));
    for (char16_t c : t) PutU16(s, c);
}

// The start of a saved game: magic, header and player slots (controller 0 may be played by a
// human, 1 only by the computer).
std::string SavedGame(const std::u16string& title, u8 sizeIndex, std::initializer_list<u8> controllers,
                      u32 version = MapHeader::kVersion, u32 magic = MapHeader::kMagic) {
    // The fields must stand in the order the header is read, since nothing in the bytes names
    // them. "Two rivers" with three players comes to 157 bytes: 37 up to the end of the title, 10
    // to the player count, 3 * 36 of players and 2 for the end mark.
    std::string s;
    PutU32(s, magic);
    PutU32(s, version);
    PutU32(s, 7);  // seed
    s.push_back(static_cast<char>(sizeIndex));
    PutText(s, title);
    PutText(s, u"");
    PutU32(s, 3);  // day
    PutU16(s, static_cast<u16>(controllers.size()));
    // Colours are numbered from 0 in the order of the controllers, so no two players share one.
    u8 colour = 0;
    for (u8 controller : controllers) {
        s.push_back(static_cast<char>(colour++));
        s.push_back(0);
        s.push_back(static_cast<char>(controller));
        s.push_back(0);
        // With these seven amounts a player's record is 4 + 28 + 4 = 36 bytes long.
        for (int k = 0; k < 7; ++k) PutU32(s, 100);
        PutU16(s, 0);
        PutU16(s, 0);
    }
    PutU16(s, 0);  // the header's end mark
    return s;
}

// The caller owns the headers that ScanSaveSlots hands out. Deleting the null of an unoccupied
// slot does nothing, and clearing the array keeps the deleted pointers from being used again.
void Free(Array<MapHeader*>& slots) {
    for (MapHeader* h : slots) delete h;
    slots.Clear();
}

// Slots count from 0 but file names from 1, so slot 0 is save01 and the automatic save, in save08,
// is the last of the eight.
TEST_F(ScreensTest, SlotFilesAreNumberedWithTwoDigits) {
    String path;
    MakeSavePath(path, 0);
    EXPECT_EQ(path, String::ConcatText(folder.Folder(), u"Save\\save01.tws"));
    MakeSavePath(path, kAutoSaveSlot);
    EXPECT_EQ(path, String::ConcatText(folder.Folder(), u"Save\\save08.tws"));
}

TEST_F(ScreensTest, AFreshInstallationHasEightEmptySlots) {
    Array<MapHeader*> slots;
    ScanSaveSlots(slots);
    ASSERT_EQ(slots.Count(), 8u);
    // An unoccupied slot is a null entry and not a shorter list, so that an index in the array is
    // always the slot's number.
    for (MapHeader* h : slots) EXPECT_EQ(h, nullptr);
    Free(slots);
}

TEST_F(ScreensTest, ReadableSlotsOnlyAndTheirHeaders) {
    ASSERT_EQ(mkdir(folder.NativePath("Save").c_str(), 0755), 0);
    ASSERT_TRUE(folder.Write("Save/save02.tws", SavedGame(u"Two rivers", 1, {0, 1, 0})));
    // Version 13 is refused although the rest of the header is well formed.
    ASSERT_TRUE(folder.Write("Save/save03.tws", SavedGame(u"Old", 1, {0}, 13)));
    ASSERT_TRUE(folder.Write("Save/save04.tws", SavedGame(u"Other", 1, {0}, 14, 0x12345678)));
    // Five bytes hold the four of the magic and one of the version, so the header breaks off
    // inside its second field.
    ASSERT_TRUE(folder.Write("Save/save05.tws", std::string("\x78\x52\x23\x76\x0e", 5)));
    ASSERT_TRUE(folder.Write("Save/save08.tws", SavedGame(u"Auto", 0, {0})));
    Array<MapHeader*> slots;
    ScanSaveSlots(slots);
    ASSERT_EQ(slots.Count(), 8u);
    // File number n is slot n - 1: of the five files only save02 and save08 can be read, which are
    // the entries 1 and 7.
    const bool occupied[8] = {false, true, false, false, false, false, false, true};
    for (u32 i = 0; i < 8; ++i) EXPECT_EQ(slots[i] != nullptr, occupied[i]) << i;
    // The loop above only records a failure and goes on, so this stops the test before a null
    // header is used.
    ASSERT_NE(slots[1], nullptr);
    EXPECT_EQ(slots[1]->name, String(u"Two rivers"));
    EXPECT_EQ(slots[1]->players.Count(), 3u);
    EXPECT_EQ(slots[1]->newGame, 0);
    EXPECT_EQ(slots[1]->startingResourcesRow, 1);
    String path;
    MakeSavePath(path, 1);
    EXPECT_EQ(slots[1]->path, path);
    Free(slots);
}

TEST_F(ScreensTest, LoadingNeedsAnOccupiedSlot) {
    ASSERT_EQ(mkdir(folder.NativePath("Save").c_str(), 0755), 0);
    ASSERT_TRUE(folder.Write("Save/save03.tws", SavedGame(u"Third", 2, {0, 1})));
    SaveLoadDialog dialog(&ui.Root(), SaveLoadDialog::kLoad);
    // Stays null until the first step finds the list, so tapRow may not be called before that
    // step.
    View* list = nullptr;
    // Rows are 15 pixels high and the tap lands 7 pixels into one: row 2 is hit 37 pixels below
    // the top of the list.
    auto tapRow = [&](i32 row) {
        const Rect r = list->GetScreenRect();
        ui.Tap(r.x + 20, r.y + 15 * row + 7);
    };
    ui.Script({[&] {
                   list = dialog.FindChild(SaveLoadDialog::kListId);
                   ASSERT_NE(list, nullptr);
                   // The height of 120 is exactly eight rows of 15, so all the slots are in view
                   // without scrolling.
                   EXPECT_EQ(list->GetSize(), Size(150, 120));
                   EXPECT_FALSE(dialog.FindChild(DialogOk)->IsEnabled());
                   tapRow(0);
               },
               [&] {
                   // An empty row can still be selected. What it can't do is open OK, and the tap
                   // on the shut button must leave the result at -1.
                   EXPECT_EQ(dialog.Selected(), 0);
                   EXPECT_FALSE(dialog.FindChild(DialogOk)->IsEnabled()) << "an empty slot";
                   TapTop(ui, DialogOk);
               },
               [&] {
                   EXPECT_EQ(dialog.result, -1);
                   tapRow(2);
               },
               [&] {
                   EXPECT_TRUE(dialog.FindChild(DialogOk)->IsEnabled());
                   TapTop(ui, DialogOk);
               }});
    EXPECT_EQ(dialog.RunModal(), DialogOk);
    // The header is asked for after the dialog has ended, so closing with OK must not drop the
    // selection or its header.
    ASSERT_NE(dialog.GetSelectedHeader(), nullptr);
    EXPECT_EQ(dialog.GetSelectedHeader()->name, String(u"Third"));
}

// An empty slot takes the save at once; over a good saved game the dialog asks first, and
// anything but Yes returns to the dialog (by OK or by a double tap on the row).
// Answers the question over the dialog with the button, keeping its text and counting it.
void AnswerQuestion(UiHarness& ui, const ModalWindow* dialog, i32 button, String* asked, int* questions) {
    ModalWindow* top = ui.Root().TopModal();
    // Without a question the top modal is the save dialog itself, which the cast below would
    // wrongly take for a message box. Leaving here also keeps the count of questions right.
    ASSERT_NE(top, dialog) << "no question";
    *asked = static_cast<MessageDialog*>(top)->text;
    ++*questions;
    TapTop(ui, button);
}

TEST_F(ScreensTest, SavingOverAnOccupiedSlotAsksFirstAnEmptyOneDoesNot) {
    ASSERT_EQ(mkdir(folder.NativePath("Save").c_str(), 0755), 0);
    ASSERT_TRUE(folder.Write("Save/save01.tws", SavedGame(u"First", 0, {0})));
    // Each way of confirming is tried on an empty and on an occupied slot. Two questions are
    // expected for the occupied one because the first is refused and the second accepted.
    struct Case {
        i32 row;
        bool doubleTap;
        int questions;
    } cases[] = {{5, false, 0}, {5, true, 0}, {0, false, 2}, {0, true, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.row) + (c.doubleTap ? ", double tap" : ", OK"));
        SaveLoadDialog dialog(&ui.Root(), SaveLoadDialog::kSave);
        int questions = 0;
        String asked;
        const auto row = [&] {
            const Rect r = dialog.FindChild(SaveLoadDialog::kListId)->GetScreenRect();
            ui.Tap(r.x + 20, r.y + 15 * c.row + 7);
        };
        // The second tap of a double tap, or OK after the row's selection; a pass apart.
        const auto confirm = [&] {
            if (c.doubleTap)
                row();
            else
                TapTop(ui, DialogOk);
        };
        auto answer = [&](i32 button) { AnswerQuestion(ui, &dialog, button, &asked, &questions); };
        // These two steps are the whole script for an empty slot. The lambdas hold references to
        // this round's variables, which is sound because RunModal runs all the steps before the
        // round ends.
        std::vector<UiHarness::Step> steps = {row, confirm};
        if (c.questions > 0) {
            steps.push_back([&] { answer(DialogNo); });
            steps.push_back([] {});
            // Starts the second attempt. With OK a single confirm will do, as the row is still
            // selected; a double tap begins anew with its first tap here and gets its second from
            // the step pushed below.
            steps.push_back([&] {
                EXPECT_EQ(dialog.result, -1) << "no: the dialog stays";
                EXPECT_EQ(ui.Root().TopModal(), &dialog);
                if (c.doubleTap)
                    row();
                else
                    confirm();
            });
            if (c.doubleTap) steps.push_back(confirm);
            steps.push_back([&] { answer(DialogYes); });
        }
        ui.Script(steps);
        // The dialog chooses a slot and writes nothing: the second case finds row 5 still empty
        // after the first has accepted it.
        EXPECT_EQ(dialog.RunModal(), DialogOk);
        EXPECT_EQ(questions, c.questions);
        if (c.questions > 0) {
            EXPECT_EQ(asked, TheTextTable.Get(kOverwriteText));
        }
        String path, expected;
        dialog.GetSelectedPath(path);
        MakeSavePath(expected, c.row);
        EXPECT_EQ(path, expected);
    }
    // Guards the comparison of the question above, which would prove little if the text were empty
    // or the same as the one for damaged slots.
    EXPECT_FALSE(TheTextTable.Get(kOverwriteText).IsEmpty());
    EXPECT_NE(TheTextTable.Get(kOverwriteText), TheTextTable.Get(kOverwriteDamagedText));
}

TEST_F(ScreensTest, CancelAndADoubleTapOnAnEmptyRowInLoadMode) {
    SaveLoadDialog dialog(&ui.Root(), SaveLoadDialog::kLoad);
    const auto tapFirstRow = [&] {
        const Rect r = dialog.FindChild(SaveLoadDialog::kListId)->GetScreenRect();
        ui.Tap(r.x + 20, r.y + 7);
    };
    // The two taps of the double tap a tenth of a second apart, each in a pass of its own.
    ui.Script({tapFirstRow,
               [&] {
                   // Keeps the taps close enough for a double tap, which would confirm the row if
                   // it could be loaded.
                   ui.Wait(100);
                   tapFirstRow();
               },
               [&] {},
               [&] {
                   EXPECT_EQ(dialog.result, -1) << "an empty slot cannot be loaded";
                   TapTop(ui, DialogCancel);
               }});
    EXPECT_EQ(dialog.RunModal(), DialogCancel);
}

// Makes a picture for a person to look at, with a good, a damaged and several empty rows. The
// program itself checks only that the dialog opens and can be cancelled.
TEST_F(ScreensTest, SaveDialogLooksRight) {
    ASSERT_EQ(mkdir(folder.NativePath("Save").c_str(), 0755), 0);
    ASSERT_TRUE(folder.Write("Save/save02.tws", SavedGame(u"Two rivers", 1, {0, 1, 0})));
    ASSERT_TRUE(folder.Write("Save/save04.tws", SavedGame(u"Torn", 1, {0}, 13)));  // damaged
    SaveLoadDialog dialog(&ui.Root(), SaveLoadDialog::kSave);
    ui.Script({[&] {
                   const Rect r = dialog.FindChild(SaveLoadDialog::kListId)->GetScreenRect();
                   ui.Tap(r.x + 20, r.y + 15 + 7);
               },
               [&] {},
               [&] {
                   // Without TW_SHOT_DIR no file is written and the step does nothing but cancel.
                   if (const char* dir = std::getenv("TW_SHOT_DIR")) ui.SaveBmp(std::string(dir) + "/save_dialog.bmp");
                   TapTop(ui, DialogCancel);
               }});
    EXPECT_EQ(dialog.RunModal(), DialogCancel);
}

// A slot whose file is there but cannot be read as a save (a damaged header, another version,
// another magic number, a folder in its place) is not an empty slot.
void WriteDamagedSlots(TempFolder& folder) {
    // A failed assertion in here ends this helper alone; the calling test then goes on and fails
    // on its own expectations.
    ASSERT_EQ(mkdir(folder.NativePath("Save").c_str(), 0755), 0);
    ASSERT_TRUE(folder.Write("Save/save02.tws", SavedGame(u"Old", 1, {0}, 13)));
    // One sound save stands among the damaged ones, to show that a bad neighbour does not spoil
    // it.
    ASSERT_TRUE(folder.Write("Save/save03.tws", SavedGame(u"Fine", 1, {0})));
    ASSERT_TRUE(folder.Write("Save/save04.tws", SavedGame(u"Other", 1, {0}, 14, 0x12345678)));
    ASSERT_TRUE(folder.Write("Save/save05.tws", std::string("\x78\x52\x23\x76\x0e", 5)));
    ASSERT_EQ(mkdir(folder.NativePath("Save/save06.tws").c_str(), 0755), 0);
}

TEST_F(ScreensTest, DamagedSlotsAreToldFromEmptyOnes) {
    WriteDamagedSlots(folder);
    Array<MapHeader*> slots;
    Array<u8> damaged;
    // The second argument is optional. With it the scan also fills one flag for each slot, which
    // tells a file that can't be read from no file, both being null in slots.
    ScanSaveSlots(slots, &damaged);
    ASSERT_EQ(damaged.Count(), 8u);
    // The flags belong to save02, save04, save05 and save06. Slot 2 holds the good save and the
    // other three have no file, so they stay 0.
    const u8 expected[8] = {0, 1, 0, 1, 1, 1, 0, 0};
    for (u32 i = 0; i < 8; ++i) {
        EXPECT_EQ(damaged[i], expected[i]) << i;
        EXPECT_EQ(slots[i] != nullptr, i == 2) << i;
    }
    Free(slots);

    // The rows say so: the damaged second row looks other than it does once its file is gone,
    // the empty first row the same.
    auto rows = [&](bool* damagedSecond) {
        std::vector<u16> pixels[2];
        SaveLoadDialog dialog(&ui.Root(), SaveLoadDialog::kLoad);
        // The empty first step lets the dialog have a pass before its pixels are read.
        ui.Script({[&] {},
                   [&] {
                       const Rect r = dialog.FindChild(SaveLoadDialog::kListId)->GetScreenRect();
                       // Reads 13 of a row's 15 lines and leaves out the outermost columns, so
                       // that the borders between rows don't enter the comparison.
                       for (i32 n = 0; n < 2; ++n)
                           for (i32 y = r.y + 15 * n + 1; y < r.y + 15 * n + 14; ++y)
                               for (i32 x = r.x + 1; x < r.x + r.width - 1; ++x) pixels[n].push_back(ui.Pixel(x, y));
                       *damagedSecond = dialog.IsDamaged(1);
                       TapTop(ui, DialogCancel);
                   }});
        EXPECT_EQ(dialog.RunModal(), DialogCancel);
        return std::vector<std::vector<u16>>{pixels[0], pixels[1]};
    };
    bool damagedSecond = false;
    const auto withDamage = rows(&damagedSecond);
    EXPECT_TRUE(damagedSecond);
    // Nothing but this file changes between the two pictures, so a difference in the second row
    // can come only from its damage.
    std::remove(folder.NativePath("Save/save02.tws").c_str());
    const auto empty = rows(&damagedSecond);
    EXPECT_FALSE(damagedSecond);
    EXPECT_EQ(withDamage[0], empty[0]) << "the empty row";
    EXPECT_NE(withDamage[1], empty[1]) << "the damaged row shows as empty";
    EXPECT_FALSE(TheTextTable.Get(kDamagedSlotText).IsEmpty());
    EXPECT_NE(TheTextTable.Get(kDamagedSlotText), TheTextTable.Get(27));
}

// Opening a pipe for reading waits for a writer: a pipe or a device in a slot must show as
// damaged at once rather than hang the dialog.
TEST_F(ScreensTest, APipeOrADeviceInASlotIsDamagedAtOnce) {
    ASSERT_EQ(mkdir(folder.NativePath("Save").c_str(), 0755), 0);
    const std::string pipe = folder.NativePath("Save/save01.tws");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
    // The device never runs out of bytes, so a reader waiting for the end of the file would not
    // come back.
    ASSERT_EQ(symlink("/dev/zero", folder.NativePath("Save/save02.tws").c_str()), 0);
    Array<MapHeader*> slots;
    Array<u8> damaged;
    // The scan runs on its own thread so that this one can measure the time. It writes to slots
    // and damaged by reference, and neither may be read before scan.wait().
    std::future<void> scan = std::async(std::launch::async, [&] { ScanSaveSlots(slots, &damaged); });
    const bool prompt = scan.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    if (!prompt) {  // let the waiting open go on, so that the test ends
        // Opening the writing end releases a reader that is blocked in its own open, and closing
        // it gives that reader the end of the file. With O_NONBLOCK the call fails instead of
        // waiting if no reader is there.
        const int writer = open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0) close(writer);
    }
    scan.wait();
    EXPECT_TRUE(prompt) << "the scan waited on the pipe";
    ASSERT_EQ(damaged.Count(), 8u);
    EXPECT_EQ(damaged[0], 1);
    EXPECT_EQ(damaged[1], 1);
    EXPECT_EQ(slots[0], nullptr);
    EXPECT_EQ(slots[1], nullptr);
    Free(slots);
}

TEST_F(ScreensTest, SavingOverADamagedSlotAsksFirst) {
    WriteDamagedSlots(folder);
    SaveLoadDialog dialog(&ui.Root(), SaveLoadDialog::kSave);
    String asked;
    int questions = 0;
    auto answer = [&](i32 button) { AnswerQuestion(ui, &dialog, button, &asked, &questions); };
    ui.Script({[&] {
                   const Rect r = dialog.FindChild(SaveLoadDialog::kListId)->GetScreenRect();
                   ui.Tap(r.x + 20, r.y + 15 + 7);  // the damaged second slot
               },
               [&] { TapTop(ui, DialogOk); }, [&] { answer(DialogNo); }, [&] {},
               [&] {
                   EXPECT_EQ(dialog.result, -1) << "no: the dialog stays";
                   EXPECT_EQ(ui.Root().TopModal(), &dialog);
                   // The row is still selected after the No, so OK alone must bring the question
                   // again: a refusal is not remembered, which makes two questions in all.
                   TapTop(ui, DialogOk);
               },
               [&] { answer(DialogYes); }});
    EXPECT_EQ(dialog.RunModal(), DialogOk);
    EXPECT_EQ(questions, 2);
    // A damaged slot has its own wording, different from the question asked over a good save.
    EXPECT_EQ(asked, TheTextTable.Get(kOverwriteDamagedText));
    String path, expected;
    dialog.GetSelectedPath(path);
    MakeSavePath(expected, 1);
    EXPECT_EQ(path, expected);
}

}  // namespace
