// build-data step: the game's maps from content/maps/ into Maps/ of the program folder.
#include <cstdio>
#include <string>

#include "tools/lib/map_builder.h"
#include "tools/twtool/command.h"
#include "tools/twtool/data_step.h"

namespace {

bool BuildMapsStep(const twtool::BuildContext& context) {
    std::string error;
    if (!tools::BuildMaps(context.contentDir, context.outDir, &error)) {
        std::fprintf(stderr, "maps: %s\n", error.c_str());
        return false;
    }
    return true;
}

}  // namespace

TWTOOL_DATA_STEP(500, "maps", BuildMapsStep);
