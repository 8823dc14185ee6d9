// The castles, constructions, items and guards a player may know, gathered once for all the
// players of a world: the world keeps the list, and each player keeps what its fog made of it.
#pragma once

#include "engine/util/types.h"

#include "engine/util/array.h"

class MapObject;
class World;

// An object of the list with its cell, the fog rows its test reads, the test and how many of
// the world's and players' lists hold it (a scan lists it that many times).
struct KnownCandidate {
    enum : u8 { InSight, Explored, CastleSeen };
    MapObject* object;
    i32 x, y;
    i32 rowLo, rowHi;
    i32 colLo, colHi;  // the fog columns its test reads
    u8 test;
    u8 deleted;  // taken off the map since the list was gathered
    u16 lists;
};

// The list follows the world's and the players' lists of castles, constructions, items and
// guards: Listed is called whenever an object joins (1) or leaves (-1) one of them, Deleted
// before an item or guard out of them is deleted, MarkChanged when objects go in any other way
// (all are gathered again then).
struct KnownCandidates {
    void Listed(MapObject* object, int change);
    void MarkChanged() { ++listsVersion; }
    // An item or guard taken off the map is about to be deleted.
    void Deleted(const MapObject* object);

    // Bumped whenever the list must be gathered again; the version gathered.
    u64 listsVersion = 1;
    u64 version = 0;
    i32 fogHeight = 0;
    Array<KnownCandidate> list;  // ascending identity, each object once
    Array<u32> byRow;            // indices into list by ascending rowLo
    Array<u32> rowFirst;         // rowFirst[r]: the first place in byRow whose rowLo is r or more
    i32 widest = 0;          // the most rows one candidate reads, less one
    // The entries whose lists or deletion changed since the gathering, in order: each player
    // brings its own list up to date from where it last read.
    Array<u32> changes;
};
