// Game screen 4: one hero of the current player on four pages (skills and army, equipment,
// spells, an empty disabled fourth), with a name bar stepping between the player's heroes, a
// portrait panel with the primary stats and a toolbar with the hero list, the page tabs,
// dismissal and closing. The widgets act on the hero directly; nothing is written back.
#pragma once

#include "engine/gfx/sprite_store.h"
#include "engine/ui/button.h"
#include "engine/ui/command_listener.h"
#include "engine/ui/game_screen.h"
#include "engine/ui/view.h"
#include "screens/artifact_widgets.h"
#include "engine/util/string.h"
#include "world/hero_template.h"

class ArmyStrip;
class GameDatabase;
class GameShell;
class Hero;
class HeroButton;
class IconTabBar;
class ToggleButton;

// A page of the hero screen: hidden until chosen, at (57, 22, 263, 197).
class HeroScreenPage : public View {
public:
    static constexpr i32 kX = 57, kY = 22, kWidth = 263, kHeight = 197;

    explicit HeroScreenPage(UiRoot* root);
    void Draw() override;
    virtual void OnShow() {}
    virtual void SetHero() {}
    void Bind(Hero* value) {
        hero = value;
        SetHero();
    }

    Hero* hero = nullptr;
};

// The tiles of the skills page: a bevelled button over one value of the hero.
class HeroStatTile : public Button {
public:
    HeroStatTile(UiRoot* root, CommandListener* listener, const Rect& rect, i32 id);
    void SetHero(Hero* value) {
        hero = value;
        dirty = 1;
    }

    Hero* hero = nullptr;

protected:
    // The bevel; false when there is no hero to show.
    bool DrawFrame();
    // A picture raised by `lift` over the value box with the value, or the value and its
    // maximum ("%d/%d").
    void DrawValueTile(SpriteId picture, i32 lift, i64 value);
    void DrawValueTile(SpriteId picture, i32 lift, i64 value, i64 maximum);

private:
    void DrawValueTile(SpriteId picture, i32 lift, i64 value, bool pair, i64 maximum);
};

class HeroExperienceTile : public HeroStatTile {
public:
    using HeroStatTile::HeroStatTile;
    void Draw() override;
};
class HeroSpellPointsTile : public HeroStatTile {
public:
    using HeroStatTile::HeroStatTile;
    void Draw() override;
};
class HeroMovementTile : public HeroStatTile {
public:
    using HeroStatTile::HeroStatTile;
    void Draw() override;
};
class HeroMoraleTile : public HeroStatTile {
public:
    using HeroStatTile::HeroStatTile;
    void Draw() override;
};
class HeroLuckTile : public HeroStatTile {
public:
    using HeroStatTile::HeroStatTile;
    void Draw() override;
};

// One of the eight secondary skill cells.
class HeroSkillSlot : public Button {
public:
    HeroSkillSlot(UiRoot* root, CommandListener* listener, const Rect& rect, i32 id);
    void Draw() override;

    const SecondarySkill* skill = nullptr;
};

class HeroSkillsPage : public HeroScreenPage, public CommandListener {
public:
    enum : i32 { kStripId = 101, kSplitId = 102, kFirstSkillId = 110, kExperienceId = 120 };

    explicit HeroSkillsPage(UiRoot* root);
    void SetHero() override;
    void OnCommand(Control* sender, i32 code, i32 value) override;

    ArmyStrip* strip = nullptr;
    ToggleButton* split = nullptr;
    HeroSkillSlot* skills[8] = {};
    HeroStatTile* tiles[5] = {};
};

class HeroArtifactsPage : public HeroScreenPage, public CommandListener {
public:
    static constexpr i32 kSlots = 14;

    HeroArtifactsPage(UiRoot* root, const GameDatabase& database);
    void Draw() override;
    void SetHero() override;
    void OnCommand(Control*, i32, i32) override {}

    ArtifactDragGroup group;
    EquipSlot* slots[kSlots] = {};
    ArtifactBackpack* backpack = nullptr;
};

class SpellBookPanel;

class HeroSpellsPage : public HeroScreenPage {
public:
    HeroSpellsPage(UiRoot* root, const GameDatabase& database);
    void SetHero() override;
    // The spell before (-1) or after (1) the chosen one.
    void SelectNeighbour(i32 step);

    SpellBookPanel* panel = nullptr;
};

class HeroScreenToolbar : public View {
public:
    HeroScreenToolbar(UiRoot* root, CommandListener* listener, const Rect& rect);
    void Draw() override;
    void SetHero(Hero* value);

    IconTabBar* tabs = nullptr;
    HeroButton* heroButton = nullptr;
    Hero* hero = nullptr;
};

class HeroNameBar : public View {
public:
    HeroNameBar(UiRoot* root, CommandListener* listener, const Rect& rect);
    void Draw() override;

    Hero* hero = nullptr;
};

class HeroPortraitPanel : public View, public CommandListener {
public:
    HeroPortraitPanel(UiRoot* root, const Rect& rect);
    void Draw() override;
    void OnCommand(Control*, i32, i32) override {}

    Hero* hero = nullptr;
};

class HeroScreen : public GameScreen {
public:
    enum : i32 {
        kPageCount = 4,
        kHeroListId = 150,
        kTabsId = 103,
        kDismissId = 104,
        kCloseId = 65842,
        kPreviousId = 201,
        kNextId = 202,
    };
    static constexpr i32 kDismissQuestionText = 54;

    HeroScreen(UiRoot* root, GameShell& shell);

    void Draw() override;
    bool OnKeyDown(HardwareButton button) override;
    void OnCommand(Control* sender, i32 code, i32 value) override;

    void SetHero(Hero* value);
    void SelectPage(i32 page);
    void PrevPage();
    void NextPage();

    Hero* hero = nullptr;
    i32 shownPage = -1;
    HeroScreenPage* pages[kPageCount] = {};
    HeroPortraitPanel* portrait = nullptr;
    HeroNameBar* nameBar = nullptr;
    HeroScreenToolbar* toolbar = nullptr;

private:
    GameShell& shell_;
};

// The line of the name bars: class, name and level in their markup, the name cut to keep the
// line within the width.
String HeroTitleLine(const Hero* hero, i32 width);
