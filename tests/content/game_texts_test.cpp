// Our own texts in the built language file: the tavern's rumours and the scroll's message say
// what the rules do, and each rumour fits the place the tavern page gives it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gfx/font_set.h"
#include "engine/platform/text_table.h"
#include "engine/ui/text_styles.h"
#include "engine/util/string.h"
#include "tools/lib/language_writer.h"
#include "world/building.h"
#include "world/building_tables.h"
#include "world/game_database.h"
#include "world/object_template.h"
#include "world/own_cnst_template.h"
#include "world/vis_cnst_template.h"

namespace {

constexpr u32 kRumoursHeading = 982;
constexpr u32 kFirstRumour = 983;
constexpr u32 kRumours = 39;

class GameTexts : public ::testing::Test {
protected:
    void SetUp() override {
        std::u16string folder;
        ASSERT_TRUE(tools::Utf8ToUtf16(std::string(TW_GAME_DIR) + "/", &folder));
        ASSERT_TRUE(texts.LoadFile(String::Concat(String(folder.c_str()), String(u"english.lng"))));
        ASSERT_TRUE(fonts.Load(String(folder.c_str())));
    }
    std::string Utf8(u32 n) const {
        const String& s = texts.Get(n);
        return tools::Utf16ToUtf8(std::u16string(s.Chars(), s.Length()));
    }
    TextTable texts;
    FontSet fonts;
};

bool Has(const std::string& text, const std::string& words) { return text.find(words) != std::string::npos; }

// The rumour is wrapped into 150 x 87 pixels below the heading (the tavern page is 182 high, the
// box starts 90 down and leaves 5 at the bottom).
TEST_F(GameTexts, EveryRumourFitsUnderTheHeading) {
    const i32 width = 150, height = 182 - 95;
    const i32 heading = fonts.MeasureWrapped(texts.Get(kRumoursHeading), width, SmallHighlightTextStyle).height;
    for (u32 i = 0; i < kRumours; ++i) {
        const Size used = fonts.MeasureWrapped(texts.Get(kFirstRumour + i), width, SmallBodyTextStyle);
        EXPECT_GT(used.height, 0) << "rumour " << i;
        EXPECT_LE(used.height, height - heading) << "rumour " << i << ": " << Utf8(kFirstRumour + i);
    }
}

// What a rumour tells of the rules holds: a surrendering hero keeps his army, and a castle with a
// hero in it is defended by his army alone, its garrison sitting the siege out.
TEST_F(GameTexts, RumoursTellTheRulesAsTheyAre) {
    struct Rule {
        const char* what;
        std::vector<std::string> allOf;   // in one rumour
        std::vector<std::string> noneOf;  // in any rumour that speaks of it
    } rules[] = {
        {"a surrender keeps the army", {"surrender", "keeps"}, {"army is lost", "loses his army", "lose the army"}},
        {"a hero in a castle defends it, not the garrison",
         {"castle", "his own army", "garrison does not fight"},
         {"garrison fights", "garrison defends"}},
    };
    for (const Rule& rule : rules) {
        SCOPED_TRACE(rule.what);
        int told = 0;
        for (u32 i = 0; i < kRumours; ++i) {
            const std::string text = Utf8(kFirstRumour + i);
            bool all = true;
            for (const std::string& w : rule.allOf) all = all && Has(text, w);
            if (all) ++told;
            for (const std::string& w : rule.noneOf) EXPECT_FALSE(Has(text, w)) << "rumour " << i << ": " << text;
        }
        EXPECT_GE(told, 1) << "no rumour tells it";
    }
}

// A scroll of a spell the hero knows is used up and teaches nothing: its message, the same for
// both, must not claim that it teaches.
TEST_F(GameTexts, TheScrollsMessageHoldsForASpellAlreadyKnown) {
    const std::string text = Utf8(372);
    EXPECT_FALSE(Has(text, "teaches your hero")) << text;
    EXPECT_TRUE(Has(text, "not know") || Has(text, "already")) << text;
}

// A castle's own buildings are named apart from the constructions met on the map: a player who
// reads "Iron Mine" in the build list looks for it on the map. (A castle's dwelling may share
// its name with a map's dwelling of the same creatures.)
TEST_F(GameTexts, NoCastleBuildingIsNamedAsAMapConstruction) {
    std::u16string folder;
    ASSERT_TRUE(tools::Utf8ToUtf16(std::string(TW_GAME_DIR) + "/", &folder));
    GameDatabase shipped;
    ASSERT_EQ(shipped.LoadFrom(String(folder.c_str())), 1) << shipped.LoadError();
    std::vector<const ObjectTemplate*> constructions;
    for (const OwnCnstTemplate* t : shipped.ownCnstTemplates)
        if (t) constructions.push_back(t);
    for (const VisCnstTemplate* t : shipped.visCnstTemplates)
        if (t) constructions.push_back(t);
    ASSERT_FALSE(constructions.empty());
    for (i32 type = kLastDwelling + 1; type <= kUpperTower; ++type) {
        const u32 name = static_cast<u32>(BuildingNameText(type));
        if (texts.Get(name).IsEmpty()) continue;
        for (const ObjectTemplate* t : constructions)
            EXPECT_FALSE(texts.Get(name) == texts.Get(static_cast<u32>(t->nameText)))
                << "building " << type << " and the map's " << Utf8(static_cast<u32>(t->nameText));
    }
}

}  // namespace
