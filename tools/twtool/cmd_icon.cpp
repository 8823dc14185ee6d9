// twtool icon SIZE OUT.png: the game's icon at SIZE x SIZE pixels, for the desktop.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/gfx/app_icon.h"
#include "tools/art/png_image.h"
#include "tools/twtool/command.h"

namespace {

int WriteIcon(const twtool::Args& args) {
    // A wrong number of arguments becomes size 0, and atoi also gives 0 for text without a number,
    // so both fail the range test below.
    const int size = args.size() == 2 ? std::atoi(args[0].c_str()) : 0;
    if (size < 16 || size > 1024) {
        std::fprintf(stderr, "twtool icon: SIZE (16 to 1024) and OUT.png\n");
        return 2;
    }
    const std::vector<u32> pixels = DrawAppIcon(size);
    art::RgbaImage image;
    image.w = size;
    image.h = size;
    image.px.resize(pixels.size() * 4);
    // Each pixel holds alpha in its top byte, then red, green and blue, while the image wants the
    // bytes as red, green, blue, alpha. 0xFF204060 becomes 20 40 60 FF.
    for (size_t i = 0; i < pixels.size(); ++i) {
        image.px[i * 4 + 0] = static_cast<u8>(pixels[i] >> 16);
        image.px[i * 4 + 1] = static_cast<u8>(pixels[i] >> 8);
        image.px[i * 4 + 2] = static_cast<u8>(pixels[i]);
        image.px[i * 4 + 3] = static_cast<u8>(pixels[i] >> 24);
    }
    std::string error;
    if (!art::SavePng(args[1], image, &error)) {
        std::fprintf(stderr, "twtool icon: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

TWTOOL_COMMAND("icon", "SIZE OUT.png", WriteIcon);
