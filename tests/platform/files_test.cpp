#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/file_stream.h"
#include "engine/platform/folders.h"
#include "engine/platform/memory_stream.h"
#include "engine/platform/sys/sys.h"
#include "engine/util/string.h"

namespace fs = std::filesystem;

namespace {

// A fresh folder per test, addressed the way the engine does: UTF-16 with backslashes.
class Files : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "tw_files_XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override {
        std::error_code ec;
        fs::permissions(dir_, fs::perms::owner_all, ec);
        fs::remove_all(dir_, ec);
    }
    // Engine form of dir_/rel (rel uses backslashes already).
    String P(const std::string& rel) const {
        std::string full = dir_ + "/" + rel;
        std::u16string w;
        for (char c : full) w.push_back(c == '/' ? u'\\' : static_cast<char16_t>(static_cast<unsigned char>(c)));
        return String(w.c_str());
    }
    void Put(const std::string& rel, const std::string& content) {
        fs::create_directories(fs::path(dir_ + "/" + rel).parent_path());
        std::ofstream(dir_ + "/" + rel, std::ios::binary) << content;
    }
    std::string Get(const std::string& rel) {
        std::ifstream in(dir_ + "/" + rel, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::string dir_;
};

TEST_F(Files, OpenReadAndSeek) {
    Put("data.bin", "0123456789");
    EXPECT_EQ(FileStream::OpenRead(P("missing.bin")), nullptr);
    EXPECT_EQ(sys::LastError(), sys::ERR_FILE_NOT_FOUND);
    FileStream* f = FileStream::OpenRead(P("data.bin"));
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->IsOpen());
    EXPECT_EQ(f->Size(), 10u);
    EXPECT_EQ(f->Seek(-4, Stream::FROM_END), 6u);  // four bytes before the end
    char buf[8] = {};
    EXPECT_EQ(f->Read(buf, 8), 4u);
    EXPECT_EQ(std::string(buf, 4), "6789");
    EXPECT_EQ(f->Seek(2, 7), 2u);  // an unknown origin counts from the start
    EXPECT_EQ(f->Seek(3, Stream::FROM_CURRENT), 5u);
    EXPECT_EQ(f->Tell(), 5u);
    EXPECT_EQ(f->Write("x", 1), 0u);  // opened for reading only
    delete f;
    EXPECT_EQ(FileStream::OpenRead(P("")), nullptr);  // the folder itself is no file
}

TEST_F(Files, OpenWriteTruncates) {
    Put("save01.tws", "a much longer old content");
    FileStream* f = FileStream::OpenWrite(P("save01.tws"));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Write("new", 3), 3u);
    EXPECT_TRUE(f->Flush());
    EXPECT_TRUE(f->Close());
    EXPECT_FALSE(f->IsOpen());
    delete f;
    EXPECT_EQ(Get("save01.tws"), "new");
    EXPECT_EQ(FileStream::OpenWrite(P("no\\such\\folder\\x.bin")), nullptr);
}

TEST_F(Files, WholeFileLoadsAndSaves) {
    Put("objects.dat", std::string("\x01\x02\x03\x04\x05", 5));
    MemoryStream m;
    ASSERT_TRUE(m.LoadFile(P("objects.dat")));
    EXPECT_EQ(m.Size(), 5u);
    EXPECT_EQ(m.Position(), 0u);
    u32 v = 0;
    EXPECT_TRUE(m.ReadU32(&v));
    EXPECT_EQ(v, 0x04030201u);
    u16 half = 0;
    EXPECT_FALSE(m.ReadU16(&half));  // one byte left
    EXPECT_FALSE(m.LoadFile(P("nothing.dat")));
    EXPECT_EQ(m.Size(), 0u);

    MemoryStream out;
    out.WriteString(String(u"Tarnwick"));
    ASSERT_TRUE(out.SaveFile(P("out.bin").Chars()));
    EXPECT_EQ(Get("out.bin").size(), 4u + 16u);  // the length written, not the buffer size
}

TEST_F(Files, PathsMatchExactlyFirstThenWithoutCase) {
    Put("Maps/First.twm", "exact");
    Put("Save/save01.tws", "lower");
    Put("Save/SAVE01.TWS", "upper");
    struct Case {
        const char* rel;
        const char* content;
    } cases[] = {
        {"Maps\\First.twm", "exact"},  {"maps\\FIRST.TWM", "exact"},  {"MAPS\\first.twm", "exact"},
        {"Save\\save01.tws", "lower"},  // exact spelling wins over a case-insensitive one
        {"Save\\SAVE01.TWS", "upper"}, {"save\\SAVE01.TWS", "upper"},
    };
    for (const Case& c : cases) {
        MemoryStream m;
        ASSERT_TRUE(m.LoadFile(P(c.rel))) << c.rel;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(m.Data()), m.Size()), c.content) << c.rel;
    }
    // A new file in a folder spelled differently lands in that folder, with its own spelling.
    FileStream* f = FileStream::OpenWrite(P("MAPS\\New.twm"));
    ASSERT_NE(f, nullptr);
    delete f;
    EXPECT_TRUE(fs::exists(dir_ + "/Maps/New.twm"));
    char native[512];
    ASSERT_TRUE(sys::NativePath(P("maps\\first.TWM").Chars(), native, sizeof(native)));
    EXPECT_EQ(std::string(native), dir_ + "/Maps/First.twm");
}

TEST_F(Files, FindFilesByPattern) {
    for (const char* name : {"b.twm", "A.TWM", "c.twm", "readme.txt", "d.twm.bak"})
        Put(std::string("Maps/") + name, "x");
    fs::create_directory(dir_ + "/Maps/folder.twm");
    std::vector<std::string> found;
    sys::FindData data;
    sys::FindHandle h = sys::FindFirst(P("maps\\*.twm").Chars(), &data);
    ASSERT_NE(h, nullptr);
    do {
        std::string name;
        for (const char16_t* p = data.name; *p; ++p) name.push_back(static_cast<char>(*p));
        if (!(data.attributes & sys::ATTR_DIRECTORY)) {
            EXPECT_EQ(data.size, 1u) << name;
        }
        found.push_back(name);
    } while (sys::FindNext(h, &data));
    EXPECT_EQ(sys::LastError(), sys::ERR_NO_MORE_FILES);
    sys::FindClose(h);
    EXPECT_EQ(found, (std::vector<std::string>{"A.TWM", "b.twm", "c.twm", "folder.twm"}));

    EXPECT_EQ(sys::FindFirst(P("Maps\\*.xyz").Chars(), &data), nullptr);
    EXPECT_EQ(sys::FindFirst(P("Nowhere\\*.twm").Chars(), &data), nullptr);
    h = sys::FindFirst(P("Maps\\?.twm").Chars(), &data);
    ASSERT_NE(h, nullptr);
    int n = 1;
    while (sys::FindNext(h, &data)) ++n;
    sys::FindClose(h);
    EXPECT_EQ(n, 3);
}

TEST_F(Files, FoldersAndAttributes) {
    EXPECT_TRUE(IsFolder(P("")));
    EXPECT_TRUE(CreateFolder(P("Save")));
    EXPECT_TRUE(IsFolder(P("save\\")));
    EXPECT_FALSE(CreateFolder(P("Save")));
    EXPECT_EQ(sys::LastError(), sys::ERR_ALREADY_EXISTS);
    Put("file.txt", "x");
    EXPECT_FALSE(IsFolder(P("file.txt")));
    EXPECT_FALSE(IsFolder(P("missing")));
    EXPECT_EQ(sys::GetAttributes(P("missing").Chars()), sys::kInvalidAttributes);
    EXPECT_EQ(sys::GetAttributes(P("file.txt").Chars()) & sys::ATTR_DIRECTORY, 0u);
    // A folder that carries another attribute as well is still a folder.
    const bool root = geteuid() == 0;
    chmod((dir_ + "/Save").c_str(), 0555);
    const u32 a = sys::GetAttributes(P("Save").Chars());
    EXPECT_NE(a & sys::ATTR_DIRECTORY, 0u);
    if (!root) {
        EXPECT_NE(a & sys::ATTR_READONLY, 0u);
    }
    EXPECT_TRUE(IsFolder(P("Save")));
    chmod((dir_ + "/Save").c_str(), 0755);
    fs::create_directory(dir_ + "/.hidden");
    EXPECT_NE(sys::GetAttributes(P(".hidden").Chars()) & sys::ATTR_DIRECTORY, 0u);
    EXPECT_TRUE(IsFolder(P(".hidden")));
}

TEST_F(Files, RenameOverAndRemove) {
    Put("save01.tws", "old");
    Put("save01.tmp", "new");
    EXPECT_TRUE(sys::Rename(P("save01.tmp").Chars(), P("SAVE01.TWS").Chars()));  // replaces the old file
    EXPECT_EQ(Get("save01.tws"), "new");
    EXPECT_FALSE(fs::exists(dir_ + "/save01.tmp"));
    EXPECT_FALSE(sys::Rename(P("gone.tmp").Chars(), P("x").Chars()));
    EXPECT_TRUE(sys::Remove(P("Save01.tws").Chars()));
    EXPECT_FALSE(fs::exists(dir_ + "/save01.tws"));
    EXPECT_FALSE(sys::Remove(P("save01.tws").Chars()));
    EXPECT_EQ(sys::LastError(), sys::ERR_FILE_NOT_FOUND);
}

TEST_F(Files, TextFileLines) {
    Put("vrk.cfg", "LANGUAGE_FILE=en.lng\r\n" + std::string(30, 'x') + "\nlast");
    sys::TextFile t = sys::OpenText(P("VRK.CFG").Chars());
    ASSERT_NE(t, nullptr);
    char line[16];
    std::vector<std::string> lines;
    while (sys::ReadLine(t, line, sizeof(line))) lines.push_back(line);
    sys::CloseText(t);
    // At most capacity - 1 bytes a read, line breaks kept.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "LANGUAGE_FILE=e");
    EXPECT_EQ(lines[1], "n.lng\r\n");
    EXPECT_EQ(lines[5], "last");
    EXPECT_EQ(sys::OpenText(P("none.cfg").Chars()), nullptr);
}

TEST(ProgramFolder, EndsWithABackslashAndExists) {
    String module;
    ASSERT_TRUE(GetModulePath(&module));
    EXPECT_EQ(module[0], u'\\');
    String folder(u"unchanged");
    GetProgramFolder(&folder);
    ASSERT_GT(folder.Length(), 1u);
    EXPECT_EQ(folder[folder.Length() - 1], u'\\');
    EXPECT_TRUE(module.Left(folder.Length()) == folder);
    EXPECT_TRUE(IsFolder(folder));
    FileStream* self = FileStream::OpenRead(module);
    EXPECT_NE(self, nullptr);
    delete self;
}

TEST(Utf, ConvertsBothWays) {
    const char* utf8 = "A\xC3\xA9\xD0\x96\xE2\x82\xAC\xF0\x9F\x98\x80";  // A é Ж € 😀
    char16_t wide[16];
    const u32 n = sys::MultiByteToWide(utf8, -1, wide, 16);
    const char16_t want[] = {u'A', 0xE9, 0x416, 0x20AC, 0xD83D, 0xDE00, 0};
    ASSERT_EQ(n, 7u);  // the terminator included
    for (u32 i = 0; i < n; ++i) EXPECT_EQ(wide[i], want[i]) << i;
    char back[32];
    const u32 m = sys::WideToMultiByte(want, -1, back, sizeof(back));
    EXPECT_EQ(std::string(back, m), std::string(utf8) + '\0');
    EXPECT_EQ(sys::MultiByteToWide(utf8, -1, wide, 3), 0u);  // too small
    // Bad bytes become U+FFFD, one each; a lone surrogate the same on the way back.
    const u32 k = sys::MultiByteToWide("a\xFF\xC3", 3, wide, 16);
    ASSERT_EQ(k, 3u);
    EXPECT_EQ(wide[1], 0xFFFD);
    EXPECT_EQ(wide[2], 0xFFFD);
    const char16_t lone[] = {0xD800, u'x'};
    EXPECT_EQ(std::string(back, sys::WideToMultiByte(lone, 2, back, sizeof(back))), "\xEF\xBF\xBDx");
}

std::u16string g_heard;
void Hear(const char16_t* text) { g_heard += text; }

TEST(Debug, OutputGoesToStandardErrorWhenAsked) {
    sys::SetDebugHook(Hear);
    unsetenv("TARNWICK_DEBUG");
    sys::ReadDebugSetting();
    ::testing::internal::CaptureStderr();
    sys::DebugOutput(u"Total iterations: 12\n");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    setenv("TARNWICK_DEBUG", "1", 1);
    EXPECT_FALSE(sys::DebugEnabled());  // read once, as the program started
    sys::ReadDebugSetting();
    EXPECT_TRUE(sys::DebugEnabled());
    ::testing::internal::CaptureStderr();
    sys::DebugOutput(u"- Put \u00c9lan\n");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "- Put \xC3\x89lan\n");
    setenv("TARNWICK_DEBUG", "0", 1);
    sys::ReadDebugSetting();
    EXPECT_FALSE(sys::DebugEnabled());
    unsetenv("TARNWICK_DEBUG");
    sys::ReadDebugSetting();
    sys::SetDebugHook(nullptr);
    EXPECT_EQ(g_heard, u"Total iterations: 12\n- Put \u00c9lan\n");
}

u32 g_now = 0;
u32 VirtualTick() { return g_now; }
void VirtualSleep(u32 ms) { g_now += ms; }

TEST(Time, TheClockCanBeReplaced) {
    sys::Clock clock = sys::SystemClock();
    clock.tickCount = VirtualTick;
    clock.sleep = VirtualSleep;
    g_now = 0xFFFFFFF0u;
    sys::SetClock(&clock);
    sys::Sleep(32);
    EXPECT_EQ(sys::TickCount(), 16u);  // wraps like the handheld's counter
    EXPECT_EQ(&sys::CurrentClock(), &clock);
    sys::SetClock(nullptr);
    EXPECT_EQ(&sys::CurrentClock(), &sys::SystemClock());
    const u32 a = sys::TickCount();
    sys::Sleep(3);
    EXPECT_GE(static_cast<u32>(sys::TickCount() - a), 3u);
}

TEST(Time, LocalTimeAndBatteryAreInRange) {
    const sys::LocalTime t = sys::GetLocalTime();
    EXPECT_GE(t.year, 2000);
    EXPECT_TRUE(t.month >= 1 && t.month <= 12);
    EXPECT_TRUE(t.day >= 1 && t.day <= 31);
    EXPECT_LT(t.hour, 24);
    EXPECT_LT(t.minute, 60);
    EXPECT_LT(t.dayOfWeek, 7);
    const int b = sys::BatteryPercent();
    EXPECT_TRUE(b == sys::kBatteryUnknown || (b >= 0 && b <= 100)) << b;
}

}  // namespace
