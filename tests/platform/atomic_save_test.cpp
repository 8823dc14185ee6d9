// Saving through a temporary file: the target changes only when every write succeeded.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/platform/atomic_save.h"
#include "engine/platform/stream.h"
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

TEST(AtomicSave, AFolderThatDoesNotExistFailsWithoutLeavingAnything) {
    TempFolder folder;
    EXPECT_FALSE(SaveFileAtomically(folder.Path("missing/slot.tws"), [](Stream&) { return true; }));
    EXPECT_FALSE(Exists(folder.NativePath("missing/slot.tws")));
    EXPECT_FALSE(SaveFileAtomically(String(), [](Stream&) { return true; }));
}

}  // namespace
