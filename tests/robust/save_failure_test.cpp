// Saving when the disk lets the game down: a write that fails (each one in turn), a full disk,
// a failed flush, close or rename. Every failure must be reported, leave the previous save
// exactly as it was and leave no temporary file behind; temporary files left by saves that were
// cut off (of the old NAME.tmp form and of the NAME.<process>-<n>.tmp form) are never taken for
// a slot, and the next save removes those that are old.
#include <gtest/gtest.h>
#include <dirent.h>
#include <utime.h>

#include <algorithm>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/platform/sys/files.h"
#include "engine/platform/sys/headless/headless.h"
#include "support/engine/file_helpers.h"
#include "support/world/small_world.h"
#include "support/engine/temp_folder.h"
#include "world/map_header.h"
#include "world/world.h"

#include "engine/platform/program_paths.h"
#include "screens/save_load_dialog.h"

namespace {

using sys::headless::FileFaults;

// Makes a file look written the given number of seconds ago.
void Age(const std::string& path, long seconds) {
    const utimbuf times{std::time(nullptr) - seconds, std::time(nullptr) - seconds};
    utime(path.c_str(), &times);
}

class SaveFailureTest : public SmallWorld {
protected:
    void SetUp() override {
        SmallWorld::SetUp();
        sys::headless::Reset();
        ASSERT_TRUE(db().LoadFrom(Wide(std::string(TW_GAME_DIR) + "/"))) << db().LoadError();
        MapHeader header;
        ASSERT_EQ(world().LoadFile(Wide(std::string(TW_GAME_DIR) + "/Maps/duel.twm"), header), 1)
            << world().LoadError();
        slot_ = folder_.NativePath("save01.tws");
        ASSERT_EQ(world().SaveFile(folder_.Path("save01.tws")), 1);
        previous_ = ReadAll(slot_);
        ASSERT_FALSE(previous_.empty());
        // The game moves on, so the next save differs from the one on disk.
        world().SetDay(world().Day() + 3);
    }
    void TearDown() override {
        sys::headless::ClearFileFaults();
        world().Clear();
        db().Unload();
        SmallWorld::TearDown();
    }

    int SaveWith(const FileFaults& faults) {
        sys::headless::SetFileFaults(faults);
        const int result = world().SaveFile(folder_.Path("save01.tws"));
        sys::headless::ClearFileFaults();
        return result;
    }

    // The slot still holds the earlier save, byte for byte, and nothing else was left.
    void ExpectPreviousSaveKept(const std::string& what) {
        EXPECT_EQ(ReadAll(slot_), previous_) << what;
        EXPECT_EQ(FolderNames(folder_.NativePath("")), std::vector<std::string>{"save01.tws"}) << what;
    }

    // Write calls one whole save makes.
    int WritesOfOneSave() {
        FileFaults counting;
        counting.diskSpace = 1 << 30;
        sys::headless::SetFileFaults(counting);
        TempFolder other;
        EXPECT_EQ(world().SaveFile(other.Path("count.tws")), 1);
        const int writes = sys::headless::WritesSeen();
        sys::headless::ClearFileFaults();
        return writes;
    }

    TempFolder folder_;
    std::string slot_;
    std::string previous_;
};

TEST_F(SaveFailureTest, EveryFailedWriteIsReportedAndKeepsThePreviousSave) {
    const int writes = WritesOfOneSave();
    ASSERT_GE(writes, 1);
    for (int n = 1; n <= writes; ++n) {
        FileFaults faults;
        faults.failWrite = n;
        EXPECT_EQ(SaveWith(faults), 0) << "write " << n << " of " << writes;
        ExpectPreviousSaveKept("write " + std::to_string(n));
    }
}

TEST_F(SaveFailureTest, FullDiskFlushCloseAndRenameFailuresKeepThePreviousSave) {
    struct Case {
        const char* what;
        FileFaults faults;
    };
    std::vector<Case> cases(6);
    cases[0].what = "no space at all";
    cases[0].faults.diskSpace = 0;
    cases[1].what = "space for a few bytes";
    cases[1].faults.diskSpace = 9;
    cases[2].what = "space for all but the last byte";
    cases[2].faults.diskSpace = static_cast<i64>(previous_.size()) - 1;
    cases[3].what = "the flush fails";
    cases[3].faults.failFlush = true;
    cases[4].what = "the close reports a lost write";
    cases[4].faults.failClose = true;
    cases[5].what = "the rename fails";
    cases[5].faults.failRename = true;
    for (const Case& c : cases) {
        EXPECT_EQ(SaveWith(c.faults), 0) << c.what;
        ExpectPreviousSaveKept(c.what);
    }
}

TEST_F(SaveFailureTest, TheNextSaveAfterAFailureSucceedsAndLoadsBack) {
    FileFaults faults;
    faults.failFlush = true;
    ASSERT_EQ(SaveWith(faults), 0);
    const u64 hash = world().Hash();
    ASSERT_EQ(world().SaveFile(folder_.Path("save01.tws")), 1);
    EXPECT_NE(ReadAll(slot_), previous_);
    EXPECT_EQ(FolderNames(folder_.NativePath("")), std::vector<std::string>{"save01.tws"});
    MapHeader header;
    ASSERT_EQ(world().LoadFile(folder_.Path("save01.tws"), header), 1) << world().LoadError();
    EXPECT_EQ(world().Hash(), hash);
}

TEST_F(SaveFailureTest, ALeftoverTemporaryFileIsNoSlotAndTheNextSaveReplacesIt) {
    // Saves cut off half way (the game was killed): the slot's old file and temporary files
    // holding the front part of a new one, two of them old, one just written.
    const std::string half = previous_.substr(0, previous_.size() / 2);
    ASSERT_TRUE(folder_.Write("save01.tws.tmp", half));
    ASSERT_TRUE(folder_.Write("save01.tws.4242-0.tmp", half));
    ASSERT_TRUE(folder_.Write("save01.tws.4243-7.tmp", half));
    Age(slot_ + ".tmp", 3600);
    Age(slot_ + ".4242-0.tmp", 3600);

    sys::FindData found;
    std::vector<std::u16string> names;
    sys::FindHandle find = sys::FindFirst(folder_.Path("*.tws").Chars(), &found);
    for (bool more = find != nullptr; more; more = sys::FindNext(find, &found)) names.push_back(found.name);
    if (find) sys::FindClose(find);
    EXPECT_EQ(names, std::vector<std::u16string>{u"save01.tws"});

    const String savedFolder = TheSaveFolder;
    TheSaveFolder = folder_.Folder();
    Array<MapHeader*> slots;
    ScanSaveSlots(slots);
    u32 filled = 0;
    for (MapHeader* slot : slots) filled += slot != nullptr ? 1 : 0;
    EXPECT_EQ(filled, 1u);
    ASSERT_GE(slots.Count(), 1u);
    EXPECT_NE(slots[0], nullptr);
    for (MapHeader* slot : slots) delete slot;
    TheSaveFolder = savedFolder;

    ASSERT_EQ(world().SaveFile(folder_.Path("save01.tws")), 1);
    // The young one may belong to a save still running; it goes once it is old.
    EXPECT_EQ(FolderNames(folder_.NativePath("")), (std::vector<std::string>{"save01.tws", "save01.tws.4243-7.tmp"}));
    const std::string saved = ReadAll(slot_);
    EXPECT_NE(saved, previous_);
    MapHeader header;
    EXPECT_EQ(world().LoadFile(folder_.Path("save01.tws"), header), 1) << world().LoadError();
}

}  // namespace
