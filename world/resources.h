// The seven amounts a player owns, pays and earns. Resource 0 is the currency, 1 and 2 the
// common materials, 3 to 6 the rare ones.
#pragma once

#include "engine/util/types.h"

// The resource's name (0 the currency, 1..6 the others).
inline int ResourceNameText(int resource) { return 351 + resource; }

struct Resources {
    static constexpr int kCount = 7;
    // The most of one resource a player holds: income and finds stop here, and the loader
    // refuses more. Centuries of the richest income stay below it, and two such amounts
    // still add up within 32 bits.
    static constexpr i32 kMaxAmount = 1000000000;

    i32 amount[kCount] = {0, 0, 0, 0, 0, 0, 0};

    i32& operator[](int i) { return amount[i]; }
    const i32& operator[](int i) const { return amount[i]; }

    // How many times cost can be paid from this stock: 0 when any amount is below its cost,
    // else the smallest stock / cost over the resources the cost names; 0 for an empty cost.
    i32 TimesAffordable(const Resources& cost) const;

    // out[i] := need[i] - stock[i] where the stock falls short, else 0.
    void Shortfall(Resources& out, const Resources& need) const;

    bool operator==(const Resources& other) const;
    bool operator!=(const Resources& other) const { return !(*this == other); }
};

// Market values of one unit of each resource.
extern const i32 kResourceMarketValue[Resources::kCount];
