#include "game/program.h"

#include <cstdio>
#include <string>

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

// Why a file could not be had, from the system's last error; damaged when the system had none
// (the file was there but its contents were refused).
std::string Reason(const char* damaged) {
    switch (sys::LastError()) {
        case sys::ERR_NONE: return damaged;
        case sys::ERR_FILE_NOT_FOUND: return "no such file";
        case sys::ERR_PATH_NOT_FOUND: return "no such folder";
        case sys::ERR_ACCESS_DENIED: return "access denied";
        default: {
            char code[32];
            std::snprintf(code, sizeof code, "system error 0x%08X", static_cast<unsigned>(sys::LastError()));
            return code;
        }
    }
}

// Reports the failure and takes down what was brought up, so that nothing is left for the
// static objects' destructors to close after the back end is gone.
bool Fail(const std::string& message) {
    std::fprintf(stderr, "tarnwick: %s\n", message.c_str());
    delete g_pictures;
    g_pictures = nullptr;
    TheApplication.Close();
    return false;
}

}  // namespace

bool StartProgram(const String& programFolder, const String& commandLine) {
    TheProgramFolder = programFolder;
    TheSaveFolder = String::ConcatText(TheProgramFolder, u"Save\\");
    TheMapsFolder = String::ConcatText(TheProgramFolder, u"Maps\\");
    // Without the settings file every option keeps its default.
    sys::SetLastError(sys::ERR_NONE);
    const bool haveSettings = TheSettings.Load(TheProgramFolder);
    const std::string settingsReason = haveSettings ? std::string() : Reason("cannot be read");

    u32 flags = ScreenFlags::Rotate;
    if (TheSettings.leftHander) flags |= ScreenFlags::OtherWay;
    if (!TheApplication.Init(u"Tarnwick", &TheGame, 10, flags)) return Fail("cannot open the window and display");
    if (!TheImageDecoder.decoder || !TheImageDecoder.decoder->Load()) return Fail("cannot load the image decoder");
    sys::SetLastError(sys::ERR_NONE);
    if (!TheFontSet.Load(TheProgramFolder))
        return Fail("cannot load the font " + Narrow(TheFontSet.FailedFile()) + " (" +
                    Reason("not a font file, or damaged") + ")");
    if (TheSettings.languageFile.IsEmpty()) {
        if (!haveSettings) return Fail("cannot open vrk.cfg (" + settingsReason + "), so no language file is named");
        return Fail("vrk.cfg names no language file (LANGUAGE_FILE)");
    }
    sys::SetLastError(sys::ERR_NONE);
    TheTextTable.Clear();  // a second start reads the file afresh
    if (!TheTextTable.Load(TheProgramFolder, TheSettings))
        return Fail("cannot open the language file " + Narrow(TheSettings.languageFile.Chars()) + " (" +
                    Reason("cannot be read") + ")");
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
    if (!g_pictures) return Fail("cannot open game.gfx (" + Reason("cannot be read") + ")");
    if (!TheSpriteStore.LoadBank(0, *g_pictures))
        return Fail("cannot read game.gfx (" + Reason("not a sprite bank, or damaged") + ")");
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

int RunProgram(const String& commandLine) {
    String folder;
    GetProgramFolder(&folder);
    if (!StartProgram(folder, commandLine)) return -1;
    return FinishProgram();
}
