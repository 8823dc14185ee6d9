// The art recipe: for each sprite index (or range of indexes), which picture of the art
// collection it is made from and how that picture is placed, or that it stays drawn.
//
// Every content/art/recipe/*.txt, read in name order; one line per sprite or range:
//   INDEX[-LAST]  SOURCE  [option ...]      (# starts a comment)
// SOURCE is a path under the collection's images folder, `drawn` (keep our drawing), or
// `bank:N` (the bank's picture N as built so far; a range steps N along with the index).
#pragma once

#include <string>
#include <vector>

#include "tools/art/canvas.h"

namespace art {

struct RecipeBox {
    bool set = false;
    int x = 0, y = 0, w = 0, h = 0;
};

struct RecipeLine {
    std::string file;  // for messages: the recipe file's name and line
    int line = 0;
    int first = 0, last = 0;

    enum SourceKind { kDrawn, kCollection, kBank };
    SourceKind kind = kDrawn;
    std::string source;  // path under the collection (kCollection)
    int bankFirst = 0;   // picture for `first` (kBank)

    RecipeBox crop;  // source pixels; without it the opaque bounds of the source
    enum Fit { kContain, kWidth, kHeight } fit = kContain;
    double scale = 0;  // fixed source-to-target factor instead of a fit (0: fit)
    enum Align { kCentre, kBottom, kTop } align = kCentre;
    int dx = 0, dy = 0;
    RecipeBox box;  // target sub-box; default the whole sprite
    bool mirror = false;
    int tintPlayer = -1;    // recolour team-colour pixels to this player colour
    bool tintTeam = false;  // recolour team-colour pixels to tintTeamColour
    Rgb tintTeamColour;
    struct Mix {
        Rgb colour;
        double amount = 0;
    };
    std::vector<Mix> mixes;  // tint=#rrggbb,T in the order given
    bool overDrawn = false;
    bool outline = false;
    Rgb outlineColour;
    std::string via;  // a named importer instead of the placement
    bool hasSize = false, hasAnchor = false;
    int sizeW = 0, sizeH = 0, anchorX = 0, anchorY = 0;
    bool trimTop = false;   // cut empty rows above the picture (the anchor follows)
    bool noShadow = false;  // leave out the collection's drop shadow

    std::string Where() const { return file + ":" + std::to_string(line); }
};

// One line (without its newline). False with the reason for a malformed line; a blank or
// comment line gives true and sets *empty.
bool ParseRecipeLine(const std::string& text, RecipeLine* out, bool* empty, std::string* error);

// Every *.txt of the folder in name order. A missing folder gives no lines. Errors name the
// file and line: a malformed line, or an index that an earlier line already covers.
bool ReadRecipes(const std::string& folder, std::vector<RecipeLine>* lines, std::string* error);
// The same on texts held in memory: (file name, content) pairs, already in order.
bool ParseRecipes(const std::vector<std::pair<std::string, std::string>>& files, std::vector<RecipeLine>* lines,
                  std::string* error);

}  // namespace art
