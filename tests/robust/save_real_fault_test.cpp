// Saving against real faults rather than injected ones: other processes saving to the same slot
// and being killed in the middle, a file system that is full, a folder that is read-only. The
// slot must always hold a save that loads: the one before or the new one, never neither.
#include <gtest/gtest.h>
#include <dirent.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/sys/files.h"
#include "engine/platform/sys/headless/headless.h"
#include "support/engine/file_helpers.h"
#include "support/world/small_world.h"
#include "support/engine/temp_folder.h"
#include "world/map_header.h"
#include "world/world.h"

namespace {

class SaveRealFaultTest : public SmallWorld {
protected:
    void SetUp() override {
        SmallWorld::SetUp();
        sys::headless::Reset();
        ASSERT_TRUE(db().LoadFrom(Wide(std::string(TW_GAME_DIR) + "/"))) << db().LoadError();
        MapHeader header;
        ASSERT_EQ(world().LoadFile(Wide(std::string(TW_GAME_DIR) + "/Maps/duel.twm"), header), 1)
            << world().LoadError();
    }
    void TearDown() override {
        world().Clear();
        db().Unload();
        SmallWorld::TearDown();
    }

    // The day of the save in the slot, or -1 when it does not load.
    i32 LoadedDay(const String& slot) {
        MapHeader header;
        if (world().LoadFile(slot, header) != 1) return -1;
        return world().Day();
    }

    // A process that saves the game of the given day into the slot, again and again, until it
    // is killed.
    pid_t StartWriter(const String& slot, i32 day) {
        const pid_t pid = fork();
        if (pid == 0) {
            world().SetDay(day);
            for (;;) world().SaveFile(slot);
        }
        return pid;
    }
};

// The 120 rounds in four tests of 30 that run side by side, each round as it came in the one
// long run: the same writers, days, looks and time before the kill.
class SaveRealFaultRounds : public SaveRealFaultTest, public ::testing::WithParamInterface<int> {};

TEST_P(SaveRealFaultRounds, WritersKilledWhileSavingToOneSlotAlwaysLeaveASaveThatLoads) {
    constexpr int kRounds = 30;
    const int first = GetParam() * kRounds;
    TempFolder folder;
    const String slot = folder.Path("save01.tws");
    world().SetDay(1);
    ASSERT_EQ(world().SaveFile(slot), 1);
    std::set<i32> written = {1};
    std::mt19937 random(28);
    random.discard(2ull * static_cast<unsigned>(first));  // two draws a round
    int torn = 0, reads = 0;
    for (int round = first; round < first + kRounds; ++round) {
        // One writer killed during its save, or two racing each other.
        const int writers = round % 3 == 0 ? 1 : 2;
        std::vector<pid_t> pids;
        for (int w = 0; w < writers; ++w) {
            const i32 day = 10 + 2 * round + w;
            written.insert(day);
            const pid_t pid = StartWriter(slot, day);
            ASSERT_GT(pid, 0) << std::strerror(errno);
            pids.push_back(pid);
        }
        // A reader meanwhile: every look at the slot finds a whole save.
        const int looks = static_cast<int>(random() % 4);
        for (int i = 0; i < looks; ++i, ++reads)
            if (written.count(LoadedDay(slot)) == 0) ++torn;
        usleep(static_cast<useconds_t>(random() % 20000));
        for (pid_t pid : pids) kill(pid, SIGKILL);
        for (pid_t pid : pids) waitpid(pid, nullptr, 0);
        const i32 day = LoadedDay(slot);
        ASSERT_EQ(written.count(day), 1u)
            << "round " << round << ": the slot holds no save that loads (" << world().LoadError() << ")";
    }
    EXPECT_EQ(torn, 0) << "of " << reads << " looks while writers ran";
}

INSTANTIATE_TEST_SUITE_P(Quarters, SaveRealFaultRounds, ::testing::Range(0, 4));

// A tmpfs of its own, mounted for the test (where the test may mount one).
class MountedFolder {
public:
    bool Mount(const std::string& where, const char* options) {
        path_ = where;
        if (mkdir(where.c_str(), 0755) != 0) {
            why_ = std::strerror(errno);
            return false;
        }
        if (mount("tmpfs", where.c_str(), "tmpfs", 0, options) != 0) {
            why_ = std::strerror(errno);
            rmdir(where.c_str());
            return false;
        }
        mounted_ = true;
        return true;
    }
    bool ReadOnly() { return mount(nullptr, path_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0; }
    ~MountedFolder() {
        if (mounted_) umount2(path_.c_str(), MNT_DETACH);
        if (!path_.empty()) rmdir(path_.c_str());
    }
    const std::string& Why() const { return why_; }

private:
    std::string path_;
    std::string why_;
    bool mounted_ = false;
};

TEST_F(SaveRealFaultTest, AFullFileSystemAndAReadOnlyFolderKeepThePreviousSave) {
    TempFolder folder;
    MountedFolder disk;
    if (!disk.Mount(folder.NativePath("disk"), "size=256k"))
        GTEST_SKIP() << "cannot mount a tmpfs here (" << disk.Why()
                     << "): the real full and read-only file "
                        "systems are not tried";
    const std::string native = folder.NativePath("disk/save01.tws");
    const String slot = folder.Path("disk/save01.tws");
    ASSERT_EQ(world().SaveFile(slot), 1);
    const std::string previous = ReadAll(native);
    world().SetDay(world().Day() + 3);

    // Fill what is left of the file system.
    {
        std::ofstream filler(folder.NativePath("disk/filler"), std::ios::binary);
        const std::string block(4096, 'x');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {}
    }
    EXPECT_EQ(world().SaveFile(slot), 0);
    EXPECT_EQ(sys::LastError(), static_cast<u32>(sys::ERR_DISK_FULL));
    EXPECT_EQ(ReadAll(native), previous);
    EXPECT_EQ(FolderNames(folder.NativePath("disk")).size(), 2u) << "the slot and the filler only";

    std::remove(folder.NativePath("disk/filler").c_str());
    ASSERT_TRUE(disk.ReadOnly()) << std::strerror(errno);
    EXPECT_EQ(world().SaveFile(slot), 0);
    EXPECT_EQ(sys::LastError(), static_cast<u32>(sys::ERR_ACCESS_DENIED));
    EXPECT_EQ(ReadAll(native), previous);
    MapHeader header;
    EXPECT_EQ(world().LoadFile(slot, header), 1) << world().LoadError();
}

}  // namespace
