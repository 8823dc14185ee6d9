/*
 * Checks the settings and the language file as the game would read them. VerifySettingsFile()
 * records the key and value pairs and tests their values; VerifyLanguageFile() follows the
 * language file name in those settings, tests the byte layout and then passes the loaded texts to
 * VerifyTextTable(). For each required text that calls CheckText(), which compares the printf
 * conversions found by ScanConversions() and walks through the markup and characters, and then
 * measures the width if a limit is set. CheckText() returns its first problem as a message, and an
 * empty string means none.
 */
#include "tools/lib/verify_texts.h"

#include <cctype>
#include "engine/util/types.h"
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "engine/gfx/font_set.h"
#include "engine/platform/config_file.h"
#include "engine/platform/settings.h"
#include "engine/platform/text_table.h"
#include "engine/gfx/text_style.h"
#include "engine/util/string.h"
#include "tools/lib/language_writer.h"

namespace tools {

namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
// Only capital A to F count, so a lower-case digit in a markup escape is reported.
bool IsMarkupDigit(char16_t c) { return IsDigit(c) || (c >= u'A' && c <= u'F'); }

// The characters the three fonts carry glyphs for, plus the line break.
bool HasGlyph(char16_t c) { return c == u'\n' || (c >= 32 && c <= 125) || (c >= 1040 && c <= 1103); }

// Line breaks are written as a backslash and an n, so that a finding stays on one line of the
// report.
std::string Quote(const std::u16string& text) {
    std::string utf8 = Utf16ToUtf8(text);
    std::string out = "\"";
    for (char c : utf8) out += (c == '\n') ? std::string("\\n") : std::string(1, c);
    return out + "\"";
}

// Binary mode keeps the bytes as they are in the file; a translation of line ends would shift the
// lengths that LanguageFileEndsExactly() follows.
bool ReadBytes(const std::string& path, std::vector<unsigned char>* bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

}  // namespace

// Reduces a text to its conversions in order, without flags, width and precision: "%-5d of %.3s"
// gives "%d %s", the form used in required.tsv. The scan goes on after an error, so hasPercent and
// the rest of the list are still filled in.
ConversionScan ScanConversions(const std::u16string& text) {
    ConversionScan scan;
    auto fail = [&scan](const std::string& why) {
        // Keeps the first reason only; later ones are often just its consequences.
        if (scan.ok) scan.error = why;
        scan.ok = false;
    };
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != u'%') continue;
        scan.hasPercent = true;
        size_t j = i + 1;
        // "%%" prints a percent sign and takes no argument, so it adds no conversion. It still
        // sets hasPercent, which makes it an error in an argument-only text.
        if (j < text.size() && text[j] == u'%') {
            i = j;
            continue;
        }
        size_t digits_start = j;
        while (j < text.size() && IsDigit(text[j])) ++j;
        // Digits directly after '%' may be an argument number or a width, and only the '$' behind
        // them decides. Without it the scan goes back to digits_start, so that in "%05d" the 0 is
        // read as a flag and the 5 as the width.
        if (j < text.size() && text[j] == u'$' && j > digits_start) {
            fail("numbered argument ('%n$')");
            i = j;
            continue;
        }
        j = digits_start;
        while (j < text.size() &&
               (text[j] == u'-' || text[j] == u'+' || text[j] == u' ' || text[j] == u'#' || text[j] == u'0'))
            ++j;
        if (j < text.size() && text[j] == u'*') {
            // A star takes its width from the argument list, which would shift the arguments after
            // it against the list in required.tsv.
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
        // Tested before the conversion letters, so "%ld" fails at the l and adds nothing to the
        // list.
        if (c == u'h' || c == u'l' || c == u'L' || c == u'q' || c == u'j' || c == u'z' || c == u't') {
            fail("size modifier in a conversion (the game passes 32-bit numbers and UTF-16 texts)");
        } else if (c == u'd' || c == u'i') {
            // "%i" is recorded as "%d", since printf treats the two alike; required.tsv needs only
            // the one spelling.
            scan.conversions += scan.conversions.empty() ? "%d" : " %d";
        } else if (c == u's' || c == u'u' || c == u'x' || c == u'X' || c == u'o' || c == u'c') {
            scan.conversions += scan.conversions.empty() ? "%" : " %";
            scan.conversions += char(c);
        } else {
            fail(std::string("conversion '%") + (c < 128 ? std::string(1, char(c)) : "?") +
                 "' is not one the game formats");
        }
        // Continues after the conversion letter; the loop itself adds the one.
        i = j;
    }
    return scan;
}

std::string CheckText(const std::u16string& text, const TextRequirement& requirement) {
    const ConversionScan scan = ScanConversions(text);
    // For an argument-only text the single question is whether it holds a '%' at all, so the
    // scan's own errors are not looked at.
    if (requirement.argumentOnly) {
        if (scan.hasPercent) return "is inserted into other texts and must hold no '%'";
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
            // The letter after '#' fixes how many digits follow. Zero means that the letter is
            // unknown or that the text ends at the '#'.
            size_t digits = 0;
            if (i + 1 < text.size()) {
                switch (text[i + 1]) {
                    case u'A': digits = 2; break;
                    case u'B':
                    case u'F': digits = 3; break;
                    case u'I': digits = 4; break;
                    case u'S': digits = 1; break;
                    default: break;
                }
            }
            if (digits == 0) return "'#' that starts no markup escape (it would not be shown)";
            // The last digit is at i + 1 + digits. For "#A1F" that is index 3 of 4 characters,
            // which fits; "#A1" has only 3 and is cut off.
            if (i + 1 + digits >= text.size()) return "markup escape cut off at the end";
            for (size_t k = 0; k < digits; ++k) {
                if (!IsMarkupDigit(text[i + 2 + k])) return "markup escape with a digit other than 0-9, A-F";
            }
            // Besides 3 to 9 this catches A to F, which come after '2' in the character order. The
            // escape has a single digit, so i + 2 is all of it.
            if (text[i + 1] == u'S' && text[i + 2] > u'2') return "markup selects a font other than 0, 1, 2";
            // Moves to the last digit and the loop steps past it, so the letter and digits of an
            // escape are not tested as shown characters.
            i += 1 + digits;
            continue;
        }
        if (!HasGlyph(c)) {
            return "character U+" + std::to_string(unsigned(c)) + " has no glyph in the fonts";
        }
    }
    return std::string();
}

// The fonts may be null, and then the width limits are not tested. A text gets at most one
// finding, as each failed test goes on to the next requirement.
void VerifyTextTable(const std::vector<std::u16string>& table, const RequiredList& required, const FontSet* fonts,
                     const std::string& file, VerifyReport* report) {
    for (const auto& requirement : required.texts) {
        const std::string what = "text " + std::to_string(requirement.number);
        // The table is indexed by text number, so its size is the first number that is missing.
        if (requirement.number < 0 || size_t(requirement.number) >= table.size()) {
            report->Fail(file, what + " is missing (the file holds " + std::to_string(table.size()) + " texts)");
            continue;
        }
        const std::u16string& text = table[size_t(requirement.number)];
        // Text 0 may be empty; it still goes through CheckText() like the others.
        if (text.empty() && requirement.number != 0) {
            report->Fail(file, what + " is empty");
            continue;
        }
        const std::string problem = CheckText(text, requirement);
        if (!problem.empty()) {
            report->Fail(file, what + " " + Quote(text) + ": " + problem);
            continue;
        }
        if (fonts && requirement.fitFont >= 0) {
            TextStyle style(requirement.fitFont, 0xFFFF, 0, 255);
            // The whole text is measured as one line. A width equal to the limit still fits.
            const i32 width = fonts->MeasureLine(style, text.c_str(), u32(text.size())).width;
            if (width > requirement.fitWidth) {
                report->Fail(file, what + " " + Quote(text) + ": " + std::to_string(width) + " pixels wide in font " +
                                       std::to_string(requirement.fitFont) + ", its place holds " +
                                       std::to_string(requirement.fitWidth));
            }
        }
    }
}

// Walks the layout without decoding the texts: a 16-bit count, then for each text a 32-bit length
// in UTF-16 units and the units themselves, low byte first. One text "Hi" takes 2 + 4 + 4 = 10
// bytes, and the walk must end at exactly 10.
bool LanguageFileEndsExactly(const std::vector<unsigned char>& bytes, std::string* error) {
    if (bytes.size() < 2) {
        *error = "shorter than its count";
        return false;
    }
    const u32 count = u32(bytes[0]) | u32(bytes[1]) << 8;
    size_t at = 2;
    for (u32 n = 0; n < count; ++n) {
        // The position never passes the end of the data, because each step is tested before it is
        // taken; the unsigned subtraction therefore cannot wrap.
        if (bytes.size() - at < 4) {
            *error = "text " + std::to_string(n) + " has no length (file too short)";
            return false;
        }
        const u32 length =
            u32(bytes[at]) | u32(bytes[at + 1]) << 8 | u32(bytes[at + 2]) << 16 | u32(bytes[at + 3]) << 24;
        at += 4;
        // The remaining bytes are halved instead of doubling the length, since a huge 32-bit
        // length times two could overflow where size_t has 32 bits.
        if ((bytes.size() - at) / 2 < length) {
            *error = "text " + std::to_string(n) + " runs past the end of the file";
            return false;
        }
        at += size_t(length) * 2;
    }
    if (at != bytes.size()) {
        *error = std::to_string(bytes.size() - at) + " bytes after the last of its " + std::to_string(count) + " texts";
        return false;
    }
    return true;
}

}  // namespace tools

namespace tools {

namespace {

// Each key in these two tables must be set in vrk.cfg: the first group with ON or OFF, the second
// with a button name that Settings knows.
const char* const kSwitchKeys[] = {"SHOW_OVERLAND_GRID", "SHOW_COMBAT_GRID",      "ENDTURN_CONFIRM",
                                   "LEFTHANDER_MODE",    "SURVEY_MAP_FILTRATION", "TP_PATH_LENGTH"};
const char* const kButtonKeys[] = {"HELP_MODE", "HAND_MODE", "SURVEY_MODE", "MINIMIZE_APP", "MAKE_SCREENSHOT"};

// Records every pair the game's settings reader hands out, the last one of a key winning as
// it does in the game.
class PairRecorder : public ConfigHandler {
public:
    void OnKeyValue(const AnsiString& key, const AnsiString& value) override {
        // The strings are built with their lengths, and the assignment overwrites an earlier value
        // of the same key.
        pairs[std::string(key.Chars(), key.Length())] = std::string(value.Chars(), value.Length());
    }
    std::map<std::string, std::string> pairs;
};

// Ends with a slash because the file names are appended to the folder directly.
String FolderOf(const std::string& game_dir) {
    std::u16string folder;
    Utf8ToUtf16(game_dir + "/", &folder);
    return String(folder.c_str());
}

std::u16string Wide(const String& s) { return std::u16string(s.Chars(), s.Length()); }

}  // namespace

void VerifySettingsFile(const std::string& game_dir, const RequiredList&, VerifyReport* report) {
    const std::string file = "vrk.cfg";
    const String folder = FolderOf(game_dir);
    PairRecorder recorder;
    if (!ConfigFile::Parse(String::ConcatText(folder, u"vrk.cfg"), recorder)) {
        report->Fail(file, "missing");
        return;
    }
    const auto& pairs = recorder.pairs;
    for (const char* key : kSwitchKeys) {
        auto it = pairs.find(key);
        if (it == pairs.end()) {
            report->Fail(file, std::string(key) + " is not set");
            continue;
        }
        const AnsiString value(it->second.c_str());
        // Parsed with both fallback values: a recognised word gives the same result twice, and
        // only an unknown one follows the fallback and gives two different results.
        if (ParseOnOff(value, false) != ParseOnOff(value, true)) {
            report->Fail(file, std::string(key) + " = " + it->second + ": expected ON or OFF");
        }
    }
    for (const char* key : kButtonKeys) {
        auto it = pairs.find(key);
        if (it == pairs.end()) {
            report->Fail(file, std::string(key) + " is not set");
        } else if (Settings::ButtonByName(it->second.c_str()) < 0) {
            report->Fail(file, std::string(key) + " = " + it->second + ": not a button name");
        }
    }
    auto scale = pairs.find("SURVEY_MAP_SCALE");
    if (scale == pairs.end()) {
        report->Fail(file, "SURVEY_MAP_SCALE is not set");
    } else if (scale->second.find_first_not_of("0123456789") != std::string::npos) {
        report->Fail(file, "SURVEY_MAP_SCALE = " + scale->second + ": expected a number");
    }
    Settings settings;
    // The language file name is taken from Settings rather than from the recorded pairs, so the
    // comparison uses the name the game would end up with.
    settings.Load(folder);
    if (Utf16ToUtf8(Wide(settings.languageFile)) != kLanguageFileName) {
        report->Fail(file, "LANGUAGE_FILE names '" + Utf16ToUtf8(Wide(settings.languageFile)) +
                               "', but the language file built is " + kLanguageFileName);
    }
}

void VerifyLanguageFile(const std::string& game_dir, const RequiredList& required, VerifyReport* report) {
    const String folder = FolderOf(game_dir);
    Settings settings;
    settings.Load(folder);
    const std::string file =
        settings.languageFile.IsEmpty() ? std::string("language file") : Utf16ToUtf8(Wide(settings.languageFile));
    TextTable texts;
    if (!texts.Load(folder, settings)) {
        report->Fail(file, "the game cannot open the language file vrk.cfg names");
        return;
    }
    std::vector<unsigned char> bytes;
    std::string error;
    // ReadBytes() leaves the error empty, which is how the next line tells an unreadable file from
    // a malformed one. Neither ends the check, because the game's loader did accept the file and
    // its texts can still be examined.
    if (!ReadBytes(game_dir + "/" + file, &bytes) || !LanguageFileEndsExactly(bytes, &error)) {
        report->Fail(file, error.empty() ? std::string("cannot be read") : error);
    }
    std::vector<std::u16string> table;
    // Copied in order, so that a position in the table is the text's number.
    for (u32 n = 0; n < texts.Count(); ++n) table.push_back(Wide(texts.Get(n)));
    FontSet fonts;
    const bool have_fonts = fonts.Load(folder);
    // If the fonts do not load, the texts are still checked for everything but their width;
    // VerifyFontFiles() reports the fonts themselves.
    VerifyTextTable(table, required, have_fonts ? &fonts : nullptr, file, report);
}

}  // namespace tools
