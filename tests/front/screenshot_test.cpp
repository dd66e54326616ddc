// What a player must see, checked on screenshots of fixture scenes by sampling regions against
// loose thresholds (never byte-equal images: the software renderer may round differently).
#include <SDL.h>

#include <fstream>
#include <iterator>

#include "engine/character/first_person_controller.h"
#include "engine/core/world.h"
#include "front_test_support.h"

namespace {

using namespace front::testing;

// The room at 1280x720: its HUD canvas is 960x540, so canvas units are 4/3 pixels.
constexpr int kW = 1280, kH = 720;
constexpr double kCanvas = 1280.0 / 960.0;

// Turns the player round before the first frame, so nothing is under the crosshair.
void TurnAway(engine::World& w, int frame) {
    if (frame != 0) return;
    if (auto* fpc = w.FindObjectOfType<engine::FirstPersonController>()) fpc->SetHeading(180);
}

TEST(Screenshot, CrosshairAtTheCentreAndItsDetectedFormOnAProp) {
    auto targeted = ShotOptions("room/Room.json", 5, "room_targeted");
    const Shot on = TakeShot(targeted);
    auto away = ShotOptions("room/Room.json", 5, "room_away");
    away.beforeFrame = TurnAway;
    const Shot off = TakeShot(away);
    ASSERT_EQ(on.width, kW);
    ASSERT_EQ(off.height, kH);
    EXPECT_NE(on.log.find("Picked up: Lighter"), std::string::npos);
    EXPECT_EQ(off.log.find("Picked up: Lighter"), std::string::npos);

    // Both show the white dot at the centre.
    EXPECT_GT(on.Luma(kW / 2, kH / 2, 1), 200);
    EXPECT_GT(off.Luma(kW / 2, kH / 2, 1), 200);
    // Only the detected form has its ring: 15 to 20 of the 48 sprite pixels from the centre.
    const int ring = int(17.5 * kCanvas);
    double onRing = 0, offRing = 0;
    const int dx[] = {ring, -ring, 0, 0}, dy[] = {0, 0, ring, -ring};
    for (int i = 0; i < 4; ++i) {
        onRing += on.Luma(kW / 2 + dx[i], kH / 2 + dy[i], 1) / 4;
        offRing += off.Luma(kW / 2 + dx[i], kH / 2 + dy[i], 1) / 4;
    }
    EXPECT_GT(onRing, 200);
    EXPECT_LT(offRing, 120);
}

TEST(Screenshot, ActionButtonShownOnlyWhileAPropIsOffered) {
    const Shot on = TakeShot(ShotOptions("room/Room.json", 5, "button_on"));
    auto away = ShotOptions("room/Room.json", 5, "button_off");
    away.beforeFrame = TurnAway;
    const Shot off = TakeShot(away);
    // The button sits at (380, -150) canvas units from the centre, 120 across; its rim is opaque.
    const int cx = kW / 2 + int(380 * kCanvas), cy = kH / 2 + int(150 * kCanvas);
    const int rim = int(59 * 120.0 / 128 * kCanvas);
    EXPECT_GT(on.Luma(cx - rim, cy, 1), 200);
    EXPECT_LT(off.Luma(cx - rim, cy, 1), 100);
    // Its face is a veil: brighter than what is behind it, not white.
    EXPECT_GT(on.Luma(cx, cy, 10), off.Luma(cx, cy, 10) + 30);
}

TEST(Screenshot, ALitRoomIsBrighterThanADarkOne) {
    const Shot lit = TakeShot(ShotOptions("render/LitRoom.json", 3, "lit"));
    const Shot dark = TakeShot(ShotOptions("render/DarkRoom.json", 3, "dark"));
    EXPECT_GT(lit.MeanLuma(), 40);
    EXPECT_LT(dark.MeanLuma(), 15);
    EXPECT_GT(lit.MeanLuma(), 3 * dark.MeanLuma());
    // The dark room still shows its shapes a little: not a black frame.
    EXPECT_GT(dark.MeanLuma(), 0.5);
}

TEST(Screenshot, AWallStopsALampFromLightingWhatIsBehindIt) {
    const Shot walled = TakeShot(ShotOptions("render/LampBehindWall.json", 3, "walled"));
    // The same room with the partition off the wall layer: both boxes see the lamp.
    const auto open = TempDir() / "LampPastWall.json";
    std::ifstream in(Fixture("render/LampBehindWall.json"));
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    text.replace(text.find("\"layer\": 8"), 10, "\"layer\": 0");
    text.replace(text.find("\"LampBehindWall\""), 16, "\"LampPastWall\"");
    std::ofstream(open) << text;
    darkhouse::PlayOptions o = ShotOptions("render/LampBehindWall.json", 3, "unwalled");
    o.scene = open.string();
    const Shot unwalled = TakeShot(o);
    // The boxes' tops, left and right of the centre.
    const double leftW = walled.Luma(420, 507, 4), rightW = walled.Luma(860, 507, 4);
    const double leftU = unwalled.Luma(420, 507, 4), rightU = unwalled.Luma(860, 507, 4);
    EXPECT_GT(leftW, 40) << walled.file;
    EXPECT_LT(rightW, leftW / 3) << walled.file;
    EXPECT_GT(rightU, leftU * 0.7) << unwalled.file;
    EXPECT_NEAR(leftW, leftU, 3);
}

TEST(Screenshot, BrightnessSettingBrightensTheView) {
    const auto settings = TempDir() / "bright_settings.json";
    {
        std::ofstream(settings) << R"({"Brightness": {"float": 1.8}})";
    }
    auto bright = ShotOptions("render/LitRoom.json", 3, "lit_bright");
    bright.settingsFile = settings;
    const Shot b = TakeShot(bright);
    const Shot normal = TakeShot(ShotOptions("render/LitRoom.json", 3, "lit_normal"));
    EXPECT_GT(b.MeanLuma(), normal.MeanLuma() * 1.3);
}

TEST(Screenshot, APanelsTextIsDrawn) {
    const Shot s = TakeShot(ShotOptions("render/Panel.json", 3, "panel"));
    // The panel: 600x120 canvas units at the centre, dark blue-grey.
    const int pw = int(600 * kCanvas), ph = int(120 * kCanvas);
    const int x0 = (kW - pw) / 2, y0 = (kH - ph) / 2;
    const double panel = s.Luma(x0 + 30, y0 + 20, 3);
    EXPECT_GT(panel, 15);
    EXPECT_LT(panel, 80);
    // White glyphs in the middle band, none in the panel's margins or off the panel.
    EXPECT_GT(s.BrightCount(x0, kH / 2 - 25, x0 + pw, kH / 2 + 25, 200), 800);
    EXPECT_EQ(s.BrightCount(x0, y0 + 4, x0 + pw, y0 + 30, 200), 0);
    EXPECT_EQ(s.BrightCount(0, 0, kW, y0 - 10, 100), 0);
    // The rich-text tag is not drawn as text: the line is as wide as its plain words.
    int minX = kW, maxX = 0;
    for (int y = kH / 2 - 25; y < kH / 2 + 25; ++y)
        for (int x = x0; x < x0 + pw; ++x)
            if (s.Luma(x, y) > 200) minX = std::min(minX, x), maxX = std::max(maxX, x);
    EXPECT_LT(maxX - minX, 520);
    EXPECT_GT(maxX - minX, 300);
}

}  // namespace

namespace {

using namespace front::testing;

// A finger down on the left of the screen, then dragged right: the joystick walks and shows.
void HoldJoystick(engine::World&, int frame) {
    SDL_Event e{};
    e.tfinger.fingerId = 9;
    if (frame == 1) {
        e.type = SDL_FINGERDOWN;
        e.tfinger.x = 0.2f;
        e.tfinger.y = 0.7f;
    } else if (frame == 2) {
        e.type = SDL_FINGERMOTION;
        e.tfinger.x = 0.25f;
        e.tfinger.y = 0.7f;
    } else {
        return;
    }
    SDL_PushEvent(&e);
}

TEST(Screenshot, AHeldJoystickShowsItsRingAndKnob) {
    auto held = ShotOptions("room/Room.json", 4, "joystick");
    held.beforeFrame = HoldJoystick;
    const Shot s = TakeShot(held);
    const Shot plain = TakeShot(ShotOptions("room/Room.json", 4, "no_joystick"));
    // Went down at (256, 504) from the top; the ring of 100 pixels' radius is around it, the
    // knob 64 pixels to its right.
    const int ox = 256, oy = 504;
    EXPECT_GT(s.Luma(ox - 97, oy, 1), plain.Luma(ox - 97, oy, 1) + 60);  // the ring's rim, left of the origin
    EXPECT_GT(s.Luma(ox + 64, oy, 4), plain.Luma(ox + 64, oy, 4) + 60);  // the knob
}

}  // namespace
