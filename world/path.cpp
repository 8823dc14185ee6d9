/*
 * Stores a route as a ring of step chunks and keeps it consistent while steps are added in front,
 * taken off or copied. The path finder walks back from the target and calls PushFront for each
 * cell, so the steps end up in walking order; PopFront then consumes them and moves the start
 * along. A chunk left without steps is unlinked at once, and the accessors rely on this when they
 * read the first or last step without checking a count. Chunks may be partly filled anywhere in
 * the ring.
 */
#include "world/path.h"

#include <cstring>
#include <new>

#include "engine/platform/sys/debug.h"
#include "engine/util/string.h"

// Opposite directions lie four apart: 1 is (0,-1) and 5 is (0,1). The path finder gets the way
// back as (d + 4) & 7, so the order must not change.
const Point kPathDirections[8] = {{-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}};

Path::Path(Point start_cell) : start(start_cell) {}

Path::~Path() { ClearSteps(); }

void Path::Reset(Point start_cell) {
    ClearSteps();
    start = start_cell;
}

void Path::ClearSteps() {
    Clear(head_);
    head_ = nullptr;
}

void Path::Clear(PathChunk* head) {
    if (!head) return;
    PathChunk* c = head;
    do {
        // The link is read before the chunk that holds it is deleted.
        PathChunk* next = c->next;
        delete c;
        c = next;
    } while (c != head);
}

void Path::LinkLast(PathChunk* chunk) {
    if (!head_) {
        chunk->next = chunk->prev = chunk;
        head_ = chunk;
        return;
    }
    // The ring makes the last chunk the head's prev, so appending needs no walk.
    PathChunk* last = head_->prev;
    chunk->prev = last;
    chunk->next = head_;
    last->next = chunk;
    head_->prev = chunk;
}

// Frees the chunk as well, so pointers to its steps are dead afterwards. A chunk linked to itself
// is the only one, and removing it empties the route.
void Path::Unlink(PathChunk* chunk) {
    if (chunk->next == chunk) {
        head_ = nullptr;
    } else {
        chunk->prev->next = chunk->next;
        chunk->next->prev = chunk->prev;
        if (head_ == chunk) head_ = chunk->next;
    }
    delete chunk;
}

void Path::PushFront(i32 x, i32 y, i32 cost, i32 kind) {
    // A new chunk is needed only when the head is missing or full. After 13 pushes the 14th opens
    // a head chunk with one step, and the full one follows it.
    if (!head_ || head_->count == PathChunk::kSteps) {
        PathChunk* chunk = new (std::nothrow) PathChunk;
        // Without memory the step is dropped and the route stays as it was.
        if (!chunk) return;
        LinkLast(chunk);  // behind the last = in front of the head on the ring
        head_ = chunk;
    }
    PathStep* steps = head_->steps;
    std::memmove(steps + 1, steps, sizeof(PathStep) * static_cast<size_t>(head_->count));
    steps[0] = PathStep{x, y, cost, kind};
    ++head_->count;
}

PathStep Path::PopFront() {
    if (!head_) return PathStep{0, 0, 0, 0};
    // The step is copied first, since erasing it shifts the array or frees the chunk.
    PathStep first = head_->steps[0];
    EraseStep(&head_->steps[0]);
    start = Point(first.x, first.y);
    return first;
}

PathChunk* Path::FindChunk(const PathStep* step) const {
    if (!head_ || !step) return nullptr;
    PathChunk* c = head_;
    do {
        if (step >= c->steps && step < c->steps + c->count) return c;
        c = c->next;
    } while (c != head_);
    return nullptr;
}

PathStep* Path::EraseStep(PathStep* position) {
    PathChunk* chunk = FindChunk(position);
    if (!chunk) return nullptr;
    int index = static_cast<int>(position - chunk->steps);
    // Closes the gap within this chunk only: with count 10 and index 4, the 5 steps behind it move
    // down by one.
    std::memmove(chunk->steps + index, chunk->steps + index + 1,
                 sizeof(PathStep) * static_cast<size_t>(chunk->count - index - 1));
    --chunk->count;
    if (index < chunk->count) return &chunk->steps[index];
    PathChunk* next = chunk->next;
    // Found before Unlink, which may free the chunk and move head_. When the next chunk is the
    // head, the erased step was the last of the route, and the answer is null.
    PathStep* following = (next == head_ || next == chunk) ? nullptr : &next->steps[0];
    if (chunk->count == 0) Unlink(chunk);
    return following;
}

PathStep Path::FirstStep() const { return head_ ? head_->steps[0] : PathStep{0, 0, 0, 0}; }

Point Path::FirstCell() const {
    PathStep s = FirstStep();
    return Point(s.x, s.y);
}

i32 Path::FirstStepCost() const { return FirstStep().cost; }

// Only the signs of the differences count, and the results are indices into kPathDirections. From
// start (5,5) to a first step at (6,4), dx = 1 and dy = -1 give 2. A first step on the start cell
// itself gives 0.
int Path::FirstStepFacing() const {
    if (!head_) return 0;
    int dx = head_->steps[0].x - start.x;
    int dy = head_->steps[0].y - start.y;
    if (dx < 0 && dy < 0) return 0;
    if (dx == 0 && dy < 0) return 1;
    if (dx > 0 && dy < 0) return 2;
    if (dx > 0 && dy == 0) return 3;
    if (dx > 0 && dy > 0) return 4;
    if (dx == 0 && dy > 0) return 5;
    if (dx < 0 && dy > 0) return 6;
    if (dx < 0 && dy == 0) return 7;
    return 0;
}

Fixed Path::FirstStepFactor() const {
    if (!head_) return Fixed();
    const PathStep& s = head_->steps[0];
    // A shared row or column means a straight step. Raw 0x8000 is 0.5 and 0xC000 is 0.75.
    return Fixed::FromRaw(s.x == start.x || s.y == start.y ? 0x8000 : 0xC000);
}

PathStep* Path::LastStep() {
    if (!head_) return nullptr;
    PathChunk* last = head_->prev;
    return &last->steps[last->count - 1];
}

const PathStep* Path::LastStepConst() const {
    if (!head_) return nullptr;
    const PathChunk* last = head_->prev;
    return &last->steps[last->count - 1];
}

bool Path::EndsAt(Point cell) const {
    const PathStep* last = LastStepConst();
    return last && last->x == cell.x && last->y == cell.y;
}

bool Path::ContainsCell(Point cell) const {
    bool found = false;
    // ForEachStep cannot be stopped early, so found keeps a hit through the rest of the walk.
    ForEachStep([&](const PathStep& s) { found = found || (s.x == cell.x && s.y == cell.y); });
    return found;
}

i32 Path::TotalCost() const {
    i32 total = 0;
    ForEachStep([&](const PathStep& s) { total += s.cost; });
    return total;
}

int Path::StepCount() const {
    int n = 0;
    if (!head_) return 0;
    const PathChunk* c = head_;
    do {
        n += c->count;
        c = c->next;
    } while (c != head_);
    return n;
}

// Chunks can be partly filled, so the index is reduced chunk by chunk instead of divided by 13.
// With counts 2 and 13, i = 5 becomes 3 in the second chunk.
const PathStep& Path::StepAt(int i) const {
    const PathChunk* c = head_;
    while (i >= c->count) {
        i -= c->count;
        c = c->next;
    }
    return c->steps[i];
}

void Path::Assign(const Path& other) {
    // Clearing first would destroy the source if a route were assigned to itself.
    if (&other == this) return;
    ClearSteps();
    AppendSteps(other);
}

void Path::AppendSteps(const Path& other) {
    // Appending a route to itself is refused: each copy would land in front of the head, and the
    // walk would never get back to it.
    if (!other.head_ || &other == this) return;
    const PathChunk* c = other.head_;
    do {
        PathChunk* copy = new (std::nothrow) PathChunk;
        // The chunks copied so far stay in the route.
        if (!copy) return;
        // The fill of each chunk is copied as it is; steps are not packed into free room of the
        // chunk before.
        copy->count = c->count;
        std::memcpy(copy->steps, c->steps, sizeof(PathStep) * static_cast<size_t>(c->count));
        LinkLast(copy);
        c = c->next;
    } while (c != other.head_);
}

void Path::DebugDump() const {
    // Leaves before any text is built when nobody listens.
    if (!sys::DebugListening()) return;
    const PathStep* last = LastStepConst();
    // An empty route shows its start as its end too.
    const Point end = last ? Point(last->x, last->y) : start;
    String s = String::Format(u"\n\nDumping path (%d, %d) -> (%d, %d):\n", start.x, start.y, end.x, end.y);
    ForEachStep(
        [&s](const PathStep& step) { s.AppendFormat(u"\tStep to (%d, %d) : cost:%d\n", step.x, step.y, step.cost); });
    s.AppendFormat(u"-------------------------------\n\n");
    sys::DebugOutput(s.Chars());
}
