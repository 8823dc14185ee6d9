/*
 * These tests feed text to the recipe parser and compare the resulting RecipeLine fields, or check
 * the refusal message. One-line cases go through ParseRecipeLine, while the last test writes
 * recipe files to a temporary folder and reads them with ReadRecipes. Success, emptiness and error
 * text are separate results, so a blank line counts as a success that yields no recipe. The folder
 * test builds up state: its later steps depend on the files written before them.
 */
#include "tools/art/recipe.h"

#include <gtest/gtest.h>

#include "support/engine/temp_folder.h"

namespace {

using art::RecipeLine;

// Returns the parsed line by value, so it uses EXPECT rather than ASSERT, which gtest allows only
// in functions returning void. After a failed parse the caller therefore still gets a RecipeLine
// and its own checks run too.
RecipeLine Parse(const std::string& text) {
    RecipeLine r;
    // Starts as true so that a parser that never sets the flag fails the check below.
    bool empty = true;
    std::string error;
    EXPECT_TRUE(art::ParseRecipeLine(text, &r, &empty, &error)) << text << ": " << error;
    EXPECT_FALSE(empty) << text;
    return r;
}

TEST(Recipe, ReadsSourcesRangesAndEveryOption) {
    // A '#' inside a value such as outline=#102030 belongs to the value, while the one after
    // blanks near the end starts a comment. Tabs and runs of spaces both separate fields.
    RecipeLine r = Parse(
        "785\tunits/elves-wood/fighter.png crop=1,2,30,40 fit=height align=bottom dx=-3 dy=4 "
        "box=2,0,40,50 mirror tint=player:2 over=drawn outline=#102030 size=44,56 anchor=0,-38 "
        "trim=top   # the spearman");
    EXPECT_EQ(r.first, 785);
    // A single index is stored as a range of one, so first and last are equal.
    EXPECT_EQ(r.last, 785);
    EXPECT_EQ(r.kind, RecipeLine::kCollection);
    EXPECT_EQ(r.source, "units/elves-wood/fighter.png");
    EXPECT_TRUE(r.crop.set);
    EXPECT_EQ(std::vector<int>({r.crop.x, r.crop.y, r.crop.w, r.crop.h}), std::vector<int>({1, 2, 30, 40}));
    EXPECT_EQ(r.fit, RecipeLine::kHeight);
    EXPECT_EQ(r.align, RecipeLine::kBottom);
    EXPECT_EQ(r.dx, -3);
    EXPECT_EQ(r.dy, 4);
    EXPECT_EQ(std::vector<int>({r.box.x, r.box.y, r.box.w, r.box.h}), std::vector<int>({2, 0, 40, 50}));
    EXPECT_TRUE(r.mirror);
    EXPECT_EQ(r.tintPlayer, 2);
    EXPECT_TRUE(r.overDrawn);
    EXPECT_TRUE(r.outline);
    EXPECT_EQ(r.outlineColour.r, 0x10);
    EXPECT_EQ(r.outlineColour.b, 0x30);
    EXPECT_TRUE(r.hasSize && r.hasAnchor && r.trimTop);
    EXPECT_EQ(r.anchorY, -38);

    // Assigning a newly built line drops the options of the previous one. The index range is the
    // destination, and bank:785 gives just the first source index.
    r = Parse("1010-1054 bank:785 mirror");
    EXPECT_EQ(r.kind, RecipeLine::kBank);
    EXPECT_EQ(r.bankFirst, 785);
    EXPECT_EQ(r.last, 1054);

    r = Parse("  20-22  drawn");
    EXPECT_EQ(r.kind, RecipeLine::kDrawn);
    EXPECT_EQ(r.first, 20);

    // The tint option has several forms. A colour with an amount is appended to mixes, but
    // tint=team: sets its own fields and takes no place there, so the third tint here becomes
    // mixes[1]. An amount of 1 is still accepted; the malformed cases below show 1.5 refused.
    r = Parse("5 items/ring.png tint=#ff0000,0.25 via=selection scale=0.5 tint=team:#00ff00 tint=#0000ff,1");
    ASSERT_EQ(r.mixes.size(), 2u);  // mixes apply in their order
    EXPECT_EQ(r.mixes[0].colour.r, 255);
    EXPECT_DOUBLE_EQ(r.mixes[0].amount, 0.25);
    EXPECT_EQ(r.mixes[1].colour.b, 255);
    EXPECT_TRUE(r.tintTeam);
    EXPECT_EQ(r.tintTeamColour.g, 255);
    EXPECT_EQ(r.via, "selection");
    EXPECT_DOUBLE_EQ(r.scale, 0.5);
    EXPECT_EQ(r.align, RecipeLine::kCentre);  // the defaults
    EXPECT_EQ(r.fit, RecipeLine::kContain);

    // Blank and comment lines succeed, and the flag alone tells the caller to skip them. It starts
    // as false here, the opposite of Parse, so the parser has to set it. The last text ends in a
    // carriage return, as lines of a file with Windows line endings do.
    for (const char* blank : {"", "   ", "# a comment", "\t# indented comment\r"}) {
        bool empty = false;
        std::string error;
        EXPECT_TRUE(art::ParseRecipeLine(blank, &r, &empty, &error)) << blank;
        EXPECT_TRUE(empty) << blank;
    }
}

TEST(Recipe, MalformedLinesSayWhatIsWrong) {
    // The second field is a fragment that the message must contain, not the whole message, so
    // wording around it can change freely. Several cases sit just past a limit: player:6, a crop
    // of zero width, or a range that runs backwards (12-10). For bank:13 the source lies inside
    // the destination range 12-14.
    struct Case {
        const char* line;
        const char* says;
    } cases[] = {
        {"abc units/a.png", "bad index"},
        {"12-10 units/a.png", "bad index"},
        {"-3 units/a.png", "bad index"},
        {"70000 units/a.png", "bad index"},
        {"12", "no source"},
        {"12 /usr/share/a.png", "bad source"},
        {"12 ../secret.png", "bad source"},
        {"12 bank:x", "bank:N"},
        {"12-14 bank:13", "overlaps"},
        {"12 drawn mirror", "drawn picture takes no options"},
        {"12 a.png crop=1,2,3", "crop="},
        {"12 a.png crop=0,0,0,5", "crop="},
        {"12 a.png crop=0,0,100000,100000", "crop="},
        {"12 a.png box=-1,0,4,4", "box="},
        {"12 a.png fit=stretch", "fit="},
        {"12 a.png align=left", "align="},
        {"12 a.png dx=two", "whole number"},
        {"12 a.png tint=player:6", "player:N"},
        {"12 a.png tint=#ff00ff", "tint="},
        {"12 a.png tint=#ff00ff,1.5", "tint="},
        {"12 a.png tint=#ff00zz,0.5", "tint="},
        {"12 a.png tint=team:green", "tint=team:#rrggbb"},
        {"12 a.png over=file", "over=drawn"},
        {"12 a.png outline=red", "outline="},
        {"12 a.png via=nosuchimporter", "no importer"},
        {"12 a.png size=44", "size="},
        {"12 a.png scale=0", "scale="},
        {"12 a.png trim=bottom", "trim=top"},
        {"12 a.png sparkle", "unknown option"},
        {"12 a.png colour=#ffffff", "unknown option"},
    };
    for (const Case& c : cases) {
        RecipeLine r;
        bool empty = true;
        std::string error;
        EXPECT_FALSE(art::ParseRecipeLine(c.line, &r, &empty, &error)) << c.line;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.line << " -> " << error;
    }
}

// The b file is written before the a file, so the expected order can't come from creation order.
// The .md file must be skipped, as its text would add a line or an error.
TEST(Recipe, FilesAreReadInNameOrderAndErrorsNameFileAndLine) {
    TempFolder folder;
    ASSERT_TRUE(folder.Write("b_units.txt", "# units\n\n30 units/b.png\n31-32 bank:28\n"));
    ASSERT_TRUE(folder.Write("a_icons.txt", "10 icons/a.png\n11 drawn\n"));
    ASSERT_TRUE(folder.Write("notes.md", "99 this is not a recipe\n"));
    std::vector<RecipeLine> lines;
    std::string error;
    ASSERT_TRUE(art::ReadRecipes(folder.NativePath(""), &lines, &error)) << error;
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].Where(), "a_icons.txt:1");
    EXPECT_EQ(lines[1].first, 11);
    EXPECT_EQ(lines[2].Where(), "b_units.txt:3");
    EXPECT_EQ(lines[3].Where(), "b_units.txt:4");

    ASSERT_TRUE(folder.Write("c_more.txt", "40 a.png\n41 a.png fit=sideways\n"));
    EXPECT_FALSE(art::ReadRecipes(folder.NativePath(""), &lines, &error));
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // message begins with the file and line.
    EXPECT_EQ(error.rfind("c_more.txt:2: ", 0), 0u) << error;

    // An index given twice, within a range or across files, is refused with both places.
    ASSERT_TRUE(folder.Write("c_more.txt", "40 a.png\n29-31 a.png\n"));
    EXPECT_FALSE(art::ReadRecipes(folder.NativePath(""), &lines, &error));
    EXPECT_NE(error.find("c_more.txt:2: index 30 already given at b_units.txt:3"), std::string::npos) << error;

    // No recipe folder: nothing to import.
    EXPECT_TRUE(art::ReadRecipes(folder.NativePath("absent"), &lines, &error));
    // The vector is the one used for the earlier reads, so entries left over from them would show
    // here.
    EXPECT_TRUE(lines.empty());
}

}  // namespace
