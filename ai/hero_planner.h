// The planning of a computer player's hero: a flood of the map from an origin with the move
// costs a given army strength meets, the valuation of every known object as a target, the way
// to the chosen one, and the search for a cell at the edge of the explored area.
// A planner lives for one decision or one valuation; only its grids survive it, handed on through
// the player's planner caches.
#pragma once

#include "engine/util/types.h"

#include "engine/util/array.h"
#include "engine/util/point.h"
#include "engine/util/string.h"
#include "ai/ai_trace.h"
#include "ai/explore_search.h"
#include "ai/planner_flood.h"

class AIPlayer;
class DangerMap;
class GameCore;
class GameDatabase;
class Hero;
class MapObject;
class Path;

// An accepted target with its Index, in ascending Index.
struct ScoredTarget {
    i32 key;
    MapObject* value;
};

// Evaluation flags.
constexpr int kSkipOrigin = 0x2;
constexpr int kFlatDistance = 0x10;

class HeroPlanner : public PlannerGrids {
public:
    // Plans for the hero, from his cell, with his army's strength, in the game's world.
    HeroPlanner(GameCore& core, Hero* hero, DangerMap* dangerMap);
    // Values a castle cell for a hero who is not there (a tavern hero, a hero seeking refuge).
    HeroPlanner(GameCore& core, Hero* hero, DangerMap* dangerMap, AIPlayer* player, Point cell, u32 strength);
    ~HeroPlanner() override;

    // Appends the way from the planned hero to the target; stops after the first thing to
    // fight or pick up on the way. Returns that step's cell, or the target.
    Point BuildPathTo(Point target, Path& path);
    // The accepted target of lowest Index within the limit, or null (Index 0xFFFF). A scan
    // with a larger limit that follows from the same origin goes on from this one's flood when
    // reach names that limit. Targets of an Index above cap are of no use to the caller: the
    // scan may pass them over and answer null when the best is above it.
    MapObject* BestTarget(const Array<MapObject*>& known, i32 limit, int flags, u32* index, i32 reach = 0,
                          u32 cap = 0xFFFF);
    // 16.16 sum of 1 / Index over the accepted targets within 300 points of the origin.
    i32 CastleValue(const Array<MapObject*>& known, Array<ScoredTarget>* list);
    // What the planned hero does next, and his first step; non-zero while he goes on acting.
    u8 DecideHero(const Array<MapObject*>& known);
    // 0 accepted (Index written), 2 declined.
    int EvaluateTarget(MapObject* object, u32* index, int flags);
    // EvaluateTarget as though the flood had reached the object at distance 0.
    int EvaluateReached(MapObject* object, u32* index, int flags);

    // What the last DecideHero chose, for telling a hero that makes no progress.
    struct Decision {
        enum Kind : i32 { None = 0, Wait = 1, Nothing = 2, Object = 3, Explore = 4 };
        i32 kind = None;
        Point cell{0x7FFF, 0x7FFF};
        bool operator==(const Decision& o) const { return kind == o.kind && cell == o.cell; }
    };
    const Decision& LastDecision() const { return decision_; }

    u32 Strength() const { return strength_; }
    Point Origin() const { return origin_; }

    // Debugger output, formatted only while someone listens.
    template <class... A>
    void Trace(const char16_t* format, const A&... args) {
        if (tracing_) TraceText(String::Format(format, args...));
    }
    void TraceText(const String& text);

private:
    int Evaluate(MapObject* object, u32* index, int flags);
    // Evaluate with the walk and interaction distances given.
    int EvaluateWith(MapObject* object, u32 w, u32 i, u32* index, int flags);
    // BestTarget's flood, ended as soon as no object still out of reach can beat the best one
    // reached: the same choice without flooding the rest of the map.
    MapObject* BestTargetFast(const Array<MapObject*>& known, i32 limit, int flags, u32* index, i32 reach, u32 cap);

    const GameDatabase& database_;
    DangerMap* dangerMap_;
    Hero* evaluated_;
    Hero* planned_;
    AIPlayer* player_;
    Point origin_;
    u32 strength_;
    bool tracing_;
    Decision decision_;
};

// The known objects in the order the planner visits them: by cell, row by row, a
// construction before the hero standing on it. Tie-breaking by it does not depend on where
// the objects happen to live in memory.
void PlanningOrder(const Array<MapObject*>& known, Array<MapObject*>& out);
