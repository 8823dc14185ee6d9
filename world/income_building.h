// An income building (types 44 to 51): while built in an owned castle it adds its income to
// the owner's daily income.
#pragma once

#include "world/building.h"
#include "world/resources.h"

class IncomeBuilding : public Building {
public:
    TW_TYPE_TAG(IncomeBuilding)

    IncomeBuilding(Castle* castle, int32_t type);

    void OnBuilt() override;
    void OnOwnerChange(int32_t newOwner, int32_t oldOwner) override;

    const Resources& Income() const { return income_; }

private:
    void Move(int32_t owner, int sign);

    Resources income_;
};
