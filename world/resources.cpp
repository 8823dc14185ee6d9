/*
 * Compares a stock with a cost or need one resource at a time, without changing the stock itself.
 */
#include "world/resources.h"

const i32 kResourceMarketValue[Resources::kCount] = {1, 250, 250, 500, 500, 500, 500};

i32 Resources::TimesAffordable(const Resources& cost) const {
    // -1 means no resource has set a limit yet. Stocks 10 and 5 against costs 3 and 2 give 3, then
    // 2.
    i32 times = -1;
    for (int i = 0; i < kCount; ++i) {
        if (amount[i] < cost.amount[i]) return 0;
        if (cost.amount[i] == 0) continue;
        i32 t = amount[i] / cost.amount[i];
        if (times < 0 || t < times) times = t;
    }
    return times < 0 ? 0 : times;
}

// Each entry is read before it is written, so out may be the same object as need.
void Resources::Shortfall(Resources& out, const Resources& need) const {
    for (int i = 0; i < kCount; ++i) out.amount[i] = amount[i] < need.amount[i] ? need.amount[i] - amount[i] : 0;
}

bool Resources::operator==(const Resources& other) const {
    for (int i = 0; i < kCount; ++i)
        if (amount[i] != other.amount[i]) return false;
    return true;
}
