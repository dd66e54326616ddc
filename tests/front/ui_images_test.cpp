// The HUD's images drawn in code: every published name at its size, antialiased shapes where
// the drawing puts them. With DARKHOUSE_UI_DUMP=folder set, the first test also writes them as
// PNGs and a contact sheet on a grey ground (sheet.png) to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>

#include "engine/render/gl/gl_util.h"
#include "engine/render/gl/ui_images.h"

namespace {

using engine::ui_images::Pixels;

// The images are generated on the first call and shared by the tests after that. The map lives
// until the process ends, so references into it stay valid. A duplicate name is reported in
// whichever test calls this first.
const std::map<std::string, Pixels>& Images() {
    static const std::map<std::string, Pixels> images = [] {
        std::map<std::string, Pixels> m;
        for (auto& p : engine::ui_images::Generate()) {
            // Checked before the assignment, which would silently replace the earlier image of
            // that name.
            EXPECT_FALSE(m.count(p.name)) << p.name << " made twice";
            m[p.name] = p;
        }
        return m;
    }();
    return images;
}

// Pixels are stored row by row, four bytes each, with alpha at index 3. For (24, 24) in a
// 48-pixel-wide image the offset is (24 * 48 + 24) * 4 = 4704. Nothing is range-checked, so x and
// y must lie inside the image.
const std::uint8_t* At(const Pixels& p, int x, int y) { return &p.rgba[(size_t(y) * size_t(p.width) + size_t(x)) * 4]; }

// Writes every image and a contact sheet on a checked grey ground into `dump`.
void Dump(const char* dump) {
    std::filesystem::create_directories(dump);
    // A cell of 336 holds the tallest published image, 320 pixels, with a margin of 8 on each
    // side.
    const int cell = 336, cols = 6;
    // Rounds up so that a partly filled last row still gets space: 26 images in 6 columns give 31
    // / 6 = 5 rows.
    const int rows = int((Images().size() + cols - 1) / cols);
    std::vector<std::uint8_t> sheet(size_t(cell * cols) * size_t(cell * rows) * 4);
    int i = 0;
    for (const auto& [name, p] : Images()) {
        engine::gl::WritePng(std::filesystem::path(dump) / (name + ".png"), p.rgba, p.width, p.height);
        // The image's top left corner on the sheet, 8 pixels inside its cell. Image 7 is in column
        // 1 of row 1, so it starts at (344, 344).
        const int ox = (i % cols) * cell + 8, oy = (i / cols) * cell + 8;
        for (int y = 0; y < cell; ++y)
            for (int x = 0; x < cell; ++x) {
                // The margin is taken off again because x and y run over the whole cell,
                // background included.
                std::uint8_t* d = &sheet[(size_t(oy - 8 + y) * size_t(cell * cols) + size_t(ox - 8 + x)) * 4];
                const int bg = ((x / 16 + y / 16) % 2) ? 60 : 40;
                float c[3] = {float(bg), float(bg), float(bg) + 8};
                if (x >= 8 && y >= 8 && x - 8 < p.width && y - 8 < p.height) {
                    const std::uint8_t* s = At(p, x - 8, y - 8);
                    // Blends the image over the ground by its alpha. White at alpha 128 over a
                    // ground of 40 gives about 20 + 128, stored as 147. The two weights add up to
                    // 1, so the result stays within a byte.
                    for (int k = 0; k < 3; ++k) c[k] = c[k] * (1 - s[3] / 255.0f) + s[k] * (s[3] / 255.0f);
                }
                for (int k = 0; k < 3; ++k) d[k] = std::uint8_t(c[k]);
                d[3] = 255;
            }
        ++i;
    }
    engine::gl::WritePng(std::filesystem::path(dump) / "sheet.png", sheet, cell * cols, cell * rows);
}

TEST(UiImages, EveryPublishedSpriteAtItsSizeWithSoftEdges) {
    // The dump comes before the checks, so the pictures are there to look at even when a check
    // fails.
    if (const char* dump = std::getenv("DARKHOUSE_UI_DUMP")) Dump(dump);
    const struct {
        const char* name;
        int w, h;
    } published[] = {
        {"crosshair", 16, 16}, {"crosshair_default", 16, 16}, {"crosshair_detected", 48, 48}, {"button", 256, 96},
        {"button_round", 128, 128}, {"panel", 64, 64}, {"icon_pause", 128, 128}, {"icon_settings", 128, 128},
        {"icon_home", 128, 128}, {"icon_restart", 128, 128}, {"icon_sound_on", 128, 128}, {"icon_sound_off", 128, 128},
        {"icon_back", 128, 128}, {"icon_fire", 128, 128}, {"icon_hand", 128, 128}, {"joystick_base", 256, 256},
        {"joystick_ring", 256, 256}, {"joystick_knob", 128, 128}, {"padlock", 128, 128}, {"check", 128, 128},
        {"glow_ring", 256, 256}, {"coin", 128, 128}, {"clue_card", 256, 320}, {"arrow_left", 128, 128},
        {"arrow_right", 128, 128}, {"star", 128, 128},
    };
    // Together with the lookup in the loop this works both ways: an image missing from the table
    // changes the count, and a published name that was not generated fails its lookup.
    EXPECT_EQ(Images().size(), std::size(published));
    for (const auto& s : published) {
        SCOPED_TRACE(s.name);
        auto it = Images().find(s.name);
        ASSERT_NE(it, Images().end());
        const Pixels& p = it->second;
        ASSERT_EQ(p.width, s.w);
        ASSERT_EQ(p.height, s.h);
        // Must hold before the alpha loop and the corner reads, which rely on the buffer matching
        // the stated size.
        ASSERT_EQ(p.rgba.size(), size_t(s.w) * size_t(s.h) * 4);
        int solid = 0, soft = 0;
        // Starts at byte 3 and steps by 4, so only alpha is read. Values of 5 or less count as
        // clear and go into neither sum.
        for (size_t i = 3; i < p.rgba.size(); i += 4) {
            solid += p.rgba[i] >= 200;
            soft += p.rgba[i] > 5 && p.rgba[i] < 200;
        }
        // Something is drawn, and its edges are antialiased rather than cut.
        EXPECT_GT(solid, s.w * s.h / 100);
        // The limits grow with the image: a 16 by 16 crosshair needs at least 3 solid and 2 soft
        // pixels, a 128 by 128 icon at least 164 and 16.
        EXPECT_GE(soft, s.w / 8);
        EXPECT_EQ(At(p, 0, 0)[3], 0) << "corners are clear";
        EXPECT_EQ(At(p, s.w - 1, s.h - 1)[3], 0);
    }
}

TEST(UiImages, ShapesAreWhereTheDrawingPutsThem) {
    // The detected crosshair: a white dot in an amber ring bright enough to read on a dark room.
    const Pixels& det = Images().at("crosshair_detected");
    // The centre of the 48-pixel image is at 24, and 17 pixels to its right lies on the ring. Red
    // above green above blue is what makes the colour amber.
    const std::uint8_t* ring = At(det, 24 + 17, 24);
    EXPECT_EQ(ring[3], 255);
    EXPECT_GT(ring[0], ring[1]);
    EXPECT_GT(ring[1], ring[2]);
    EXPECT_GT(0.299 * ring[0] + 0.587 * ring[1] + 0.114 * ring[2], 205);
    // Full blue tells the white dot from the amber ring, where blue is the weakest channel.
    EXPECT_EQ(At(det, 24, 24)[2], 255);
    EXPECT_EQ(At(det, 24 + 10, 24)[3], 0) << "clear between the dot and the ring";
    // Each pair is one drawing published under two names, so the pixels must be identical.
    EXPECT_EQ(Images().at("crosshair").rgba, Images().at("crosshair_default").rgba);
    EXPECT_EQ(Images().at("joystick_ring").rgba, Images().at("joystick_base").rgba);

    // Opaque (true) or clear (false) at points of the 128-pixel icons.
    const struct {
        const char* name;
        int x, y;
        bool opaque;
    } points[] = {
        {"icon_pause", 44, 64, true},    {"icon_pause", 64, 64, false},   {"icon_settings", 64, 64, false},
        {"icon_settings", 64, 38, true}, {"icon_settings", 64, 14, true}, {"icon_settings", 64, 4, false},
        {"padlock", 64, 78, false},      {"padlock", 40, 96, true},       {"padlock", 64, 40, false},
        {"padlock", 42, 50, true},       {"check", 54, 92, true},         {"check", 90, 90, false},
        {"icon_home", 64, 100, false},   {"icon_home", 40, 90, true},     {"icon_home", 64, 24, true},
        {"icon_sound_off", 94, 64, true}, {"icon_sound_on", 94, 64, false}, {"icon_sound_on", 101, 64, true},
        {"icon_fire", 64, 64, true},     {"icon_fire", 64, 50, false},    {"star", 64, 68, true},
        {"star", 30, 100, false},        {"arrow_left", 40, 64, true},    {"arrow_left", 88, 64, true},
        {"arrow_left", 88, 20, false},   {"icon_back", 64, 64, true},     {"icon_back", 80, 40, false},
    };
    for (const auto& pt : points) {
        // Only alpha is judged. Values from 15 to 240 fail either way, so a point added to the
        // table must lie clear of the antialiased edges.
        const int a = At(Images().at(pt.name), pt.x, pt.y)[3];
        if (pt.opaque) EXPECT_GT(a, 240) << pt.name << " at " << pt.x << "," << pt.y;
        else EXPECT_LT(a, 15) << pt.name << " at " << pt.x << "," << pt.y;
    }
    // The arrows are mirror images of each other.
    const Pixels &l = Images().at("arrow_left"), &r = Images().at("arrow_right");
    // Column x of one arrow is compared with column 127 - x of the other, for example 40 with 87.
    // The largest alpha difference is kept, and 2 levels are allowed for rounding.
    int worst = 0;
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) worst = std::max(worst, std::abs(At(l, x, y)[3] - At(r, 127 - x, y)[3]));
    EXPECT_LE(worst, 2);
}

}  // namespace
