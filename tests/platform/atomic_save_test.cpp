// Saving through a temporary file: the target changes only when every write succeeded.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "engine/platform/atomic_save.h"
#include "engine/platform/stream.h"
#include "engine/platform/sys/files.h"
#include "support/engine/temp_folder.h"

namespace {

std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool Exists(const std::string& path) { return std::ifstream(path).good(); }

TEST(AtomicSave, ReplacesTheTargetOnlyWhenEveryWriteSucceeded) {
    TempFolder folder;
    ASSERT_TRUE(folder.Write("slot.tws", "old"));
    const std::string target = folder.NativePath("slot.tws");

    EXPECT_TRUE(SaveFileAtomically(folder.Path("slot.tws"), [](Stream& s) { return s.Write("new!", 4) == 4; }));
    EXPECT_EQ(Contents(target), "new!");
    EXPECT_FALSE(Exists(target + ".tmp"));

    // A writer that reports a failed write: the old file stays, the temporary one is gone.
    EXPECT_FALSE(SaveFileAtomically(folder.Path("slot.tws"), [](Stream& s) {
        s.Write("half", 4);
        return false;
    }));
    EXPECT_EQ(Contents(target), "new!");
    EXPECT_FALSE(Exists(target + ".tmp"));
}

// The reason of a failed rename is the system's own, not one rebuilt from our error code after
// the temporary file is cleaned up.
TEST(AtomicSave, AFailedRenameKeepsTheSystemsReason) {
    TempFolder folder;
    ASSERT_EQ(::mkdir(folder.NativePath("slot").c_str(), 0755), 0);
    ASSERT_TRUE(folder.Write("slot/kept", "x"));  // a folder with something in it where the file goes
    EXPECT_FALSE(SaveFileAtomically(folder.Path("slot"), [](Stream& s) { return s.Write("new!", 4) == 4; }));
    EXPECT_STREQ(sys::LastErrorText(), "Is a directory");
}

TEST(AtomicSave, AFolderThatDoesNotExistFailsWithoutLeavingAnything) {
    TempFolder folder;
    EXPECT_FALSE(SaveFileAtomically(folder.Path("missing/slot.tws"), [](Stream&) { return true; }));
    EXPECT_FALSE(Exists(folder.NativePath("missing/slot.tws")));
    EXPECT_FALSE(SaveFileAtomically(String(), [](Stream&) { return true; }));
}

}  // namespace
