#pragma once
// Plays a fixture scene in a hidden window for a few frames and reads the screenshot back.
#include <gtest/gtest.h>
#include <stb_image.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "apps/darkhouse/play.h"

namespace front::testing {

inline std::filesystem::path Fixture(const std::string& rel) { return std::filesystem::path(DARKHOUSE_SOURCE_DIR) / "tests" / "fixtures" / rel; }

inline std::filesystem::path TempDir() {
    auto dir = std::filesystem::temp_directory_path() / ("dh_front_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

struct Shot {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    std::string log;
    std::filesystem::path file;

    // Mean luminance (0 to 255) of a square of `half` pixels around (x, y), y from the top.
    double Luma(int x, int y, int half = 0) const {
        double sum = 0;
        int n = 0;
        for (int yy = y - half; yy <= y + half; ++yy)
            for (int xx = x - half; xx <= x + half; ++xx) {
                if (xx < 0 || yy < 0 || xx >= width || yy >= height) continue;
                const std::uint8_t* p = &rgba[(size_t(yy) * size_t(width) + size_t(xx)) * 4];
                sum += 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
                ++n;
            }
        return n ? sum / n : 0;
    }
    double MeanLuma() const { return Luma(width / 2, height / 2, std::max(width, height)); }
    // Pixels brighter than `threshold` in the rectangle [x0, x1) × [y0, y1).
    int BrightCount(int x0, int y0, int x1, int y1, double threshold) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (Luma(x, y) > threshold) ++n;
        return n;
    }
};

inline darkhouse::PlayOptions ShotOptions(const std::string& scene, int frames, const std::string& name) {
    darkhouse::PlayOptions o;
    o.scene = Fixture(scene).string();
    o.assets = std::filesystem::path(DARKHOUSE_SOURCE_DIR) / "assets";
    o.frames = frames;
    o.screenshot = TempDir() / (name + ".png");
    o.hidden = true;
    o.captureMouse = false;
    o.seed = 1;
    return o;
}

// Plays and loads the screenshot; fails the test when either goes wrong.
inline Shot TakeShot(const darkhouse::PlayOptions& o) {
    Shot s;
    std::ostringstream out, err;
    const int code = darkhouse::Play(o, out, err);
    s.log = out.str();
    EXPECT_EQ(code, 0) << err.str();
    int n = 0;
    stbi_uc* px = stbi_load(o.screenshot.string().c_str(), &s.width, &s.height, &n, 4);
    EXPECT_TRUE(px) << "no screenshot at " << o.screenshot << ": " << err.str();
    if (px) {
        s.rgba.assign(px, px + size_t(s.width) * size_t(s.height) * 4);
        stbi_image_free(px);
    }
    s.file = o.screenshot;
    return s;
}

}  // namespace front::testing
