/*
 * Turns the text blocks of the object sources into ObjectsData and packs that into the bytes of
 * objects.dat. LoadObjectsSources parses each file into blocks, ReadObjectBlocks hands each block
 * to the reader for its kind, and the reader checks it through Fields before appending one record.
 * WriteObjectsDat then writes the lists one after another. Its layout has no field tags, so the
 * choice of fields by kind must agree between the readers, the writer and whatever loads the file.
 */
#include "tools/lib/objects_data.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <set>

#include "tools/lib/file_bytes.h"

namespace tools {

// --- writing --------------------------------------------------------------------------------

namespace {

// Collects bytes with the low byte first, whatever the machine's own order: u16(0x1234) appends 34
// 12. Negative numbers go out in two's complement, so i16(-1) appends FF FF. Lists are preceded by
// a 16-bit count.
class Out {
public:
    void u8(unsigned v) { bytes.push_back(static_cast<uint8_t>(v)); }
    void u16(unsigned v) {
        u8(v & 0xFF);
        u8(v >> 8 & 0xFF);
    }
    void i16(int v) { u16(static_cast<unsigned>(v) & 0xFFFF); }
    void u32(uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    }
    void stats(const std::vector<StatEntry>& list) {
        u16(static_cast<unsigned>(list.size()));
        for (const StatEntry& s : list) {
            u16(s.index);
            i16(s.value);
        }
    }
    void cells(const std::vector<CellEntry>& list) {
        u16(static_cast<unsigned>(list.size()));
        for (const CellEntry& c : list) {
            i16(c.dx);
            i16(c.dy);
        }
    }
    std::vector<uint8_t> bytes;
};

}  // namespace

// Each section is a 16-bit count followed by its records in list order. The records' ids are not
// written, so in the file a record is known only by its position, and reordering the sources
// renumbers them.
std::vector<uint8_t> WriteObjectsDat(const ObjectsData& data) {
    Out o;
    // Stored as the bytes 7F C8 AB AE.
    o.u32(0xAEABC87F);
    o.u16(static_cast<unsigned>(data.heroes.size()));
    for (const HeroRecord& h : data.heroes) {
        o.u8(h.heroClass);
        o.u16(h.portrait);
        o.u16(h.largePortrait);
        o.i16(h.name);
        o.stats(h.stats);
        // This count is a single byte, unlike the other lists, so a hero can have at most 255
        // skill pairs.
        o.u8(static_cast<unsigned>(h.skills.size()));
        for (const auto& s : h.skills) {
            o.u8(s.first);
            o.u8(s.second);
        }
        o.u16(static_cast<unsigned>(h.spells.size()));
        for (uint16_t id : h.spells) o.u16(id);
        // No count is written before the costs: all elements of the array go out, including those
        // the source left at their defaults.
        for (uint32_t c : h.hireCost) o.u32(c);
    }
    o.u16(static_cast<unsigned>(data.visCnsts.size()));
    for (const VisCnstRecord& v : data.visCnsts) {
        o.u16(v.kind);
        o.i16(v.name);
        o.i16(v.text1);
        o.i16(v.text2);
        o.i16(v.text3);
        // The bytes between the texts and the cells depend on the kind: two for kinds 1, 3, 4 and
        // 8, four 32-bit amounts for kind 5, none for the rest. A new kind with data needs a case
        // here and in ReadVisCnst.
        switch (v.kind) {
            case 1:
            case 3: o.i16(v.amount); break;
            case 4:
                o.u8(static_cast<uint8_t>(v.morale));
                o.u8(static_cast<uint8_t>(v.luck));
                break;
            case 5:
                for (uint32_t s : v.stats) o.u32(s);
                break;
            case 8: o.u16(v.creature); break;
            default: break;
        }
        o.cells(v.cells);
    }
    o.u16(static_cast<unsigned>(data.ownCnsts.size()));
    for (const OwnCnstRecord& c : data.ownCnsts) {
        o.u16(c.kind);
        o.u8(c.vision);
        o.i16(c.name);
        o.i16(c.info);
        o.u16(c.picture);
        // Kind 0 writes nothing here, not even a zero count, so the kind must be known before the
        // cells can be found.
        if (c.kind == 1) o.stats(c.bonuses);
        o.cells(c.cells);
    }
    o.u16(static_cast<unsigned>(data.castles.size()));
    for (const CastleRecord& c : data.castles) {
        o.u8(c.faction);
        o.u8(c.sizeClass);
        o.u8(c.orientation);
        o.cells(c.cells);
    }
    o.u16(static_cast<unsigned>(data.artifacts.size()));
    for (const ArtifactRecord& a : data.artifacts) {
        o.i16(a.name);
        o.i16(a.description);
        o.u16(a.picture);
        o.u16(a.kind);
        o.u8(a.value);
        o.u8(a.slotType);
        o.u16(a.requiredLevel);
        // The value -1, which ReadArtifact permits, is stored as the byte FF.
        o.u8(static_cast<uint8_t>(a.requiredSkill));
        if (a.kind == 1) o.stats(a.bonuses);
    }
    o.u16(static_cast<unsigned>(data.obstacles.size()));
    for (const ObstacleRecord& b : data.obstacles) {
        o.u16(b.terrainMask);
        o.u16(b.sprite);
        o.i16(b.dx);
        o.i16(b.dy);
        o.u8(b.width);
        o.u8(b.unused);
    }
    return o.bytes;
}

// --- stat names -----------------------------------------------------------------------------

static const char* const kStatNames[45] = {
    "Attack",
    "Defence",
    "SpellPower",
    "Knowledge",
    "MoveBonus",
    "MovePercent",
    "PathfindingPercent",
    "Vision",
    "Unused8",
    "CatapultLevel",
    "ExperiencePercent",
    "Persuasion",
    "RaiseDeadPercent",
    "SpellEffectPercent",
    "ManaRegen",
    "ManaPercent",
    "SpellLevelLimit",
    "SchoolMastery0",
    "SchoolMastery1",
    "SchoolMastery2",
    "SchoolMastery3",
    "SchoolResistance0",
    "SchoolResistance1",
    "SchoolResistance2",
    "SchoolResistance3",
    "RangedDamagePercent",
    "MeleeDamagePercent",
    "RangedDefencePercent",
    "MeleeDefencePercent",
    "DamageReductionPercent",
    "RangedAttack",
    "MeleeAttack",
    "MagicResistancePercent",
    "HitPointBonus",
    "SpeedBonus",
    "Morale",
    "Luck",
    "Retaliation",
    "Income0",
    "Income1",
    "Income2",
    "Income3",
    "Income4",
    "Income5",
    "Income6",
};

// A stat's index is its place in kStatNames, and that index is what the file stores, so the order
// of the names must not change. Names must match exactly, including case; otherwise a plain number
// from 0 to 44 is taken. Both "Luck" and "36" give 36, and anything else gives -1.
int StatIndexByName(const std::string& name) {
    for (int i = 0; i < 45; ++i)
        if (name == kStatNames[i]) return i;
    long v = 0;
    if (ParseInt(name, 0, 44, &v)) return static_cast<int>(v);
    return -1;
}

const char* StatName(int index) { return index >= 0 && index < 45 ? kStatNames[index] : "?"; }

// --- reading the sources ----------------------------------------------------------------------

namespace {

// Reads the fields of one block, remembering which were used so that unknown keys are errors.
class Fields {
public:
    // Keeps a reference to the block and pointers to its fields, so the block must stay alive and
    // unchanged while this object is in use.
    Fields(const Block& b, std::string* error) : block_(b), error_(error) {}

    // An optional key that is absent counts as success and leaves *out alone, so the caller's
    // default stands. A key that is present must parse and lie in the range, required or not.
    bool Int(const char* key, long min, long max, long* out, bool required) {
        const BlockField* f = Use(key);
        if (!f) {
            if (required) return Fail(nullptr, std::string("missing '") + key + "'");
            return true;
        }
        if (!ParseInt(f->value, min, max, out))
            return Fail(f, std::string("'") + key + "' must be a number from " + std::to_string(min) + " to " +
                               std::to_string(max));
        return true;
    }
    template <class T>
    bool Num(const char* key, long min, long max, T* out, bool required = true) {
        // Starts from the current value, so that an absent optional field writes the record's
        // default back unchanged. The cast back to T is not checked here: the caller's min and max
        // must fit the type.
        long v = static_cast<long>(*out);
        if (!Int(key, min, max, &v, required)) return false;
        *out = static_cast<T>(v);
        return true;
    }
    // Texts are given as numbers, not as words; the upper limit is the largest value an int16_t
    // holds.
    bool Text(const char* key, int16_t* out, bool required = true) { return Num(key, 0, 32767, out, required); }
    // Splits on commas, then on blanks: "Attack 2, Luck 1" yields the entries {0, 2} and {36, 1}.
    // An absent key leaves the list empty and is no error.
    bool Stats(const char* key, std::vector<StatEntry>* out) {
        const BlockField* f = Use(key);
        if (!f) return true;
        // "Name value, Name value, ..."
        std::string item;
        const std::string& v = f->value;
        // Runs one step past the end, so that the last item is handled like one closed by a comma.
        for (size_t i = 0; i <= v.size(); ++i) {
            if (i < v.size() && v[i] != ',') {
                item += v[i];
                continue;
            }
            std::vector<std::string> words;
            std::string w;
            // The added space ends the last word, which would otherwise never be pushed.
            for (char c : item + " ") {
                if (c == ' ' || c == '\t') {
                    if (!w.empty()) words.push_back(w);
                    w.clear();
                } else {
                    w += c;
                }
            }
            item.clear();
            // Empty items are skipped, so a trailing comma does no harm.
            if (words.empty()) continue;
            long value = 0;
            // Any word count other than two gives -1, and the test below then stops before it
            // reads words[1], which may not exist.
            int index = words.size() == 2 ? StatIndexByName(words[0]) : -1;
            if (index < 0 || !ParseInt(words[1], -32768, 32767, &value))
                return Fail(f, "a stat entry is 'StatName value'");
            out->push_back({static_cast<uint16_t>(index), static_cast<int16_t>(value)});
        }
        return true;
    }
    // Reads the required footprint as pairs: "0 0 -1 0" is the entry cell and the cell at dx = -1.
    // An odd count or an empty list is refused.
    bool Cells(std::vector<CellEntry>* out) {
        const BlockField* f = Use("cells");
        if (!f) return Fail(nullptr, "missing 'cells'");
        std::vector<long> v;
        if (!ParseIntList(f->value, &v) || v.size() % 2 != 0 || v.empty())
            return Fail(f, "'cells' is a list of 'dx dy' pairs");
        bool has_entry = false;
        for (size_t i = 0; i < v.size(); i += 2) {
            if (v[i] > 0 || v[i + 1] > 0 || v[i] < -8 || v[i + 1] < -8)
                return Fail(f, "footprint cells lie up and to the left of the entry cell (dx, dy from -8 to 0)");
            has_entry = has_entry || (v[i] == 0 && v[i + 1] == 0);
            out->push_back({static_cast<int16_t>(v[i]), static_cast<int16_t>(v[i + 1])});
        }
        // The entry cell must come first, not merely be present; SquareFootprint builds its lists
        // in the same order.
        if (!has_entry || out->front().dx != 0 || out->front().dy != 0)
            return Fail(f, "the footprint begins with the entry cell (0, 0)");
        return true;
    }
    // Checks only that the values are numbers. Their count and range are left to the caller, which
    // also sees an absent key as an empty list.
    bool List(const char* key, std::vector<long>* out) {
        const BlockField* f = Use(key);
        if (!f) return true;
        if (!ParseIntList(f->value, out)) return Fail(f, std::string("'") + key + "' is a list of numbers");
        return true;
    }
    bool Id(std::string* out) {
        const BlockField* f = Use("id");
        if (f) *out = f->value;
        return true;
    }
    // Every field must have been used.
    bool Done() {
        // Fields are tracked by address rather than by key, so if a key is repeated, the copy that
        // Find does not return is reported as unknown.
        for (const BlockField& f : block_.fields)
            if (!used_.count(&f)) return Fail(&f, "unknown field '" + f.key + "' in [" + block_.kind + "]");
        return true;
    }
    // Always returns false, so that a check can report and leave in one statement. A null error
    // pointer drops the message.
    bool Fail(const BlockField* f, const std::string& message) {
        if (error_) *error_ = block_.Where(f) + message;
        return false;
    }

private:
    const BlockField* Use(const char* key) {
        const BlockField* f = block_.Find(key);
        if (f) used_.insert(f);
        return f;
    }
    const Block& block_;
    std::string* error_;
    std::set<const BlockField*> used_;
};

// The chained conditions stop at the first failure, so the message names the first problem found.
// The record is appended only after every check has passed, so a refused block adds nothing to
// data; the other readers work the same way.
bool ReadHero(const Block& b, ObjectsData* data, std::string* error) {
    Fields f(b, error);
    HeroRecord h;
    std::vector<long> skills, spells, cost;
    if (!f.Id(&h.id) || !f.Num("class", 0, 5, &h.heroClass) || !f.Text("name", &h.name) ||
        !f.Num("portrait", 0, 65535, &h.portrait) || !f.Num("large_portrait", 0, 65535, &h.largePortrait) ||
        !f.Stats("stats", &h.stats) || !f.List("skills", &skills) || !f.List("spells", &spells) ||
        !f.List("hire_cost", &cost))
        return false;
    if (skills.size() % 2 != 0) return f.Fail(b.Find("skills"), "'skills' is a list of 'skill level' pairs");
    // Pairs are taken two at a time: "3 1 7 2" gives skill 3 at level 1 and skill 7 at level 2.
    // The even count checked above keeps i + 1 inside the list.
    for (size_t i = 0; i < skills.size(); i += 2) {
        if (skills[i] < 0 || skills[i] > 21 || skills[i + 1] < 0 || skills[i + 1] > 3)
            return f.Fail(b.Find("skills"), "skills are 0..21 at levels 0..3");
        h.skills.push_back({static_cast<uint8_t>(skills[i]), static_cast<uint8_t>(skills[i + 1])});
    }
    for (long s : spells) {
        if (s < 0 || s > 57) return f.Fail(b.Find("spells"), "spell ids are 0..57");
        h.spells.push_back(static_cast<uint16_t>(s));
    }
    if (cost.size() > 7) return f.Fail(b.Find("hire_cost"), "at most seven resource amounts");
    // A list shorter than seven sets the first amounts and leaves the others at the record's
    // defaults.
    for (size_t i = 0; i < cost.size(); ++i) h.hireCost[i] = static_cast<uint32_t>(cost[i]);
    // Has to follow every read of the block, since a field not yet asked for would be reported as
    // unknown.
    if (!f.Done()) return false;
    data->heroes.push_back(h);
    return true;
}

bool ReadVisCnst(const Block& b, ObjectsData* data, std::string* error) {
    Fields f(b, error);
    VisCnstRecord v;
    if (!f.Id(&v.id) || !f.Num("kind", 0, 9, &v.kind) || !f.Text("name", &v.name) ||
        !f.Text("text1", &v.text1, false) || !f.Text("text2", &v.text2, false) || !f.Text("text3", &v.text3, false))
        return false;
    // Only the fields of the block's own kind are asked for, so one that belongs to another kind,
    // such as 'creature' in a block of kind 4, is refused by Done as unknown.
    switch (v.kind) {
        case 1:
            if (!f.Num("movement", -32768, 32767, &v.amount)) return false;
            break;
        case 3:
            // Shares the amount member with the 'movement' of kind 1; the kind tells which meaning
            // applies.
            if (!f.Num("mana_factor", -32768, 32767, &v.amount)) return false;
            break;
        case 4:
            if (!f.Num("morale", -128, 127, &v.morale, false) || !f.Num("luck", -128, 127, &v.luck, false))
                return false;
            break;
        case 5: {
            std::vector<long> s;
            if (!f.List("stats", &s)) return false;
            // List accepts a missing key, but the empty list then fails here, which makes 'stats'
            // required for kind 5.
            if (s.size() != 4) return f.Fail(b.Find("stats"), "'stats' holds four amounts");
            for (int i = 0; i < 4; ++i) v.stats[i] = static_cast<uint32_t>(s[static_cast<size_t>(i)]);
            break;
        }
        case 8:
            if (!f.Num("creature", 0, 44, &v.creature)) return false;
            break;
        default: break;
    }
    if (!f.Cells(&v.cells) || !f.Done()) return false;
    data->visCnsts.push_back(v);
    return true;
}

bool ReadOwnCnst(const Block& b, ObjectsData* data, std::string* error) {
    Fields f(b, error);
    OwnCnstRecord c;
    if (!f.Id(&c.id) || !f.Num("kind", 0, 1, &c.kind) || !f.Num("vision", 0, 255, &c.vision) ||
        !f.Text("name", &c.name) || !f.Text("info", &c.info) || !f.Num("picture", 0, 65535, &c.picture, false))
        return false;
    // For kind 0 the key is never asked for, so a 'bonuses' line there ends as an unknown field
    // instead of being dropped silently.
    if (c.kind == 1 && !f.Stats("bonuses", &c.bonuses)) return false;
    if (!f.Cells(&c.cells) || !f.Done()) return false;
    data->ownCnsts.push_back(c);
    return true;
}

// Cells stands before Done in the chain because it marks 'cells' as used; the other order would
// refuse every castle that has a footprint.
bool ReadCastle(const Block& b, ObjectsData* data, std::string* error) {
    Fields f(b, error);
    CastleRecord c;
    if (!f.Id(&c.id) || !f.Num("faction", 0, 5, &c.faction) || !f.Num("size_class", 1, 3, &c.sizeClass) ||
        !f.Num("orientation", 0, 1, &c.orientation, false) || !f.Cells(&c.cells) || !f.Done())
        return false;
    data->castles.push_back(c);
    return true;
}

bool ReadArtifact(const Block& b, ObjectsData* data, std::string* error) {
    Fields f(b, error);
    ArtifactRecord a;
    if (!f.Id(&a.id) || !f.Text("name", &a.name) || !f.Text("description", &a.description) ||
        !f.Num("picture", 0, 65535, &a.picture) || !f.Num("kind", 0, 65535, &a.kind, false) ||
        !f.Num("value", 0, 255, &a.value) || !f.Num("slot", 0, 8, &a.slotType) ||
        !f.Num("required_level", 0, 65535, &a.requiredLevel, false) ||
        !f.Num("required_skill", -1, 21, &a.requiredSkill, false) || !f.Stats("bonuses", &a.bonuses) || !f.Done())
        return false;
    data->artifacts.push_back(a);
    return true;
}

bool ReadObstacle(const Block& b, ObjectsData* data, std::string* error) {
    Fields f(b, error);
    ObstacleRecord o;
    std::vector<long> terrains;
    if (!f.Id(&o.id) || !f.List("terrains", &terrains) || !f.Num("sprite", 0, 65535, &o.sprite) ||
        !f.Num("dx", -32768, 32767, &o.dx, false) || !f.Num("dy", -32768, 32767, &o.dy, false) ||
        !f.Num("width", 1, 2, &o.width) || !f.Done())
        return false;
    // Each terrain number sets one bit of the mask: "0 2" gives 1 | 4 = 5, and a repeated number
    // changes nothing. The range check comes before the shift and keeps the bits within the low
    // seven.
    for (long t : terrains) {
        if (t < 0 || t > 6) return f.Fail(b.Find("terrains"), "battlefield terrains are 0..6");
        o.terrainMask = static_cast<uint16_t>(o.terrainMask | 1u << t);
    }
    data->obstacles.push_back(o);
    return true;
}

}  // namespace

// Appends to data in block order and stops at the first bad block; records from the blocks before
// it stay in data, so a caller should not use the lists after a failure.
bool ReadObjectBlocks(const std::vector<Block>& blocks, ObjectsData* data, std::string* error) {
    for (const Block& b : blocks) {
        // Stays false for an unknown kind, so such a block ends the reading even when there is no
        // error pointer to take the message.
        bool ok = false;
        if (b.kind == "hero")
            ok = ReadHero(b, data, error);
        else if (b.kind == "viscnst")
            ok = ReadVisCnst(b, data, error);
        else if (b.kind == "owncnst")
            ok = ReadOwnCnst(b, data, error);
        else if (b.kind == "castle")
            ok = ReadCastle(b, data, error);
        else if (b.kind == "artifact")
            ok = ReadArtifact(b, data, error);
        else if (b.kind == "obstacle")
            ok = ReadObstacle(b, data, error);
        else if (error)
            *error = b.Where() + "unknown block [" + b.kind + "]";
        if (!ok) return false;
    }
    return true;
}

// Adds the records of all the folder's .txt files to the same lists without clearing them first.
// The order in which ListFiles gives the files therefore decides the records' positions in
// objects.dat.
bool LoadObjectsSources(const std::string& folder, ObjectsData* data, std::string* error) {
    std::vector<std::string> files;
    if (!ListFiles(folder, ".txt", &files, error)) return false;
    for (const std::string& path : files) {
        std::vector<Block> blocks;
        if (!LoadBlocks(path, &blocks, error) || !ReadObjectBlocks(blocks, data, error)) return false;
    }
    return true;
}

}  // namespace tools
