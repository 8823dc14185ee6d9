// Every picture of the game's sprite bank, drawn by code.
#pragma once

#include <string>
#include <vector>

#include "tools/art/canvas.h"
#include "tools/lib/sprite_bank_writer.h"

namespace art {

// Rows of content/art/extra_sprites.tsv: pictures our data files ask for beyond the fixed ones.
struct ExtraSprite {
    int index = 0;
    std::string kind;  // portrait_small, portrait_large, artifact, construction, castle, scenery, obstacle...
    int width = 0, height = 0, anchorX = 0, anchorY = 0;
    bool runLength = true;
    std::string description;
};

constexpr int kFixedSpriteCount = 1335;  // 0..1328 fixed, 1329..1334 the player-setup flags
constexpr const char* kExtraSpritesHeader = "index\tkind\twidth\theight\tanchor_x\tanchor_y\tcoding\tdescription";

// Reads the table; a missing file is created with its header line and gives no rows.
bool ReadExtraSprites(const std::string& path, std::vector<ExtraSprite>* rows, std::string* error);

// Fills the writer with every sprite: the fixed ones and the rows of the extra table.
bool BuildGameSprites(const std::vector<ExtraSprite>& extras, tools::SpriteBankWriter* bank, std::string* error);

// Player colours by colour id 0..5 (red, green, blue, teal, purple, yellow).
Rgb PlayerColour(int id);
// The main colour of a faction 0..5, and 6 for neutral creatures.
Rgb FactionColour(int faction);

// The category drawers (one file each).
class Bank {
public:
    explicit Bank(tools::SpriteBankWriter* writer) : writer_(writer) {}
    void Add(int index, const Canvas& c, bool rle, int ax = 0, int ay = 0, int kind = 0) {
        writer_->Set(index, c.ToSprite(rle, ax, ay, kind));
    }
    void Set(int index, const tools::SpriteImage& s) { writer_->Set(index, s); }

private:
    tools::SpriteBankWriter* writer_;
};

void DrawInterface(Bank* bank);    // frames, tiles, buttons, icons, cursors, setup flags
void DrawTerrain(Bank* bank);      // terrain, masks, edges, fog, grid overlay
void DrawHeroes(Bank* bank);       // heroes on the map and their flags
void DrawMapPictures(Bank* bank);  // path markers, map cursors, resources, map items, castles
void DrawIcons(Bank* bank);        // skills and spells
void DrawCreatures(Bank* bank);    // battle figures, portraits, small icons
void DrawSiege(Bank* bank);        // walls, towers, gate, moat, battle overlays, turn-strip machines
bool DrawExtras(const std::vector<ExtraSprite>& extras, Bank* bank, std::string* error);

// Battle figures fit the battlefield: at most this high (two rows apart, the stack above stays
// clear) and wide (a cell and a half; two-cell creatures as wide as their two cells), their
// outline included.
constexpr int kFigureMaxHeight = 32, kFigureMaxWidth = 32, kTwoCellFigureMaxWidth = 44;
// Empty when the figure's opaque pixels fit that box, else what is too large.
std::string FigureTooLarge(const tools::SpriteImage& figure, bool two_cells);
// The drawn figures are made within a smaller box (two-cell creatures as wide as before, and
// lower: a two-cell figure stands right in front of the stack behind the middle of its cells),
// as the recipe makes the collection's: in a close block of stacks, each with its count at its
// feet, every figure keeps at least half of itself in sight. The factor (at most 1) that brings
// a figure of that size within it.
constexpr int kDrawnFigureHeight = 26, kDrawnFigureWidth = 26, kTwoCellDrawnFigureHeight = 23;
double FitFigureScale(int width, int height, bool two_cells);

// Shared pieces.
Canvas Diamond(int w = 40, int h = 20);  // the cell's opaque shape, colour black
bool InDiamond(int x, int y);            // the 40 x 20 cell shape that tiles the map exactly
// Small drawings reused by several categories (icons, dialogs, map).
void DrawCoinPile(Canvas* c, double cx, double base_y, double size, int seed);
void DrawResource(Canvas* c, int resource, double cx, double cy, double size);
void DrawCastle(Canvas* c, int faction, int sizeClass, double cx, double base_y, double scale);
void CastleColours(int faction, Rgb* wall, Rgb* roof);
// A castle's or construction's map picture seated on its footprint (the square n x n cells,
// n = width / 40, entry cell in front; tools/lib/map_footprint.h): the drawing is shrunk to stand
// inside it, a yard is laid under every footprint cell (for a castle: paved, walled, the gate on
// the entry cell) and nothing is left over the cells beside or in front. `faction` < 0 for a
// construction.
// The gatehouse of an n x n castle rises this many rows above the entry cell's bottom row (19);
// the owner's flag stands on it.
int GatehouseHeight(int n);
Canvas SeatMapPiece(const Canvas& drawing, int anchorX, int anchorY, int faction, u32 seed);
// Erases what a map picture of that size and anchor has over the cells beside or in front of
// its square footprint (scenery keeps to its cells this way); a flat picture (water on the ground)
// keeps to the cells' diamonds.
void ClipToFootprint(Canvas* c, int anchorX, int anchorY, bool flat);
void DrawIconShape(Canvas* c, const std::string& what, Rgb colour);  // named glyph-like icon
Rgb SchoolColour(int school);

}  // namespace art
