#include "engine/render/gl/ui_images.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <initializer_list>

namespace engine::ui_images {

namespace {

constexpr float kPi = 3.14159265f;

// ---------------------------------------------------------------- signed distances
// Shapes are drawn on a design grid (icons: 128 units across, y down); a distance is negative
// inside the shape and positive outside, in design units.

struct P {
    float x = 0, y = 0;
};
P operator-(P a, P b) { return {a.x - b.x, a.y - b.y}; }
P operator+(P a, P b) { return {a.x + b.x, a.y + b.y}; }
P operator*(P a, float s) { return {a.x * s, a.y * s}; }
float Dot(P a, P b) { return a.x * b.x + a.y * b.y; }
float Len(P a) { return std::sqrt(Dot(a, a)); }

float Circle(P p, P c, float r) { return Len(p - c) - r; }
float Ring(P p, P c, float r, float halfWidth) { return std::abs(Len(p - c) - r) - halfWidth; }
// A box of half size `h` centred on c, corners rounded by `r`.
float Box(P p, P c, P h, float r = 0) {
    const P q{std::abs(p.x - c.x) - h.x + r, std::abs(p.y - c.y) - h.y + r};
    return Len({std::max(q.x, 0.0f), std::max(q.y, 0.0f)}) + std::min(std::max(q.x, q.y), 0.0f) - r;
}
// A stroke from a to b, `r` thick each side, with round ends.
float Segment(P p, P a, P b, float r) {
    const P pa = p - a, ba = b - a;
    const float h = std::clamp(Dot(pa, ba) / Dot(ba, ba), 0.0f, 1.0f);
    return Len(pa - ba * h) - r;
}
// Any simple polygon (convex or not).
float Polygon(P p, std::initializer_list<P> list) {
    const P* v = list.begin();
    const size_t n = list.size();
    float d = Dot(p - v[0], p - v[0]);
    float s = 1;
    for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
        const P e = v[j] - v[i], w = p - v[i];
        const P b = w - e * std::clamp(Dot(w, e) / Dot(e, e), 0.0f, 1.0f);
        d = std::min(d, Dot(b, b));
        const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}
// A stroke along the circle (c, r) from angle a0 to a1 (radians, y down, a0 < a1), round ends.
float Arc(P p, P c, float r, float a0, float a1, float halfWidth) {
    const P d = p - c;
    float a = std::atan2(d.y, d.x);
    while (a < a0) a += 2 * kPi;
    if (a <= a1) return std::abs(Len(d) - r) - halfWidth;
    const P e0 = c + P{std::cos(a0), std::sin(a0)} * r, e1 = c + P{std::cos(a1), std::sin(a1)} * r;
    return std::min(Len(p - e0), Len(p - e1)) - halfWidth;
}
// Turns points about c by -angle (so a shape drawn upright appears turned by +angle).
struct Turn {
    P c;
    float s, co;
    Turn(P centre, float angle) : c(centre), s(std::sin(angle)), co(std::cos(angle)) {}
    P operator()(P p) const {
        const P d = p - c;
        return c + P{co * d.x + s * d.y, -s * d.x + co * d.y};
    }
};
float Union(float a, float b) { return std::min(a, b); }
float Cut(float a, float b) { return std::max(a, -b); }
// A union with the joint filleted over `k` units.
float SmoothUnion(float a, float b, float k) {
    const float h = std::clamp(0.5f + 0.5f * (b - a) / k, 0.0f, 1.0f);
    return b + (a - b) * h - k * h * (1 - h);
}

// ---------------------------------------------------------------- painting

struct Rgb {
    float r = 1, g = 1, b = 1;
};
Rgb Lerp(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

// A picture in premultiplied linear floats; shapes are laid over it with one pixel of
// antialiasing at their edges.
class Canvas {
public:
    // `design`: how many design units the width spans.
    Canvas(std::string name, int width, int height, float design)
        : name_(std::move(name)), w_(width), h_(height), scale_(float(width) / design), px_(size_t(width) * size_t(height) * 4, 0.0f) {}

    float scale() const { return scale_; }

    // Lays the shape `sdf` (design units) in `colour(p)` at `alpha` over the picture. Distances
    // change no faster than the distance moved, so a block whose centre is far from the edge is
    // wholly in or out, and its pixels need no distance of their own.
    void Fill(const std::function<float(P)>& sdf, const std::function<Rgb(P)>& colour, float alpha = 1) {
        constexpr int kBlock = 8;
        const float reach = float(kBlock) * 0.7072f + 1;  // centre to corner, and the soft edge
        for (int by = 0; by < h_; by += kBlock)
            for (int bx = 0; bx < w_; bx += kBlock) {
                const int x1 = std::min(w_, bx + kBlock), y1 = std::min(h_, by + kBlock);
                const float d = sdf(Design(float(bx + x1) * 0.5f, float(by + y1) * 0.5f)) * scale_;
                if (d > reach) continue;
                const bool inside = d < -reach;
                for (int y = by; y < y1; ++y)
                    for (int x = bx; x < x1; ++x) {
                        const P p = Design(float(x) + 0.5f, float(y) + 0.5f);
                        const float a = (inside ? 1 : std::clamp(0.5f - sdf(p) * scale_, 0.0f, 1.0f)) * alpha;
                        if (a > 0) Blend(x, y, colour(p), a);
                    }
            }
    }
    void Fill(const std::function<float(P)>& sdf, Rgb colour = {}, float alpha = 1) {
        Fill(sdf, [colour](P) { return colour; }, alpha);
    }
    // Lays `f(p, alpha)` over every pixel: the colour, its coverage set in `alpha`.
    void Paint(const std::function<Rgb(P, float&)>& f) {
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                float a = 0;
                const Rgb c = f(Design(float(x) + 0.5f, float(y) + 0.5f), a);
                if (a > 0) Blend(x, y, c, std::min(a, 1.0f));
            }
    }
    Pixels Done() const {
        Pixels out{name_, w_, h_, std::vector<std::uint8_t>(px_.size())};
        for (size_t i = 0; i < px_.size(); i += 4) {
            const float a = px_[i + 3];
            for (int k = 0; k < 3; ++k) out.rgba[i + size_t(k)] = Byte(a > 0 ? px_[i + size_t(k)] / a : 0);
            out.rgba[i + 3] = Byte(a);
        }
        return out;
    }

private:
    P Design(float px, float py) const { return {px / scale_, py / scale_}; }
    void Blend(int x, int y, Rgb c, float a) {
        float* d = &px_[(size_t(y) * size_t(w_) + size_t(x)) * 4];
        d[0] = c.r * a + d[0] * (1 - a);
        d[1] = c.g * a + d[1] * (1 - a);
        d[2] = c.b * a + d[2] * (1 - a);
        d[3] = a + d[3] * (1 - a);
    }
    static std::uint8_t Byte(float v) { return std::uint8_t(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f); }
    std::string name_;
    int w_, h_;
    float scale_;
    std::vector<float> px_;
};

// A white icon of `size` pixels from a shape on the 128-unit grid.
Pixels Icon(const std::string& name, const std::function<float(P)>& sdf, int size = 128) {
    Canvas c(name, size, size, 128);
    c.Fill(sdf);
    return c.Done();
}

// `alpha(d)` gives the coverage at distance d (pixels) from the centre; white pixels.
Pixels Round(const std::string& name, int size, const std::function<float(float)>& alpha) {
    Canvas c(name, size, size, float(size));
    const P mid{float(size) / 2, float(size) / 2};
    c.Paint([&](P p, float& a) {
        a = std::clamp(alpha(Len(p - mid)), 0.0f, 1.0f);
        return Rgb{};
    });
    return c.Done();
}

// 1 inside [r0, r1], fading over a pixel at both edges.
float Band(float d, float r0, float r1) { return std::min(d - r0 + 0.5f, r1 - d + 0.5f); }

// A stable grain in [0, 1) for a pixel.
float Grain(P p, std::uint32_t seed) {
    std::uint32_t h = std::uint32_t(int(p.x * 2)) * 73856093u ^ std::uint32_t(int(p.y * 2)) * 19349663u ^ seed;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return float(h & 0xFFFF) / 65536.0f;
}

const P kMid{64, 64};

Pixels CrosshairDetected() {
    // A dot inside a warm amber ring with a soft glow round it.
    Canvas c("crosshair_detected", 48, 48, 48);
    const P m{24, 24};
    c.Paint([&](P p, float& a) {
        const float d = Len(p - m);
        a = std::clamp((d - 20.0f) < 0 ? 0.0f : 0.55f * std::exp(-(d - 20) * (d - 20) / 6.0f), 0.0f, 1.0f);
        return Rgb{1.0f, 0.62f, 0.15f};
    });
    c.Fill([&](P p) { return Ring(p, m, 17.5f, 2.5f); }, Rgb{1.0f, 0.86f, 0.6f});
    c.Fill([&](P p) { return Circle(p, m, 3.5f); });
    return c.Done();
}

Pixels Button() {
    // A rounded bar, lighter at the top, with a bright rim: tinted by the image's colour.
    Canvas c("button", 256, 96, 256);
    auto body = [](P p) { return Box(p, {128, 48}, {124, 44}, 22); };
    c.Fill(body, [](P p) { return Lerp(Rgb{1, 1, 1}, Rgb{0.78f, 0.78f, 0.8f}, std::clamp((p.y - 8) / 80, 0.0f, 1.0f)); });
    c.Fill([&](P p) { return std::abs(body(p) + 1.5f) - 1.5f; }, Rgb{1, 1, 1});
    return c.Done();
}

Pixels Gear() {
    return Icon("icon_settings", [](P p) {
        static const std::array<Turn, 4> turns{Turn(kMid, 0), Turn(kMid, kPi / 4), Turn(kMid, kPi / 2), Turn(kMid, 3 * kPi / 4)};
        float d = Circle(p, kMid, 34);
        // Each turned bar makes two opposite teeth.
        for (const Turn& t : turns) d = SmoothUnion(d, Box(t(p), kMid, {10, 54}, 3), 3);
        return Cut(d, Circle(p, kMid, 14));
    });
}

Pixels Restart() {
    const float a0 = -2 * kPi / 3, a1 = 4 * kPi / 3 - kPi / 6, r = 38;
    const P c{64, 68};
    const P end = c + P{std::cos(a0), std::sin(a0)} * r;
    const P tangent{-std::sin(a0), std::cos(a0)}, normal{std::cos(a0), std::sin(a0)};
    const P tip = end + tangent * 20, b1 = end + normal * 17 - tangent * 4, b2 = end - normal * 17 - tangent * 4;
    return Icon("icon_restart", [=](P p) { return Union(Arc(p, c, r, a0 + 0.25f, a1, 7), Polygon(p, {tip, b1, b2}) - 1); });
}

float Speaker(P p) { return Polygon(p, {{20, 48}, {40, 48}, {64, 26}, {64, 102}, {40, 80}, {20, 80}}) - 3; }

Pixels Hand() {
    return Icon("icon_hand", [](P p) {
        float d = Box(p, {66, 86}, {26, 24}, 12);
        const float tops[] = {36, 26, 28, 40};
        for (int i = 0; i < 4; ++i) d = SmoothUnion(d, Segment(p, {46 + 13.5f * float(i), tops[i]}, {46 + 13.5f * float(i), 80}, 6.5f), 4);
        d = SmoothUnion(d, Segment(p, {42, 92}, {22, 64}, 7.5f), 6);
        return d;
    });
}

Pixels JoystickBase(const std::string& name) {
    // A ring with a faint face and four chevrons showing the directions.
    Canvas c(name, 256, 256, 256);
    const P m{128, 128};
    c.Fill([&](P p) { return Circle(p, m, 122); }, Rgb{}, 0.18f);
    c.Fill([&](P p) { return Ring(p, m, 121, 4.5f); }, Rgb{}, 0.9f);
    for (int i = 0; i < 4; ++i) {
        const Turn turn(m, float(i) * kPi / 2);
        c.Fill([&](P q) {
            const P p = turn(q);
            return Union(Segment(p, {116, 34}, {128, 22}, 3.5f), Segment(p, {140, 34}, {128, 22}, 3.5f));
        }, Rgb{}, 0.6f);
    }
    return c.Done();
}

Pixels JoystickKnob() {
    Canvas c("joystick_knob", 128, 128, 128);
    c.Fill([](P p) { return Circle(p, kMid, 58); }, [](P p) {
        const float t = std::clamp(Len(p - P{52, 48}) / 70, 0.0f, 1.0f);
        return Lerp(Rgb{1, 1, 1}, Rgb{0.78f, 0.78f, 0.8f}, t);
    }, 0.85f);
    c.Fill([](P p) { return Ring(p, kMid, 56, 2.5f); }, Rgb{}, 0.95f);
    return c.Done();
}

Pixels Padlock() {
    return Icon("padlock", [](P p) {
        float shackle = Union(Arc(p, {64, 50}, 22, kPi, 2 * kPi, 6.5f),
                              Union(Segment(p, {42, 50}, {42, 62}, 6.5f), Segment(p, {86, 50}, {86, 62}, 6.5f)));
        float body = Box(p, {64, 82}, {38, 30}, 8);
        const float hole = Union(Circle(p, {64, 76}, 8), Polygon(p, {{60, 78}, {68, 78}, {71, 96}, {57, 96}}) - 1);
        return Union(shackle, Cut(body, hole));
    });
}

Pixels GlowRing() {
    // A soft halo round a bright band: laid over things to show they can be used.
    Canvas c("glow_ring", 256, 256, 256);
    const P m{128, 128};
    c.Paint([&](P p, float& a) {
        const float d = Len(p - m) - 96;
        a = std::exp(-d * d / (2 * 14.0f * 14.0f)) * 0.9f + std::exp(-d * d / 8.0f) * 0.1f;
        return Rgb{};
    });
    return c.Done();
}

// A five-pointed star's corners, points up.
std::array<P, 10> StarCorners(P c, float outer, float inner) {
    std::array<P, 10> v;
    for (int i = 0; i < 10; ++i) {
        const float a = -kPi / 2 + float(i) * kPi / 5, r = i % 2 ? inner : outer;
        v[size_t(i)] = c + P{std::cos(a), std::sin(a)} * r;
    }
    return v;
}
float Star(P p, const std::array<P, 10>& v) { return Polygon(p, {v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9]}); }

Pixels Coin() {
    // Gold: a rim, a face lit from the top left, a star struck in it.
    Canvas c("coin", 128, 128, 128);
    const Rgb dark{0.62f, 0.4f, 0.1f}, gold{0.93f, 0.7f, 0.22f}, light{1.0f, 0.9f, 0.55f};
    c.Fill([](P p) { return Circle(p, kMid, 60); }, dark);
    c.Fill([](P p) { return Circle(p, kMid, 56); }, [&](P p) {
        const float t = std::clamp(Dot(p - kMid, P{0.7f, 0.7f}) / 56 * 0.5f + 0.5f, 0.0f, 1.0f);
        return Lerp(light, gold, t);
    });
    c.Fill([](P p) { return Ring(p, kMid, 46, 1.5f); }, dark, 0.6f);
    const auto shadow = StarCorners({65, 66}, 28, 12), star = StarCorners(kMid, 28, 12);
    c.Fill([&](P p) { return Star(p, shadow) - 1; }, dark, 0.55f);
    c.Fill([&](P p) { return Star(p, star) - 1; }, Lerp(gold, light, 0.4f));
    return c.Done();
}

Pixels ClueCard() {
    // A sheet of old paper: a soft shadow, grain, a darker edge, faint ruled lines.
    Canvas c("clue_card", 256, 320, 256);
    auto sheet = [](P p) { return Box(p, {126, 158}, {116, 148}, 8); };
    c.Paint([&](P p, float& a) {
        a = 0.35f * std::clamp(1 - Box(p - P{3, 5}, {126, 158}, {116, 148}, 8) / 8, 0.0f, 1.0f);
        return Rgb{0, 0, 0};
    });
    const Rgb paper{0.91f, 0.87f, 0.76f}, aged{0.78f, 0.71f, 0.56f};
    c.Fill(sheet, [&](P p) {
        const float edge = std::clamp(1 + sheet(p) / 22, 0.0f, 1.0f);  // 1 at the rim, 0 inside
        Rgb col = Lerp(paper, aged, edge * edge * 0.8f);
        const float g = (Grain(p, 17) - 0.5f) * 0.05f;
        col = {col.r + g, col.g + g, col.b + g};
        const float ruled = p.y > 64 && p.y < 292 && std::abs(std::fmod(p.y - 64, 26.0f)) < 1.0f ? 0.12f : 0.0f;
        return Lerp(col, Rgb{0.45f, 0.5f, 0.6f}, ruled);
    });
    c.Fill([&](P p) { return std::abs(sheet(p) + 0.75f) - 0.75f; }, aged, 0.8f);
    return c.Done();
}

}  // namespace

std::vector<Pixels> Generate() {
    std::vector<Pixels> out;
    // The crosshair: a dot, and while something can be used, a warm ring round it.
    for (const char* name : {"crosshair", "crosshair_default"}) out.push_back(Round(name, 16, [](float d) { return 3.5f - d; }));
    out.push_back(CrosshairDetected());

    out.push_back(Button());
    out.push_back(Round("button_round", 128, [](float d) { return std::max(Band(d, 56, 62), std::min(60.5f - d, 1.0f) * 0.3f); }));
    // A panel: white, with softened corners (tinted dark by the scene).
    {
        Canvas c("panel", 64, 64, 64);
        c.Paint([](P p, float& a) {
            const float dx = std::max(0.0f, std::abs(p.x - 32) - 24), dy = std::max(0.0f, std::abs(p.y - 32) - 24);
            a = std::clamp(8.5f - std::hypot(dx, dy), 0.0f, 1.0f);
            return Rgb{};
        });
        out.push_back(c.Done());
    }

    out.push_back(Icon("icon_pause", [](P p) { return Union(Box(p, {44, 64}, {11, 36}, 4), Box(p, {84, 64}, {11, 36}, 4)); }));
    out.push_back(Gear());
    out.push_back(Icon("icon_home", [](P p) {
        const float roof = Polygon(p, {{64, 14}, {116, 62}, {102, 62}, {102, 110}, {26, 110}, {26, 62}, {12, 62}}) - 2;
        return Cut(roof, Box(p, {64, 94}, {12, 18}, 3));
    }));
    out.push_back(Restart());
    out.push_back(Icon("icon_sound_on", [](P p) {
        return Union(Speaker(p), Union(Arc(p, {62, 64}, 22, -kPi / 4, kPi / 4, 5), Arc(p, {62, 64}, 40, -kPi / 4, kPi / 4, 5)));
    }));
    out.push_back(Icon("icon_sound_off", [](P p) {
        return Union(Speaker(p), Union(Segment(p, {80, 48}, {108, 80}, 6), Segment(p, {108, 48}, {80, 80}, 6)));
    }));
    out.push_back(Icon("icon_back", [](P p) {
        return Union(Segment(p, {30, 64}, {102, 64}, 7.5f), Union(Segment(p, {30, 64}, {60, 34}, 7.5f), Segment(p, {30, 64}, {60, 94}, 7.5f)));
    }));
    out.push_back(Icon("icon_fire", [](P p) {
        float d = Union(Ring(p, kMid, 36, 5), Circle(p, kMid, 8));
        // Four ticks: two strokes across the whole icon, cut in the middle.
        const float ticks = Cut(Union(Segment(p, {64, 8}, {64, 120}, 5), Segment(p, {8, 64}, {120, 64}, 5)), Circle(p, kMid, 26));
        return Union(d, ticks);
    }));
    out.push_back(Hand());

    out.push_back(JoystickBase("joystick_base"));
    out.push_back(out.back());
    out.back().name = "joystick_ring";  // the name the touch joystick used first
    out.push_back(JoystickKnob());

    out.push_back(Padlock());
    out.push_back(Icon("check", [](P p) { return Union(Segment(p, {26, 66}, {54, 94}, 9), Segment(p, {54, 94}, {104, 36}, 9)); }));
    out.push_back(GlowRing());
    out.push_back(Coin());
    out.push_back(ClueCard());
    out.push_back(Icon("arrow_left", [](P p) { return Polygon(p, {{91, 28}, {91, 100}, {37, 64}}) - 6; }));
    out.push_back(Icon("arrow_right", [](P p) { return Polygon(p, {{37, 28}, {37, 100}, {91, 64}}) - 6; }));
    const auto star = StarCorners({64, 68}, 58, 24);
    out.push_back(Icon("star", [&](P p) { return Star(p, star) - 2; }));
    return out;
}

}  // namespace engine::ui_images
