/*
 * Turns the key and value pairs of the options file into the fields of Settings. Load hands the
 * object itself to the parser as the handler, and OnKeyValue matches a key by exact,
 * case-sensitive comparison and stores its value. A key that matches nothing is ignored, and a
 * repeated one overwrites what came before.
 */
#include "engine/platform/settings.h"

#include <cstdlib>
#include <cstring>

namespace {

// The position in this table is the number ButtonByName returns, so BTN_ENTER is 0 and BTN_PROG6
// is 10; reordering the names changes what the button fields hold.
const char* const kButtonNames[] = {
    "BTN_ENTER", "BTN_UP",    "BTN_DOWN",  "BTN_LEFT",  "BTN_RIGHT", "BTN_PROG1",
    "BTN_PROG2", "BTN_PROG3", "BTN_PROG4", "BTN_PROG5", "BTN_PROG6",
};

}  // namespace

bool Settings::Load(const String& programFolder) {
    return ConfigFile::Parse(String::ConcatText(programFolder, u"vrk.cfg"), *this);
}

i32 Settings::SurveyScaleFor(unsigned long n) {
    if (n >= 8) return 3;
    if (n >= 4) return 2;
    return 1;
}

i32 Settings::ButtonByName(const char* name) {
    for (i32 i = 0; i < static_cast<i32>(sizeof kButtonNames / sizeof kButtonNames[0]); ++i) {
        if (std::strcmp(name, kButtonNames[i]) == 0) return i;
    }
    return -1;
}

void Settings::OnKeyValue(const AnsiString& keyString, const AnsiString& valueString) {
    const char* key = keyString.Chars();
    const char* value = valueString.Chars();
    auto is = [key](const char* name) { return std::strcmp(key, name) == 0; };
    // An unknown name comes back as -1 and is dropped here, so the field keeps its earlier value.
    auto button = [value](i32& field) {
        const i32 b = ButtonByName(value);
        if (b >= 0) field = b;
    };
    if (is("LANGUAGE_FILE")) {
        languageFile = AnsiToWide(valueString);
    } else if (is("SHOW_OVERLAND_GRID")) {
        overlandGrid = ParseOnOff(valueString, overlandGrid);
    } else if (is("SHOW_COMBAT_GRID")) {
        combatGrid = ParseOnOff(valueString, combatGrid);
    } else if (is("ENDTURN_CONFIRM")) {
        confirmEndTurn = ParseOnOff(valueString, confirmEndTurn);
    } else if (is("LEFTHANDER_MODE")) {
        leftHander = ParseOnOff(valueString, leftHander);
    } else if (is("SURVEY_MAP_FILTRATION")) {
        surveyFiltering = ParseOnOff(valueString, surveyFiltering);
    } else if (is("SURVEY_MAP_SCALE")) {
        // Text that does not start with a number reads as 0 and gives scale 1; "5" gives 2.
        surveyScale = SurveyScaleFor(std::strtoul(value, nullptr, 10));
    } else if (is("TP_PATH_LENGTH")) {
        pathLength = ParseOnOff(valueString, pathLength);
    } else if (is("HELP_MODE")) {
        button(helpButton);
    } else if (is("HAND_MODE")) {
        button(handButton);
    } else if (is("SURVEY_MODE")) {
        button(surveyButton);
    } else if (is("MINIMIZE_APP")) {
        button(minimizeButton);
    } else if (is("MAKE_SCREENSHOT")) {
        button(screenshotButton);
    }
}
