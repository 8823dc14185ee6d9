#include "tools/lib/verify_texts.h"

#include <cctype>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "tools/lib/language_writer.h"

namespace tools {

namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsMarkupDigit(char16_t c) { return IsDigit(c) || (c >= u'A' && c <= u'F'); }

// The characters the three fonts carry glyphs for, plus the line break.
bool HasGlyph(char16_t c) { return c == u'\n' || (c >= 32 && c <= 125) || (c >= 1040 && c <= 1103); }

std::string Quote(const std::u16string& text) {
    std::string utf8 = Utf16ToUtf8(text);
    std::string out = "\"";
    for (char c : utf8) out += (c == '\n') ? std::string("\\n") : std::string(1, c);
    return out + "\"";
}

bool ReadBytes(const std::string& path, std::vector<unsigned char>* bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

}  // namespace

ConversionScan ScanConversions(const std::u16string& text) {
    ConversionScan scan;
    auto fail = [&scan](const std::string& why) {
        if (scan.ok) scan.error = why;
        scan.ok = false;
    };
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != u'%') continue;
        scan.has_percent = true;
        size_t j = i + 1;
        if (j < text.size() && text[j] == u'%') {
            i = j;
            continue;
        }
        size_t digits_start = j;
        while (j < text.size() && IsDigit(text[j])) ++j;
        if (j < text.size() && text[j] == u'$' && j > digits_start) {
            fail("numbered argument ('%n$')");
            i = j;
            continue;
        }
        j = digits_start;
        while (j < text.size() && (text[j] == u'-' || text[j] == u'+' || text[j] == u' ' ||
                                   text[j] == u'#' || text[j] == u'0'))
            ++j;
        if (j < text.size() && text[j] == u'*') {
            fail("'*' width takes an extra argument");
            ++j;
        }
        while (j < text.size() && IsDigit(text[j])) ++j;
        if (j < text.size() && text[j] == u'.') {
            ++j;
            if (j < text.size() && text[j] == u'*') {
                fail("'*' precision takes an extra argument");
                ++j;
            }
            while (j < text.size() && IsDigit(text[j])) ++j;
        }
        if (j >= text.size()) {
            fail("'%' at the end of the text");
            break;
        }
        const char16_t c = text[j];
        if (c == u'h' || c == u'l' || c == u'L' || c == u'q' || c == u'j' || c == u'z' || c == u't') {
            fail("size modifier in a conversion (the game passes 32-bit numbers and UTF-16 texts)");
        } else if (c == u'd' || c == u'i') {
            scan.conversions += scan.conversions.empty() ? "%d" : " %d";
        } else if (c == u's' || c == u'u' || c == u'x' || c == u'X' || c == u'o' || c == u'c') {
            scan.conversions += scan.conversions.empty() ? "%" : " %";
            scan.conversions += char(c);
        } else {
            fail(std::string("conversion '%") + (c < 128 ? std::string(1, char(c)) : "?") +
                 "' is not one the game formats");
        }
        i = j;
    }
    return scan;
}

std::string CheckText(const std::u16string& text, const TextRequirement& requirement) {
    const ConversionScan scan = ScanConversions(text);
    if (requirement.argument_only) {
        if (scan.has_percent) return "is inserted into other texts and must hold no '%'";
    } else if (!scan.ok) {
        return scan.error;
    } else if (scan.conversions != requirement.conversions) {
        const std::string want = requirement.conversions.empty() ? "none" : requirement.conversions;
        const std::string got = scan.conversions.empty() ? "none" : scan.conversions;
        return "conversions " + got + ", its use needs " + want;
    }
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u'#') {
            size_t digits = 0;
            if (i + 1 < text.size()) {
                switch (text[i + 1]) {
                    case u'A': digits = 2; break;
                    case u'B': case u'F': digits = 3; break;
                    case u'I': digits = 4; break;
                    case u'S': digits = 1; break;
                    default: break;
                }
            }
            if (digits == 0) return "'#' that starts no markup escape (it would not be shown)";
            if (i + 1 + digits >= text.size()) return "markup escape cut off at the end";
            for (size_t k = 0; k < digits; ++k) {
                if (!IsMarkupDigit(text[i + 2 + k])) return "markup escape with a digit other than 0-9, A-F";
            }
            if (text[i + 1] == u'S' && text[i + 2] > u'2') return "markup selects a font other than 0, 1, 2";
            i += 1 + digits;
            continue;
        }
        if (!HasGlyph(c)) {
            return "character U+" + std::to_string(unsigned(c)) + " has no glyph in the fonts";
        }
    }
    return std::string();
}

void VerifyTextTable(const std::vector<std::u16string>& table, const RequiredList& required,
                     const std::string& file, VerifyReport* report) {
    for (const auto& requirement : required.texts) {
        const std::string what = "text " + std::to_string(requirement.number);
        if (requirement.number < 0 || size_t(requirement.number) >= table.size()) {
            report->Fail(file, what + " is missing (the file holds " + std::to_string(table.size()) +
                                   " texts)");
            continue;
        }
        const std::u16string& text = table[size_t(requirement.number)];
        if (text.empty() && requirement.number != 0) {
            report->Fail(file, what + " is empty");
            continue;
        }
        const std::string problem = CheckText(text, requirement);
        if (!problem.empty()) report->Fail(file, what + " " + Quote(text) + ": " + problem);
    }
}

bool LanguageFileEndsExactly(const std::vector<unsigned char>& bytes, std::string* error) {
    if (bytes.size() < 2) {
        *error = "shorter than its count";
        return false;
    }
    const uint32_t count = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8;
    size_t at = 2;
    for (uint32_t n = 0; n < count; ++n) {
        if (bytes.size() - at < 4) {
            *error = "text " + std::to_string(n) + " has no length (file too short)";
            return false;
        }
        const uint32_t length = uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 |
                                uint32_t(bytes[at + 2]) << 16 | uint32_t(bytes[at + 3]) << 24;
        at += 4;
        if ((bytes.size() - at) / 2 < length) {
            *error = "text " + std::to_string(n) + " runs past the end of the file";
            return false;
        }
        at += size_t(length) * 2;
    }
    if (at != bytes.size()) {
        *error = std::to_string(bytes.size() - at) + " bytes after the last of its " +
                 std::to_string(count) + " texts";
        return false;
    }
    return true;
}

}  // namespace tools

namespace tools {

namespace {

const char* const kSwitchKeys[] = {"SHOW_OVERLAND_GRID", "SHOW_COMBAT_GRID", "ENDTURN_CONFIRM",
                                   "LEFTHANDER_MODE", "SURVEY_MAP_FILTRATION", "TP_PATH_LENGTH"};
const char* const kButtonKeys[] = {"HELP_MODE", "HAND_MODE", "SURVEY_MODE", "MINIMIZE_APP",
                                   "MAKE_SCREENSHOT"};
const char* const kButtonNames[] = {"BTN_ENTER", "BTN_UP",    "BTN_DOWN",  "BTN_LEFT",
                                    "BTN_RIGHT", "BTN_PROG1", "BTN_PROG2", "BTN_PROG3",
                                    "BTN_PROG4", "BTN_PROG5", "BTN_PROG6"};

std::string Trim(const std::string& s) {
    const char* blanks = "\t\r\n ";
    const size_t first = s.find_first_not_of(blanks);
    if (first == std::string::npos) return std::string();
    return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

// The settings file's pairs, read by the same rules as the game's settings reader: trimmed
// lines, "//" comments, key and value around the first '='.
std::map<std::string, std::string> ReadSettingsPairs(const std::vector<unsigned char>& bytes) {
    std::map<std::string, std::string> pairs;
    std::string all(bytes.begin(), bytes.end());
    size_t start = 0;
    while (start < all.size()) {
        size_t end = all.find('\n', start);
        if (end == std::string::npos) end = all.size();
        const std::string line = Trim(all.substr(start, end - start));
        start = end + 1;
        if (line.compare(0, 2, "//") == 0) continue;
        const size_t eq = line.find('=');
        if (eq == std::string::npos || eq == 0 || eq + 1 >= line.size()) continue;
        const std::string key = Trim(line.substr(0, eq));
        const std::string value = Trim(line.substr(eq + 1));
        if (!key.empty() && !value.empty()) pairs[key] = value;
    }
    return pairs;
}

std::string Upper(std::string s) {
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

void VerifySettingsFile(const std::string& game_dir, const RequiredList&, VerifyReport* report) {
    const std::string file = "vrk.cfg";
    std::vector<unsigned char> bytes;
    if (!ReadBytes(game_dir + "/" + file, &bytes)) {
        report->Fail(file, "missing");
        return;
    }
    const auto pairs = ReadSettingsPairs(bytes);
    for (const char* key : kSwitchKeys) {
        auto it = pairs.find(key);
        if (it == pairs.end()) {
            report->Fail(file, std::string(key) + " is not set");
        } else if (Upper(it->second) != "ON" && Upper(it->second) != "OFF") {
            report->Fail(file, std::string(key) + " = " + it->second + ": expected ON or OFF");
        }
    }
    for (const char* key : kButtonKeys) {
        auto it = pairs.find(key);
        if (it == pairs.end()) {
            report->Fail(file, std::string(key) + " is not set");
            continue;
        }
        bool known = false;
        for (const char* name : kButtonNames) known = known || it->second == name;
        if (!known) report->Fail(file, std::string(key) + " = " + it->second + ": not a button name");
    }
    auto scale = pairs.find("SURVEY_MAP_SCALE");
    if (scale == pairs.end()) {
        report->Fail(file, "SURVEY_MAP_SCALE is not set");
    } else if (scale->second.find_first_not_of("0123456789") != std::string::npos) {
        report->Fail(file, "SURVEY_MAP_SCALE = " + scale->second + ": expected a number");
    }
    auto language = pairs.find("LANGUAGE_FILE");
    if (language == pairs.end()) {
        report->Fail(file, "LANGUAGE_FILE is not set");
    } else if (language->second != kLanguageFileName) {
        report->Fail(file, "LANGUAGE_FILE = " + language->second + ", but the language file built is " +
                               kLanguageFileName);
    }
}

void VerifyLanguageFile(const std::string& game_dir, const RequiredList& required, VerifyReport* report) {
    const std::string file = kLanguageFileName;
    std::vector<unsigned char> bytes;
    if (!ReadBytes(game_dir + "/" + file, &bytes)) {
        report->Fail(file, "missing");
        return;
    }
    std::string error;
    if (!LanguageFileEndsExactly(bytes, &error)) report->Fail(file, error);

    std::vector<std::u16string> table;
    const uint32_t count = bytes.size() >= 2 ? (uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8) : 0;
    size_t at = 2;
    for (uint32_t n = 0; n < count; ++n) {
        std::u16string text;
        if (bytes.size() >= at + 4) {
            const uint32_t length = uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 |
                                    uint32_t(bytes[at + 2]) << 16 | uint32_t(bytes[at + 3]) << 24;
            at += 4;
            if ((bytes.size() - at) / 2 >= length) {
                for (uint32_t k = 0; k < length; ++k) {
                    text.push_back(char16_t(bytes[at + 2 * k] | bytes[at + 2 * k + 1] << 8));
                }
                at += size_t(length) * 2;
            }
        }
        table.push_back(text);
    }
    VerifyTextTable(table, required, file, report);
}

}  // namespace tools
