// How a battle floods its units' reach and rebuilds its turn order; the plain forms fight the
// battles the fast ones fight, which the tests compare.
#pragma once

struct BattleForms {
    // The reach floods the plain way, and every turn floods again.
    bool plainReach = false;
    // Turn-order rebuilds re-sort by inserting one by one and make every entry anew.
    bool plainTurnOrder = false;
};
