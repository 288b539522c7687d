// The pictures: every name the app asks for is a PNG that loads, drawn in the one flat style
// (charcoal ink on a white halo, red and gold accents) and still legible at 48 pixels.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <array>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "resources/BuiltinContent.h"
#include "tests/content/ContentFiles.h"

using namespace contenttest;

namespace {

// Lets the smart pointer below release surfaces through SDL, so the early returns in Load leak
// nothing.
struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

// Pixels are stored row by row, so the one at x, y is at index y * w + x.
struct Picture {
    int w = 0, h = 0;
    std::vector<std::array<std::uint8_t, 4>> px;  // RGBA
};

// Gives nothing when the file cannot be loaded or converted.
std::optional<Picture> Load(const std::string& name) {
    std::string path = (Resources() / "Icons" / (name + ".png")).string();
    Surface loaded(IMG_Load(path.c_str()));
    if (!loaded) return std::nullopt;
    // This format has the bytes in the order red, green, blue, alpha on every platform, which the
    // plain byte reads below depend on.
    Surface rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) return std::nullopt;
    Picture p{rgba->w, rgba->h, {}};
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            // Rows are stepped by the surface's pitch, because SDL may pad a row beyond w * 4
            // bytes.
            const std::uint8_t* s = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
            p.px.push_back({s[0], s[1], s[2], s[3]});
        }
    return p;
}

// A name that stood in both lists would come up twice and fail the test that no two pictures are
// the same.
std::vector<std::string> AllNames() {
    std::vector<std::string> names;
    for (std::string_view n : content::kSampleTypes) names.emplace_back(n);
    for (std::string_view n : content::kPictures) names.emplace_back(n);
    return names;
}

constexpr std::array<std::array<double, 3>, 3> kInks{{{46, 52, 64}, {229, 72, 77}, {242, 183, 5}}};

// Distance of a colour from the blends between the white halo and one ink.
double OffPalette(const std::array<std::uint8_t, 4>& c) {
    double best = 1e9;
    for (const auto& ink : kInks) {
        double t = 0, len2 = 0;
        for (int i = 0; i < 3; ++i) {
            // Builds the projection of the colour onto the line from white to the ink: t is 0 at
            // white and 1 at full ink.
            t += (c[static_cast<size_t>(i)] - 255.0) * (ink[static_cast<size_t>(i)] - 255.0);
            len2 += (ink[static_cast<size_t>(i)] - 255.0) * (ink[static_cast<size_t>(i)] - 255.0);
        }
        // Without the clamp, colours darker than the ink would be measured against a line running
        // on past it. Black gives t = 1.27 for the charcoal ink; held at 1, its distance is about
        // 94, far over the limit of 4.
        t = std::clamp(t / len2, 0.0, 1.0);
        double d = 0;
        for (int i = 0; i < 3; ++i) {
            double on = 255.0 + t * (ink[static_cast<size_t>(i)] - 255.0);
            d += (c[static_cast<size_t>(i)] - on) * (c[static_cast<size_t>(i)] - on);
        }
        best = std::min(best, std::sqrt(d));
    }
    return best;
}

}  // namespace

class Icons : public ::testing::Test {
protected:
    static void SetUpTestSuite() { IMG_Init(IMG_INIT_PNG); }
    static void TearDownTestSuite() { IMG_Quit(); }
};

TEST_F(Icons, EveryNameLoadsAsASquarePictureWithTransparentCorners) {
    for (const std::string& name : AllNames()) {
        auto p = Load(name);
        ASSERT_TRUE(p) << name << ": " << IMG_GetError();
        EXPECT_EQ(p->w, 128) << name;
        EXPECT_EQ(p->h, 128) << name;
        // The indexes are the first and last pixel of the top row and of the bottom row, for a
        // picture 128 pixels wide and high.
        for (size_t corner : {size_t{0}, size_t{127}, size_t{127 * 128}, size_t{128 * 128 - 1}})
            EXPECT_EQ(p->px[corner][3], 0) << name;
        size_t opaque = 0;
        for (const auto& c : p->px) opaque += c[3] > 128 ? 1 : 0;
        double share = static_cast<double>(opaque) / (128.0 * 128.0);
        EXPECT_GT(share, 0.08) << name << " is nearly empty";
        EXPECT_LT(share, 0.75) << name << " is nearly a filled square";
    }
}

TEST_F(Icons, AreDrawnInOneFlatPalette) {
    for (const std::string& name : AllNames()) {
        auto p = Load(name);
        ASSERT_TRUE(p) << name;
        size_t off = 0;
        // Only fully opaque pixels are judged, so soft edges that are partly transparent may have
        // any colour.
        for (const auto& c : p->px)
            if (c[3] == 255 && OffPalette(c) > 4.0) ++off;
        EXPECT_EQ(off, 0u) << name << " has colours outside ink, halo and accents";
    }
}

TEST_F(Icons, NoTwoPicturesAreTheSame) {
    std::set<std::vector<std::array<std::uint8_t, 4>>> seen;
    for (const std::string& name : AllNames()) {
        auto p = Load(name);
        ASSERT_TRUE(p) << name;
        // The comparison is exact: one channel differing by 1 in one pixel makes two pictures
        // different.
        EXPECT_TRUE(seen.insert(p->px).second) << name << " repeats another picture";
    }
}

TEST_F(Icons, KeepSolidInkWhenShrunkTo48Pixels) {
    // Averaging 8 x 8 blocks into 3 x 3 pixels is what a 48-pixel button shows of a 128-pixel
    // picture; strokes 10 units wide must still give pixels of nearly full ink there.
    for (const std::string& name : AllNames()) {
        auto p = Load(name);
        ASSERT_TRUE(p) << name;
        int solid = 0;
        for (int by = 0; by < 48; ++by)
            for (int bx = 0; bx < 48; ++bx) {
                double r = 0, g = 0, b = 0, a = 0, n = 0;
                // Integer division makes the blocks 2, 3 and 3 pixels wide in turn (0 to 2, 2 to
                // 5, 5 to 8), so each source pixel falls into exactly one block and n is 4, 6 or
                // 9.
                for (int y = by * 128 / 48; y < (by + 1) * 128 / 48; ++y)
                    for (int x = bx * 128 / 48; x < (bx + 1) * 128 / 48; ++x) {
                        const auto& c = p->px[static_cast<size_t>(y * 128 + x)];
                        double al = c[3] / 255.0;
                        // Colours are weighted by their alpha, so the hidden colour of transparent
                        // pixels does not count; dividing by a later restores the mean colour.
                        r += c[0] * al, g += c[1] * al, b += c[2] * al, a += al, n += 1;
                    }
                // Skips blocks that are not almost fully covered, which also keeps the division by
                // a below away from zero.
                if (a / n < 0.95) continue;
                double lum = (0.299 * r + 0.587 * g + 0.114 * b) / a;
                // Full charcoal has a brightness of about 52, red 120 and gold 180, so each ink
                // counts as solid, while the white halo at 255 does not.
                if (lum < 200) ++solid;
            }
        EXPECT_GE(solid, 40) << name << " washes out at 48 px";
    }
}
