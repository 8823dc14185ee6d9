/*
 * Brings the game up step by step, runs the frame loop and returns its code, or -1 with a line on
 * stderr at the first step that fails. The order matters: the program folder comes first because
 * the other paths and data files are found from it, and the settings come before the display and
 * the texts, which depend on them.
 */
#include "engine/platform/game/program.h"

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
#include "world/game.h"

namespace {
int Fail(const char* reason, const String* name = nullptr) {
    std::string extra;
    // The message is written as plain bytes, so each character outside ASCII becomes a question
    // mark.
    if (name)
        for (u32 i = 0; i < name->Length(); ++i) extra += static_cast<char>((*name)[i] < 128 ? (*name)[i] : '?');
    std::fprintf(stderr, "tarnwick: %s%s\n", reason, extra.c_str());
    return -1;
}
}  // namespace

int RunProgram(const String& commandLine) {
    GetProgramFolder(&TheProgramFolder);
    TheSaveFolder = String::ConcatText(TheProgramFolder, u"Save\\");
    TheMapsFolder = String::ConcatText(TheProgramFolder, u"Maps\\");
    // Without the settings file every option keeps its default.
    TheSettings.Load(TheProgramFolder);

    // The picture is always turned; the left-hander option only picks the opposite direction.
    u32 flags = ScreenFlags::Rotate;
    if (TheSettings.leftHander) flags |= ScreenFlags::OtherWay;
    if (!TheApplication.Init(u"Tarnwick", &TheGame, 10, flags)) return Fail("cannot open the window and display");
    // The pointer is tested first, so a missing decoder ends in the same message as one that fails
    // to load.
    if (!TheImageDecoder.decoder || !TheImageDecoder.decoder->Load()) return Fail("cannot load the image decoder");
    if (!TheFontSet.Load(TheProgramFolder)) return Fail("cannot open the fonts sml.fnt, std.fnt and big.fnt");
    if (!TheTextTable.Load(TheProgramFolder, TheSettings))
        return Fail("cannot open the language file ", &TheSettings.languageFile);

    // Owned by this function: once it is open, every return deletes it.
    FileStream* pictures = FileStream::OpenRead(String::ConcatText(TheProgramFolder, u"game.gfx"));
    if (!pictures) return Fail("cannot open game.gfx");
    if (!TheSpriteStore.LoadBank(0, *pictures)) {
        delete pictures;
        return Fail("cannot read game.gfx");
    }
    if (!TheGame.Start(commandLine)) {
        delete pictures;
        return Fail("cannot load the game data objects.dat and Avatars.dat");
    }
    const int code = TheApplication.Run();
    TheApplication.Close();
    delete pictures;
    return code;
}
