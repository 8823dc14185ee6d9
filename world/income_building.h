// An income building (types 44 to 51): while built in an owned castle it adds its income to
// the owner's daily income.
#pragma once

#include "world/building.h"
#include "world/resources.h"

class IncomeBuilding : public Building {
public:
    TW_TYPE_TAG(IncomeBuilding)

    IncomeBuilding(Castle* castle, i32 type);

    void OnBuilt() override;
    void OnOwnerChange(i32 newOwner, i32 oldOwner) override;

    const Resources& Income() const { return income_; }

private:
    void Move(i32 owner, int sign);

    Resources income_;
};
