// Data step: the sprite bank "game.gfx": every picture drawn by the art code, then, where the
// recipe says so and the art collection is installed, made from the collection's pictures.
#include <cstdio>

#include "tools/art/game_art.h"
#include "tools/art/import.h"
#include "tools/art/recipe.h"
#include "tools/twtool/command.h"
#include "tools/twtool/data_step.h"

namespace {

bool BuildSprites(const twtool::BuildContext& context) {
    std::vector<art::ExtraSprite> extras;
    std::string error;
    if (!art::ReadExtraSprites(context.contentDir + "/art/extra_sprites.tsv", &extras, &error)) {
        std::fprintf(stderr, "sprites: %s\n", error.c_str());
        return false;
    }
    tools::SpriteBankWriter bank;
    if (!art::BuildGameSprites(extras, &bank, &error)) {
        std::fprintf(stderr, "sprites: %s\n", error.c_str());
        return false;
    }
    // The recipe is checked on every build, with or without the collection, so that a
    // mistake in it shows in the test build too.
    std::vector<art::RecipeLine> recipe;
    if (!art::ReadRecipes(context.contentDir + "/art/recipe", &recipe, &error) ||
        !art::CheckRecipes(recipe, bank, &error)) {
        std::fprintf(stderr, "sprites: %s\n", error.c_str());
        return false;
    }
    const std::string collection = art::ArtCollectionFolder();
    if (!collection.empty()) {
        art::ImportReport report;
        art::ImportPictures(recipe, collection, &bank, &report);
        for (const std::string& w : report.warnings) std::fprintf(stderr, "sprites: warning: %s\n", w.c_str());
        std::printf("sprites: %d pictures from the art collection in %s, %zu kept drawn\n", report.imported,
                    collection.c_str(), report.warnings.size());
    } else {
        std::printf("sprites: no art collection (TW_ART_COLLECTION when configuring), the drawn pictures are used\n");
    }
    if (!bank.Write(context.outDir + "/game.gfx", &error)) {
        std::fprintf(stderr, "sprites: %s\n", error.c_str());
        return false;
    }
    return true;
}

}  // namespace

TWTOOL_DATA_STEP(300, "sprites", BuildSprites);
