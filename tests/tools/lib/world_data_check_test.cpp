/*
 * Runs the checks of objects.dat and Avatars.dat on the game folder's own files, which must pass,
 * and on shortened copies, which must be refused with code 1. GameFile loads the bytes, RunCheck
 * hands them to a check together with two temporary files, one for its listing and one for its
 * errors, and the tests search the text that came back. The checks get their data as bytes, so a
 * damaged copy needs no file on disk.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tools/lib/file_bytes.h"
#include "tools/lib/world_data_check.h"

namespace {

struct Captured {
    int code = 0;
    std::string out, err;
};

std::string ReadAll(FILE* f) {
    std::string s;
    // The check leaves the position at the end of what it wrote, and C wants a reposition between
    // writing and reading one stream.
    std::rewind(f);
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
    return s;
}

template <class Fn>
Captured RunCheck(Fn fn, const std::string& path, const std::vector<u8>& bytes) {
    FILE* out = std::tmpfile();
    FILE* err = std::tmpfile();
    Captured c;
    c.code = fn(path, bytes, out, err);
    c.out = ReadAll(out);
    c.err = ReadAll(err);
    std::fclose(out);
    std::fclose(err);
    return c;
}

std::vector<u8> GameFile(const char* name) {
    std::vector<u8> bytes;
    std::string error;
    // A failed read is recorded with its reason but does not end the test, which goes on with the
    // bytes it has.
    EXPECT_TRUE(tools::ReadFileBytes(std::string(TW_GAME_DIR) + "/" + name, &bytes, &error)) << error;
    return bytes;
}

}  // namespace

TEST(CheckWorldData, PrintsOurObjectsAndRefusesBrokenCopies) {
    const std::vector<u8> good = GameFile("objects.dat");
    Captured c = RunCheck(tools::CheckObjectsFile, "objects.dat", good);
    EXPECT_EQ(c.code, 0) << c.err;
    EXPECT_NE(c.out.find("48 hero templates"), std::string::npos) << c.out.substr(0, 200);
    EXPECT_NE(c.out.find("hero 47:"), std::string::npos);
    EXPECT_NE(c.out.find("castle type 17:"), std::string::npos);
    EXPECT_TRUE(c.err.empty());

    std::vector<u8> cut(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    c = RunCheck(tools::CheckObjectsFile, "objects.dat", cut);
    EXPECT_EQ(c.code, 1);
    EXPECT_NE(c.err.find("refused"), std::string::npos) << c.err;
    EXPECT_NE(c.err.find("offset"), std::string::npos) << c.err;
}

TEST(CheckWorldData, PrintsOurAvatarsAndRefusesBrokenCopies) {
    const std::vector<u8> good = GameFile("Avatars.dat");
    Captured c = RunCheck(tools::CheckAvatarsFile, "Avatars.dat", good);
    EXPECT_EQ(c.code, 0) << c.err;
    EXPECT_NE(c.out.find(" avatars\n"), std::string::npos);
    EXPECT_NE(c.out.find("avatar 0: name"), std::string::npos);

    std::vector<u8> cut(good.begin(), good.end() - 3);
    c = RunCheck(tools::CheckAvatarsFile, "Avatars.dat", cut);
    EXPECT_EQ(c.code, 1);
    EXPECT_NE(c.err.find("avatar "), std::string::npos) << c.err;
}
