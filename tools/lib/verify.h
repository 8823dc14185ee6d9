// The content verifier: reads every built file of the program folder back and checks it
// against content/required.tsv, the list of every text and sprite the game asks for.
//
// required.tsv: tab-separated, '#' lines are comments, one requirement per line:
//   text    NUMBER  ARGUMENTS  -  [F:W]  -- ARGUMENTS: the printf conversions in order ("%d %s"),
//                                         empty for none, "arg" for a text that is inserted
//                                         into other texts and may hold no '%' at all;
//                                         F:W: drawn on one line in font F within W pixels
//   sprite  INDEX   -  CODING  [WxH]   -- CODING: plain, rle or any; WxH: exact size
#pragma once

#include <string>
#include <vector>

#include "tools/lib/objects_data.h"

namespace tools {

enum class SpriteCoding { Any, Plain, RunLength };

struct TextRequirement {
    int number = 0;
    std::string conversions;    // e.g. "%d %s"; empty: none
    bool argumentOnly = false;  // "arg": no '%' anywhere
    int fitFont = -1;           // >= 0: must fit fitWidth pixels on one line in this font
    int fitWidth = 0;
};

struct SpriteRequirement {
    int index = 0;
    SpriteCoding coding = SpriteCoding::Any;
    int width = 0;  // 0: any size
    int height = 0;
};

// A castle's or construction's avatar and the footprint of its template (entry cell first), or
// a piece of scenery's avatar and the cells it blocks.
struct FootprintRequirement {
    int avatar = 0;
    std::string what;  // e.g. "castle castle_0_1"
    std::vector<CellEntry> cells;
    bool covered = true;  // the picture covers every cell (scenery, a tree on its cell, need not)
};

struct RequiredList {
    std::vector<TextRequirement> texts;
    std::vector<SpriteRequirement> sprites;
    std::vector<FootprintRequirement> footprints;
};

bool ParseRequired(const std::string& content, RequiredList* list, std::string* error);
bool LoadRequired(const std::string& path, RequiredList* list, std::string* error);

// Adds the sprites our data files ask the artist for (content/art/extra_sprites.tsv: index,
// kind, width, height, anchor x, anchor y, coding, description; a header line first): each
// must exist with its coding and size. An index the list already holds is an error.
bool ParseRequestedSprites(const std::string& content, RequiredList* list, std::string* error);
bool LoadRequestedSprites(const std::string& path, RequiredList* list, std::string* error);

// The templates of content/objects/ with their avatars of content/avatars/ (by id: "castle_*"
// is the castle type's own id, "owncnst_" and "viscnst_" + the construction's id), and the
// scenery avatars ("scenery_*") with their own cells. A template without an avatar, or an avatar
// whose cells differ from its template's, is an error.
bool LoadFootprints(const std::string& contentDir, RequiredList* list, std::string* error);

// required.tsv, extra_sprites.tsv and the footprints of a content folder.
bool LoadContentRequirements(const std::string& contentDir, RequiredList* list, std::string* error);

// Collects what is wrong; an empty report means the folder passed.
class VerifyReport {
public:
    void Fail(const std::string& file, const std::string& message);
    bool Ok() const { return failures_.empty(); }
    const std::vector<std::string>& Failures() const { return failures_; }

private:
    std::vector<std::string> failures_;
};

// One check per built file; adding a file to the verifier is one more row in the table of
// FileChecks() (verify.cpp).
using FileCheckFn = void (*)(const std::string& game_dir, const RequiredList& required, VerifyReport* report);
struct FileCheck {
    const char* name;  // what is checked, for messages
    FileCheckFn run;
};
const std::vector<FileCheck>& FileChecks();

// Runs every file check on the program folder.
void VerifyGameDir(const std::string& game_dir, const RequiredList& required, VerifyReport* report);

}  // namespace tools
