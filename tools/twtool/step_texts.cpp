// build-data step: the language file from content/texts/*.txt, and the settings file.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/lib/language_writer.h"
#include "tools/twtool/command.h"
#include "tools/twtool/data_step.h"

namespace {

// All sources go into one map, and the language file is written only after every one has parsed,
// so a faulty source ends the step before it writes anything.
bool BuildTexts(const twtool::BuildContext& context) {
    namespace fs = std::filesystem;
    // With ec, opening a missing folder reports through the code instead of throwing.
    std::error_code ec;
    std::vector<std::string> sources;
    for (const auto& entry : fs::directory_iterator(context.contentDir + "/texts", ec)) {
        if (entry.is_regular_file() && entry.path().extension() == ".txt") {
            sources.push_back(entry.path().string());
        }
    }
    // A folder that cannot be opened gives an end iterator, so the loop above is skipped and ec
    // holds the reason. A folder without .txt files fails as well.
    if (ec || sources.empty()) {
        std::fprintf(stderr, "texts: no text sources in %s/texts\n", context.contentDir.c_str());
        return false;
    }
    std::sort(sources.begin(), sources.end());  // the same error first on every machine
    tools::TextMap texts;
    std::string error;
    for (const auto& source : sources) {
        if (!tools::ParseTextFile(source, &texts, &error)) {
            std::fprintf(stderr, "texts: %s\n", error.c_str());
            return false;
        }
    }
    const std::string language = context.outDir + "/" + tools::kLanguageFileName;
    if (!tools::WriteLanguageFile(language, texts, &error)) {
        std::fprintf(stderr, "texts: %s\n", error.c_str());
        return false;
    }
    // Without overwrite_existing, a second build into the same folder would fail on the file
    // already there.
    fs::copy_file(context.contentDir + "/vrk.cfg", context.outDir + "/vrk.cfg", fs::copy_options::overwrite_existing,
                  ec);
    if (ec) {
        std::fprintf(stderr, "texts: cannot copy vrk.cfg: %s\n", ec.message().c_str());
        return false;
    }
    return true;
}

}  // namespace

TWTOOL_DATA_STEP(100, "texts", BuildTexts);
