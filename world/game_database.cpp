/*
 * Fills the game's tables from the avatars and objects files and hands out their entries by
 * number. ParseObjects empties the old tables, then runs one parser for each section over a shared
 * DataReader, so every parser must stop exactly where the next section begins. A parser returns
 * false at the first bad value and leaves the reason in the reader; ParseObjects copies it to
 * error_ and empties the tables again, so a failed load leaves no half-filled ones. Spells are
 * made by code, not read from the file.
 */
#include "world/game_database.h"

#include "engine/platform/program_paths.h"

#include <cstdio>

#include "engine/platform/folders.h"
#include "engine/platform/memory_stream.h"
#include "engine/util/string.h"
#include "world/artifact.h"
#include "world/avatar.h"
#include "world/castle_type.h"
#include "world/data_reader.h"
#include "world/hero_template.h"
#include "world/own_cnst_template.h"
#include "world/spell.h"
#include "world/vis_cnst_template.h"

GameDatabase::GameDatabase() {
    ResetCastleNames();
    for (int id = 0; id < kSpellCount; ++id) spells.Append(CreateSpell(id));
}

GameDatabase::~GameDatabase() {
    // Unload keeps the obstacle types and avatars, so they are released separately here.
    Unload();
    obstacleTypes.Clear();
    FreeAvatars();
}

void GameDatabase::ResetCastleNames() {
    for (int f = 0; f < kFactionCount; ++f) {
        // Emptied first, so a second call does not double the list.
        castleNames[f].Truncate(0);
        // Each faction has 16 consecutive numbers: faction 0 has 770 to 785, faction 2 starts at
        // 770 + 32 = 802.
        for (int j = 0; j < 16; ++j) castleNames[f].Append(static_cast<u16>(770 + 16 * f + j));
    }
}

// Pointers given out earlier by the lookups of artifacts, templates and castle types are invalid
// after this. Obstacle types are held by value and are cleared by the callers.
void GameDatabase::FreeObjectLists() {
    heroPool.DeleteHeroes();
    heroPool.DeleteTemplates();
    for (Artifact* a : artifacts) delete a;
    artifacts.Clear();
    for (VisCnstTemplate* t : visCnstTemplates) delete t;
    visCnstTemplates.Clear();
    for (OwnCnstTemplate* t : ownCnstTemplates) delete t;
    ownCnstTemplates.Clear();
    for (CastleType* t : castleTypes) delete t;
    castleTypes.Clear();
}

void GameDatabase::FreeAvatars() {
    for (Avatar* a : avatars) delete a;
    avatars.Clear();
}

// Until ParseObjects makes the spells again, SpellAt returns null for every id.
void GameDatabase::Unload() {
    FreeObjectLists();
    for (Spell* s : spells) delete s;
    spells.Clear();
}

void GameDatabase::SetError(const char* file, const char* reason) {
    // A message longer than error_ is cut to fit, with its terminating zero kept.
    std::snprintf(error_, sizeof error_, "%s: %s", file, reason);
}

int GameDatabase::Load() { return LoadFrom(TheProgramFolder); }

int GameDatabase::LoadFrom(const String& folder) {
    String avatars_path = String::ConcatText(folder, u"Avatars.dat");
    // The avatars go first and stay loaded when the objects file is then refused.
    if (!LoadAvatarsFile(avatars_path.Chars())) return 0;
    String objects_path = String::ConcatText(folder, u"objects.dat");
    return LoadObjects(objects_path.Chars());
}

int GameDatabase::LoadAvatarsFile(const char16_t* path) {
    FreeAvatars();
    std::string why;
    if (!LoadAvatars(path, avatars, &why)) {
        std::snprintf(error_, sizeof error_, "%s", why.c_str());
        // Drops the avatars read before the failure.
        FreeAvatars();
        return 0;
    }
    error_[0] = 0;
    return 1;
}

int GameDatabase::LoadObjects(const char16_t* path) {
    MemoryStream data;
    if (!data.LoadFile(path)) {
        SetError("objects.dat", "cannot open the file");
        return 0;
    }
    return ParseObjects(data.Data(), data.Size());
}

int GameDatabase::ParseObjects(const u8* data, u32 size) {
    // The old tables go before anything is checked, so even a file with a wrong magic number
    // leaves them empty.
    FreeObjectLists();
    obstacleTypes.Clear();
    // A database unloaded and loaded again gets its spells back: every cast looks them up.
    if (spells.Count() == 0)
        for (int id = 0; id < kSpellCount; ++id) spells.Append(CreateSpell(id));
    DataReader r(data, size);
    r.SetRecord("header", -1);
    u32 magic = 0;
    if (!r.U32(magic) || magic != kObjectsMagic) {
        SetError("objects.dat", "not an objects file (bad magic number)");
        return 0;
    }
    // The order of the calls is the order of the sections in the file, and && stops at the first
    // that fails, so its error is the one reported.
    bool ok = ParseHeroTemplates(r) && ParseVisCnstTemplates(r) && ParseOwnCnstTemplates(r) && ParseCastleTypes(r) &&
              ParseArtifacts(r) && ParseObstacleTypes(r);
    // Bytes left over mean the sections were not read as they were written, so the whole file is
    // refused.
    if (ok && !r.AtEnd()) {
        r.SetRecord("end", -1);
        r.Fail("%u bytes after the last section", r.Remaining());
        ok = false;
    }
    if (!ok) {
        SetError("objects.dat", r.Error());
        FreeObjectLists();
        obstacleTypes.Clear();
        return 0;
    }
    error_[0] = 0;
    return 1;
}

// A section count, refused when even the smallest records could not fit in the data left.
static bool ReadCount(DataReader& r, const char* section, u32 min_record_size, u16& count) {
    r.SetRecord(section, -1);
    if (!r.U16(count)) return false;
    // Catches an absurd count before any record is made: 300 records of at least 5 bytes need 1500
    // bytes left. Records may be longer than the minimum, so the reads inside each one are still
    // checked.
    if (static_cast<u64>(count) * min_record_size > r.Remaining())
        return r.Fail("%u records run past the end of the file", count);
    return true;
}

bool GameDatabase::ParseHeroTemplates(DataReader& r) {
    // The sum is 40 bytes, with each of the three lists counted as its length field alone.
    u16 count = 0;
    // class, portraits, name, three empty lists and the hire cost.
    if (!ReadCount(r, "hero templates", 1 + 2 + 2 + 2 + 2 + 1 + 2 + 28, count)) return false;
    for (u16 i = 0; i < count; ++i) {
        r.SetRecord("hero template", i);
        HeroTemplate* t = new HeroTemplate;
        t->index = i;
        // Handed to the pool before its fields are read, so a return on a bad field leaves it
        // where FreeObjectLists deletes it.
        heroPool.AddTemplate(t);
        u8 heroClass = 0;
        if (!r.U8(heroClass) || !r.U16(t->portrait) || !r.U16(t->largePortrait) || !r.I16(t->nameText)) return false;
        if (heroClass >= kHeroClassCount) return r.Fail("class %u is above 5", heroClass);
        t->heroClass = heroClass;
        if (!ReadStatList(r, t->stats)) return false;
        u8 skills = 0;
        if (!r.U8(skills)) return false;
        // A record that lists no skills keeps those a new HeroTemplate starts with; any listed
        // skill replaces them all.
        if (skills != 0) t->skills.Clear();
        for (u8 k = 0; k < skills; ++k) {
            SecondarySkill s{0, 0};
            if (!r.U8(s.skill) || !r.U8(s.level)) return false;
            if (s.skill >= kSkillCount) return r.Fail("skill %u is above 21", s.skill);
            if (s.level >= kSkillLevelCount) return r.Fail("skill level %u is above 3", s.level);
            t->skills.Append(s);
        }
        u16 spells_count = 0;
        if (!r.U16(spells_count)) return false;
        // Each id takes two bytes, so a list of 100 needs 200 left.
        if (static_cast<u32>(spells_count) * 2 > r.Remaining())
            return r.Fail("spell list of %u runs past the end of the file", spells_count);
        for (u16 k = 0; k < spells_count; ++k) {
            u16 id = 0;
            // Read even when the id is then dropped, to keep the reader in step with the file.
            if (!r.U16(id)) return false;
            if (id < kSpellCount) t->spells.Append(id);  // ids of 58 and above are dropped
        }
        for (int k = 0; k < Resources::kCount; ++k)
            if (!r.I32(t->hireCost[k])) return false;
    }
    return true;
}

bool GameDatabase::ParseVisCnstTemplates(DataReader& r) {
    u16 count = 0;
    if (!ReadCount(r, "VisCnst templates", 2 + 8 + 2, count)) return false;
    for (u16 i = 0; i < count; ++i) {
        r.SetRecord("VisCnst template", i);
        VisCnstTemplate* t = VisCnstTemplate::Read(i, r);
        // Success is judged by the reader's state, not by the pointer. Records are appended in
        // file order to an emptied list, so a template's position is its type number, as
        // VisCnstTemplateAt expects.
        if (r.Failed()) return false;
        visCnstTemplates.Append(t);
    }
    return true;
}

bool GameDatabase::ParseOwnCnstTemplates(DataReader& r) {
    u16 count = 0;
    if (!ReadCount(r, "OwnCnst templates", 2 + 1 + 6 + 2, count)) return false;
    for (u16 i = 0; i < count; ++i) {
        r.SetRecord("OwnCnst template", i);
        OwnCnstTemplate* t = OwnCnstTemplate::Read(i, r);
        if (r.Failed()) return false;
        ownCnstTemplates.Append(t);
    }
    return true;
}

bool GameDatabase::ParseCastleTypes(DataReader& r) {
    u16 count = 0;
    if (!ReadCount(r, "castle types", 3 + 2, count)) return false;
    for (u16 i = 0; i < count; ++i) {
        r.SetRecord("castle type", i);
        u8 faction = 0, sizeClass = 0, orientation = 0;
        if (!r.U8(faction) || !r.U8(sizeClass) || !r.U8(orientation)) return false;
        // The three values are checked before a CastleType is built from them.
        if (faction >= kFactionCount) return r.Fail("faction %u is above 5", faction);
        if (sizeClass < 1 || sizeClass > 3) return r.Fail("size class %u is not 1..3", sizeClass);
        if (orientation > 1) return r.Fail("orientation %u is not 0 or 1", orientation);
        CastleType* t = new CastleType(i, faction, sizeClass, orientation);
        // Appended before its cells are read, so that a bad cell list still leaves it in the table
        // to be freed.
        castleTypes.Append(t);
        if (!ReadCellList(r, *t)) return false;
    }
    return true;
}

bool GameDatabase::ParseArtifacts(DataReader& r) {
    u16 count = 0;
    if (!ReadCount(r, "artifacts", 2 + 2 + 2 + 2 + 1 + 1 + 2 + 1, count)) return false;
    for (u16 i = 0; i < count; ++i) {
        r.SetRecord("artifact", i);
        Artifact* a = Artifact::Read(r);
        if (r.Failed()) return false;
        // The position in the file becomes the artifact's id, so reordering records changes what
        // ArtifactAt returns.
        artifacts.Append(a);
    }
    return true;
}

bool GameDatabase::ParseObstacleTypes(DataReader& r) {
    u16 count = 0;
    // These records have a fixed size, 10 bytes, so here the count check is exact.
    if (!ReadCount(r, "obstacle types", 10, count)) return false;
    for (u16 i = 0; i < count; ++i) {
        r.SetRecord("obstacle type", i);
        ObstacleType o{0, 0, 0, 0, 0, 0};
        if (!r.U16(o.terrainMask) || !r.U16(o.sprite) || !r.I16(o.dx) || !r.I16(o.dy) || !r.U8(o.width) ||
            !r.U8(o.unused))
            return false;
        // A width of 0 or of 3 and more fails the whole load, not just this record.
        if (o.width < 1 || o.width > 2) return r.Fail("width %u is not 1 or 2", o.width);
        obstacleTypes.Append(o);
    }
    return true;
}

// Like the lookups below, gives null for a number past the end, which includes a negative one
// turned into a large u32. The database keeps ownership of what it returns.
const Artifact* GameDatabase::ArtifactAt(u32 id) const { return id < artifacts.Count() ? artifacts[id] : nullptr; }

const VisCnstTemplate* GameDatabase::VisCnstTemplateAt(u32 type) const {
    return type < visCnstTemplates.Count() ? visCnstTemplates[type] : nullptr;
}

const OwnCnstTemplate* GameDatabase::OwnCnstTemplateAt(u32 type) const {
    return type < ownCnstTemplates.Count() ? ownCnstTemplates[type] : nullptr;
}

const CastleType* GameDatabase::CastleTypeAt(u32 type) const {
    return type < castleTypes.Count() ? castleTypes[type] : nullptr;
}

const Avatar* GameDatabase::AvatarAt(u32 index) const { return index < avatars.Count() ? avatars[index] : nullptr; }

// Spells are appended from id 0 upwards, so the index is the id. The spell returned can be
// changed, unlike the other entries.
Spell* GameDatabase::SpellAt(u32 id) const { return id < spells.Count() ? spells[id] : nullptr; }
