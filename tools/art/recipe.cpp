/*
 * Reads the text recipes that say how sprites are made and turns them into checked RecipeLine
 * records. ReadRecipes loads the .txt files of a folder in name order, ParseRecipes goes through
 * their lines and refuses an index given twice, and ParseRecipeLine splits one line into index
 * range, source and options, with ParseOption handling each option. The first error stops the
 * whole run, and its text gains file and line number on the way up. Results are handed over only
 * after everything has parsed.
 */
#include "tools/art/recipe.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "tools/art/importers.h"

namespace art {

namespace {

// At most nine characters, sign included, so the value fits an int and atoi cannot overflow. A
// lone sign, blanks and trailing text are refused, and *out is then unchanged.
bool ParseInt(const std::string& s, int* out) {
    if (s.empty() || s.size() > 9) return false;
    size_t i = 0;
    if (s[0] == '-' || s[0] == '+') i = 1;
    if (i == s.size()) return false;
    for (size_t k = i; k < s.size(); ++k)
        if (s[k] < '0' || s[k] > '9') return false;
    *out = std::atoi(s.c_str());
    return true;
}

// The whole string must be used up, so "1.5x" fails. strtod also accepts words such as nan and
// inf, so range checks are left to the caller.
bool ParseNumber(const std::string& s, double* out) {
    if (s.empty()) return false;
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    if (end != s.c_str() + s.size()) return false;
    *out = v;
    return true;
}

std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(s);
    while (std::getline(in, part, sep)) parts.push_back(part);
    // getline gives no last part after a trailing separator. Adding the empty one makes "1,2,"
    // three parts, so ParseInts refuses it as a pair.
    if (!s.empty() && s.back() == sep) parts.push_back("");
    return parts;
}

// The count is checked before anything is written, but a bad number later in the list leaves the
// earlier ones in out.
bool ParseInts(const std::string& s, int count, int* out) {
    const std::vector<std::string> parts = Split(s, ',');
    if (int(parts.size()) != count) return false;
    for (int i = 0; i < count; ++i)
        if (!ParseInt(parts[size_t(i)], &out[i])) return false;
    return true;
}

bool ParseColour(const std::string& s, Rgb* out) {
    if (s.size() != 7 || s[0] != '#') return false;
    int v[3];
    for (int i = 0; i < 3; ++i) {
        const std::string hex = s.substr(size_t(1 + 2 * i), 2);
        char* end = nullptr;
        v[i] = int(std::strtol(hex.c_str(), &end, 16));
        // Both digits must be consumed, so "#12g456" is refused at its second pair.
        if (end != hex.c_str() + 2) return false;
    }
    *out = RGB(v[0], v[1], v[2]);
    return true;
}

bool ParseBox(const std::string& value, RecipeBox* box) {
    int v[4];
    // Pictures for a 320 x 240 screen: anything near these bounds is a typing mistake.
    if (!ParseInts(value, 4, v) || v[2] <= 0 || v[3] <= 0 || v[2] > 4096 || v[3] > 4096 || std::abs(v[0]) > 8192 ||
        std::abs(v[1]) > 8192)
        return false;
    // Reached only with valid numbers, so a refused value leaves the box as it was. Negative x and
    // y pass here, because a crop may start outside its picture; box= refuses them itself.
    box->set = true;
    box->x = v[0];
    box->y = v[1];
    box->w = v[2];
    box->h = v[3];
    return true;
}

// Applies one option to r. On failure r may be partly changed, which does no harm because
// ParseRecipeLine then drops its local record.
bool ParseOption(const std::string& token, RecipeLine* r, std::string* error) {
    // Without an = the key is the whole token. "mirror" and "mirror=" therefore differ, and the
    // second is refused as an unknown option.
    const size_t eq = token.find('=');
    const std::string key = token.substr(0, eq);
    const std::string value = eq == std::string::npos ? "" : token.substr(eq + 1);
    const bool has_value = eq != std::string::npos;
    // Returns false so that each branch can report and leave in one statement.
    auto bad = [&](const char* what) {
        *error = "bad option \"" + token + "\" (" + what + ")";
        return false;
    };
    if (key == "mirror" && !has_value) {
        r->mirror = true;
    } else if (key == "noshadow" && !has_value) {
        r->noShadow = true;
    } else if (!has_value) {
        return bad("unknown option");
    } else if (key == "crop") {
        if (!ParseBox(value, &r->crop)) return bad("crop=X,Y,W,H with W, H > 0");
    } else if (key == "box") {
        if (!ParseBox(value, &r->box) || r->box.x < 0 || r->box.y < 0) return bad("box=X,Y,W,H inside the sprite");
    } else if (key == "fit") {
        if (value == "contain")
            r->fit = RecipeLine::kContain;
        else if (value == "width")
            r->fit = RecipeLine::kWidth;
        else if (value == "height")
            r->fit = RecipeLine::kHeight;
        else
            return bad("fit=contain|width|height");
    } else if (key == "scale") {
        // Written as a negated range so that nan, for which every comparison is false, is refused
        // too.
        if (!ParseNumber(value, &r->scale) || !(r->scale > 0.01 && r->scale <= 16))
            return bad("scale=K, 0.01 < K <= 16");
    } else if (key == "align") {
        if (value == "bottom")
            r->align = RecipeLine::kBottom;
        else if (value == "centre" || value == "center")
            r->align = RecipeLine::kCentre;
        else if (value == "top")
            r->align = RecipeLine::kTop;
        else
            return bad("align=bottom|centre|top");
    } else if (key == "dx" || key == "dy") {
        int v;
        if (!ParseInt(value, &v) || v < -1000 || v > 1000) return bad("a whole number of pixels");
        (key == "dx" ? r->dx : r->dy) = v;
    } else if (key == "tint") {
        // rfind with position 0 matches only at the start, so this is a prefix test; substr(7) is
        // what follows "player:".
        if (value.rfind("player:", 0) == 0) {
            if (!ParseInt(value.substr(7), &r->tintPlayer) || r->tintPlayer < 0 || r->tintPlayer > 5)
                return bad("tint=player:N with N 0..5");
        } else if (value.rfind("team:", 0) == 0) {
            if (!ParseColour(value.substr(5), &r->tintTeamColour)) return bad("tint=team:#rrggbb");
            r->tintTeam = true;
        } else {
            const size_t comma = value.find(',');
            RecipeLine::Mix mix;
            if (comma == std::string::npos || !ParseColour(value.substr(0, comma), &mix.colour) ||
                !ParseNumber(value.substr(comma + 1), &mix.amount) || mix.amount < 0 || mix.amount > 1)
                return bad("tint=#rrggbb,T with T 0..1, tint=player:N or tint=team:#rrggbb");
            // Plain tints add up: a line may carry several, and they are kept in the order
            // written.
            r->mixes.push_back(mix);
        }
    } else if (key == "over") {
        if (value != "drawn") return bad("over=drawn");
        r->overDrawn = true;
    } else if (key == "outline") {
        if (!ParseColour(value, &r->outlineColour)) return bad("outline=#rrggbb");
        r->outline = true;
    } else if (key == "via") {
        // Looked up now so that a misspelt name fails with its line number; only the name is
        // stored.
        if (!FindImporter(value)) return bad("no importer of that name");
        r->via = value;
    } else if (key == "size") {
        int v[2];
        if (!ParseInts(value, 2, v) || v[0] <= 0 || v[1] <= 0 || v[0] > 1024 || v[1] > 1024) return bad("size=W,H");
        r->hasSize = true;
        r->sizeW = v[0];
        r->sizeH = v[1];
    } else if (key == "anchor") {
        int v[2];
        if (!ParseInts(value, 2, v) || std::abs(v[0]) > 4096 || std::abs(v[1]) > 4096) return bad("anchor=X,Y");
        r->hasAnchor = true;
        r->anchorX = v[0];
        r->anchorY = v[1];
    } else if (key == "trim") {
        if (value != "top") return bad("trim=top");
        r->trimTop = true;
    } else {
        return bad("unknown option");
    }
    return true;
}

}  // namespace

// A blank or comment line returns true with *empty set and *out untouched, so callers must test
// *empty before using the record.
bool ParseRecipeLine(const std::string& text, RecipeLine* out, bool* empty, std::string* error) {
    std::vector<std::string> tokens;
    {
        std::string t = text;
        std::replace(t.begin(), t.end(), '\t', ' ');
        if (!t.empty() && t.back() == '\r') t.pop_back();
        std::istringstream in(t);
        std::string token;
        // A word starting with # starts the comment; # inside a word is a colour.
        while (in >> token && token[0] != '#') tokens.push_back(token);
    }
    *empty = tokens.empty();
    if (tokens.empty()) return true;
    RecipeLine r;
    const std::string& range = tokens[0];
    // The search starts at 1 so that a leading minus is not taken for the range dash. "166-169"
    // splits into 166 and 169, while "-5" stays one number and is refused as negative.
    const size_t dash = range.find('-', 1);
    // A single index serves as both first and last.
    if (!ParseInt(range.substr(0, dash), &r.first) ||
        !ParseInt(dash == std::string::npos ? range : range.substr(dash + 1), &r.last) || r.first < 0 ||
        r.last < r.first || r.last > 65535) {
        *error = "bad index or range \"" + range + "\"";
        return false;
    }
    if (tokens.size() < 2) {
        *error = "no source after the index";
        return false;
    }
    // An = here usually means the source was left out, as in "166 scale=2"; the path check below
    // refuses it instead of looking for such a file.
    const std::string& source = tokens[1];
    if (source == "drawn") {
        r.kind = RecipeLine::kDrawn;
    } else if (source.rfind("bank:", 0) == 0) {
        r.kind = RecipeLine::kBank;
        // Only the first bank index is given; the others follow in step with the range.
        if (!ParseInt(source.substr(5), &r.bankFirst) || r.bankFirst < 0 || r.bankFirst > 65535) {
            *error = "bad source \"" + source + "\" (bank:N)";
            return false;
        }
    } else {
        // A path inside the collection: relative, without a way out of it.
        if (source[0] == '/' || source.find("..") != std::string::npos || source.find('=') != std::string::npos) {
            *error = "bad source \"" + source + "\" (a path inside the collection, drawn or bank:N)";
            return false;
        }
        r.kind = RecipeLine::kCollection;
        r.source = source;
    }
    for (size_t i = 2; i < tokens.size(); ++i)
        if (!ParseOption(tokens[i], &r, error)) return false;
    // Checked after the options are parsed, so a misspelt option is reported first.
    if (r.kind == RecipeLine::kDrawn && tokens.size() > 2) {
        *error = "a drawn picture takes no options";
        return false;
    }
    // The source run is as long as the target range, and the two must not meet. For 208-221,
    // bank:194 reads 194..207 and passes; bank:195 would read up to 208 and is refused.
    if (r.kind == RecipeLine::kBank && r.bankFirst <= r.last && r.bankFirst + (r.last - r.first) >= r.first) {
        *error = "bank source overlaps the indexes it makes";
        return false;
    }
    *out = r;
    return true;
}

bool ParseRecipes(const std::vector<std::pair<std::string, std::string>>& files, std::vector<RecipeLine>* lines,
                  std::string* error) {
    // Shared by all files, so a clash between two files is found as well as one within a file.
    std::map<int, std::string> taken;  // index -> where
    std::vector<RecipeLine> result;
    for (const auto& file : files) {
        std::istringstream in(file.second);
        std::string text;
        int number = 0;
        while (std::getline(in, text)) {
            // Blank and comment lines count too, so the number matches what an editor shows.
            ++number;
            RecipeLine r;
            bool empty = false;
            std::string why;
            const std::string where = file.first + ":" + std::to_string(number);
            if (!ParseRecipeLine(text, &r, &empty, &why)) {
                *error = where + ": " + why;
                return false;
            }
            if (empty) continue;
            r.file = file.first;
            r.line = number;
            // One line per index keeps the recipe readable: no silent overrides.
            auto it = taken.lower_bound(r.first);
            // lower_bound gives the smallest taken index not below r.first, so one lookup covers
            // the whole range. With 170 taken, 166-173 finds 170 and is refused, while 171-173
            // passes.
            if (it != taken.end() && it->first <= r.last) {
                *error = where + ": index " + std::to_string(it->first) + " already given at " + it->second;
                return false;
            }
            // Every index of the range is entered, so a later error can name the exact index and
            // the line that holds it.
            for (int i = r.first; i <= r.last; ++i) taken.emplace(i, where);
            result.push_back(r);
        }
    }
    *lines = std::move(result);
    return true;
}

// A folder that does not exist is no error: the result is an empty list.
bool ReadRecipes(const std::string& folder, std::vector<RecipeLine>* lines, std::string* error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    lines->clear();
    if (!fs::is_directory(folder, ec)) return true;
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.path().extension() == ".txt") names.push_back(entry.path().filename().string());
    // ec is set when the folder could not be opened; the loop then ran over nothing, which would
    // otherwise look like a folder without recipes.
    if (ec) {
        *error = folder + ": " + ec.message();
        return false;
    }
    // Directory order is unspecified. Sorting fixes the order of the lines, which matters because
    // an importer sees the bank with the earlier lines applied.
    std::sort(names.begin(), names.end());
    std::vector<std::pair<std::string, std::string>> files;
    for (const std::string& name : names) {
        std::ifstream in(folder + "/" + name, std::ios::binary);
        if (!in) {
            *error = folder + "/" + name + ": cannot read";
            return false;
        }
        std::ostringstream text;
        text << in.rdbuf();
        // Stored under the bare file name, which is what error messages and RecipeLine::file show.
        files.emplace_back(name, text.str());
    }
    return ParseRecipes(files, lines, error);
}

}  // namespace art
