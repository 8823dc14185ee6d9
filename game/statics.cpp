// Every static object of the program, in one translation unit so that they are built in this
// order before the entry point runs and destroyed in the reverse order after it returns.
#include "engine/gfx/font_set.h"
#include "engine/gfx/image_decoder.h"
#include "engine/gfx/sprite_store.h"
#include "engine/platform/application.h"
#include "engine/platform/program_paths.h"
#include "engine/platform/settings.h"
#include "engine/platform/text_table.h"
#include "game/game.h"

ImageDecoderHolder::ImageDecoderHolder() : decoder(ImageDecoder::Create()) {}
ImageDecoderHolder::~ImageDecoderHolder() { ImageDecoder::Destroy(decoder); }

String TheProgramFolder;
String TheSaveFolder;
String TheMapsFolder;
Application TheApplication;
ImageDecoderHolder TheImageDecoder;
FontSet TheFontSet;
TextTable TheTextTable;
SpriteStore TheSpriteStore;
Game TheGame;
GameCore& TheGameCore = TheGame;
GameShell& TheGameShell = TheGame;
Settings TheSettings;
