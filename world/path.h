// A hero's planned route: a start cell and the steps that follow it, each naming the cell
// entered, its cost in movement points and what the hero does there. The steps live in a
// circular doubly linked ring of chunks of 13, the head chunk holding the first step.
#pragma once

#include "engine/util/types.h"

#include "engine/util/fixed.h"
#include "engine/util/point.h"

// What a step does; only the last step of a route has a kind other than Move.
struct PathStepKind {
    enum : i32 {
        Move = 1,
        Attack = 2,  // attack without moving
        PickUp = 3,  // pick up a map item without moving
        Enter = 4,   // move onto an entry cell and enter
        Meet = 5,    // meet a hero of the same player
    };
};

struct PathStep {
    i32 x = 0;
    i32 y = 0;
    i32 cost = 0;
    i32 kind = PathStepKind::Move;
};

struct PathChunk {
    static constexpr int kSteps = 13;

    PathChunk* next = nullptr;
    PathChunk* prev = nullptr;
    i32 count = 0;  // steps used: the first count entries, in route order
    PathStep steps[kSteps];
};

// The eight directions, index 0 (-1,-1), 1 (0,-1), 2 (1,-1), 3 (1,0), 4 (1,1), 5 (0,1),
// 6 (-1,1), 7 (-1,0); the even ones are the diagonals. The same numbering is a hero's facing
// and the bit numbering of the path finder's direction masks.
extern const Point kPathDirections[8];

class Path {
public:
    Path() : Path(kNonePoint) {}
    explicit Path(Point start);
    ~Path();
    Path(const Path&) = delete;
    Path& operator=(const Path&) = delete;

    // Start set, steps freed.
    void Reset(Point start);
    // Steps freed, start kept.
    void ClearSteps();
    // Frees a whole ring of chunks.
    static void Clear(PathChunk* head);

    void PushFront(i32 x, i32 y, i32 cost, i32 kind);
    // The first step, removed; the start becomes that step's cell. An empty route answers
    // a zero step and keeps its start.
    PathStep PopFront();
    // Removes the step at position; the position of the following step, or null.
    PathStep* EraseStep(PathStep* position);

    PathStep FirstStep() const;
    Point FirstCell() const;
    i32 FirstStepCost() const;
    // Direction 0..7 from the start to the first step; 0 for an empty route.
    int FirstStepFacing() const;
    // The share of a walking unit the first step takes: 0 for an empty route, 0.5 along one
    // axis, 0.75 on a diagonal.
    Fixed FirstStepFactor() const;
    // Null when the route is empty.
    PathStep* LastStep();
    const PathStep* LastStepConst() const;

    bool EndsAt(Point cell) const;
    bool ContainsCell(Point cell) const;
    i32 TotalCost() const;

    // Replaces the steps by a copy of another route's steps (the start is the caller's).
    void Assign(const Path& other);
    // Appends copies of the other route's chunks behind the last chunk.
    void AppendSteps(const Path& other);

    bool IsEmpty() const { return head_ == nullptr; }
    int StepCount() const;
    // The i-th step in route order (0 = first); i must be below StepCount().
    const PathStep& StepAt(int i) const;
    // The start, the last step's cell and every step with its cost, to the debugger output
    // (only while someone listens).
    void DebugDump() const;

    // Calls f(const PathStep&) for every step in route order.
    template <class F>
    void ForEachStep(F f) const {
        if (!head_) return;
        const PathChunk* c = head_;
        do {
            for (int i = 0; i < c->count; ++i) f(c->steps[i]);
            c = c->next;
        } while (c != head_);
    }

    Point start;
    PathChunk* Head() const { return head_; }

private:
    PathChunk* FindChunk(const PathStep* step) const;
    void Unlink(PathChunk* chunk);
    void LinkLast(PathChunk* chunk);

    PathChunk* head_ = nullptr;
};
