// The steps of `twtool build-data`: each data file's builder registers itself with
// TWTOOL_DATA_STEP, and build-data runs them in ascending order.
#pragma once

#include <string>

namespace twtool {

struct BuildContext {
    std::string outDir;      // the program folder being filled (ends without a slash)
    std::string contentDir;  // content/ of the source tree
};

using DataStepFn = bool (*)(const BuildContext& context);

struct DataStep {
    int order;         // lower runs first (texts 100, fonts 200, sprites 300, objects 400, maps 500)
    const char* name;  // shown when the step fails
    DataStepFn run;
};

bool RegisterDataStep(const DataStep& step);

}  // namespace twtool

#define TWTOOL_DATA_STEP(order, name, fn) \
    static const bool TWTOOL_CAT(twtool_data_step_, __LINE__) = ::twtool::RegisterDataStep({order, name, fn})
