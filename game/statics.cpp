// Every static object of the program, in one translation unit so that they are built in this
// order before the entry point runs and destroyed in the reverse order after it returns.
#include "engine/gfx/font_set.h"
#include "engine/gfx/image_decoder.h"
#include "engine/gfx/sprite_store.h"
#include "engine/platform/application.h"
#include "engine/platform/program_paths.h"
#include "engine/platform/settings.h"
#include "engine/platform/text_table.h"
#include "ai/ai_player.h"
#include "combat/combat_spell.h"
#include "game/game.h"
#include "world/world_stamps.h"

namespace {
// The world makes battle spells through the layer above it, which hands it its maker before
// the game's database (which makes the spells) is built.
struct LayerMakers {
    LayerMakers() { SetCombatSpellMaker(&CreateCombatSpell); }
};
}  // namespace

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
LayerMakers TheLayerMakers;
WorldStamps TheWorldStamps;
Game TheGame;
GameCore& TheGameCore = TheGame;
GameShell& TheGameShell = TheGame;
Settings TheSettings;
