// The stock message boxes: their sizes, buttons and results, and how one looks when drawn.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/gfx/font_set.h"
#include "engine/gfx/image16.h"
#include "engine/gfx/sprite_store.h"
#include "engine/platform/text_table.h"
#include "engine/ui/message_dialog.h"
#include "engine/ui/picture_message_dialog.h"
#include "engine/ui/question_dialog.h"
#include "engine/ui/text_button.h"
#include "engine/ui/text_styles.h"
#include "engine/ui/three_text_dialog.h"
#include "support/engine/ui_harness.h"
#include "ui_test_views.h"

namespace {

// Makes a text of exactly n characters with a space at every sixth, so that it can wrap between
// words. Chars(7) is "aaaaa a", and Chars(0) is empty.
String Chars(u32 n) {
    std::u16string s;
    for (u32 i = 0; i < n; ++i) s.push_back(i % 6 == 5 ? u' ' : u'a');
    return String(s.c_str());
}

// The fonts, texts and pictures are loaded once for the whole suite and freed after its last test.
// The result is kept in a static because SetUp has to refuse each test by itself when loading
// failed.
class DialogTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { contentLoaded = UiHarness::LoadGameContent(); }
    static void TearDownTestSuite() { UiHarness::FreeGameContent(); }
    void SetUp() override {
        ASSERT_TRUE(contentLoaded) << "the built game folder holds fonts and texts";
        ASSERT_TRUE(ui.Ok());
        ui.Root().SetMainView(&screen);
    }
    // Expected heights are measured with the same fonts the dialogs use, so the tests check the
    // layout and do not depend on the fonts' sizes.
    static i32 Wrapped(const String& text, i32 width, const TextStyle& style) {
        return TheFontSet.MeasureWrapped(text, width, style).height;
    }
    static bool contentLoaded;
    UiHarness ui;
    RecordingScreen screen{&ui.Root()};
};
bool DialogTest::contentLoaded = false;

TEST_F(DialogTest, ClientWidthFollowsTheTextLength) {
    struct Case {
        u32 length;
        // Up to 20 characters the width is 130. The longer cases follow 130 + length / 4, held at
        // 200: 21 gives 135, 279 gives 199, and 280 reaches the limit.
        i32 width;
    } cases[] = {{0, 130}, {20, 130}, {21, 135}, {100, 155}, {279, 199}, {280, 200}, {1000, 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        EXPECT_EQ(MessageDialog::ClientWidthFor(c.length), c.width);
        MessageDialog d(&ui.Root(), String(), Chars(c.length), -1);
        Size client;
        d.MeasureClient(client);
        EXPECT_EQ(client.width, c.width);
        Size whole;
        d.Measure(whole);
        // The frame adds 10 px on the left and 10 on the right.
        EXPECT_EQ(whole.width, c.width + 20);
    }
}

TEST_F(DialogTest, HeightsOfTitleTextAndButtonRow) {
    Size s;
    MessageDialog empty(&ui.Root(), String(), String(), -1);
    empty.MeasureClient(s);
    // With no texts just the 15 px button row is left. The frame adds 14 px above and below, which
    // makes 15 + 28 = 43.
    EXPECT_EQ(s, Size(130, 15));
    empty.Measure(s);
    EXPECT_EQ(s, Size(150, 43));
    EXPECT_EQ(empty.GetClientRect(), Rect(10, 14, 130, 15));

    const String title(u"A title"), text(u"A body text long enough to wrap over several lines, surely.");
    MessageDialog noTitle(&ui.Root(), String(), text, -1);
    noTitle.MeasureClient(s);
    // The body text alone sets the width, and the title is wrapped to it as well.
    const i32 w = MessageDialog::ClientWidthFor(text.Length());
    EXPECT_EQ(s.height, Wrapped(text, w, BodyTextStyle) + 10 + 15) << "no gap above the text without a title";
    MessageDialog both(&ui.Root(), title, text, 2);
    both.MeasureClient(s);
    EXPECT_EQ(s.height, Wrapped(title, w, TitleTextStyle) + 10 + Wrapped(text, w, BodyTextStyle) + 10 + 15);

    PictureMessageDialog picture(&ui.Root(), title, text, 1, -1);
    Size p;
    picture.MeasureClient(p);
    EXPECT_EQ(p.width, s.width) << "not widened for the picture";
    // The picture is one more block in the column: its own height and a 10 px gap.
    EXPECT_EQ(p.height, s.height + TheSpriteStore.GetSize(1).height + 10);

    const String third(u"Something highlighted");
    ThreeTextDialog onlyThird(&ui.Root(), String(), String(), third, -1);
    onlyThird.MeasureClient(s);
    // Empty texts take neither height nor gap. The third text has 21 characters, which would make
    // a body text 135 wide, but the width stays 130 because it does not count.
    EXPECT_EQ(s, Size(130, Wrapped(third, 130, HighlightTextStyle) + 10 + 15));
}

TEST_F(DialogTest, MessageEndsWithOkFromItsButton) {
    MessageDialog d(&ui.Root(), String(u"Title"), String(u"Text"), -1);
    Rect ok;
    // RunModal does not return until the dialog ends, so the input has to come from a script step
    // that runs while it is shown. The button's place is noted there and compared afterwards.
    ui.Script({[&] {
        ASSERT_EQ(d.children.Count(), 1u);
        ok = d.children[0]->GetScreenRect();
        EXPECT_EQ(static_cast<TextButton*>(d.children[0])->text, MessageDialog::kOkText);
        ui.Tap(ok.x + 5, ok.y + 5);
    }});
    EXPECT_EQ(d.RunModal(), DialogOk);
    const Rect c = d.GetClientRect();
    // The button is 40 x 15 and centred. Its top is 16 px above the client's bottom, so one row of
    // pixels stays free under it.
    EXPECT_EQ(ok, Rect(d.x + c.x + c.width / 2 - 20, d.y + c.y + c.height - 16, 40, 15));
}

TEST_F(DialogTest, QuestionButtonsAndResults) {
    for (i32 want : {DialogYes, DialogNo}) {
        QuestionDialog q(&ui.Root(), String(u"Really?"), String(u"Are you sure?"), 0);
        ui.Script({[&] {
            ASSERT_EQ(q.children.Count(), 2u);
            const Rect yes = q.children[0]->GetScreenRect(), no = q.children[1]->GetScreenRect();
            const Rect c = q.GetClientRect();
            const i32 centre = q.x + c.x + c.width / 2;
            EXPECT_EQ(no.x - (yes.x + yes.width), 10) << "10 px apart";
            // The gap is split evenly, 5 px on each side of the centre line.
            EXPECT_EQ(centre - (yes.x + yes.width), no.x - centre) << "symmetric about the centre";
            EXPECT_EQ(yes.y, no.y);
            const Rect& hit = want == DialogYes ? yes : no;
            ui.Tap(hit.x + 20, hit.y + 7);
        }});
        EXPECT_EQ(q.RunModal(), want);
    }
}

TEST_F(DialogTest, ButtonsAreNotHandledAndTapsOutsideDoNothing) {
    MessageDialog d(&ui.Root(), String(), String(u"Text"), -1);
    // The empty step stands between the input and EndModal, so that the key and the tap are dealt
    // with while the dialog is still up. The 9 shows that RunModal passes on whatever value
    // EndModal was given.
    ui.Script({[&] {
                   ui.KeyPress(BTN_ENTER);
                   ui.Tap(2, 2);
               },
               [] {}, [&] { d.EndModal(9); }});
    EXPECT_EQ(d.RunModal(), 9);
    EXPECT_EQ(ui.Handler().keys.size(), 2u) << "hardware buttons pass to the game";
    // The tap at (2, 2) is outside the dialog, yet it does not reach the screen below.
    EXPECT_TRUE(screen.pen.empty());
}

TEST_F(DialogTest, QuitWhileShownGivesMinusOne) {
    QuestionDialog q(&ui.Root(), String(), String(u"Quit?"), -1);
    // Closing the window ends the dialog without either button, and the caller must be able to
    // tell this from a No.
    ui.Script({[&] { ui.CloseWindow(); }});
    EXPECT_EQ(q.RunModal(), DialogQuit);
}

TEST_F(DialogTest, PictureLandsAboveTheButtonRowCentred) {
    if (!UiHarness::HasGamePictures()) GTEST_SKIP() << "no game.gfx built";
    const SpriteId picture = 1287;  // a resource icon
    const Size size = TheSpriteStore.GetSize(picture);
    ASSERT_GT(size.width, 0);
    PictureMessageDialog d(&ui.Root(), String(u"Found"), String(u"Something shiny."), picture, -1);
    Image16 alone(size);
    const Point anchor = TheSpriteStore.GetAnchor(picture);
    // Drawing at minus the anchor puts the picture's top left corner at (0, 0), so its pixels can
    // be compared one by one with those on the screen.
    TheSpriteStore.Draw(picture, alone, -anchor.x, -anchor.y);
    // The empty first step lets the dialog be drawn before the second one ends it.
    ui.Script({[] {}, [&] { d.EndModal(0); }});
    d.RunModal();
    const Rect c(d.x + 10, d.y + 14, d.width - 20, d.height - 28);
    // The button's top is 16 px above the client's bottom and the gap over it is 10, which gives
    // the 26.
    const i32 left = c.x + c.width / 2 - size.width / 2, top = c.y + c.height - size.height - 26;
    int drawn = 0, wrong = 0;  // over the picture's own (non-black) pixels
    for (i32 y = 0; y < size.height; ++y) {
        for (i32 x = 0; x < size.width; ++x) {
            if (alone.At(x, y) == 0) continue;
            ++drawn;
            wrong += ui.Pixel(left + x, top + y) != alone.At(x, y);
        }
    }
    // Without this an empty picture would pass, as there would be no pixel to compare.
    EXPECT_GT(drawn, 0);
    EXPECT_EQ(wrong, 0) << "the picture itself, its anchor cancelled";
}

TEST_F(DialogTest, ThreeTextDialogEndsWithOk) {
    ThreeTextDialog d(&ui.Root(), String(u"Title"), String(u"Text"), String(u"Highlighted"), 1);
    ui.Script({[&] {
        ASSERT_EQ(d.children.Count(), 1u);
        const Rect ok = d.children[0]->GetScreenRect();
        ui.Tap(ok.x + 3, ok.y + 3);
    }});
    EXPECT_EQ(d.RunModal(), DialogOk);
}

// The demo dialog, drawn headless over a plain screen and saved as a picture to look at.
TEST_F(DialogTest, DemoDialogDrawsFrameTitleTextAndButtons) {
    if (!UiHarness::HasGamePictures()) GTEST_SKIP() << "no game.gfx built";
    // One flat colour over the whole buffer lets the checks below tell the dialog from what lies
    // behind it.
    struct Backdrop : Screen {
        using Screen::Screen;
        void Draw() override { root->BackBuffer()->Fill(0x2945); }
    } backdrop(&ui.Root());
    ui.Root().SetMainView(&backdrop);
    QuestionDialog q(&ui.Root(), String(u"Dismiss the army?"),
                     String(u"The creatures of this stack will leave your hero for good. Are you sure?"), 0);
    const char* dir = std::getenv("TW_SHOT_DIR");
    // The temporary string from TempDir lives to the end of this statement, long enough for its
    // characters to be copied into the path.
    const std::string path = std::string(dir != nullptr ? dir : ::testing::TempDir().c_str()) + "/demo_dialog.bmp";
    Rect r;
    ui.Script({[] {},
               [&] {
                   // The rectangle and the picture are taken here, while the dialog is still on
                   // the screen.
                   r = q.GetScreenRect();
                   EXPECT_TRUE(ui.SaveBmp(path));
                   q.EndModal(DialogNo);
               }});
    EXPECT_EQ(q.RunModal(), DialogNo);

    // Frame and client differ from the backdrop; outside the dialog the backdrop remains.
    EXPECT_EQ(ui.Pixel(r.x - 8, r.y - 8), 0x2945);
    // Two pixels in from the left edge is the frame, which is 10 px wide there. The middle of the
    // dialog is its client.
    EXPECT_NE(ui.Pixel(r.x + 2, r.y + r.height / 2), 0x2945);
    EXPECT_NE(ui.Pixel(r.x + r.width / 2, r.y + r.height / 2), 0x2945);
    // Title (near white) and body text (light grey) appear in the client.
    int titlePixels = 0, bodyPixels = 0, yellowPixels = 0;
    for (i32 y = r.y; y < r.y + r.height; ++y) {
        for (i32 x = r.x; x < r.x + r.width; ++x) {
            const u16 p = ui.Pixel(x, y);
            // Just the pixels of exactly a style's colour count, so the limits below are low and
            // ask for the presence of each text, not for its shape.
            titlePixels += p == TitleTextStyle.colour;
            bodyPixels += p == BodyTextStyle.colour;
            yellowPixels += p == HighlightTextStyle.colour;
        }
    }
    EXPECT_GT(titlePixels, 20);
    EXPECT_GT(bodyPixels, 50);
    EXPECT_GT(yellowPixels, 10) << "the button labels";
    FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    // The backdrop is a local of this test, so the root must be given another main view before it
    // is destroyed.
    ui.Root().SetMainView(&screen);
}

}  // namespace
