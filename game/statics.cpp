// Every static object of the program, in one translation unit so that they are built in this
// order before the entry point runs and destroyed in the reverse order after it returns.
#include "engine/gfx/font_set.h"
#include "engine/gfx/image_decoder.h"
#include "engine/gfx/sprite_store.h"
#include "engine/platform/application.h"
#include "engine/platform/program_paths.h"
#include "engine/platform/settings.h"
#include "engine/platform/text_table.h"
#include "combat/combat_spell.h"
#include "game/game.h"
#include "world/world_stamps.h"

ImageDecoderHolder::ImageDecoderHolder() : decoder(ImageDecoder::Create()) {}
ImageDecoderHolder::~ImageDecoderHolder() { ImageDecoder::Destroy(decoder); }

// The world makes battle spells through the layer above it; a constant, set before any
// database (which makes the spells) is built.
extern const CombatSpellMaker TheCombatSpellMaker = &CreateCombatSpell;
String TheProgramFolder;
String TheSaveFolder;
String TheMapsFolder;
Application TheApplication;
ImageDecoderHolder TheImageDecoder;
FontSet TheFontSet;
TextTable TheTextTable;
SpriteStore TheSpriteStore;
WorldStamps TheWorldStamps;
Game TheGame;
GameCore& TheGameCore = TheGame;
GameShell& TheGameShell = TheGame;
Settings TheSettings;
