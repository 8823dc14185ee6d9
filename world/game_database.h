// The game's fixed data: everything maps and saved games refer to by number. Loaded once at
// start-up from Avatars.dat and objects.dat; every list is addressed by position.
#pragma once

#include "engine/util/types.h"

#include "engine/util/array.h"
#include "world/hero_pool.h"

class Artifact;
class CastleType;
class DataReader;
class OwnCnstTemplate;
class RandomSeed;
class Spell;
class String;
class VisCnstTemplate;
struct Avatar;

// A battlefield obstacle: may stand on the terrains whose bits the mask holds, covers width
// cells of one row, drawn at the cell's drawing position + (dx, dy).
struct ObstacleType {
    u16 terrainMask;
    u16 sprite;
    i16 dx;
    i16 dy;
    u8 width;  // 1 or 2
    u8 unused;
};

class GameDatabase {
public:
    static constexpr u32 kObjectsMagic = 0xAEABC87F;
    static constexpr int kFactionCount = 6;

    GameDatabase();
    ~GameDatabase();
    GameDatabase(const GameDatabase&) = delete;
    GameDatabase& operator=(const GameDatabase&) = delete;

    // Avatars.dat, then objects.dat, from the program folder. 1 when both were read.
    int Load();
    // The same from a given folder (ending in a path separator).
    int LoadFrom(const String& folder);
    // 1 on success; 0 when the file cannot be opened, lacks the magic or breaks the format.
    int LoadObjects(const char16_t* path);
    int LoadAvatarsFile(const char16_t* path);
    // Parses an objects.dat image. On failure every list it filled is emptied again.
    int ParseObjects(const u8* data, u32 size);
    // Why the last load failed ("" after a success).
    const char* LoadError() const { return error_; }

    // Frees the hero pool's templates and heroes, the artifacts, the three template lists and
    // the spell objects. Safe to run more than once.
    void Unload();

    // Castle-name pools: pool f holds the texts 770 + 16 f + j, j = 0..15.
    void ResetCastleNames();
    // A name text drawn from the faction's pool and taken out of it.
    u16 TakeCastleName(int faction, RandomSeed& rng);

    // At the start of every game: one hero per template, and full castle-name pools.
    void BuildHeroPool();
    // When a game ends: every pool hero is deleted.
    void ClearHeroPool();

    // Lookups by number; null outside the list (or for a null entry).
    const Artifact* ArtifactAt(u32 id) const;
    const VisCnstTemplate* VisCnstTemplateAt(u32 type) const;
    const OwnCnstTemplate* OwnCnstTemplateAt(u32 type) const;
    const CastleType* CastleTypeAt(u32 type) const;
    const Avatar* AvatarAt(u32 index) const;
    Spell* SpellAt(u32 id) const;

    Array<u16> castleNames[kFactionCount];
    Array<Artifact*> artifacts;                // an entry can be null (a record of another kind)
    Array<VisCnstTemplate*> visCnstTemplates;  // null for a record of an unknown kind
    Array<OwnCnstTemplate*> ownCnstTemplates;  // null for a record of an unknown kind
    Array<CastleType*> castleTypes;
    Array<Avatar*> avatars;
    Array<Spell*> spells;  // exactly 58 until unloaded
    HeroPool heroPool;
    Array<ObstacleType> obstacleTypes;

private:
    bool ParseHeroTemplates(DataReader& r);
    bool ParseVisCnstTemplates(DataReader& r);
    bool ParseOwnCnstTemplates(DataReader& r);
    bool ParseCastleTypes(DataReader& r);
    bool ParseArtifacts(DataReader& r);
    bool ParseObstacleTypes(DataReader& r);
    void FreeObjectLists();
    void FreeAvatars();
    void SetError(const char* file, const char* reason);

    char error_[256] = "";
};
