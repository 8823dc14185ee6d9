// A commander on the adventure map or in the hero pool: stats, secondary skills, spell book,
// army, artifacts, timed effects, level and experience, spell and movement points, route.
// Every hero is built once from its template by the hero pool and lives until the game is
// left; it is owned by the pool while off the map and by its player while on it.
#pragma once

#include "engine/util/types.h"
#include <string>

#include "engine/util/array.h"
#include "engine/util/fixed.h"
#include "engine/util/point.h"
#include "engine/util/string.h"
#include "world/army.h"
#include "world/hero_artifacts.h"
#include "world/hero_skills.h"
#include "world/map_object.h"
#include "world/path.h"
#include "world/spell_book.h"
#include "world/stat_block.h"
#include "world/timed_effects.h"

class Castle;
struct HeroTemplate;
class MapGuard;
class MapItem;
class MemoryStream;
class Player;
class PlayerChoices;

// What a tap on a cell would do: the last step's kind and the directions it may be entered by.
struct TargetClass {
    i32 kind;
    u8 entryMask;
};

// What a level-up offers: the primary stat that rises and up to two skills (-1: none).
struct LevelUpChoice {
    i32 primary = -1;
    i32 skillA = -1;
    i32 skillB = -1;
};

// One of the two skills offered, drawn from the world's seed; the one offered when only one is.
int DrawOfferedSkill(RandomSeed& rng, const LevelUpChoice& choice);

constexpr int kMaxHeroLevel = 255;
// Far past the top level's 32 258 000: gains stop here, and the loader refuses more.
constexpr i64 kMaxExperience = 1000000000;
constexpr int kMaxOfferedSkills = 8;
// The most movement or spell points a hero holds. No day's walk can use more: a route enters
// each cell of the largest map (256 x 256) at most once, at 197 for the dearest step. Spell
// points stay far below it too: ten a point of Knowledge, doubled by the top mana skill, give
// 655 340 at the largest base stat, and a mana site's factor of 2 twice that. Maxima, gains
// and costs stop within 0 and this bound; the loader takes any negative count (the hero's
// maximum, as a map may write it) and every count up to the bound.
constexpr i32 kMaxPoints = 256 * 256 * 197;
i32 SaturatePoints(i64 points);

extern const u8 LevelUpPrimaryWeights[kHeroClassCount][4];
extern const u8 LevelUpSkillWeights[kHeroClassCount][kSkillCount];

struct StartingArmyRow {
    i32 creature1, min1, max1;
    i32 creature2, min2, max2;
};
extern const StartingArmyRow StartingArmyTable[kHeroClassCount];

// The name of a hero class (0..5, one a faction).
inline int HeroClassNameText(int heroClass) { return 455 + heroClass; }
// A hero of the class on the map, facing 0..7; the nine pictures of a step follow it.
inline int HeroMapPicture(int heroClass, int facing) { return 237 + 72 * heroClass + 9 * facing; }

// Where a hero's walk is. A walk goes a step at a time: the step starts (the hero turns to it
// and the game is told, so that it may show it), is shown, then is taken (paid for, walked and
// acted on), and the next one starts.
enum class WalkState : u8 {
    Stopped,   // no walk
    Walking,   // on his way: the next step starts now
    Showing,   // has started a step and waits until the game has shown it
    Halting,   // as Showing, and stops after that step: the player asked him to
    Facing,    // stands at the guard, item or castle his step acts on
    InBattle,  // fights the battle his step started, to walk on past it once it ends
};

class Hero : public MapObject {
public:
    TW_TYPE_TAG(Hero)

    // Draws the start experience and the starting army from the world's generator.
    Hero(World& world, const HeroTemplate* heroTemplate);
    ~Hero() override;
    Hero(const Hero&) = delete;
    Hero& operator=(const Hero&) = delete;

    // Placement. Linking into lists and grids is the World's.
    // A facing with bit 7 set draws a random facing.
    void PutOnMap(Player* owner, Point cell, u8 facing);
    void TakeOffMap(bool newArmy);
    void Update(Fixed elapsed);

    // Stats: base + bonus + the owner's bonus.
    i32 GetStat(int i) const;
    void GetStatArray(StatBlock& out) const;
    i32 MaxSpellPoints() const;
    i32 MaxMovement() const;
    i32 GetPathfinding() const { return GetStat(Stat::PathfindingPercent); }
    i32 GetVisionRadius() const { return GetStat(Stat::Vision) & 0xFF; }
    int GetClass() const;
    String GetName() const;

    // Level.
    void AddExperience(i32 n);
    LevelUpChoice ChooseLevelUp();

    // Spells.
    bool CastAdventureSpell(int spell);
    void AddDailySpell(u16 id);
    bool HasDailySpell(u16 id) const;

    // Timed effects.
    void ExpireBattleEffects();
    void ExpireWeekEffects();
    // Every timed effect, week marker and spell of the day ends: the hero goes back to the pool.
    void EndTimedEffects();

    // Army and battle results.
    void MakeStartingArmy();
    i32 RaiseCreatures(i32 killed);
    void ReceiveArtifacts(const Array<u16>& ids);

    // The owner's sight follows the hero's vision radius when it changed while he stood: called
    // by whatever may change it (a skill, an artifact, a timed effect).
    void KeepSight();

    // Detail of the information about map objects shown to this hero's player: 0, 1 or 2.
    int ScoutingLevel() const;

    void NewDay();

    // The hero record of maps and saved games; Save writes the hero type in front of it.
    void Save(MemoryStream& out) const;
    void Load(MemoryStream& in, bool onMap);
    // Reads past a hero record without applying it; false when it was cut short.
    static bool SkipRecord(MemoryStream& in);
    // Reads past a hero record and tells why it cannot be loaded (empty when it can): cut
    // short, or an index beyond the database's tables. Gives the record's owner and cell.
    static std::string CheckRecord(const GameDatabase& db, MemoryStream& in, i32* owner, Point* cell);

    // Makes the hero the one shown: the map is centred on it and a stored route is planned
    // again from where he stands.
    void Select();

    // Movement. A first tap on a cell plans and stores the route; a second tap on the same
    // cell starts the walk; a tap while walking stops after the step being shown.
    void MoveTo(Point cell);
    bool PlanPath(Path& out, i32 x, i32 y);
    TargetClass ClassifyTarget(i32 x, i32 y, bool ignoreSight);
    // Walks the stored route as far as he may now: takes the step he has started, if any, then
    // starts step after step, taking at once each one the game does not show. A step the game
    // shows waits, and the world takes it once the game has shown it (World::GoOnWalks).
    // 1 when a step was started, 0 when none was.
    int Walk();
    // The hero turns to the route's first step and the game is told it starts; he waits for
    // it to be shown (Walk takes it).
    void StartStep();
    // The walk ends where he stands; the route stays.
    void StopWalk() { walk_ = WalkState::Stopped; }
    WalkState GetWalkState() const { return walk_; }
    // On his way rather than standing (the map draws him only standing).
    bool IsWalking() const;
    bool WaitsForStep() const { return walk_ == WalkState::Showing || walk_ == WalkState::Halting; }
    // The walk stops after the step being shown.
    void RequestStop();
    // The battle host tells the attacking hero that his battle has started, and has ended. A
    // walk that goes on past the battle its step started waits for its end; one that ends
    // there, or a battle he starts standing, leaves him standing.
    void OnBattleStarted();
    void OnBattleEnded();
    void ContinueMove();
    void ResetPath();
    void SetPath(const Path& planned);

    // What the hero does at the end of a route (and, after a won battle, again).
    void EnterCastle(Castle* castle, bool showScreen);
    void VisitObject(Object* object);
    void PickUpMapItem(MapItem* item, bool afterBattle);
    void EncounterMapGuard(MapGuard* guard, bool skipReaction, Object* cellObject);
    void MeetOwnHero(Hero* other);
    void AttackHero(Hero* other);
    void AttackGarrison(Castle* castle);

    // Parts.
    const HeroTemplate* Template() const { return template_; }
    HeroSkills& Skills() { return skills_; }
    const HeroSkills& Skills() const { return skills_; }
    StatBlock& Base() { return base_; }
    const StatBlock& Base() const { return base_; }
    StatBlock& Bonus() { return bonus_; }
    const StatBlock& Bonus() const { return bonus_; }
    SpellBook& Spells() { return spellBook_; }
    const SpellBook& Spells() const { return spellBook_; }
    HeroArtifacts& Artifacts() { return artifacts_; }
    const HeroArtifacts& Artifacts() const { return artifacts_; }
    TimedEffects& Effects() { return effects_; }
    const TimedEffects& Effects() const { return effects_; }
    Army& GetArmy() { return army_; }
    const Army& GetArmy() const { return army_; }
    Player* Owner() const { return owner_; }
    // Who answers the questions of the hero's player.
    PlayerChoices& Choices() const;
    // Creatures offer to join: when the player takes them (true) they go into the army, or,
    // with no room, as he places them; joined (when given) is how many more of them it holds.
    bool OfferJoiningCreatures(const CreatureStack& stack, const String& title, const String& question,
                               i64* joined = nullptr);
    Point Cell() const { return Point(x, y); }
    const Array<u16>& DailySpells() const { return dailySpells_; }

    // Public state read and written by the map, the screens, the battle and the planners.
    i32 spellBookTab = 0;
    u8 level = 1;
    i64 experience = 0;
    i32 spellPoints = 0;
    String customName;
    u8 facing = 0;
    i32 movementPoints = 0;
    Path path;
    Object* objectUnder = nullptr;  // the construction whose entry cell the hero occupies
    u8 offMap = 1;

private:
    // Pays for the started step, walks it and acts on what it reaches; the walk then goes on,
    // stops, or waits for the battle the step started.
    void TakeStep();
    // What the taken step does at its cell.
    void ActOn(const PathStep& step);
    // Whether the walk stops after the step just taken: asked to, the route done or too dear
    // for today, or something new in sight.
    bool ShouldStop(bool asked);
    // Something that came into sight stops the walk: anything for a computer player, an object
    // on the route for a person.
    bool CheckNewObjects();
    void EndDailySpells();
    void UpgradeChosen(const LevelUpChoice& choice);

    const HeroTemplate* template_;
    HeroSkills skills_;
    StatBlock base_;
    StatBlock bonus_;
    SpellBook spellBook_;
    Army army_;
    HeroArtifacts artifacts_;
    TimedEffects effects_;
    Player* owner_ = nullptr;
    WalkState walk_ = WalkState::Stopped;
    Array<u16> dailySpells_;
};
