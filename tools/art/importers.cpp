// The table of named importers (recipe option via=NAME).
#include "tools/art/importers.h"

#include "tools/art/import_figures.h"
#include "tools/art/import_map.h"
#include "tools/art/import_terrain.h"

namespace art {

namespace {

// One row of the table: the word written after via= and the function it selects.
struct NamedImporter {
    const char* name;
    ImporterFn fn;
};

// A new importer becomes available to recipes by a row here. Names must differ, since the first
// match wins.
const NamedImporter kImporters[] = {
    // Creatures and other figures.
    {"selection", ImportSelection},
    {"corpse", ImportCorpse},
    {"icon", ImportIcon},
    {"framed", ImportFramed},
    {"cutout", ImportCutout},
    {"cutoutglow", ImportCutoutGlow},
    // Map pictures.
    {"terrain", ImportTerrain},
    {"shore", ImportShore},
    {"rider", ImportRider},
    {"piece", ImportPiece},
    {"building", ImportBuilding},
    {"scenery", ImportScenery},
    {"flag", ImportFlag},
    {"castle", ImportCastle},
    {"castleicon", ImportCastleIcon},
    {"refill", ImportRefill},
    {"pool", ImportPool},
};

}  // namespace

// Compares the whole name, case included. ParseOption calls this while reading a recipe, so an
// unknown name is refused before any picture is made.
ImporterFn FindImporter(const std::string& name) {
    for (const NamedImporter& i : kImporters)
        if (name == i.name) return i.fn;
    return nullptr;
}

}  // namespace art
