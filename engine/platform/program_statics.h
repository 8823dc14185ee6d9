// Every static object of a program, owned by one object so that they are built in one order
// before the entry point runs and destroyed in the reverse order after it returns: the folder
// paths, the application, the image decoder, the fonts, the texts and the pictures, then those of
// the layers above the engine (Layers, the program's own), then the settings. A program makes
// exactly one with TW_PROGRAM_STATICS, which also binds the names the engine reaches them by.
#pragma once

#include "engine/gfx/font_set.h"
#include "engine/gfx/sprite_store.h"
#include "engine/platform/application.h"
#include "engine/platform/program_paths.h"
#include "engine/platform/settings.h"
#include "engine/platform/text_table.h"
#include "engine/util/string.h"

template <typename Layers>
struct ProgramStatics {
    String programFolder;
    String saveFolder;
    String mapsFolder;
    Application application;
    ImageDecoderHolder imageDecoder;
    FontSet fontSet;
    TextTable textTable;
    SpriteStore spriteStore;
    Layers layers;
    Settings settings;
};

// A program with nothing of its own above the engine.
struct NoLayerStatics {};

#define TW_PROGRAM_STATICS(Layers, statics)                     \
    ProgramStatics<Layers> statics;                             \
    String& TheProgramFolder = statics.programFolder;           \
    String& TheSaveFolder = statics.saveFolder;                 \
    String& TheMapsFolder = statics.mapsFolder;                 \
    Application& TheApplication = statics.application;          \
    ImageDecoderHolder& TheImageDecoder = statics.imageDecoder; \
    FontSet& TheFontSet = statics.fontSet;                      \
    TextTable& TheTextTable = statics.textTable;                \
    SpriteStore& TheSpriteStore = statics.spriteStore;          \
    Settings& TheSettings = statics.settings
