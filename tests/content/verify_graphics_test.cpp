/*
 * Writes small sprite banks to a temporary folder and checks that the verifier accepts fitting
 * sprites and names the unfit ones. The fixture keeps the pictures in a writer; a test changes
 * them there, and Verify writes the bank again, checks it against the given rows and returns the
 * failures as one string, empty when all is well. Two further tests stand apart from that folder:
 * one turns art list rows into requirements, the other checks the fonts of the built game folder.
 */
#include "tools/lib/verify_graphics.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tools/lib/sprite_bank_writer.h"
#include "world/creature_info.h"

namespace {

tools::SpriteImage Filled(int w, int h, bool rle) {
    tools::SpriteImage image(w, h, rle);
    // Sets each pixel, so a run-length picture made here is not mistaken for an empty placeholder,
    // as the untouched sprite 3 is.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.Set(x, y, 0x07E0);
    return image;
}

// A small bank written by the real writer and read back by the game's loader.
class SpriteFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep tests that run at the same time out of each other's
        // folders.
        dir_ =
            std::filesystem::temp_directory_path() / ("tw_verify_sprites_" + std::to_string(::getpid()) + "_" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
        writer_.Set(0, Filled(40, 20, false));           // a terrain picture
        writer_.Set(1, Filled(40, 20, true));            // its mask
        writer_.Set(2, Filled(12, 9, true));             // a shadowed picture
        writer_.Set(3, tools::SpriteImage(6, 6, true));  // run-length without one opaque pixel
        writer_.Set(5, Filled(3, 3, false));             // 4 is left an unset placeholder
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string Verify(const char* required_rows, bool append_byte = false) {
        std::string error;
        // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and this
        // method returns a string.
        EXPECT_TRUE(writer_.Write((dir_ / "game.gfx").string(), &error)) << error;
        // The extra byte goes in after the bank is written, so the records themselves stay intact
        // and the trailing byte is the one thing wrong.
        if (append_byte) {
            std::ofstream out(dir_ / "game.gfx", std::ios::binary | std::ios::app);
            out.put('\0');
        }
        tools::RequiredList required;
        EXPECT_TRUE(tools::ParseRequired(required_rows, &required, &error)) << error;
        tools::VerifyReport report;
        tools::VerifySpriteFile(dir_.string(), required, &report);
        std::string all;
        for (const auto& f : report.Failures()) all += f + "\n";
        return all;
    }

    std::filesystem::path dir_;
    tools::SpriteBankWriter writer_;
};

TEST_F(SpriteFolder, PassesWhenEverySpriteFitsItsUse) {
    // The fields are kind, number, a column left blank for sprites, coding and size. A blank size
    // accepts any size, and "any" accepts either coding, as for sprite 5.
    EXPECT_EQ(Verify("sprite\t0\t\tplain\t40x20\nsprite\t1\t\trle\t40x20\nsprite\t2\t\trle\t\n"
                     "sprite\t5\t\tany\t\n"),
              "");
}

TEST_F(SpriteFolder, FailsOnMissingPlaceholderMiscodedOrMissizedSprites) {
    struct Case {
        const char* row;
        const char* failurePart;
    };
    // Each case asks for a single sprite, so a failure can't come from another row. The last one
    // has the right coding and fails on size alone.
    const Case cases[] = {
        {"sprite\t6\t\tany\t\n", "sprite 6 is missing"},
        {"sprite\t4\t\tany\t\n", "sprite 4 is an empty placeholder"},
        {"sprite\t3\t\trle\t\n", "sprite 3 is an empty placeholder"},
        {"sprite\t0\t\trle\t\n", "sprite 0 is plain coded"},
        {"sprite\t2\t\tplain\t\n", "sprite 2 is run-length coded"},
        {"sprite\t2\t\trle\t40x20\n", "sprite 2 is 12 x 9"},
    };
    for (const auto& c : cases) {
        const std::string failures = Verify(c.row);
        EXPECT_NE(failures.find(c.failurePart), std::string::npos) << c.row << " -> " << failures;
    }
}

TEST_F(SpriteFolder, FailsOnBytesAfterTheRecordsAndOnAMissingFile) {
    EXPECT_NE(Verify("sprite\t0\t\tany\t\n", true).find("1 bytes after"), std::string::npos);
    std::filesystem::remove(dir_ / "game.gfx");
    tools::RequiredList none;
    tools::VerifyReport report;
    // Even with nothing required, a missing bank is a failure.
    tools::VerifySpriteFile(dir_.string(), none, &report);
    // Must stop the test here, since the next line reads the first failure.
    ASSERT_FALSE(report.Ok());
    EXPECT_NE(report.Failures()[0].find("missing"), std::string::npos);
}

// A picture of one colour from a table whose colours lie far apart, by number.
tools::SpriteImage Coloured(int w, int h, int n) {
    tools::SpriteImage image(w, h, true);
    // Splits n into three base-4 digits, one for each colour field, so numbers below 64 give
    // different colours. For n = 57 the digits are 1, 2 and 3, which give 10, 40 and 30; the
    // largest values, 30, 60 and 30, still fit their 5, 6 and 5 bits.
    const u16 colour = static_cast<u16>(((n % 4) * 10) << 11 | (((n / 4) % 4) * 20) << 5 | (n / 16) * 10);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.Set(x, y, colour);
    return image;
}

TEST_F(SpriteFolder, SpellIconsAndTheFiguresOfAFactionMustLookApart) {
    // Spell icons take 727 to 784 and creature figures 785 to 829, directly after them. Calling
    // this again undoes the copies a test has put in.
    auto fill = [this] {
        for (int i = 0; i < 58; ++i) writer_.Set(727 + i, Coloured(40, 30, i));
        for (int c = 0; c < 45; ++c) writer_.Set(785 + c, Coloured(44, 40, c));
    };
    fill();
    // The empty list shows that the likeness check needs no rows. This pass also proves that the
    // failures below come from the swapped pictures.
    EXPECT_EQ(Verify(""), "");
    // Creatures 0 and 1 share a faction, 0 and 6 do not.
    ASSERT_EQ(kCreatureInfo[0].faction, kCreatureInfo[1].faction);
    // If the creature table changed its factions, the pairs below would no longer test the rule,
    // so the test stops here.
    ASSERT_NE(kCreatureInfo[0].faction, kCreatureInfo[6].faction);
    writer_.Set(727 + 5, Coloured(40, 30, 9));
    // Creatures 0, 1 and 6 now share one picture, yet just the pair within a faction may be
    // reported. The space after the second number in the searches keeps 1 from matching 10 to 19.
    writer_.Set(785 + 1, Coloured(44, 40, 0));
    writer_.Set(785 + 6, Coloured(44, 40, 0));
    const std::string failures = Verify("");
    EXPECT_NE(failures.find("spells 5 and 9"), std::string::npos) << failures;
    EXPECT_NE(failures.find("creatures 0 and 1 "), std::string::npos) << failures;
    EXPECT_EQ(failures.find("creatures 0 and 6 "), std::string::npos) << failures;
    EXPECT_EQ(failures.find("creatures 1 and 6 "), std::string::npos) << failures;
    // A small difference is still alike: a tenth of the picture at least must differ.
    fill();
    tools::SpriteImage nearly = Coloured(40, 30, 9);
    // One row is 40 of 1200 pixels, a thirtieth of the picture, so it is still below the tenth
    // that is needed.
    for (int x = 0; x < 40; ++x) nearly.Set(x, 0, 0xFFFF);
    writer_.Set(727 + 5, nearly);
    EXPECT_NE(Verify("").find("spells 5 and 9"), std::string::npos);
}

TEST(RequestedSprites, RowsOfTheArtListBecomeRequirements) {
    tools::RequiredList list;
    std::string error;
    ASSERT_TRUE(tools::ParseRequired("sprite\t1\t\tany\t\n", &list, &error)) << error;
    ASSERT_TRUE(
        tools::ParseRequestedSprites("index\tkind\twidth\theight\tanchor_x\tanchor_y\tcoding\tdescription\n"
                                     "1335\tportrait_small\t32\t20\t0\t0\trle\ta hero\n"
                                     "1336\tpicture\t48\t48\t-3\t0\tplain\tanother\n",
                                     &list, &error))
        << error;
    // The rows are added after the sprite already in the list, and the header line is skipped.
    ASSERT_EQ(list.sprites.size(), 3u);
    EXPECT_EQ(list.sprites[1].index, 1335);
    EXPECT_EQ(list.sprites[1].coding, tools::SpriteCoding::RunLength);
    EXPECT_EQ(list.sprites[1].width, 32);
    EXPECT_EQ(list.sprites[2].coding, tools::SpriteCoding::Plain);
    EXPECT_EQ(list.sprites[2].height, 48);

    // In order: a number already in the list, a coding that the required list allows but the art
    // list does not, a width that is no number, and a row cut short. The "h" stands in the
    // header's place.
    const char* bad[] = {"h\n1\tdup\t1\t1\t0\t0\trle\tx\n", "h\n7\tk\t1\t1\t0\t0\tany\tx\n",
                         "h\n7\tk\twide\t1\t0\t0\trle\tx\n", "h\n7\tk\t1\t1\n"};
    for (const char* rows : bad) {
        // Each case works on its own copy, so rows accepted from one can't make another fail.
        tools::RequiredList again = list;
        EXPECT_FALSE(tools::ParseRequestedSprites(rows, &again, &error)) << rows;
    }
}

TEST(FontFiles, BuiltFontsLoadToTheirEndWithEveryGlyph) {
    tools::RequiredList none;
    tools::VerifyReport report;
    tools::VerifyFontFiles(TW_GAME_DIR, none, &report);
    for (const auto& f : report.Failures()) ADD_FAILURE() << f;
}

}  // namespace
