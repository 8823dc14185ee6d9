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
#include "engine/platform/text_table.h"
#include "game/game.h"

namespace {
bool Fail(const char* reason, const String* name = nullptr) {
    std::string extra;
    if (name)
        for (u32 i = 0; i < name->Length(); ++i) extra += static_cast<char>((*name)[i] < 128 ? (*name)[i] : '?');
    std::fprintf(stderr, "tarnwick: %s%s\n", reason, extra.c_str());
    return false;
}
}  // namespace

namespace {
FileStream* g_pictures = nullptr;  // game.gfx, held open for the whole run
}  // namespace

bool StartProgram(const String& programFolder, const String& commandLine) {
    TheProgramFolder = programFolder;
    TheSaveFolder = String::ConcatText(TheProgramFolder, u"Save\\");
    TheMapsFolder = String::ConcatText(TheProgramFolder, u"Maps\\");
    // Without the settings file every option keeps its default.
    TheSettings.Load(TheProgramFolder);

    u32 flags = ScreenFlags::Rotate;
    if (TheSettings.leftHander) flags |= ScreenFlags::OtherWay;
    if (!TheApplication.Init(u"Tarnwick", &TheGame, 10, flags)) return Fail("cannot open the window and display");
    if (!TheImageDecoder.decoder || !TheImageDecoder.decoder->Load())
        return Fail("cannot load the image decoder");
    if (!TheFontSet.Load(TheProgramFolder)) return Fail("cannot open the fonts sml.fnt, std.fnt and big.fnt");
    if (!TheTextTable.Load(TheProgramFolder, TheSettings))
        return Fail("cannot open the language file ", &TheSettings.languageFile);

    g_pictures = FileStream::OpenRead(String::ConcatText(TheProgramFolder, u"game.gfx"));
    if (!g_pictures) return Fail("cannot open game.gfx");
    if (!TheSpriteStore.LoadBank(0, *g_pictures)) {
        delete g_pictures;
        g_pictures = nullptr;
        return Fail("cannot read game.gfx");
    }
    if (!TheGame.Start(commandLine)) {
        delete g_pictures;
        g_pictures = nullptr;
        return Fail("cannot load the game data objects.dat and Avatars.dat");
    }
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
