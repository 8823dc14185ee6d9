// A construction a hero visits for an effect and that never changes hands. Its kinds,
// visits and saved data are completed with the map objects.
#pragma once

#include "world/army.h"
#include "world/construction.h"

class VisCnstTemplate;
struct WeekEvent;

class VisCnst : public Construction {
public:
    TW_TYPE_TAG(VisCnst)

    VisCnst(const VisCnstTemplate* cnst_template, Point cell) : Construction(cell), template_(cnst_template) {}

    virtual void OnNewDay();
    virtual void OnNewWeek(const WeekEvent& event);

    const VisCnstTemplate* Template() const { return template_; }
    Army& Guards() { return guards_; }

private:
    Army guards_;
    const VisCnstTemplate* template_;
};
