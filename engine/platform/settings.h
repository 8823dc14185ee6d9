#pragma once
// The options of "vrk.cfg", read once at start-up; the screens read the fields directly.
#include "engine/platform/config_file.h"
#include "engine/util/string.h"
#include "engine/util/types.h"

class Settings : public ConfigHandler {
public:
    Settings() = default;

    // Reads folder + "vrk.cfg"; false when there is no such file (the defaults stay).
    bool Load(const String& programFolder);
    void OnKeyValue(const AnsiString& key, const AnsiString& value) override;

    // The survey scale for a SURVEY_MAP_SCALE number: 3 from 8 up, 2 from 4 up, else 1.
    static i32 SurveyScaleFor(unsigned long n);
    // The HardwareButton of a button name ("BTN_ENTER" ... "BTN_PROG6"), or -1.
    static i32 ButtonByName(const char* name);

    i32 helpButton = -1;          // HELP_MODE
    i32 handButton = -1;          // HAND_MODE
    i32 surveyButton = -1;        // SURVEY_MODE
    i32 minimizeButton = -1;      // MINIMIZE_APP
    i32 screenshotButton = -1;    // MAKE_SCREENSHOT
    bool confirmEndTurn = true;   // ENDTURN_CONFIRM
    bool overlandGrid = false;    // SHOW_OVERLAND_GRID
    bool combatGrid = true;       // SHOW_COMBAT_GRID
    bool surveyFiltering = true;  // SURVEY_MAP_FILTRATION
    i32 surveyScale = 1;          // SURVEY_MAP_SCALE, 1 to 3
    bool pathLength = false;      // TP_PATH_LENGTH
    bool leftHander = false;      // LEFTHANDER_MODE
    String languageFile;          // LANGUAGE_FILE
};
