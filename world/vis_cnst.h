// A construction a hero visits for an effect and that never changes hands. Its visits are
// completed with the map objects; its kinds' saved data is here.
#pragma once

#include <cstdint>

#include "engine/util/array.h"
#include "engine/util/string.h"
#include "world/army.h"
#include "world/construction.h"

class MemoryStream;
class VisCnstTemplate;
struct WeekEvent;

class VisCnst : public Construction {
public:
    TW_TYPE_TAG(VisCnst)

    VisCnst(const VisCnstTemplate* cnst_template, Point cell, bool silent = false)
        : Construction(cell), silent(silent ? 1 : 0), template_(cnst_template) {}

    virtual void OnNewDay();
    virtual void OnNewWeek(const WeekEvent& event);
    // The construction's own data in maps and saved games: guards, message, visitors, a
    // flag 1 and the kind's data.
    virtual void Save(MemoryStream& out) const;
    // False when the data is cut short or names something that does not exist. A flag 0
    // (maps) leaves the kind's defaults.
    virtual bool Load(MemoryStream& in);

    const VisCnstTemplate* Template() const { return template_; }
    Army& Guards() { return guards_; }
    const Army& Guards() const { return guards_; }

    uint8_t silent;
    String message;
    Array<uint16_t> visitors;  // hero types, or player colours for the per-player kind

protected:
    // The kind's data after the flag; the base has none.
    virtual void SaveKindData(MemoryStream&) const {}
    virtual bool LoadKindData(MemoryStream&) { return true; }
    virtual void SetKindDefaults() {}

private:
    Army guards_;
    const VisCnstTemplate* template_;
};

// Kind 8: creatures that join the visitor; a map without kind data starts with one week's
// growth available.
class CreatureDwelling : public VisCnst {
public:
    CreatureDwelling(const VisCnstTemplate* cnst_template, Point cell, int32_t creature);

    int32_t growth;
    int32_t creature;
    int32_t available = 0;

protected:
    void SaveKindData(MemoryStream& out) const override;
    bool LoadKindData(MemoryStream& in) override;
    void SetKindDefaults() override { available = growth; }
};

// Kind 9: teaches one secondary skill; a map without kind data draws it.
class SkillTeacher : public VisCnst {
public:
    SkillTeacher(const VisCnstTemplate* cnst_template, Point cell) : VisCnst(cnst_template, cell, true) {}

    int32_t skill = -1;
    Array<int32_t> players;  // colour ids that have visited, each once

protected:
    void SaveKindData(MemoryStream& out) const override;
    bool LoadKindData(MemoryStream& in) override;
    void SetKindDefaults() override;
};
