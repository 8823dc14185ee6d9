#include "game/program.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/gfx/font_set.h"
#include "engine/gfx/image_decoder.h"
#include "engine/gfx/sprite_store.h"
#include "engine/platform/application.h"
#include "engine/platform/file_stream.h"
#include "engine/platform/folders.h"
#include "engine/platform/program_paths.h"
#include "engine/platform/screen_flags.h"
#include "engine/platform/settings.h"
#include "engine/platform/sys/files.h"
#include "engine/platform/text_table.h"
#include "game/game.h"
#include "world/game_core.h"

namespace {

FileStream* g_pictures = nullptr;  // game.gfx, held open for the whole run

std::string Narrow(const char16_t* text) {
    std::string out;
    for (; text && *text; ++text) out += static_cast<char>(*text < 128 ? *text : '?');
    return out;
}

// Why a file could not be had, in the system's own words; damaged when the system had none
// (the file was there but its contents were refused).
std::string Reason(const char* damaged) {
    const char* text = sys::LastErrorText();
    return text[0] != 0 ? text : damaged;
}

// Reports the failure, on standard error and in a message box, and takes down what was
// brought up, so that nothing is left for the static objects' destructors to close after the
// back end is gone.
bool Fail(const std::string& message) {
    std::fprintf(stderr, "tarnwick: %s\n", message.c_str());
    delete g_pictures;
    g_pictures = nullptr;
    TheApplication.Close();
    sys::ShowFatalError(message.c_str());
    return false;
}

std::string Utf8(const String& text) {
    std::string out(text.Length() * 3 + 1, '\0');
    out.resize(
        sys::WideToMultiByte(text.Chars(), static_cast<i32>(text.Length()), &out[0], static_cast<u32>(out.size())));
    return out;
}

bool Exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// The path without its "." and "name/.." parts, so that messages name the folder plainly.
std::string Plain(const std::string& path) {
    std::vector<std::string> parts;
    std::size_t at = 0;
    while (at <= path.size()) {
        std::size_t end = path.find('/', at);
        if (end == std::string::npos) end = path.size();
        const std::string part = path.substr(at, end - at);
        if (part == ".." && !parts.empty() && parts.back() != "..") {
            parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        at = end + 1;
    }
    std::string out = !path.empty() && path[0] == '/' ? "/" : "";
    for (const std::string& part : parts) out += part + "/";
    return out;
}

}  // namespace

std::string FindDataFolder(const std::string& programFolder) {
    const std::string here = Plain(programFolder);
    // The build tree keeps the data beside the program; an installed program finds it from
    // its own place, so that the installed tree can be moved.
    if (Exists(here + "game.gfx") || Exists(here + "vrk.cfg")) return here;
    const std::string installed = Plain(here + TW_DATA_FROM_PROGRAM + "/");
    return Exists(installed) ? installed : here;
}

ProgramPlaces PlacesFor(const String& dataFolder, const std::string& userDir) {
    const UserFolders user = FindUserFolders(userDir, [](const char* name) { return std::getenv(name); });
    ProgramPlaces places;
    places.data = dataFolder;
    places.saves = PathFromUtf8(user.saves);
    places.settings = PathFromUtf8(user.settings);
    return places;
}

bool StartProgram(const String& programFolder, const String& commandLine) {
    return StartProgram(PlacesFor(programFolder), commandLine);
}

bool StartProgram(const ProgramPlaces& places, const String& commandLine) {
    TheProgramFolder = places.data;
    TheSaveFolder = places.saves;
    TheMapsFolder = String::ConcatText(TheProgramFolder, u"Maps/");
    const std::string folder = Utf8(TheProgramFolder);
    if (TheSaveFolder.IsEmpty())
        return Fail("no folder for the saved games: set HOME, XDG_DATA_HOME or TARNWICK_USER_DIR, or give --user-dir");
    // The engine's paths take a backslash for a separator: a folder named with one would be
    // made and written somewhere else than where the user said.
    for (const String* user : {&places.saves, &places.settings})
        if (user->FindLast(u'\\') >= 0)
            return Fail("cannot keep the user's files in " + Utf8(*user) +
                        ": a folder whose name holds a backslash cannot be used; give --user-dir or TARNWICK_USER_DIR");
    // Without the settings file every option keeps its default; a second start reads afresh.
    TheSettings = Settings();
    sys::SetLastError(sys::ERR_NONE);
    const bool haveSettings = TheSettings.Load(TheProgramFolder);
    const std::string settingsReason = haveSettings ? std::string() : Reason("cannot be read");
    // The user's own settings over the shipped ones; the game never writes either.
    sys::SetLastError(sys::ERR_NONE);
    if (!places.settings.IsEmpty() && !TheSettings.Load(places.settings) &&
        sys::LastError() != sys::ERR_FILE_NOT_FOUND && sys::LastError() != sys::ERR_PATH_NOT_FOUND)
        std::fprintf(stderr, "tarnwick: cannot read %svrk.cfg (%s); the shipped settings hold\n",
                     Utf8(places.settings).c_str(), Reason("cannot be read").c_str());

    u32 flags = ScreenFlags::Rotate;
    if (TheSettings.leftHander) flags |= ScreenFlags::OtherWay;
    if (!TheApplication.Init(u"Tarnwick", &TheGame, 10, flags)) return Fail("cannot open the window and display");
    // The right mouse button is the help button held with the pen.
    TheApplication.GetInputDevice().SetRightButton(
        TheSettings.helpButton >= 0 ? static_cast<HardwareButton>(TheSettings.helpButton) : BTN_NONE);
    if (!TheImageDecoder.decoder || !TheImageDecoder.decoder->Load()) return Fail("cannot load the image decoder");
    sys::SetLastError(sys::ERR_NONE);
    if (!TheFontSet.Load(TheProgramFolder))
        return Fail("cannot load the font " + Narrow(TheFontSet.FailedFile()) + " in " + folder + " (" +
                    Reason("not a font file, or damaged") + ")");
    if (TheSettings.languageFile.IsEmpty()) {
        if (!haveSettings)
            return Fail("cannot open vrk.cfg in " + folder + " (" + settingsReason + "), so no language file is named");
        return Fail("vrk.cfg names no language file (LANGUAGE_FILE)");
    }
    sys::SetLastError(sys::ERR_NONE);
    TheTextTable.Clear();  // a second start reads the file afresh
    if (!TheTextTable.Load(TheProgramFolder, TheSettings))
        return Fail("cannot open the language file " + Narrow(TheSettings.languageFile.Chars()) + " in " + folder +
                    " (" + Reason("cannot be read") + ")");
    // A damaged file would start a game whose buttons and names are blank.
    if (TheTextTable.FirstCutText() >= 0)
        return Fail("the language file " + Narrow(TheSettings.languageFile.Chars()) +
                    " is cut short: it ends inside text " + std::to_string(TheTextTable.FirstCutText()) + " of its " +
                    std::to_string(TheTextTable.Count()));
    if (TheTextTable.Count() <= static_cast<u32>(kHighestGameText))
        return Fail("the language file " + Narrow(TheSettings.languageFile.Chars()) + " holds " +
                    std::to_string(TheTextTable.Count()) + " texts; the game uses texts 0 to " +
                    std::to_string(kHighestGameText));

    sys::SetLastError(sys::ERR_NONE);
    g_pictures = FileStream::OpenRead(String::ConcatText(TheProgramFolder, u"game.gfx"));
    if (!g_pictures) return Fail("cannot open game.gfx in " + folder + " (" + Reason("cannot be read") + ")");
    if (!TheSpriteStore.LoadBank(0, *g_pictures))
        return Fail("cannot read game.gfx in " + folder + " (" + Reason("not a sprite bank, or damaged") + ")");
    if (!TheGame.Start(commandLine))
        return Fail(std::string("cannot load the game data: ") + TheGame.Database().LoadError());
    return true;
}

int FinishProgram() {
    const int code = TheApplication.Run();
    TheApplication.Close();
    delete g_pictures;
    g_pictures = nullptr;
    return code;
}

int RunProgram(const ProgramPlaces& places, const String& commandLine) {
    if (!StartProgram(places, commandLine)) return -1;
    return FinishProgram();
}
