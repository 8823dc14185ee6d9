// twtool check for the language file (*.lng) and the settings file (vrk.cfg).
#include <cstdio>
#include <strings.h>

#include "engine/platform/text_table.h"
#include "tools/lib/verify.h"
#include "tools/lib/verify_texts.h"
#include "tools/twtool/check_format.h"

namespace {

// The length test keeps the subtraction from going below zero and also rejects a file named just
// ".lng". Case is ignored: for "Texts.LNG", 9 characters long, the comparison starts at offset 5
// and matches.
bool IsLanguage(const std::string& path, const std::vector<u8>&) {
    const std::string name = twtool::BaseName(path);
    return name.size() > 4 && strcasecmp(name.c_str() + name.size() - 4, ".lng") == 0;
}

int CheckLanguage(const std::string& path, const std::vector<u8>& bytes) {
    TextTable table;
    table.LoadBytes(bytes.data(), static_cast<u32>(bytes.size()));
    std::string error;
    // The table is already filled at this point, but its counts are printed only if the same bytes
    // also pass this test of where the file ends.
    if (!tools::LanguageFileEndsExactly(std::vector<unsigned char>(bytes.begin(), bytes.end()), &error)) {
        std::fprintf(stderr, "%s: refused: %s\n", path.c_str(), error.c_str());
        return 1;
    }
    u32 filled = 0;
    for (u32 n = 0; n < table.Count(); ++n) filled += table.Get(n).IsEmpty() ? 0 : 1;
    std::printf("%s: %u texts, %u of them not empty\n", path.c_str(), table.Count(), filled);
    return 0;
}

bool IsSettings(const std::string& path, const std::vector<u8>&) {
    return strcasecmp(twtool::BaseName(path).c_str(), "vrk.cfg") == 0;
}

int CheckSettings(const std::string& path, const std::vector<u8>&) {
    const size_t slash = path.find_last_of('/');
    // VerifySettingsFile takes a folder, not a file: "build/vrk.cfg" gives "build", and a bare
    // "vrk.cfg" gives ".".
    const std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash);
    tools::VerifyReport report;
    // The list of requirements is passed empty, since only the settings are checked here. The
    // failures are all printed before the exit code is chosen.
    tools::VerifySettingsFile(folder, tools::RequiredList(), &report);
    for (const auto& failure : report.Failures()) std::fprintf(stderr, "%s\n", failure.c_str());
    if (!report.Ok()) return 1;
    std::printf("%s: every option set to a value the game reads\n", path.c_str());
    return 0;
}

}  // namespace

TWTOOL_CHECK_FORMAT("language file", IsLanguage, CheckLanguage);
TWTOOL_CHECK_FORMAT("settings", IsSettings, CheckSettings);
