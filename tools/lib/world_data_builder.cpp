/*
 * Builds both files in memory and writes to the output folder only after the content rules and the
 * game's parsers have accepted them. The first failing step ends the build with false.
 * CheckContentRules works on the source records, so its messages can name a hero or avatar by id.
 */
#include "tools/lib/world_data_builder.h"

#include "engine/util/string.h"
#include "tools/lib/file_bytes.h"
#include "world/data_reader.h"
#include "world/avatar.h"
#include "world/game_database.h"

namespace tools {

bool CheckContentRules(const ObjectsData& objects, const std::vector<AvatarRecord>& avatars, std::string* error) {
    for (size_t i = 0; i < objects.heroes.size(); ++i) {
        const HeroRecord& h = objects.heroes[i];
        // Starts at zero, so a stat the hero does not list counts as 0: leaving out Vision or
        // SpellLevelLimit fails below. If an index is listed twice, the last value counts.
        int value[45] = {};
        for (const StatEntry& s : h.stats) value[s.index] = s.value;
        std::string why;
        if (value[7] <= 0) why = "Vision must be above 0";
        // Indices 17 to 20 hold the four schools. The why.empty() tests keep the first reason
        // found.
        for (int school = 0; school < 4 && why.empty(); ++school)
            if (value[17 + school] != 1) why = "SchoolMastery of every school must be 1";
        if (why.empty() && value[16] < 1) why = "SpellLevelLimit must be at least 1";
        if (why.empty() && h.skills.size() > 8) why = "at most 8 skills";
        if (!why.empty()) {
            if (error) *error = "hero " + std::to_string(i) + " (" + h.id + "): " + why;
            return false;
        }
    }
    for (size_t i = 0; i < avatars.size(); ++i) {
        // Pieces or flags alone are enough; only an avatar with neither is refused.
        if (avatars[i].pieces.empty() && avatars[i].flags.empty()) {
            if (error) *error = "avatar " + std::to_string(i) + " (" + avatars[i].id + ") draws nothing";
            return false;
        }
    }
    return true;
}

bool BuildWorldData(const std::string& contentDir, const std::string& outDir, std::string* error) {
    ObjectsData objects;
    std::vector<AvatarRecord> avatars;
    if (!LoadObjectsSources(contentDir + "/objects", &objects, error)) return false;
    if (!LoadAvatarsSources(contentDir + "/avatars", &avatars, error)) return false;
    if (!CheckContentRules(objects, avatars, error)) return false;

    const std::vector<u8> objects_bytes = WriteObjectsDat(objects);
    const std::vector<u8> avatars_bytes = WriteAvatarsDat(avatars);

    // The game's own loaders must accept what we wrote.
    GameDatabase db;
    if (!db.ParseObjects(objects_bytes.data(), static_cast<u32>(objects_bytes.size()))) {
        if (error) *error = std::string("the game refuses the built file: ") + db.LoadError();
        return false;
    }
    DataReader reader(avatars_bytes.data(), static_cast<u32>(avatars_bytes.size()));
    Array<Avatar*> parsed;
    const bool avatars_ok = ParseAvatars(reader, parsed);
    // The parsed avatars serve only as proof and are owned here, so they are freed before either
    // outcome returns.
    for (Avatar* a : parsed) delete a;
    if (!avatars_ok) {
        if (error) *error = std::string("the game refuses the built Avatars.dat: ") + reader.Error();
        return false;
    }

    // Avatars.dat is attempted only once objects.dat is written; if the second write fails, the
    // new objects.dat stays.
    return WriteFileBytes(outDir + "/objects.dat", objects_bytes, error) &&
           WriteFileBytes(outDir + "/Avatars.dat", avatars_bytes, error);
}

}  // namespace tools
