/*
 * Checks PNG saving and loading, cropping, mirroring, area scaling and opaque bounds on tiny
 * pictures whose results can be worked out by hand. Each test builds its input with Solid, places
 * single pixels with SetPx and compares sizes and channel bytes after the call. Pixels are four
 * bytes in the order red, green, blue, alpha, row after row. The tests share no state, and those
 * that need files write them to a temporary folder of their own.
 */
#include "tools/art/png_image.h"

#include <gtest/gtest.h>

#include "support/engine/temp_folder.h"

namespace {

using art::RgbaImage;

RgbaImage Solid(int w, int h, u8 r, u8 g, u8 b, u8 a) {
    RgbaImage img;
    img.w = w;
    img.h = h;
    img.px.resize(size_t(w) * h * 4);
    for (size_t i = 0; i < img.px.size(); i += 4) {
        img.px[i] = r;
        img.px[i + 1] = g;
        img.px[i + 2] = b;
        img.px[i + 3] = a;
    }
    return img;
}

void SetPx(RgbaImage* img, int x, int y, u8 r, u8 g, u8 b, u8 a) {
    u8* p = img->At(x, y);
    p[0] = r;
    p[1] = g;
    p[2] = b;
    p[3] = a;
}

TEST(PngImage, SavedPicturesReadBackExactly) {
    TempFolder folder;
    RgbaImage img = Solid(5, 3, 0, 0, 0, 0);
    SetPx(&img, 0, 0, 255, 0, 0, 255);
    // Half-transparent on purpose: if colour were multiplied by alpha on the way to disk, 10, 20,
    // 30 could not come back exactly.
    SetPx(&img, 4, 2, 10, 20, 30, 128);
    SetPx(&img, 2, 1, 200, 100, 50, 255);
    std::string error;
    ASSERT_TRUE(art::SavePng(folder.NativePath("a.png"), img, &error)) << error;
    RgbaImage back;
    ASSERT_TRUE(art::LoadPng(folder.NativePath("a.png"), &back, &error)) << error;
    EXPECT_EQ(back.w, 5);
    EXPECT_EQ(back.h, 3);
    EXPECT_EQ(back.px, img.px);
}

TEST(PngImage, RefusesWhatIsNotAReadablePicture) {
    TempFolder folder;
    ASSERT_TRUE(folder.Write("text.png", "not a picture at all"));
    ASSERT_TRUE(folder.Write("empty.png", ""));
    // A real PNG cut short inside its pixel data.
    std::string error;
    ASSERT_TRUE(art::SavePng(folder.NativePath("whole.png"), Solid(64, 64, 1, 2, 3, 255), &error));
    {
        FILE* f = std::fopen(folder.NativePath("whole.png").c_str(), "rb");
        ASSERT_NE(f, nullptr);
        std::string bytes(4096, '\0');
        // Shrinks the buffer to the count fread returned, so the halving below works on bytes from
        // the file and not on the zero padding.
        bytes.resize(std::fread(&bytes[0], 1, bytes.size(), f));
        std::fclose(f);
        ASSERT_GT(bytes.size(), 60u);
        ASSERT_TRUE(folder.Write("cut.png", bytes.substr(0, bytes.size() / 2)));
    }
    for (const char* name : {"missing.png", "text.png", "empty.png", "cut.png"}) {
        // The 1 x 1 picture is a marker: its width shows after the call whether the failed load
        // touched the output.
        RgbaImage out = Solid(1, 1, 9, 9, 9, 9);
        error.clear();
        EXPECT_FALSE(art::LoadPng(folder.NativePath(name), &out, &error)) << name;
        EXPECT_NE(error.find(name), std::string::npos) << error;
        EXPECT_EQ(out.w, 1) << "a failed read leaves the picture alone: " << name;
    }
}

TEST(PngImage, CropAndMirrorMovePixelsAndPadWithTransparency) {
    RgbaImage img = Solid(3, 2, 0, 0, 0, 255);
    SetPx(&img, 0, 0, 255, 0, 0, 255);
    SetPx(&img, 2, 1, 0, 0, 255, 255);
    // Column x moves to w - 1 - x within its row, so red goes from (0, 0) to (2, 0) and blue from
    // (2, 1) to (0, 1).
    const RgbaImage m = art::Mirror(img);
    EXPECT_EQ(m.At(2, 0)[0], 255);
    EXPECT_EQ(m.At(0, 1)[2], 255);
    EXPECT_EQ(m.At(0, 0)[0], 0);

    // Result pixel (x, y) comes from source (x - 1, y + 1): (0, 0) falls left of the picture, (1,
    // 0) is opaque black, (2, 0) is the black neighbour of the blue pixel, and row 1 lies below
    // the last source row.
    const RgbaImage c = art::Crop(img, -1, 1, 3, 2);  // reaches beyond the left and bottom edges
    ASSERT_EQ(c.w, 3);
    ASSERT_EQ(c.h, 2);
    EXPECT_EQ(c.At(0, 0)[3], 0);
    EXPECT_EQ(c.At(1, 0)[3], 255);
    EXPECT_EQ(c.At(2, 0)[2], 0);
    EXPECT_EQ(c.At(1, 1)[3], 0);
    EXPECT_TRUE(art::Crop(img, 10, 10, 0, 4).Empty());
}

TEST(PngImage, AreaScalingAveragesColourWeightedByAlpha) {
    // Left half red, right half green: halving the width averages each pair exactly.
    RgbaImage img = Solid(4, 2, 255, 0, 0, 255);
    for (int y = 0; y < 2; ++y) {
        SetPx(&img, 1, y, 0, 255, 0, 255);
        SetPx(&img, 3, y, 0, 255, 0, 255);
    }
    // Each result pixel covers two red and two green pixels, so both channels average 127.5; the
    // tolerance of 1 allows either rounding.
    const RgbaImage half = art::ScaleArea(img, 2, 1);
    ASSERT_EQ(half.w, 2);
    for (int x = 0; x < 2; ++x) {
        EXPECT_NEAR(half.At(x, 0)[0], 128, 1);
        EXPECT_NEAR(half.At(x, 0)[1], 128, 1);
        EXPECT_EQ(half.At(x, 0)[3], 255);
    }

    // A red pixel among transparent black ones keeps its colour (no dark fringe) and gets the
    // covered share as its alpha.
    struct Case {
        int opaque;  // red pixels of the 2 x 2 block
        int alpha;
    } cases[] = {{0, 0}, {1, 64}, {2, 128}, {3, 191}, {4, 255}};
    for (const Case& c : cases) {
        RgbaImage block = Solid(2, 2, 0, 0, 0, 0);
        for (int i = 0; i < c.opaque; ++i) SetPx(&block, i % 2, i / 2, 240, 10, 10, 255);
        const RgbaImage one = art::ScaleArea(block, 1, 1);
        // Alpha is 255 * opaque / 4, for example 63.75 for one red pixel.
        EXPECT_NEAR(one.At(0, 0)[3], c.alpha, 1) << c.opaque;
        if (c.opaque > 0) {
            // The colour sum is divided by the summed alpha, not by the pixel count; a plain
            // average would give 60 for one red pixel in four.
            EXPECT_EQ(one.At(0, 0)[0], 240) << c.opaque;
            EXPECT_EQ(one.At(0, 0)[1], 10) << c.opaque;
        }
        // Half covered or more becomes an opaque pixel of the canvas, less stays transparent.
        EXPECT_EQ(art::ToCanvas(one).On(0, 0), c.opaque >= 2) << c.opaque;
    }

    // Non-integer ratios weigh each source pixel by the part it covers: 3 -> 2 gives
    // (a + b/2) / 1.5 and (b/2 + c) / 1.5.
    RgbaImage row = Solid(3, 1, 0, 0, 0, 255);
    SetPx(&row, 0, 0, 30, 0, 0, 255);
    SetPx(&row, 1, 0, 90, 0, 0, 255);
    SetPx(&row, 2, 0, 150, 0, 0, 255);
    const RgbaImage two = art::ScaleArea(row, 2, 1);
    // (30 + 45) / 1.5 = 50 and (45 + 150) / 1.5 = 130, both whole, so no tolerance is needed.
    EXPECT_EQ(two.At(0, 0)[0], 50);
    EXPECT_EQ(two.At(1, 0)[0], 130);
}

TEST(PngImage, OpaqueBoundsFollowTheThreshold) {
    RgbaImage img = Solid(10, 8, 0, 0, 0, 0);
    SetPx(&img, 2, 3, 1, 1, 1, 255);
    SetPx(&img, 6, 5, 1, 1, 1, 200);
    SetPx(&img, 8, 1, 1, 1, 1, 40);  // a faint pixel, below the default threshold
    int x, y, w, h;
    art::OpaqueBounds(img, &x, &y, &w, &h);
    // Both edge pixels count: columns 2 to 6 make 5, rows 3 to 5 make 3.
    EXPECT_EQ(std::vector<int>({x, y, w, h}), std::vector<int>({2, 3, 5, 3}));
    // With the threshold lowered to 1 the faint pixel at (8, 1) counts too, stretching the box to
    // columns 2 to 8 and rows 1 to 5.
    art::OpaqueBounds(img, &x, &y, &w, &h, 1);
    EXPECT_EQ(std::vector<int>({x, y, w, h}), std::vector<int>({2, 1, 7, 5}));
    art::OpaqueBounds(Solid(4, 4, 0, 0, 0, 0), &x, &y, &w, &h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
}

}  // namespace
