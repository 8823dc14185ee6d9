/*
 * Gathers what the game needs from a content folder into one RequiredList and runs a table of file
 * checks against it. LoadContentRequirements() reads required.tsv, then the extra sprites, then
 * the footprints, and stops at the first error, leaving its text in the caller's string. The
 * filled list then goes read-only to VerifyGameDir(), where the checks add their findings to one
 * shared VerifyReport. A bad source therefore ends the loading at once, while a bad built file
 * does not keep the later checks from running.
 */
#include "tools/lib/verify.h"

#include <algorithm>
#include <set>
#include <sstream>

#include "tools/lib/avatars_data.h"
#include "tools/lib/file_bytes.h"
#include "tools/lib/verify_graphics.h"
#include "tools/lib/verify_map_pictures.h"
#include "tools/lib/verify_texts.h"
#include "tools/lib/verify_world.h"

namespace tools {

namespace {

// Keeps empty fields, because the callers address columns by position: two tabs in a row give an
// empty field between them, and a line without a tab gives one field.
std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> fields;
    size_t start = 0;
    while (true) {
        const size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) break;
        start = tab + 1;
    }
    return fields;
}

// Takes one to six digits and nothing else, so the largest value is 999999 and std::stoi can
// neither throw nor overflow. Signs and spaces are refused. On failure *value keeps what it held.
bool ParseNumber(const std::string& s, int* value) {
    if (s.empty() || s.size() > 6 || s.find_first_not_of("0123456789") != std::string::npos) return false;
    *value = std::stoi(s);
    return true;
}

// Splits at the first 'x': "64x32" gives 64 and 32, while "64x" and "64x32x1" fail in the second
// ParseNumber(). Zero is refused because a width of 0 in a SpriteRequirement means any size.
bool ParseSize(const std::string& s, int* width, int* height) {
    const size_t x = s.find('x');
    return x != std::string::npos && ParseNumber(s.substr(0, x), width) && ParseNumber(s.substr(x + 1), height) &&
           *width > 0 && *height > 0;
}

}  // namespace

// Appends to the list as it goes, so after an error the entries of the earlier lines are still in
// it.
bool ParseRequired(const std::string& content, RequiredList* list, std::string* error) {
    std::istringstream in(content);
    std::string line;
    int line_number = 0;
    // Two sets, because a text and a sprite may have the same number. They start empty on each
    // call, so entries the list already holds are not compared.
    std::set<int> texts, sprites;
    while (std::getline(in, line)) {
        ++line_number;
        // std::getline cuts at the line feed only; a carriage return left behind would stick to
        // the last field and turn "rle" into an unknown coding.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        const std::vector<std::string> f = SplitTabs(line);
        const std::string where = "required.tsv:" + std::to_string(line_number) + ": ";
        int id = 0;
        if (f.size() < 2 || !ParseNumber(f[1], &id)) {
            *error = where + "expected kind<TAB>number";
            return false;
        }
        // Columns missing at the end count as empty, so a line with only "text" and a number asks
        // for a text without conversions and without a width limit.
        const std::string args = f.size() > 2 ? f[2] : std::string();
        const std::string coding = f.size() > 3 ? f[3] : std::string();
        const std::string size = f.size() > 4 ? f[4] : std::string();
        if (f[0] == "text") {
            TextRequirement r;
            r.number = id;
            if (args == "arg") {
                r.argumentOnly = true;
            } else {
                r.conversions = args;
            }
            if (!size.empty()) {
                const size_t colon = size.find(':');
                // "1:200" means font 1 within 200 pixels. ParseNumber() accepts no minus sign, so
                // only the upper end of the font range needs a test. Without this column fitFont
                // stays -1, which turns the measuring off.
                if (colon == std::string::npos || !ParseNumber(size.substr(0, colon), &r.fitFont) ||
                    !ParseNumber(size.substr(colon + 1), &r.fitWidth) || r.fitFont > 2) {
                    *error = where + "fit '" + size + "' is not FONT:WIDTH";
                    return false;
                }
            }
            if (!texts.insert(id).second) {
                *error = where + "text " + f[1] + " listed twice";
                return false;
            }
            list->texts.push_back(r);
        } else if (f[0] == "sprite") {
            SpriteRequirement r;
            r.index = id;
            if (coding == "plain") {
                r.coding = SpriteCoding::Plain;
            } else if (coding == "rle") {
                r.coding = SpriteCoding::RunLength;
            } else if (coding == "any" || coding.empty()) {
                r.coding = SpriteCoding::Any;
            } else {
                *error = where + "unknown coding '" + coding + "'";
                return false;
            }
            if (!size.empty() && !ParseSize(size, &r.width, &r.height)) {
                *error = where + "size '" + size + "' is not WxH";
                return false;
            }
            if (!sprites.insert(id).second) {
                *error = where + "sprite " + f[1] + " listed twice";
                return false;
            }
            list->sprites.push_back(r);
        } else {
            *error = where + "unknown kind '" + f[0] + "'";
            return false;
        }
    }
    return true;
}

bool LoadRequired(const std::string& path, RequiredList* list, std::string* error) {
    std::string content;
    return ReadFileText(path, &content, error) && ParseRequired(content, list, error);
}

bool ParseRequestedSprites(const std::string& content, RequiredList* list, std::string* error) {
    std::set<int> known;
    // Starting from the sprites already in the list makes an overlap with required.tsv an error,
    // as well as a repeat within this table.
    for (const auto& r : list->sprites) known.insert(r.index);
    std::istringstream in(content);
    std::string line;
    int line_number = 0;
    while (std::getline(in, line)) {
        ++line_number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // The first line is skipped whatever it holds, so the column names must stand there: with
        // a comment above them they would be parsed as data and refused. Skipped lines still
        // count, which keeps the numbers in messages equal to those in an editor.
        if (line.empty() || line[0] == '#' || line_number == 1) continue;  // the header
        const std::vector<std::string> f = SplitTabs(line);
        const std::string where = "extra_sprites.tsv:" + std::to_string(line_number) + ": ";
        SpriteRequirement r;
        // The kind and the two anchor columns must be present but their contents are not read; the
        // description after the coding may be absent.
        if (f.size() < 7 || !ParseNumber(f[0], &r.index) || !ParseNumber(f[2], &r.width) ||
            !ParseNumber(f[3], &r.height) || (f[6] != "plain" && f[6] != "rle")) {
            *error = where + "expected index, kind, width, height, anchor x, anchor y, plain|rle";
            return false;
        }
        r.coding = f[6] == "plain" ? SpriteCoding::Plain : SpriteCoding::RunLength;
        if (!known.insert(r.index).second) {
            *error = where + "sprite " + f[0] + " is already required";
            return false;
        }
        list->sprites.push_back(r);
    }
    return true;
}

bool LoadRequestedSprites(const std::string& path, RequiredList* list, std::string* error) {
    std::string content;
    return ReadFileText(path, &content, error) && ParseRequestedSprites(content, list, error);
}

// A footprint stores its avatar as a position in the loaded sources, and VerifyMapPictures() uses
// the same number as an index into Avatars.dat. The two orders must therefore agree.
bool LoadFootprints(const std::string& contentDir, RequiredList* list, std::string* error) {
    ObjectsData objects;
    std::vector<AvatarRecord> avatars;
    if (!LoadObjectsSources(contentDir + "/objects", &objects, error) ||
        !LoadAvatarsSources(contentDir + "/avatars", &avatars, error))
        return false;
    auto add = [&](const std::string& what, const std::string& avatar_id, const std::vector<CellEntry>& cells) {
        const int avatar = FindAvatar(avatars, avatar_id);
        if (avatar < 0) {
            *error = what + " has no avatar '" + avatar_id + "'";
            return false;
        }
        const std::vector<CellEntry>& drawn = avatars[size_t(avatar)].cells;
        // The sizes are compared first because this form of std::equal reads as many elements of
        // the second range as the first one has. The order of the cells counts too: the same cells
        // listed differently are a mismatch.
        const bool same = drawn.size() == cells.size() && std::equal(cells.begin(), cells.end(), drawn.begin(),
                                                                     [](const CellEntry& a, const CellEntry& b) {
                                                                         return a.dx == b.dx && a.dy == b.dy;
                                                                     });
        if (!same) {
            *error = "avatar '" + avatar_id + "' covers other cells than " + what;
            return false;
        }
        list->footprints.push_back({avatar, what, cells});
        return true;
    };
    for (const CastleRecord& c : objects.castles)
        if (!add("castle " + c.id, c.id, c.cells)) return false;
    for (const OwnCnstRecord& c : objects.ownCnsts)
        if (!add("construction " + c.id, "owncnst_" + c.id, c.cells)) return false;
    for (const VisCnstRecord& c : objects.visCnsts)
        if (!add("construction " + c.id, "viscnst_" + c.id, c.cells)) return false;
    // Scenery has no template to compare with, so its own cells become the footprint and the false
    // switches off the coverage test. The 8 is the length of "scenery_".
    for (size_t i = 0; i < avatars.size(); ++i)
        if (avatars[i].id.rfind("scenery_", 0) == 0)
            list->footprints.push_back({int(i), "scenery " + avatars[i].id.substr(8), avatars[i].cells, false});
    return true;
}

// The extra sprites must come after required.tsv, since their duplicate test looks at what the
// list holds by then.
bool LoadContentRequirements(const std::string& contentDir, RequiredList* list, std::string* error) {
    return LoadRequired(contentDir + "/required.tsv", list, error) &&
           LoadRequestedSprites(contentDir + "/art/extra_sprites.tsv", list, error) &&
           LoadFootprints(contentDir, list, error);
}

void VerifyReport::Fail(const std::string& file, const std::string& message) {
    failures_.push_back(file + ": " + message);
}

// Built on the first call and kept for the whole run, so the returned reference stays valid. The
// order of the rows is the order of the findings in the report.
const std::vector<FileCheck>& FileChecks() {
    static const std::vector<FileCheck> checks = {
        {"settings (vrk.cfg)", VerifySettingsFile},
        {"language file", VerifyLanguageFile},
        {"fonts", VerifyFontFiles},
        {"sprite bank", VerifySpriteFile},
        {"game database (objects.dat, Avatars.dat)", VerifyWorldData},
        {"map pictures (Avatars.dat, game.gfx)", VerifyMapPictures},
    };
    return checks;
}

void VerifyGameDir(const std::string& game_dir, const RequiredList& required, VerifyReport* report) {
    for (const auto& check : FileChecks()) check.run(game_dir, required, report);
}

}  // namespace tools
