#include "world/vis_cnst.h"

void VisCnst::OnNewDay() {}
void VisCnst::OnNewWeek(const WeekEvent&) {}
