#include "world/resources.h"

const int32_t kResourceMarketValue[Resources::kCount] = {1, 250, 250, 500, 500, 500, 500};

int32_t Resources::TimesAffordable(const Resources& cost) const {
    int32_t times = -1;
    for (int i = 0; i < kCount; ++i) {
        if (amount[i] < cost.amount[i]) return 0;
        if (cost.amount[i] == 0) continue;
        int32_t t = amount[i] / cost.amount[i];
        if (times < 0 || t < times) times = t;
    }
    return times < 0 ? 0 : times;
}

void Resources::Shortfall(Resources& out, const Resources& need) const {
    for (int i = 0; i < kCount; ++i)
        out.amount[i] = amount[i] < need.amount[i] ? need.amount[i] - amount[i] : 0;
}

bool Resources::operator==(const Resources& other) const {
    for (int i = 0; i < kCount; ++i)
        if (amount[i] != other.amount[i]) return false;
    return true;
}
