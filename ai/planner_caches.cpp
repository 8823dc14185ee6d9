/*
 * Keeps used flood grids on a small stack, where a destroyed planner leaves its own and a new one
 * takes the latest.
 */
#include "ai/planner_caches.h"

#include <memory>
#include <utility>

namespace {
constexpr size_t kSpareGrids = 4;
}  // namespace

PlannerCaches::PlannerCaches() = default;
PlannerCaches::~PlannerCaches() = default;

std::unique_ptr<PlannerCaches::SpareGrids> PlannerCaches::TakeSpare(i32 w, i32 h) {
    while (!spares_.empty()) {
        std::unique_ptr<SpareGrids> spare = std::move(spares_.back());
        spares_.pop_back();
        // A spare of another size is freed here, not put back.
        if (spare->flood.Width() == w && spare->flood.Height() == h) return spare;
    }
    return nullptr;
}

bool PlannerCaches::WantsSpare() const { return spares_.size() < kSpareGrids; }

// Does not check the limit itself, so callers ask WantsSpare first.
void PlannerCaches::KeepSpare(std::unique_ptr<SpareGrids> spare) { spares_.push_back(std::move(spare)); }
