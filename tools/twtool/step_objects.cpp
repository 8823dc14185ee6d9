// build-data step: objects.dat and Avatars.dat from content/objects/ and content/avatars/.
#include <cstdio>
#include <string>

#include "tools/lib/world_data_builder.h"
#include "tools/twtool/command.h"
#include "tools/twtool/data_step.h"

namespace {

bool BuildObjects(const twtool::BuildContext& context) {
    std::string error;
    // A false result makes build-data stop, so the steps after this one, such as the maps at 500,
    // do not run.
    if (!tools::BuildWorldData(context.contentDir, context.outDir, &error)) {
        std::fprintf(stderr, "objects: %s\n", error.c_str());
        return false;
    }
    return true;
}

}  // namespace

TWTOOL_DATA_STEP(400, "objects and avatars", BuildObjects);
