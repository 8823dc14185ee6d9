// The game's maps: readable sources in content/maps/ give each map's name, size, players and
// the mix of its contents; a seeded generator lays out balanced terrain, castles, mines, sites,
// guards, items and scenery with the game's own world code, and World::Save writes the file.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tools/lib/avatars_data.h"
#include "tools/lib/objects_data.h"

namespace tools {

struct MapSource {
    std::string where;  // source file and line, for messages
    std::string file;   // output name in Maps/ ("duel.twm")
    std::string name;
    std::string description;
    int sizeIndex = 0;          // 0..3, the size names S, M, L, XL
    int side = 32;              // maps are square
    int players = 2;            // 1..6
    std::vector<int> factions;  // one per player; missing ones follow the player's index
    unsigned seed = 1;          // the generator's seed: the same seed gives the same map
    unsigned gameSeed = 0;      // stored in the file; 0 draws a new game at every start
    int castleSize = 1;         // size class of the players' castles
    int lakes = 2;
    int sceneryPercent = 10;
    int minesPerPlayer = 3;
    int sitesPerPlayer = 4;
    int itemsPerPlayer = 6;
    int guardsPerPlayer = 4;
    int neutralCastles = 0;
    // The rare mine beside each start gives what its faction's dwellings need most (false), or
    // what the first of them to need a rare resource needs (true).
    bool rareMineForFirstDwelling = false;
    // The first heroes' armies: the middle of each faction's starting range, the same in every
    // game, or left for the game to draw anew at every start.
    bool drawnArmies = false;
    // Called with the laid-out map in the game's World just before it is saved (maps made in
    // code add their own objects here).
    std::function<void()> finish;
};

// Every [map] block of the *.txt files of the folder, in name order.
bool LoadMapSources(const std::string& folder, std::vector<MapSource>* maps, std::string* error);

// Builds the map into the game's World (the database must be loaded) and saves it to path.
bool BuildMap(const MapSource& source, const ObjectsData& objects, const std::vector<AvatarRecord>& avatars,
              const std::string& path, std::string* error);

// Every map of content/maps/ into outDir/Maps/, each read back with the game's loader.
bool BuildMaps(const std::string& contentDir, const std::string& outDir, std::string* error);

}  // namespace tools

namespace tools {

// Loads objects.dat and Avatars.dat for a map or saved game: from dataDir when one is given,
// else from the file's folder, else from the folder above it (the program folder holds Maps/
// and Save/).
bool LoadDatabaseNear(const std::string& path, std::string* error, const std::string& dataDir = std::string());
// Loads a map or saved game into the game's World; the reason when it is refused.
bool LoadWorldFile(const std::string& path, std::string* error);
// A few lines on what the loaded World holds.
std::string DescribeWorld();

}  // namespace tools
