// Data step: the sprite bank "game.gfx", every picture drawn by the art code.
#include <cstdio>

#include "tools/art/game_art.h"
#include "tools/twtool/command.h"
#include "tools/twtool/data_step.h"

namespace {

bool BuildSprites(const twtool::BuildContext& context) {
    std::vector<art::ExtraSprite> extras;
    std::string error;
    if (!art::ReadExtraSprites(context.content_dir + "/art/extra_sprites.tsv", &extras, &error)) {
        std::fprintf(stderr, "sprites: %s\n", error.c_str());
        return false;
    }
    tools::SpriteBankWriter bank;
    if (!art::BuildGameSprites(extras, &bank, &error) || !bank.Write(context.out_dir + "/game.gfx", &error)) {
        std::fprintf(stderr, "sprites: %s\n", error.c_str());
        return false;
    }
    return true;
}

}  // namespace

TWTOOL_DATA_STEP(300, "sprites", BuildSprites);
