// The adventure screen's calls into world operations that are completed alongside it: hero
// walking, saving, the screen switch, and what map objects tell about themselves. Each call
// goes to the operation when the world has it and otherwise does the least harmful thing (no
// path, no save, no switch), so the screen works and is tested with whatever is there.
#pragma once

#include <utility>

#include "engine/util/point.h"
#include "engine/util/string.h"
#include "world/army.h"
#include "world/path.h"

namespace world_calls {

// Hero walking.
template <class H>
auto MoveTo(H* hero, Point cell, int) -> decltype(hero->MoveTo(cell), void()) {
    hero->MoveTo(cell);
}
template <class H>
void MoveTo(H*, Point, long) {}

template <class H>
auto PlanPath(H* hero, Path& path, Point cell, int) -> decltype(hero->PlanPath(path, cell.x, cell.y), bool()) {
    return hero->PlanPath(path, cell.x, cell.y) != 0;
}
template <class H>
bool PlanPath(H*, Path&, Point, long) {
    return false;
}

template <class H>
auto RequestStop(H* hero, int) -> decltype(hero->RequestStop(), void()) {
    hero->RequestStop();
}
template <class H>
void RequestStop(H* hero, long) {
    hero->stopRequested = 1;
}

template <class H>
auto ContinueMove(H* hero, int) -> decltype(hero->ContinueMove(), void()) {
    hero->ContinueMove();
}
template <class H>
void ContinueMove(H*, long) {}

template <class H>
constexpr auto CanWalk(int) -> decltype(std::declval<H*>()->MoveTo(Point()), bool()) {
    return true;
}
template <class H>
constexpr bool CanWalk(long) {
    return false;
}

// Saving the world through the atomic file save: true when the file now holds the game.
template <class W>
auto SaveFile(W& world, const String& path, int) -> decltype(world.SaveFile(path), bool()) {
    return world.SaveFile(path) != 0;
}
template <class W>
bool SaveFile(W&, const String&, long) {
    return false;
}
template <class W>
constexpr auto CanSave(int) -> decltype(std::declval<W&>().SaveFile(String()), bool()) {
    return true;
}
template <class W>
constexpr bool CanSave(long) {
    return false;
}

// The game's screen switch; false when there is none to make.
template <class G>
auto SwitchScreen(G& game, int index, int) -> decltype(game.SwitchScreen(index), bool()) {
    game.SwitchScreen(index);
    return true;
}
template <class G>
bool SwitchScreen(G&, int, long) {
    return false;
}

// What map objects tell about themselves.
template <class V, class H>
auto VisCnstHint(const V* object, const H* hero, String& text, int) -> decltype(object->GetHint(hero, text), bool()) {
    return object->GetHint(hero, text) != 0;
}
template <class V, class H>
bool VisCnstHint(const V*, const H*, String&, long) {
    return false;
}

template <class V, class H>
auto VisCnstVisited(const V* object, const H* hero, int) -> decltype(object->IsVisitedBy(hero), bool()) {
    return object->IsVisitedBy(hero) != 0;
}
template <class V, class H>
bool VisCnstVisited(const V*, const H*, long) {
    return false;
}

// 0 flees, 1 fights, 2 may join, 3 joins.
template <class G, class H>
auto GuardReaction(const G* guard, const H* hero, int) -> decltype(guard->GetReaction(hero), int()) {
    return guard->GetReaction(hero);
}
template <class G, class H>
int GuardReaction(const G*, const H*, long) {
    return 1;
}

template <class G>
auto GuardStack(const G* guard, int) -> decltype(CreatureStack(guard->stack)) {
    return guard->stack;
}
template <class G>
CreatureStack GuardStack(const G*, long) {
    return CreatureStack();
}

template <class I>
auto ItemNameText(const I* item, int) -> decltype(item->GetNameTextId(), int()) {
    return item->GetNameTextId();
}
template <class I>
int ItemNameText(const I*, long) {
    return 0;
}

}  // namespace world_calls
