// The player sees a failed save: the automatic save at the end of a turn, on a disk that lets
// the game down in each way, shows one message naming the file and the system's reason, keeps
// the earlier save as it was and still passes the turn.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "advmap/adventure_screen.h"
#include "engine/platform/sys/files.h"
#include "engine/platform/program_paths.h"
#include "engine/platform/settings.h"
#include "engine/platform/sys/headless/headless.h"
#include "engine/ui/message_dialog.h"
#include "engine/ui/modal_window.h"
#include "engine/ui/ui_root.h"
#include "support/screens/test_shell.h"
#include "support/world/small_world.h"
#include "support/engine/temp_folder.h"
#include "support/engine/ui_harness.h"
#include "screens/game_menu.h"
#include "screens/save_load_dialog.h"
#include "world/player.h"

namespace {

using sys::headless::FileFaults;

// Reads in binary so that saves compare byte for byte. A file that can't be opened gives an empty
// string, so a slot that vanished shows up as a difference from a save that had content.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Saving is driven through a real adventure screen, and message boxes block the call that opened
// them. The hook set in SetUp therefore answers them from inside the UI's passes, and by the time
// the call returns their texts are in messages, ready to be checked.
class SaveMessageTest : public SmallWorld {
protected:
    static void SetUpTestSuite() { contentLoaded = UiHarness::LoadGameContent(); }
    static void TearDownTestSuite() { UiHarness::FreeGameContent(); }

    void SetUp() override {
        SmallWorld::SetUp();
        ASSERT_TRUE(contentLoaded);
        ASSERT_TRUE(ui.Ok());
        savedSettings = TheSettings;
        savedSaveFolder = TheSaveFolder;
        // A confirmation box would be recorded by the hook as one more message and upset the count
        // of one per failure.
        TheSettings.confirmEndTurn = false;
        // The folder name keeps its closing slash because file names are joined straight onto it.
        // The directory must exist before the first save is written.
        TheSaveFolder = String::ConcatText(folder.Folder(), u"Save/");
        ASSERT_EQ(mkdir(folder.NativePath("Save").c_str(), 0755), 0);
        MakeMap(24, 24);
        for (int i = 0; i < 2; ++i) AddHeroTemplate(i);
        db().BuildHeroPool();
        player = AddPlayer(0);
        other = AddPlayer(1);
        world().SetCurrentPlayer(player);
        world().SetLocalPlayer(player);
        PlaceHero(0, player, Point(6, 6));
        PlaceHero(1, other, Point(16, 16));
        screen = std::make_unique<AdventureScreen>(&ui.Root(), TheTestShell());
        ui.Root().SetMainView(screen.get());
        screen->OnPlayerTurn(player);
        // Every message box is answered and its text kept.
        ui.OnEachPass([this] {
            ModalWindow* top = ui.Root().TopModal();
            // The hook runs at each pass, and a box can still be on top after its tap. The mark in
            // its id keeps one box from being recorded or tapped twice.
            if (top == nullptr || top->id == kAnswered) return;
            top->id = kAnswered;
            // The cast is unchecked: this hook takes whatever modal window is on top for a
            // MessageDialog. A test that opens other dialogs must install its own hook, as the
            // game menu test does.
            messages.push_back(static_cast<MessageDialog*>(top)->text);
            View* ok = top->FindChild(DialogOk);
            if (ok == nullptr) return;
            const Rect r = ok->GetScreenRect();
            ui.Tap(r.x + r.width / 2, r.y + r.height / 2);
        });
    }
    // The order matters: the hook captures this fixture and must go first, and the root must let
    // go of the screen before the screen is destroyed. The screen in turn goes before the world it
    // was built on is torn down.
    void TearDown() override {
        sys::headless::ClearFileFaults();
        ui.OnEachPass(nullptr);
        ui.Root().SetMainView(nullptr);
        screen.reset();
        TheSettings = savedSettings;
        TheSaveFolder = savedSaveFolder;
        SmallWorld::TearDown();
    }

    // Written over a dialog's id as the mark for "already handled", so it must differ from the id
    // of any dialog a test opens.
    static constexpr i32 kAnswered = 0x5EE;
    static bool contentLoaded;
    UiHarness ui;
    TempFolder folder;
    Settings savedSettings;
    String savedSaveFolder;
    Player* player = nullptr;
    Player* other = nullptr;
    std::unique_ptr<AdventureScreen> screen;
    std::vector<String> messages;
};
bool SaveMessageTest::contentLoaded = false;

TEST_F(SaveMessageTest, AFailedAutomaticSaveIsShownKeepsTheOldSaveAndPassesTheTurn) {
    const std::string slot = folder.NativePath("Save/save08.tws");
    ASSERT_EQ(world().SaveFile(folder.Path("Save/save08.tws")), 1);
    const std::string previous = ReadAll(slot);
    world().SetDay(5);  // the next save differs

    struct Case {
        const char* what;
        FileFaults faults;
        const char16_t* reason;
    };
    // Each case sets a single fault and leaves the rest at their defaults. The reasons are the
    // system's own texts for EIO, ENOSPC and EACCES, compared word for word.
    std::vector<Case> cases(5);
    cases[0].what = "the first write fails";
    cases[0].faults.failWrite = 1;
    cases[0].reason = u"Input/output error";
    cases[1].what = "the disk is full";
    // Room for 100 bytes lets the save begin and then run out of space part way.
    cases[1].faults.diskSpace = 100;
    cases[1].reason = u"No space left on device";
    cases[2].what = "the flush fails";
    cases[2].faults.failFlush = true;
    cases[2].reason = u"No space left on device";
    cases[3].what = "the close fails";
    cases[3].faults.failClose = true;
    cases[3].reason = u"Input/output error";
    cases[4].what = "the rename fails";
    cases[4].faults.failRename = true;
    cases[4].reason = u"Permission denied";
    const String path = String::ConcatText(TheSaveFolder, u"save08.tws");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        // The turn passes even when the save fails, so each round has to hand it back to the first
        // player.
        world().SetCurrentPlayer(player);
        // The faults cover just this one EndTurn, so failWrite = 1 means the first write of this
        // save.
        sys::headless::SetFileFaults(c.faults);
        screen->EndTurn();
        sys::headless::ClearFileFaults();
        // One failure, one message: the file as the system writes it and its reason.
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], String::Format(u"Unable to save [%s]: %s", path, c.reason));
        // No case may change the slot, so the one copy taken before the loop serves for all five.
        EXPECT_EQ(ReadAll(slot), previous);
        EXPECT_FALSE(std::ifstream(slot + ".tmp").good());
        EXPECT_EQ(world().CurrentPlayer(), other);
    }

    // Without a fault the same save goes through, silently.
    messages.clear();
    world().SetCurrentPlayer(player);
    screen->EndTurn();
    EXPECT_TRUE(messages.empty());
    EXPECT_NE(ReadAll(slot), previous);
}

// Saving from the game menu on a full disk: the player learns the system's reason in one
// message, as with the automatic save.
TEST_F(SaveMessageTest, AFailedSaveFromTheGameMenuGivesTheSystemsReason) {
    // Takes the place of the hook from SetUp, since this path goes through three kinds of window:
    // the menu, the slot list and the message. The type checks come first, so the unchecked cast
    // is reached only for what is neither of the first two.
    ui.OnEachPass([this] {
        ModalWindow* top = ui.Root().TopModal();
        if (top == nullptr || top->id == kAnswered) return;
        auto tap = [this](View* v) {
            const Rect r = v->GetScreenRect();
            ui.Tap(r.x + r.width / 2, r.y + r.height / 2);
        };
        if (dynamic_cast<GameMenuDialog*>(top)) {
            top->id = kAnswered;
            tap(top->FindChild(GameMenuDialog::kSave));
        } else if (dynamic_cast<SaveLoadDialog*>(top)) {
            View* list = top->FindChild(SaveLoadDialog::kListId);
            View* ok = top->FindChild(DialogOk);
            // The slot dialog takes two visits. While OK is disabled the hook taps a row and
            // leaves the dialog unmarked, so that a later pass comes back, finds OK enabled and
            // presses it.
            if (!ok->IsEnabled()) {
                const Rect r = list->GetScreenRect();
                // Seven pixels below the list's top edge falls in its top row; the middle of the
                // list could hit another slot.
                ui.Tap(r.x + r.width / 2, r.y + 7);  // the first slot
            } else {
                top->id = kAnswered;
                tap(ok);
            }
        } else {
            top->id = kAnswered;
            messages.push_back(static_cast<MessageDialog*>(top)->text);
            tap(top->FindChild(DialogOk));
        }
    });
    FileFaults full;
    full.diskSpace = 100;
    sys::headless::SetFileFaults(full);
    // Returns once the menu has closed, with the hook having worked through the dialogs meanwhile.
    screen->RunGameMenu();
    sys::headless::ClearFileFaults();
    // The first row stands for save01.tws, while the automatic save writes save08.tws.
    const String path = String::ConcatText(TheSaveFolder, u"save01.tws");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], String::Format(u"Unable to save [%s]: No space left on device", path));
}

}  // namespace
