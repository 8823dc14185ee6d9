// How a battle floods its units' reach; the plain form fights the battles the fast one
// fights, which the tests compare.
#pragma once

struct BattleForms {
    // The reach floods the plain way, and every turn floods again.
    bool plainReach = false;
};
