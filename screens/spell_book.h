// The spell book: the spells a hero knows, grouped by school, with the details of the selected
// one and whether the hero can cast it now. SpellBookPanel is the reusable control (the hero
// screen shows one with every spell); SpellBookDialog is the modal choice of a spell to cast on
// the adventure map (mode 1) or in battle (mode 2, with a sixth tab of the spells cast there).
#pragma once

#include "engine/ui/button.h"
#include "engine/ui/dialog.h"
#include "engine/ui/list_box.h"
#include "engine/util/array.h"
#include "engine/util/string.h"

class GameDatabase;
class Hero;
class IconTabBar;
class SkinnedScrollBar;
class TextButton;

// Kind masks: which spells a book lists.
enum SpellKindMask : i32 { kOverlandSpells = 1, kCombatSpells = 2, kAllSpells = 3 };

// Colour of a school's spell names and rows.
u16 SpellSchoolColour(i32 school);
// The hero can cast the spell now: its level is below his mastery of its school and his spell
// points reach its cost. False for no spell (-1) or no hero.
bool CanCastSpell(const Hero* hero, i32 spell);
// The line that tells why a spell's level is beyond the hero: its school and the skill level
// that opens it. Empty for no spell.
String SpellRequirementText(i32 spell);

class SpellList : public ListBox {
public:
    SpellList(UiRoot* root, CommandListener* listener, const Rect& rect, i32 id);

    void DrawBackground(const Rect& rect) override;
    void DrawItem(i32 row, bool selected, const Rect& rect) override;
    i32 GetItemHeight() override { return 15; }
    i32 GetItemCount() override { return static_cast<i32>(spells.Count()); }

    // The tab's spells of the admitted kinds, by level (spells of one level in the hero's order);
    // the first row selected and reported. Nothing without a hero.
    void Fill(i32 kindMask, i32 tab);
    // Binds the hero; the rows are emptied.
    void SetHero(Hero* value);
    i32 GetSelectedSpell() const;

    Array<u16> spells;
    Hero* hero = nullptr;
};

class SpellIconButton : public Button, public CommandListener {
public:
    SpellIconButton(UiRoot* root, const Rect& rect, i32 id);

    void Draw() override;
    // A tap shows the spell's description.
    void OnCommand(Control* sender, i32 code, i32 value) override;

    i32 frameColour = -1;
    i32 spell = -1;
};

class SpellBookPanel : public View, public CommandListener {
public:
    static constexpr i32 kTabCount = 5;
    static constexpr i32 kUsedSpellsTab = 5;

    SpellBookPanel(UiRoot* root, const GameDatabase& database, CommandListener* outer, const Rect& rect, i32 id,
                   Hero* hero, bool combat);

    void Draw() override;
    void OnCommand(Control* sender, i32 code, i32 value) override;

    // Binds the hero, takes his owner's colour and his last tab, and refills.
    void SetHero(Hero* value);
    void RefillList();
    void SelectPrevious();
    void SelectNext();

    // The spells whose effects the pane describes.
    const GameDatabase& database;
    SpellList* list = nullptr;
    SpellIconButton* iconButton = nullptr;
    IconTabBar* tabBar = nullptr;
    SkinnedScrollBar* scrollBar = nullptr;
    i32 kindMask = 0;
    i32 selectedSpell = -1;
    Hero* hero = nullptr;
    CommandListener* outerListener = nullptr;
    bool combat = false;
};

class SpellBookDialog : public Dialog {
public:
    enum : i32 { kAdventure = 1, kBattle = 2 };
    static constexpr i32 kPanelId = 500;
    static constexpr i32 kCast = 2;

    SpellBookDialog(UiRoot* root, const GameDatabase& database, Hero* hero, i32 mode);

    void CreateControls() override;
    bool OnKeyDown(HardwareButton button) override;
    void DrawClient(const Rect& client) override;
    void MeasureClient(Size& size) override { size = Size(280, 195); }
    void OnCommand(Control* sender, i32 code, i32 value) override;

    // The spell chosen; read after the dialog ended with 2.
    i32 GetSelectedSpell() const;
    bool CanCastSelected() const;

    SpellBookPanel* Panel() const { return panel_; }
    TextButton* CastButton() const { return cast_; }

private:
    const GameDatabase& database_;
    Hero* hero_;
    i32 mode_;
    SpellBookPanel* panel_ = nullptr;
    TextButton* cast_ = nullptr;
};
