// Where each user's files go, the folders made on the way, the screenshots' numbering and the
// system's own words for a failure.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <map>
#include <string>

#include "engine/platform/file_stream.h"
#include "engine/platform/folders.h"
#include "engine/platform/sys/files.h"
#include "engine/platform/sys/headless/headless.h"
#include "support/engine/temp_folder.h"

namespace {

// The reader keeps its own copy of the map, so it works after a temporary argument such as
// From({}) is gone, and the pointers it returns point into that copy. An unset variable gives
// null, while one set to nothing gives an empty string.
EnvironmentReader From(const std::map<std::string, std::string>& variables) {
    return [variables](const char* name) -> const char* {
        const auto it = variables.find(name);
        return it == variables.end() ? nullptr : it->second.c_str();
    };
}

TEST(UserFolders, FollowTheXdgFoldersUnlessOneFolderIsGiven) {
    struct Case {
        const char* what;
        std::string userDir;
        std::map<std::string, std::string> env;
        std::string saves;
        std::string settings;
    };
    // The order of precedence is the option, then TARNWICK_USER_DIR, then the XDG folders, then
    // the home. Saves and settings are split between two folders unless the option or the variable
    // names one for both. Results end in a slash, and a slash already given, as in "/c/", is not
    // doubled.
    const Case cases[] = {
        {"the defaults under the home",
         "",
         {{"HOME", "/home/ann"}},
         "/home/ann/.local/share/tarnwick/Save/",
         "/home/ann/.config/tarnwick/"},
        {"the XDG folders",
         "",
         {{"HOME", "/home/ann"}, {"XDG_DATA_HOME", "/d"}, {"XDG_CONFIG_HOME", "/c/"}},
         "/d/tarnwick/Save/",
         "/c/tarnwick/"},
        {"relative XDG folders are not used",
         "",
         {{"HOME", "/h/"}, {"XDG_DATA_HOME", "d"}, {"XDG_CONFIG_HOME", ""}},
         "/h/.local/share/tarnwick/Save/",
         "/h/.config/tarnwick/"},
        {"the variable puts everything in one folder",
         "",
         {{"HOME", "/h"}, {"TARNWICK_USER_DIR", "/u"}},
         "/u/Save/",
         "/u/"},
        {"the option wins over the variable", "/opt/t/", {{"TARNWICK_USER_DIR", "/u"}}, "/opt/t/Save/", "/opt/t/"},
        {"no home and nothing else", "", {}, "", ""},
    };
    for (const Case& c : cases) {
        const UserFolders got = FindUserFolders(c.userDir, From(c.env));
        EXPECT_EQ(got.saves, c.saves) << c.what;
        EXPECT_EQ(got.settings, c.settings) << c.what;
    }
    // A relative folder is taken from the current one.
    const UserFolders relative = FindUserFolders("mine", From({}));
    ASSERT_FALSE(relative.saves.empty());
    EXPECT_EQ(relative.saves[0], '/');
    // 11 is the length of "/mine/Save/". What comes before it depends on where the test is run, so
    // only the end is compared.
    EXPECT_EQ(relative.saves.substr(relative.saves.size() - 11), "/mine/Save/");
}

TEST(UserFolders, CreateFoldersMakesEveryMissingFolderOrSaysWhyNot) {
    TempFolder folder;
    EXPECT_TRUE(CreateFolders(folder.Path("a/b/c/")));
    struct stat st;
    // Asks the system itself whether the innermost folder exists, which also proves the ones above
    // it.
    EXPECT_EQ(stat(folder.NativePath("a/b/c").c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_TRUE(CreateFolders(folder.Path("a/b/c"))) << "there already";

    ASSERT_TRUE(folder.Write("file", "x"));
    // mkdir gives the same error for a file as for a folder that is already there, so the two have
    // to be told apart: the folder is a success, the file a failure.
    EXPECT_FALSE(CreateFolders(folder.Path("file/Save/")));
    EXPECT_STREQ(sys::LastErrorText(), "File exists") << "a file stands where a folder is needed";
}

TEST(UserFolders, ScreenshotsAreNumberedAboveTheHighestThere) {
    TempFolder folder;
    EXPECT_EQ(NextScreenshotPath(folder.Folder()), folder.Path("screenshot001.bmp"));
    // Only screenshot010.bmp decides the result; the gap at 001 is not filled. A name without a
    // number, a number too large for 32 bits and another name's 011 must all be passed over, as
    // counting the last would give 012.
    for (const char* name : {"screenshot002.bmp", "screenshot010.bmp", "screenshotX.bmp", "screenshot.bmp",
                             "screenshot99999999999.bmp", "other011.bmp"})
        ASSERT_TRUE(folder.Write(name, "x"));
    EXPECT_EQ(NextScreenshotPath(folder.Folder()), folder.Path("screenshot011.bmp"));
}

// The reason of a failure in the system's own words, kept through the atomic save's clean-up.
TEST(UserFolders, FailuresCarryTheSystemsOwnWords) {
    TempFolder folder;
    // The last error outlives the call that set it, so it is cleared before the failure under
    // test.
    sys::SetLastError(sys::ERR_NONE);
    EXPECT_STREQ(sys::LastErrorText(), "");
    EXPECT_EQ(FileStream::OpenRead(folder.Path("missing")), nullptr);
    EXPECT_EQ(SystemReason(), String(u"No such file or directory"));
    sys::SetLastError(sys::ERR_DISK_FULL);  // a failure of ours without a system number
    // The words must now fit the new error; those of the missing file may not linger.
    EXPECT_STREQ(sys::LastErrorText(), "No space left on device");
}

}  // namespace
