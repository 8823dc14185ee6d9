// What the end-to-end plays share: a program folder with the game's built data and one small
// map made for the walk (every object near the castles, a fixed game seed), and the steps a
// player's hand takes, found from what the screen shows at that moment: the centre of a button,
// the cell of the map to tap, the answer to the dialog on top, one turn of the battle.
#pragma once

#include "engine/util/types.h"
#include <functional>
#include <string>
#include <vector>

#include "engine/util/point.h"
#include "tools/lib/shot.h"

class ModalWindow;
class View;
class MapObject;

namespace e2e {

// The adventure spell the first hero of the Walk map knows.
constexpr u16 kWalkSpell = 19;

// The program folder of the walk (built once per test program): the game's files and three
// small maps only: Walk (for the long walk), Last Rival (one battle to a victory) and Last
// Stand (one battle to a defeat). Empty after a failure, with the reason in FolderError().
const std::string& Folder();
const std::string& FolderError();
// Options for a run in the walk's folder, saving into save (made empty first when fresh).
twtool::ShotOptions Options(const std::string& saveDir);

// The demangled class of a window ("none" for null).
std::string ClassOf(const ModalWindow* window);
// The window on top, or null.
ModalWindow* Top();
// The centre of a view on the screen.
Point Centre(const View* view);
// A child of a view by id, searched through the children's children too.
View* FindView(View* parent, int id);
// A tap on the centre of the child of the window on top (or of the current screen when no
// window is up) with that id.
void TapChild(twtool::ShotScript& script, int id, const std::string& name);
// The screen point to tap for a cell of the adventure map (the view scrolled as it stands).
bool CellPoint(Point cell, Point* out);

// True when the resource bar across the top of the map shows this amount for resource r: the
// number drawn again over the back buffer, in the bar's own place and style, changes no pixel
// (and a different number would).
bool BarShows(int r, int amount);

// From the title, through the main menu, the map list (the walk's one map) and the player
// setup as offered, to the first day on the map.
void StartNewGame(twtool::ShotScript& script, const std::string& mapName = "Walk");
// Walks the current hero onto the cell (a tap to plan, a tap to go), answering every dialog on
// the way as `answer` says (default: OK, Yes, the first choice) and fighting any battle out on
// the combat screen. Done when the player may act again on the adventure map.
void WalkTo(twtool::ShotScript& script, Point cell, const std::string& name);
// The same to a cell found when the walk begins.
void WalkTo(twtool::ShotScript& script, std::function<bool(Point* cell, std::string* why)> target,
            const std::string& name);
// The class of every window answered so far (cleared by the caller).
std::vector<std::string>& Answered();
// "title: text" of every message box answered so far (cleared by the caller).
std::vector<std::string>& Told();
// The end-turn button, the computer players' turns, and the player's next day on the map.
void EndTurn(twtool::ShotScript& script);
// Answers dialogs and plays battles until the adventure map is idle with nothing on top.
void SettleDown(twtool::ShotScript& script, const std::string& name);

}  // namespace e2e
