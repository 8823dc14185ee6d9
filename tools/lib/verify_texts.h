// Text checks of the content verifier: the settings file, the language file and every
// required text in it.
#pragma once

#include <string>
#include <vector>

#include "tools/lib/verify.h"

class FontSet;

namespace tools {

// The printf conversions of a text, as the game's formatter will read it.
struct ConversionScan {
    bool ok = true;           // false: a conversion the game's texts must not use (see error)
    std::string conversions;  // the kinds in order, "%d %s"; "%i" counts as "%d"
    std::string error;
    bool hasPercent = false;  // any '%' at all, "%%" included
};
ConversionScan ScanConversions(const std::u16string& text);

// What is wrong with one text for its use; empty when it fits. Besides the conversions this
// checks that every '#' starts a markup escape and every character has a glyph in the fonts.
std::string CheckText(const std::u16string& text, const TextRequirement& requirement);

// Every required text of a loaded table; with fonts, also the widths of the texts that must fit
// on one line.
void VerifyTextTable(const std::vector<std::u16string>& table, const RequiredList& required, const FontSet* fonts,
                     const std::string& file, VerifyReport* report);

// The walk of a language file's layout: false (and where it goes wrong) unless the count and
// the length-prefixed texts end exactly at the end of the bytes.
bool LanguageFileEndsExactly(const std::vector<unsigned char>& bytes, std::string* error);

// File checks: vrk.cfg, and the language file it names.
void VerifySettingsFile(const std::string& game_dir, const RequiredList& required, VerifyReport* report);
void VerifyLanguageFile(const std::string& game_dir, const RequiredList& required, VerifyReport* report);

}  // namespace tools
