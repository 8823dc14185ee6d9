// Builds sprites from the art collection by the recipe, over the drawn bank: each picture that
// cannot be made (missing or unreadable file, an importer that refuses) keeps our drawing.
#pragma once

#include <string>
#include <vector>

#include "tools/art/png_image.h"
#include "tools/art/recipe.h"
#include "tools/lib/sprite_bank_writer.h"

namespace art {

// The images folder the build found (CMake's TW_ART_COLLECTION); empty when none.
#ifndef TW_ART_COLLECTION
#define TW_ART_COLLECTION ""
#endif
constexpr const char* kDefaultArtCollection = TW_ART_COLLECTION;

// The collection's images folder: TARNWICK_ART_COLLECTION when set ("none" turns the
// collection off), else the default; empty when that folder does not exist.
std::string ArtCollectionFolder();

// Every line's indexes must name a sprite of the drawn bank (its size, anchor and coding are
// what the screens rely on), and bank:N sources must exist. False with file:line otherwise.
bool CheckRecipes(const std::vector<RecipeLine>& lines, const tools::SpriteBankWriter& bank, std::string* error);

struct ImportReport {
    int imported = 0;                   // sprites made from the collection
    std::vector<std::string> warnings;  // one line per sprite that kept its drawing
};

// Applies the lines in order to the bank (which holds the drawn pictures).
void ImportPictures(const std::vector<RecipeLine>& lines, const std::string& collection, tools::SpriteBankWriter* bank,
                    ImportReport* report);

// Recolours the collection's magenta team-colour pixels to player colour `player` (0..5),
// keeping their shading.
void TintTeamColour(RgbaImage* img, int player);
void TintTeamColour(RgbaImage* img, Rgb colour);
// Clears the collection's drop shadows: the see-through dark pixels under its figures (our
// renderer casts its own shadows).
void DropShadow(RgbaImage* img);
// Mixes every pixel's colour towards `colour` by t (0..1).
void TintMix(RgbaImage* img, Rgb colour, double t);
// The line's tint=#rrggbb,T mixes, in their order.
void ApplyMixes(RgbaImage* img, const RecipeLine& line);

// A bank sprite as an image, and a canvas as a bank sprite with the given coding.
RgbaImage FromSprite(const tools::SpriteImage& sprite);
Canvas CanvasFromSprite(const tools::SpriteImage& sprite);

}  // namespace art
