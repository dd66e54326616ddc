// Furniture and props. Each is modelled roughly at size, then fitted: moved so its origin is
// where the catalogue says and scaled (by a few per cent at most) to the exact size.
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "assets.h"

namespace asset_gen {

namespace {

Geo B(float x0, float y0, float z0, float x1, float y1, float z1) { return Box(vec3(x0, y0, z0), vec3(x1, y1, z1)); }
Geo BV(float x0, float y0, float z0, float x1, float y1, float z1, float b) {
    return Bevel(vec3(x0, y0, z0), vec3(x1, y1, z1), b);
}
// A round rod (n-sided) of radius r from a to b.
Geo Tube(vec3 a, vec3 b, float r, int n = 6) {
    // `r` reaches the corners of the polygon, not its flats: with six sides the flats lie at .87
    // r. Both ends are capped.
    Geo g;
    g.add(Cyl(r, r, 0, glm::length(b - a), n), Along(a, b));
    return g;
}
// Mirrored copy in x (left and right parts).
void MirrorX(Geo& g, const Geo& part) {
    // The part is modelled on the +x side; add restores the winding of the mirrored copy.
    g.add(part);
    g.add(part, S(vec3(-1, 1, 1)));
}

// Small deterministic generator for varied books.
struct Lcg {
    // Unsigned arithmetic wraps, so the sequence depends on the seed alone and every run makes the
    // same mesh, as check mode needs.
    unsigned s;
    float next() {
        s = s * 1664525u + 1013904223u;
        // Takes 16 of the middle bits; the result runs from 0 to 1, both included.
        return float((s >> 8) & 0xFFFF) / 65535.0f;
    }
};

// `x` and `z` are the distances of the leg centres from the middle, `w` the thickness. The legs
// start at y = 0, so they stand on the floor once Fit has placed the origin at the bottom.
Geo Legs4(float x, float z, float w, float h) {
    Geo g;
    for (int sx = -1; sx <= 1; sx += 2)
        for (int sz = -1; sz <= 1; sz += 2) {
            const float cx = float(sx) * x, cz = float(sz) * z;
            g.add(B(cx - w / 2, 0, cz - w / 2, cx + w / 2, h, cz + w / 2));
        }
    return g;
}

// The top alone sets the width and depth. The drawer front and its knob stand out from the apron
// but end at z = -.215, behind the top's edge at -.25, so they do not affect Fit.
Geo EntryTable() {
    Geo g;
    g.add(BV(-.5f, .76f, -.25f, .5f, .8f, .25f, .01f));
    g.add(B(-.44f, .66f, -.19f, .44f, .76f, .19f));
    g.add(Legs4(.42f, .17f, .045f, .76f));
    g.add(B(-.2f, .675f, -.197f, .2f, .745f, -.19f));
    g.add(BV(-.025f, .7f, -.215f, .025f, .72f, -.197f, .004f));
    return g;
}

// The arms begin at x = .82, which leaves 1.64 for two cushions of .81 with a 1 cm gap between
// them. The back cushions start 3 cm below the top of the seat cushions and reach into the
// backrest, so no slit shows.
Geo Sofa() {
    Geo g;
    g.add(Legs4(.92f, .38f, .06f, .09f));
    g.add(BV(-1, .08f, -.45f, 1, .3f, .45f, .02f));
    g.add(BV(-1, .08f, .22f, 1, .85f, .45f, .04f));
    for (float x : {-.82f, 0.0f}) {
        g.add(BV(x + .005f, .3f, -.44f, x + .815f, .45f, .22f, .04f));
        g.add(BV(x + .01f, .42f, .08f, x + .81f, .8f, .25f, .06f));
    }
    Geo arm = BV(.82f, .08f, -.45f, 1, .62f, .45f, .04f);
    MirrorX(g, arm);
    return g;
}

Geo Counter() {
    Geo g;
    g.add(B(-2.5f, 0, -.28f, 2.5f, .08f, .35f));
    g.add(B(-2.5f, .08f, -.325f, 2.5f, .85f, .35f));
    const float w = 5.0f / 6.0f;
    for (int i = 0; i < 6; ++i) {
        // Each front is inset by 6 mm on both sides, leaving 12 mm between neighbours: the first
        // runs from -2.494 to about -1.673.
        const float x0 = -2.5f + float(i) * w + .006f, x1 = x0 + w - .012f;
        g.add(B(x0, .1f, -.337f, x1, .83f, -.325f));
        // Handles alternate between the right and left edge, so fronts 0 and 1, 2 and 3, 4 and 5
        // open as pairs.
        const float hx = i % 2 == 0 ? x1 - .06f : x0 + .04f;
        g.add(BV(hx, .62f, -.35f, hx + .02f, .76f, -.337f, .004f));
    }
    g.add(BV(-2.5f, .85f, -.35f, 2.5f, .89f, .35f, .008f));
    // The hob: a plate with four burners, and a sink at the other end.
    g.add(B(.6f, .89f, -.26f, 1.25f, .894f, .24f));
    for (float x : {.78f, 1.07f})
        for (float z : {-.12f, .1f}) {
            // Plate, ring and inner disc are stacked in layers of 3 to 4 mm so that no two faces
            // lie in the same plane. The top layer ends at .9, the full height in Props; anything
            // taller would make Fit squash the whole counter.
            g.add(Cyl(.085f, .075f, .894f, .897f, 12), T(vec3(x, 0, z)));
            g.add(Cyl(.04f, .035f, .897f, .9f, 8), T(vec3(x, 0, z)));
        }
    g.add(B(-1.5f, .89f, -.22f, -.9f, .893f, .2f));
    g.add(Tube(vec3(-1.2f, .893f, .18f), vec3(-1.2f, .9f, .18f), .02f));
    return g;
}

// The lower shelf ends at x = .55, the middle of the legs, so it runs into them and leaves no gap.
Geo Console() {
    Geo g;
    g.add(BV(-.6f, .76f, -.2f, .6f, .8f, .2f, .01f));
    g.add(B(-.54f, .7f, -.15f, .54f, .76f, .15f));
    g.add(Legs4(.55f, .165f, .035f, .76f));
    g.add(B(-.55f, .14f, -.15f, .55f, .17f, .15f));
    return g;
}

// The head end is at +z, with the higher board; the foot is at -z. Sizes follow `w` and `d`, while
// heights are fixed. `pillows` must be at least 1, as the width is divided by it.
Geo Bed(float w, float d, int pillows, bool ragged) {
    const float x = w / 2, z = d / 2;
    Geo g;
    g.add(Legs4(x - .04f, z - .06f, .07f, .12f));
    g.add(BV(-x, .1f, -z + .04f, x, .26f, z - .05f, .01f));
    g.add(BV(-x + .03f, .26f, -z + .06f, x - .03f, .44f, z - .07f, .04f));
    // The pillows share the width less 10 cm at each side: a 1.6 bed with two gives .7 each, of
    // which .66 is pillow after the 2 cm margins.
    const float pw = (w - .2f) / float(pillows);
    for (int i = 0; i < pillows; ++i) {
        const float px = -x + .1f + pw * float(i);
        g.add(BV(px + .02f, .44f, z - .36f, px + pw - .02f, .52f, z - .1f, .035f));
    }
    // The blanket, hanging over the sides; an old one is torn at its foot.
    g.add(BV(-x + .01f, .3f, -z + .05f, x - .01f, .47f, z - .42f, .02f));
    if (ragged)
        for (int i = 0; i < 5; ++i) {
            // Five strips with 2 cm gaps hang from the blanket's lower edge at .3, and their ends
            // alternate between .22 and .25. On a bed 1 m wide they are .156 wide.
            const float bx = -x + .06f + float(i) * (w - .12f) / 5;
            g.add(B(bx, .22f + .03f * float(i % 2), -z + .02f, bx + (w - .12f) / 5 - .02f, .3f, -z + .06f));
        }
    g.add(BV(-x, 0, z - .05f, x, .6f, z, .01f));
    g.add(BV(-x, 0, -z, x, .4f, -z + .04f, .01f));
    return g;
}

// The front panel and the two pilasters stand 5 mm and 2 cm proud of the body, still within the
// base and the top slab, which set the outer size.
Geo Altar() {
    Geo g;
    g.add(BV(-.7f, 0, -.3f, .7f, .12f, .3f, .01f));
    g.add(B(-.62f, .12f, -.24f, .62f, .9f, .24f));
    g.add(BV(-.7f, .9f, -.3f, .7f, 1.0f, .3f, .015f));
    g.add(B(-.3f, .5f, -.245f, .3f, .9f, -.24f));
    for (float x : {-.5f, .5f}) g.add(B(x - .06f, .12f, -.26f, x + .06f, .9f, -.24f));
    return g;
}

// Solids are only ever added, never cut out, so the hollow is made from a floor and four walls.
// The end walls take the full depth and the long walls fit between them. The tap stays below the
// rim at .6, so the walls set the height.
Geo Tub() {
    Geo g;
    for (float x : {-.65f, .65f})
        for (float z : {-.28f, .28f}) g.add(Cyl(.035f, .045f, 0, .07f, 6), T(vec3(x, 0, z)));
    g.add(BV(-.76f, .06f, -.36f, .76f, .12f, .36f, .02f));
    g.add(BV(-.8f, .06f, -.4f, -.74f, .6f, .4f, .015f));
    g.add(BV(.74f, .06f, -.4f, .8f, .6f, .4f, .015f));
    g.add(BV(-.74f, .06f, -.4f, .74f, .6f, -.34f, .015f));
    g.add(BV(-.74f, .06f, .34f, .74f, .6f, .4f, .015f));
    g.add(Tube(vec3(.72f, .45f, 0), vec3(.72f, .57f, 0), .02f));
    g.add(Tube(vec3(.72f, .57f, 0), vec3(.62f, .57f, 0), .015f));
    return g;
}

// Three fronts of .24 at a pitch of .26 leave 2 cm between them. The handles reach z = -.25, level
// with the edge of the top, so the depth stays at .5.
Geo Dresser() {
    Geo g;
    g.add(Legs4(.54f, .2f, .06f, .06f));
    g.add(BV(-.58f, .06f, -.232f, .58f, .86f, .24f, .01f));
    g.add(BV(-.6f, .86f, -.25f, .6f, .9f, .25f, .01f));
    for (float y : {.09f, .35f, .61f}) {
        g.add(B(-.56f, y, -.24f, .56f, y + .24f, -.232f));
        for (float x : {-.3f, .3f}) g.add(BV(x - .03f, y + .1f, -.25f, x + .03f, y + .13f, -.24f, .005f));
    }
    return g;
}

// The drawer block carries the +x end and two legs the other, with a panel along the back between
// them. The handles end 5 mm behind the front edge of the top.
Geo Desk() {
    Geo g;
    g.add(BV(-.7f, .72f, -.35f, .7f, .75f, .35f, .008f));
    g.add(B(.25f, 0, -.32f, .67f, .72f, .33f));
    for (float y : {.04f, .27f, .5f}) {
        g.add(B(.27f, y, -.332f, .65f, y + .2f, -.32f));
        g.add(BV(.41f, y + .09f, -.345f, .51f, y + .11f, -.332f, .004f));
    }
    for (float z : {-.3f, .3f}) g.add(B(-.67f, 0, z - .025f, -.62f, .72f, z + .025f));
    g.add(B(-.62f, .4f, .29f, .25f, .72f, .31f));
    return g;
}

Geo Bookshelf() {
    Geo g;
    Geo side = B(.48f, 0, -.175f, .5f, 2, .175f);
    MirrorX(g, side);
    g.add(BV(-.5f, 1.97f, -.175f, .5f, 2, .175f, .006f));
    g.add(B(-.48f, 0, -.17f, .48f, .08f, .175f));
    g.add(B(-.48f, .08f, .16f, .48f, 1.97f, .175f));
    // The seed is fixed, and every draw shifts the ones after it: adding or removing a call to
    // next() rearranges all the books that follow.
    Lcg rng{7};
    for (int k = 0; k < 5; ++k) {
        // Five bays of .378 above the plinth end at 1.97, the underside of the top. Less the 2 cm
        // board that leaves .358, enough for the tallest book of .32.
        const float y = .08f + float(k) * .378f;
        if (k > 0) g.add(B(-.48f, y - .02f, -.17f, .48f, y, .16f));
        // A few books per shelf, some leaning; gaps between them.
        float x = -.47f + .05f * rng.next();
        // A book uses at most .133 of the shelf, gap included, so the fifth starts below x = .12
        // and the count ends the loop. The limit on x would matter only with more or wider books.
        for (int b = 0; b < 5 && x < .38f; ++b) {
            const float w = .03f + .04f * rng.next(), h = .2f + .12f * rng.next(), d = .17f + .08f * rng.next();
            if (b == 4 && k % 2 == 1) {
                Geo lean = B(0, 0, -.16f, w, h, -.16f + d);
                // Turning by 18 degrees moves the top towards -x by .31 h, so the foot is shifted
                // by .3 h to keep the book from leaning into its neighbour.
                g.add(lean, T(vec3(x + h * .3f, y, 0)) * Rz(18));
                x += w + h * .35f;
            } else {
                g.add(B(x, y, -.16f, x + w, y + h, -.16f + d));
                x += w + .003f;
            }
            if (rng.next() < .3f) x += .06f;
        }
    }
    return g;
}

// The front is left open: two sides, a back panel, a bottom and one shelf. The table top lies at
// .55, the height at which TvTableWithTv places the television.
Geo TvTable() {
    Geo g;
    g.add(Legs4(.55f, .18f, .05f, .04f));
    g.add(BV(-.6f, .52f, -.225f, .6f, .55f, .225f, .008f));
    Geo side = B(.57f, .04f, -.225f, .6f, .52f, .225f);
    MirrorX(g, side);
    g.add(B(-.57f, .04f, -.22f, .57f, .07f, .22f));
    g.add(B(-.57f, .27f, -.2f, .57f, .29f, .21f));
    g.add(B(-.57f, .07f, .2f, .57f, .52f, .22f));
    return g;
}

// A small tube television, standing on y = 0.
Geo Tv() {
    // The case faces -z, and the tapering block behind it narrows towards +z.
    Geo g;
    g.add(B(-.12f, 0, -.05f, .12f, .03f, .1f));
    g.add(BV(-.275f, .03f, -.15f, .275f, .45f, .05f, .02f));
    g.add(Hexa({vec3(-.22f, .07f, .05f), vec3(.22f, .07f, .05f), vec3(.22f, .42f, .05f), vec3(-.22f, .42f, .05f),
                vec3(-.12f, .14f, .2f), vec3(.12f, .14f, .2f), vec3(.12f, .35f, .2f), vec3(-.12f, .35f, .2f)}));
    g.add(BV(-.24f, .08f, -.16f, .16f, .4f, -.15f, .01f));
    // Rx(-90) points the cylinder's axis at -z, so the knobs grow out of the front of the case.
    for (float y : {.3f, .2f}) g.add(Cyl(.015f, .015f, 0, .01f, 8), T(vec3(.215f, y, -.15f)) * Rx(-90));
    g.add(Tube(vec3(.05f, .45f, .02f), vec3(.15f, .55f, .04f), .004f, 4));
    return g;
}

Geo TvTableWithTv() {
    Geo g = TvTable();
    g.add(Tv(), T(vec3(0, .55f, 0)));
    return g;
}

Geo TvTableUpset() {
    // On its back: the back down, the top towards +z; the television fell off onto its side.
    Geo g;
    // Rx(90) sends the back, at z = .225, to y = -.225, and the lift brings it to the floor. The
    // table then fills z from 0 to .55.
    g.add(TvTable(), T(vec3(0, .225f, 0)) * Rx(90));
    // Read from the right: the set is lowered to turn about its middle, rolled onto its side,
    // twisted a little and moved out. Its half width of .275 has become its half height, so a lift
    // of .275 rests it on the floor.
    g.add(Tv(), T(vec3(.2f, .275f, .78f)) * Ry(8) * Rz(90) * T(vec3(0, -.2f, 0)));
    return g;
}

Geo Stool() {
    Geo g;
    // Twelve segments put corners exactly on both axes, so the seat measures .4 in x and in z.
    g.add(Cyl(.18f, .2f, .44f, .5f, 12));
    for (int k = 0; k < 4; ++k) {
        const float a = glm::radians(45.0f + 90.0f * float(k));
        const vec3 top(.12f * std::cos(a), .44f, .12f * std::sin(a)), foot(.17f * std::cos(a), 0, .17f * std::sin(a));
        g.add(Rod(foot, top, .03f));
        const float b = glm::radians(45.0f + 90.0f * float(k + 1));
        // The rungs join neighbouring legs at y = .2. There a leg, slanting from radius .17 at the
        // floor to .12 at .44, is about .148 from the axis.
        g.add(Rod(vec3(.148f * std::cos(a), .2f, .148f * std::sin(a)), vec3(.148f * std::cos(b), .2f, .148f * std::sin(b)), .018f));
    }
    return g;
}

// Everything except seat and back is modelled once, for the +x side, and then mirrored. The foot
// plates start at x = .02, which leaves a 4 cm gap in the middle.
Geo Wheelchair() {
    Geo g;
    g.add(BV(-.22f, .48f, -.22f, .22f, .54f, .22f, .02f));
    g.add(BV(-.22f, .55f, .2f, .22f, .9f, .24f, .02f));
    Geo half;
    half.add(Tube(vec3(.24f, .5f, -.26f), vec3(.24f, .5f, .26f), .012f));
    half.add(Tube(vec3(.24f, .28f, .25f), vec3(.24f, .92f, .25f), .012f));
    half.add(Tube(vec3(.24f, .92f, .25f), vec3(.24f, .93f, .45f), .014f));
    half.add(Tube(vec3(.22f, .08f, -.26f), vec3(.24f, .5f, -.26f), .012f));
    half.add(Tube(vec3(.22f, .5f, -.26f), vec3(.14f, .11f, -.38f), .01f));
    half.add(B(.02f, .08f, -.45f, .2f, .1f, -.33f));
    half.add(BV(.22f, .67f, -.16f, .27f, .7f, .2f, .008f));
    half.add(Tube(vec3(.24f, .7f, -.12f), vec3(.24f, .5f, -.12f), .01f));
    // The axle stub ends at x = .325, which sets the total width of .65. Its height of .3 equals
    // the radius of the mesh made by Wheel.
    half.add(Tube(vec3(.22f, .3f, .1f), vec3(.325f, .3f, .1f), .02f, 8));
    half.add(Tube(vec3(.24f, .3f, .1f), vec3(.24f, .5f, .1f), .012f));
    // Rz(90) lays the castor's axis along x; its centre is one radius above the floor.
    half.add(Cyl(.06f, .06f, -.012f, .012f, 8), T(vec3(.22f, .06f, -.3f)) * Rz(90));
    half.add(Rod(vec3(.22f, .06f, -.3f), vec3(.22f, .09f, -.26f), .02f));
    MirrorX(g, half);
    return g;
}

// The rings are turned about y and then laid over so that the axle runs along x. Both profiles are
// closed loops, walked up the outer side and down the inner one, so the faces point out of the
// ring.
Geo Wheel() {
    Geo g;
    const std::vector<vec2> tyre{{.262f, -.018f}, {.288f, -.025f}, {.3f, 0}, {.288f, .025f}, {.262f, .018f}};
    g.add(Lathe(tyre, 24, true, true), Rz(90));
    g.add(Cyl(.04f, .04f, -.025f, .025f, 8), Rz(90));
    // Each bar spans the whole diameter, so three of them, 60 degrees apart, make six spokes.
    // Their ends at .265 are buried in the rim.
    for (int k = 0; k < 3; ++k) g.add(B(-.004f, -.265f, -.006f, .004f, .265f, .006f), Rx(60.0f * float(k) + 15));
    const std::vector<vec2> rim{{.25f, -.012f}, {.265f, -.012f}, {.265f, .012f}, {.25f, .012f}};
    g.add(Lathe(rim, 24, false, true), Rz(90));
    return g;
}

// Open at the front. The clear width between the sides is .96, crossed by two shelves and, at 1.6,
// a rod.
Geo Cupboard() {
    Geo g;
    Geo side = B(.48f, 0, -.25f, .5f, 1.9f, .25f);
    MirrorX(g, side);
    g.add(BV(-.5f, 1.88f, -.25f, .5f, 1.9f, .25f, .005f));
    g.add(B(-.48f, 0, -.23f, .48f, .08f, .25f));
    g.add(B(-.48f, .08f, -.25f, .48f, .1f, .25f));
    g.add(B(-.48f, .1f, .23f, .48f, 1.88f, .25f));
    for (float y : {.7f, 1.3f}) g.add(B(-.48f, y, -.24f, .48f, y + .02f, .23f));
    g.add(Tube(vec3(-.48f, 1.6f, .1f), vec3(.48f, 1.6f, .1f), .01f));
    return g;
}

// The hinge edge is at x = 0. A grip on each face reaches equally far, z = -.015 and .015, which
// keeps the hinge line in the middle of the leaf when Fit centres z.
Geo CupboardDoor() {
    Geo g;
    g.add(BV(0, 0, -.01f, .5f, 1.8f, .01f, .004f));
    for (float y0 : {.1f, .95f}) g.add(BV(.07f, y0, -.012f, .43f, y0 + .75f, -.01f, .003f));
    for (float z : {-.015f, .01f}) g.add(BV(.44f, .95f, z, .47f, 1.0f, z + .005f, .002f));
    return g;
}

// The leaf is .04 thick; the handle plates reach .025 on both sides and give the .05 asked for.
Geo DoorPanel() {
    Geo g;
    g.add(BV(0, 0, -.02f, .9f, 2.05f, .02f, .005f));
    for (float z : {-.023f, .02f})
        for (float x0 : {.12f, .48f}) {
            g.add(BV(x0, .2f, z, x0 + .3f, .95f, z + .003f, .002f));
            g.add(BV(x0, 1.1f, z, x0 + .3f, 1.9f, z + .003f, .002f));
        }
    for (float s : {-1.0f, 1.0f}) {
        Geo h;
        h.add(Tube(vec3(.82f, 1.0f, .02f), vec3(.82f, 1.0f, .025f), .025f, 8));
        h.add(B(.7f, .99f, .022f, .83f, 1.01f, .025f));
        // With s = -1 the handle is mirrored to the other face, and add turns its triangles round
        // again.
        g.add(h, S(vec3(1, 1, s)));
    }
    return g;
}

// The wheel, of radius .005 at y = .075, and the block beside it both end at .08, the full height.
Geo Lighter() {
    Geo g;
    g.add(BV(-.02f, 0, -.01f, .02f, .06f, .01f, .003f));
    g.add(B(-.019f, .06f, -.009f, .019f, .072f, .009f));
    g.add(Cyl(.005f, .005f, -.006f, .006f, 6), T(vec3(.006f, .075f, 0)) * Rz(90));
    g.add(B(-.016f, .072f, -.005f, -.004f, .08f, .005f));
    return g;
}

// The sheet is 4 mm thick, and the wedge on one corner brings the height to 5 mm. Two pairs of the
// wedge's corners coincide, so Hexa keeps each once and the side between them vanishes.
Geo Note() {
    Geo g;
    g.add(B(-.105f, 0, -.15f, .105f, .004f, .15f));
    // A corner curling up.
    g.add(Hexa({vec3(.06f, .004f, -.15f), vec3(.105f, .004f, -.15f), vec3(.105f, .005f, -.15f), vec3(.06f, .005f, -.15f),
                vec3(.06f, .004f, -.15f), vec3(.105f, .004f, -.105f), vec3(.105f, .005f, -.105f), vec3(.06f, .005f, -.15f)}));
    return g;
}

// Four bars frame a canvas set back by 2 cm. The head is a disc turned to face -z and only then
// stretched by 1.3 in y, so it becomes an oval; the other order would make it thicker instead.
Geo Portrait() {
    Geo g;
    g.add(BV(-.3f, .34f, -.025f, .3f, .4f, .025f, .01f));
    g.add(BV(-.3f, -.4f, -.025f, .3f, -.34f, .025f, .01f));
    g.add(BV(-.3f, -.34f, -.025f, -.24f, .34f, .025f, .01f));
    g.add(BV(.24f, -.34f, -.025f, .3f, .34f, .025f, .01f));
    g.add(B(-.24f, -.34f, -.005f, .24f, .34f, .015f));
    // Relief of a sitter: head and shoulders.
    g.add(Cyl(.09f, .09f, 0, .006f, 10), T(vec3(0, .1f, -.005f)) * S(vec3(1, 1.3f, 1)) * Rx(-90));
    g.add(Hexa({vec3(-.19f, -.34f, -.01f), vec3(.19f, -.34f, -.01f), vec3(.09f, -.1f, -.01f), vec3(-.09f, -.1f, -.01f),
                vec3(-.19f, -.34f, -.005f), vec3(.19f, -.34f, -.005f), vec3(.09f, -.1f, -.005f), vec3(-.09f, -.1f, -.005f)}));
    return g;
}

Geo Photo() {
    Geo g;
    g.add(B(-.075f, -.05f, -.0025f, .075f, .05f, .0025f));
    return g;
}

// The profile starts and ends on the axis, so the body closes without caps. In x the spout and the
// handle set the extent, so Fit centres the model between them and not on the axis of the pot.
Geo Kettle() {
    Geo g;
    g.add(Lathe({{0, 0}, {.09f, 0}, {.1f, .025f}, {.1f, .1f}, {.085f, .145f}, {.045f, .165f}, {0, .165f}}, 12, true));
    g.add(Cyl(.018f, .01f, .165f, .185f, 8));
    g.add(Tube(vec3(-.07f, .04f, 0), vec3(-.125f, .13f, 0), .016f));
    for (float x : {-.055f, .055f}) g.add(Tube(vec3(x, .14f, 0), vec3(x * .85f, .24f, 0), .01f));
    g.add(BV(-.06f, .23f, -.012f, .06f, .25f, .012f, .004f));
    g.add(Tube(vec3(.09f, .13f, 0), vec3(.125f, .1f, 0), .008f, 4));
    g.add(Tube(vec3(.125f, .1f, 0), vec3(.11f, .03f, 0), .008f, 4));
    return g;
}

// The key lies flat with its shaft along x. The bow's outer edge at -.04 and the shaft's end at
// .04 give the length of .08, and the bow alone gives the width.
Geo Key() {
    Geo g;
    const Geo bow = Lathe({{.009f, 0}, {.015f, 0}, {.015f, .01f}, {.009f, .01f}}, 8, false, true);
    g.add(bow, T(vec3(-.025f, 0, 0)));
    g.add(B(-.01f, .002f, -.0035f, .04f, .008f, .0035f));
    g.add(B(.02f, .002f, -.011f, .026f, .008f, -.0035f));
    g.add(B(.031f, .002f, -.009f, .037f, .008f, -.0035f));
    return g;
}

// The front is wider than the opening between the sides and 3 cm higher than they are. Knob and
// rear wall set the depth, from -.225 to .225.
Geo Drawer() {
    Geo g;
    g.add(B(-.24f, 0, -.195f, .24f, .015f, .225f));
    Geo side = B(.235f, 0, -.195f, .25f, .17f, .225f);
    MirrorX(g, side);
    g.add(B(-.235f, 0, .21f, .235f, .17f, .225f));
    g.add(BV(-.25f, 0, -.212f, .25f, .2f, -.195f, .004f));
    g.add(BV(-.06f, .09f, -.225f, .06f, .11f, -.212f, .004f));
    return g;
}

Geo Tongs() {
    Geo g;
    for (float s : {-1.0f, 1.0f}) {
        Geo arm = Hexa({vec3(.002f, 0, -.15f), vec3(.008f, 0, -.15f), vec3(.008f, .012f, -.15f), vec3(.002f, .012f, -.15f),
                        vec3(0, 0, .13f), vec3(.004f, 0, .13f), vec3(.004f, .012f, .13f), vec3(0, .012f, .13f)});
        arm.add(B(.003f, 0, -.15f, .008f, .02f, -.13f));
        // Mirrored first, then swung about the joint at z = .13. Over .28 of length 3.5 degrees
        // moves a tip by .017, which with the arm's outer edge at .008 gives .025 a side, the .05
        // width in Props.
        g.add(arm, T(vec3(0, 0, .13f)) * Ry(s * -3.5f) * T(vec3(0, 0, -.13f)) * S(vec3(s, 1, 1)));
    }
    const Geo loop = Lathe({{.01f, -.004f}, {.015f, -.004f}, {.015f, .004f}, {.01f, .004f}}, 8, false, true);
    // The loop stands upright on the joint; with its radius of .015 at y = .015 it sets the height
    // of .03.
    g.add(loop, T(vec3(0, .015f, .135f)) * Rz(90));
    return g;
}

// One profile runs up the outside and down the inside, leaving a rim 8 mm wide and a floor 1 cm
// thick. Walked the other way round, the faces would point into the wall.
Geo Bowl() {
    Geo g;
    g.add(Lathe({{0, 0}, {.05f, 0}, {.085f, .06f}, {.09f, .08f}, {.082f, .08f}, {.077f, .062f}, {.045f, .01f}, {0, .01f}}, 16, true));
    return g;
}

Geo PotRack() {
    Geo g;
    g.add(BV(-.5f, -.03f, -.015f, .5f, 0, .015f, .005f));
    // Pans hang on hooks, their faces towards the sides (a pan's rim shows from the room).
    struct Pan { float x, r, y; };
    for (const Pan& p : {Pan{-.34f, .11f, -.3f}, Pan{0, .15f, -.25f}, Pan{.32f, .12f, -.28f}}) {
        // `y` is negative and lifts the pan by a tenth of its size. For the middle pan, r = .15,
        // the centre comes to -.225, so it hangs from -.075 to -.375, the lowest point of the
        // rack.
        const float cy = -.1f - p.r - p.y * .1f;
        g.add(Tube(vec3(p.x, -.03f, 0), vec3(p.x, -.06f, 0), .004f, 4));
        Geo pan = Lathe({{0, 0}, {p.r * .8f, 0}, {p.r, .045f}, {p.r - .006f, .045f}, {p.r * .8f - .006f, .006f}, {0, .006f}}, 12, false);
        // Rz(90) takes the pan's axis to -x, the side it opens towards.
        g.add(pan, T(vec3(p.x, cy, 0)) * Rz(90));
        g.add(Rod(vec3(p.x - .01f, cy + p.r, 0), vec3(p.x - .01f, -.06f, 0), .016f));
    }
    return g;
}

// The front faces -z and is the lower edge: the top climbs from .05 to .075 over a depth of .17.
// The mirrored ends of the handset reach .1 and set the height.
Geo Phone() {
    Geo g;
    g.add(Hexa({vec3(-.1f, 0, -.1f), vec3(.1f, 0, -.1f), vec3(.08f, .05f, -.08f), vec3(-.08f, .05f, -.08f),
                vec3(-.1f, 0, .1f), vec3(.1f, 0, .1f), vec3(.08f, .075f, .09f), vec3(-.08f, .075f, .09f)}));
    // The dial on the sloped front.
    const float slope = glm::degrees(std::atan2(.025f, .17f));
    // The dial tilts by the slope of the top, about 8.4 degrees, towards the front. Its base is
    // sunk into the case, so only about 1 mm stands out.
    g.add(Cyl(.045f, .042f, 0, .008f, 12), T(vec3(0, .052f, -.02f)) * Rx(-slope));
    g.add(BV(-.1f, .075f, .02f, .1f, .09f, .06f, .005f));
    Geo end = BV(.055f, .07f, -.005f, .1f, .1f, .085f, .012f);
    MirrorX(g, end);
    return g;
}

// Modelled against the wall: the back lies at z = 0 and everything grows towards -z. The raised
// rim reaches -.15, just beyond the fuses at -.148, and so sets the depth.
Geo FuseBox() {
    Geo g;
    g.add(BV(-.25f, -.3f, -.13f, .25f, .3f, 0, .01f));
    g.add(BV(-.25f, .26f, -.15f, .25f, .3f, -.13f, .006f));
    g.add(BV(-.25f, -.3f, -.15f, .25f, -.26f, -.13f, .006f));
    g.add(BV(-.25f, -.26f, -.15f, -.21f, .26f, -.13f, .006f));
    g.add(BV(.21f, -.26f, -.15f, .25f, .26f, -.13f, .006f));
    for (float y : {.13f, -.02f})
        for (int i = 0; i < 6; ++i) {
            // Six fuses 3 cm wide at a pitch of 4.5 cm run from -.18 to .075 and leave room for
            // the bar at .12.
            const float x = -.18f + float(i) * .045f;
            g.add(B(x, y, -.14f, x + .03f, y + .09f, -.13f));
            g.add(B(x + .01f, y + .03f, -.148f, x + .02f, y + .06f, -.14f));
        }
    g.add(B(.12f, -.22f, -.136f, .18f, .1f, -.13f));
    return g;
}

// The pivot is the axis of the cylinder at the origin, running along x. Origin::Custom keeps it
// there, since Fit then scales about the modelled origin; any other choice would move the point
// the lever turns about.
Geo FuseLever() {
    Geo g;
    g.add(Cyl(.025f, .025f, -.025f, .025f, 8), Rz(90));
    g.add(B(-.009f, 0, -.009f, .009f, .16f, .009f));
    g.add(BV(-.025f, .15f, -.02f, .025f, .175f, .02f, .005f));
    return g;
}

Geo Switch() {
    Geo g;
    g.add(BV(-.04f, -.06f, -.008f, .04f, .06f, 0, .003f));
    g.add(B(-.014f, -.025f, -.011f, .014f, .025f, -.008f));
    // Tilted by 12 degrees, the rocker reaches z = -.0222, which is 11 per cent more than the .02
    // asked for. Fit allows 12, so a steeper tilt or a longer rocker soon throws.
    g.add(B(-.009f, -.004f, -.018f, .009f, .022f, -.011f), Rx(-12));
    return g;
}

// The bars simply pass through each other. The upright sets the height, and the crossbar sits
// above its middle.
Geo HolySign() {
    Geo g;
    g.add(BV(-.03f, -.2f, -.015f, .03f, .2f, .015f, .006f));
    g.add(BV(-.15f, .04f, -.015f, .15f, .1f, .015f, .006f));
    return g;
}

Geo Screwdriver() {
    Geo g;
    g.add(Lathe({{0, 0}, {.012f, 0}, {.015f, .015f}, {.015f, .08f}, {.011f, .092f}, {0, .095f}}, 8, false));
    // Starts 2 mm inside the handle so that no gap can show.
    g.add(Cyl(.0035f, .0035f, .093f, .185f, 6));
    g.add(Cyl(.0035f, .0015f, .185f, .2f, 4));
    // Built standing up, then laid down with the tip towards +z.
    g.transform(Rx(90));
    return g;
}

Geo Crowbar() {
    Geo g;
    g.add(Tube(vec3(0, .011f, -.27f), vec3(0, .011f, .24f), .011f));
    // The hooked end rises and splits into a claw.
    vec3 prev(0, .011f, .24f);
    // Four steps of 45 degrees bend the bar back over itself: y climbs from .011 to .043 while z
    // goes out to .264 and returns to .24. Each piece starts where the last one ended.
    for (int i = 1; i <= 4; ++i) {
        const float a = glm::radians(45.0f * float(i));
        const vec3 p(0, .011f + .016f * (1 - std::cos(a)), .24f + .02f * std::sin(a) * 1.2f);
        g.add(Tube(prev, p, .011f));
        prev = p;
    }
    g.add(Hexa({vec3(-.012f, .032f, .24f), vec3(.012f, .032f, .24f), vec3(.025f, .04f, .228f), vec3(-.025f, .04f, .228f),
                vec3(-.012f, .04f, .25f), vec3(.012f, .04f, .25f), vec3(.025f, .05f, .238f), vec3(-.025f, .05f, .238f)}));
    g.add(Hexa({vec3(-.011f, 0, -.27f), vec3(.011f, 0, -.27f), vec3(.011f, .022f, -.27f), vec3(-.011f, .022f, -.27f),
                vec3(-.02f, .008f, -.3f), vec3(.02f, .008f, -.3f), vec3(.02f, .012f, -.3f), vec3(-.02f, .012f, -.3f)}));
    return g;
}

// The walls leave a front opening of .5 by .6, from x = -.25 to .25 and y = .075 to .675. That is
// the size Props gives SafeDoor, so change the two together.
Geo SafeBody() {
    Geo g;
    g.add(BV(-.28f, 0, -.23f, .28f, .05f, .23f, .008f));
    Geo side = BV(.25f, .05f, -.25f, .3f, .7f, .25f, .008f);
    MirrorX(g, side);
    g.add(BV(-.25f, .675f, -.25f, .25f, .7f, .25f, .004f));
    g.add(BV(-.25f, .05f, -.25f, .25f, .075f, .25f, .004f));
    g.add(B(-.25f, .075f, .2f, .25f, .675f, .25f));
    g.add(B(-.25f, .36f, -.2f, .25f, .38f, .2f));
    return g;
}

Geo SafeDoor() {
    Geo g;
    g.add(BV(0, 0, -.015f, .5f, .6f, .02f, .008f));
    g.add(BV(.04f, .04f, -.017f, .46f, .56f, -.015f, .004f));
    g.add(Tube(vec3(.4f, .3f, -.017f), vec3(.4f, .3f, -.02f), .02f, 8));
    g.add(B(.385f, .22f, -.02f, .415f, .38f, -.019f));
    // The hinge pins stand 12 mm out past the edge of the leaf. The box therefore starts at x =
    // -.012, and Fit puts the origin there and scales a width of .512 to .5.
    for (float y : {.1f, .5f}) g.add(Cyl(.012f, .012f, -.05f, .05f, 6), T(vec3(0, y, .0f)));
    return g;
}

Geo SafeDial() {
    Geo g;
    // Turned about y with its front upwards, then tipped so that the front faces -z. The mark
    // added next is placed directly in the final position.
    g.add(Lathe({{0, 0}, {.06f, 0}, {.06f, .01f}, {.048f, .014f}, {.045f, .022f}, {.02f, .025f}, {0, .03f}}, 16, false), Rx(-90));
    g.add(B(-.003f, .048f, -.013f, .003f, .06f, -.01f));
    return g;
}

// The barrel points to +z. Origin::Custom keeps the modelled origin, at the height where grip and
// frame meet, and Fit scales about it.
Geo Gun() {
    Geo g;
    g.add(Hexa({vec3(-.015f, -.075f, -.05f), vec3(.015f, -.075f, -.05f), vec3(.015f, 0, -.035f), vec3(-.015f, 0, -.035f),
                vec3(-.015f, -.075f, -.015f), vec3(.015f, -.075f, -.015f), vec3(.015f, 0, .012f), vec3(-.015f, 0, .012f)}));
    g.add(BV(-.02f, 0, -.045f, .02f, .045f, .15f, .004f));
    g.add(Cyl(.009f, .009f, 0, .03f, 8), T(vec3(0, .028f, .15f)) * Rx(90));
    g.add(B(-.004f, -.03f, .005f, .004f, -.025f, .05f));
    g.add(B(-.004f, -.03f, .045f, .004f, 0, .05f));
    g.add(B(-.003f, -.02f, .02f, .003f, 0, .026f), Rx(-10));
    g.add(B(-.003f, .045f, .14f, .003f, .052f, .148f));
    g.add(B(-.005f, .045f, -.045f, .005f, .055f, -.035f));
    return g;
}

// Papers and pins are layered in front of the panel at -.008, -.0095 and -.012, all behind the
// front of the frame at -.015, so the frame sets the depth.
Geo Board() {
    Geo g;
    g.add(BV(-.45f, .27f, -.015f, .45f, .3f, .015f, .006f));
    g.add(BV(-.45f, -.3f, -.015f, .45f, -.27f, .015f, .006f));
    g.add(BV(-.45f, -.27f, -.015f, -.42f, .27f, .015f, .006f));
    g.add(BV(.42f, -.27f, -.015f, .45f, .27f, .015f, .006f));
    g.add(B(-.42f, -.27f, -.008f, .42f, .27f, .015f));
    struct Paper { float x, y, w, h, a; };
    for (const Paper& p : {Paper{-.3f, .08f, .15f, .2f, 4}, Paper{-.05f, -.1f, .2f, .14f, -6}, Paper{.22f, .1f, .12f, .12f, 9}}) {
        // `a` is in degrees; each sheet turns about its own centre before it is moved into place.
        g.add(B(-p.w / 2, -p.h / 2, -.0095f, p.w / 2, p.h / 2, -.008f), T(vec3(p.x, p.y, 0)) * Rz(p.a));
        g.add(B(-.006f, -.006f, -.012f, .006f, .006f, -.0095f), T(vec3(p.x, p.y + p.h / 2 - .02f, 0)));
    }
    return g;
}

// Wax, wick and flame overlap in height, so they look joined. The flame's tip at .15 sets the
// height.
Geo Candle() {
    Geo g;
    g.add(Lathe({{0, 0}, {.02f, 0}, {.02f, .1f}, {.018f, .112f}, {.012f, .108f}, {0, .11f}}, 8, false));
    g.add(B(-.021f, .07f, -.004f, -.016f, .105f, .004f));
    g.add(Cyl(.0015f, .0015f, .108f, .122f, 4));
    g.add(Lathe({{0, .118f}, {.007f, .126f}, {.005f, .138f}, {0, .15f}}, 6, true));
    return g;
}

// Hangs below y = 0, where the cord ends, and Origin::Top keeps the origin at that point. The
// shade is a closed ring 1 cm thick, open below, and the bulb ends well above its lower edge.
Geo LampShade() {
    Geo g;
    g.add(Lathe({{.175f, -.25f}, {.085f, -.05f}, {.075f, -.05f}, {.165f, -.25f}}, 12, true, true));
    g.add(Cyl(.085f, .085f, -.055f, -.048f, 12));
    g.add(Cyl(.03f, .02f, -.09f, -.045f, 8));
    g.add(Cyl(.006f, .006f, -.045f, 0, 4));
    g.add(Ball(.035f, 8, 5), T(vec3(0, -.12f, 0)));
    return g;
}

}  // namespace

// The per-axis limit of 12 per cent catches a wrong dimension before scaling hides it as
// distortion. An empty mesh fails here as well, because its inverted box gives a negative size. No
// component of `size` may be zero.
void Fit(const std::string& name, Geo& g, vec3 size, Origin origin) {
    vec3 lo, hi;
    g.bounds(lo, hi);
    const vec3 have = hi - lo;
    for (int k = 0; k < 3; ++k)
        if (std::abs(have[k] / size[k] - 1) > 0.12f) {
            char msg[200];
            std::snprintf(msg, sizeof msg, "%s: modelled %.3f x %.3f x %.3f, far from %.3f x %.3f x %.3f", name.c_str(), have.x,
                          have.y, have.z, size.x, size.y, size.z);
            throw std::runtime_error(msg);
        }
    if (origin == Origin::Custom) {
        // Scaled about the modelled origin, which stays where it is.
        g.transform(S(size / have));
        return;
    }
    const vec3 c = (lo + hi) * 0.5f;
    vec3 anchor = c;  // the point that becomes the origin
    if (origin == Origin::Bottom) anchor.y = lo.y;
    if (origin == Origin::Top) anchor.y = hi.y;
    if (origin == Origin::Back) anchor.z = hi.z;
    // Only z is centred; x and y go to the low corner, so a door turns about its own edge.
    if (origin == Origin::Hinge) anchor = vec3(lo.x, lo.y, c.z);
    const vec3 scale = size / have;
    // The anchor is moved to the origin before scaling, so it stays there whatever the scale.
    g.transform(S(scale) * T(-anchor));
}

std::vector<Asset> Props() {
    using O = Origin;
    struct Entry {
        const char* name;
        vec3 size;
        Origin origin;
        Geo (*make)();
    };
    // One row makes one file: the name becomes the file name and so must be unique, and the size
    // is what Fit enforces. Shapes that need arguments are wrapped in a lambda without captures,
    // which converts to the plain function pointer `make`.
    static const Entry entries[] = {
        {"entry_table", {1.0f, .8f, .5f}, O::Bottom, EntryTable},
        {"sofa", {2.0f, .85f, .9f}, O::Bottom, Sofa},
        {"counter", {5.0f, .9f, .7f}, O::Bottom, Counter},
        {"console", {1.2f, .8f, .4f}, O::Bottom, Console},
        {"vessa_bed", {1.0f, .6f, 2.0f}, O::Bottom, [] { return Bed(1.0f, 2.0f, 1, true); }},
        {"altar", {1.4f, 1.0f, .6f}, O::Bottom, Altar},
        {"tub", {1.6f, .6f, .8f}, O::Bottom, Tub},
        {"bed", {1.6f, .6f, 2.1f}, O::Bottom, [] { return Bed(1.6f, 2.1f, 2, false); }},
        {"dresser", {1.2f, .9f, .5f}, O::Bottom, Dresser},
        {"desk", {1.4f, .75f, .7f}, O::Bottom, Desk},
        {"bookshelf", {1.0f, 2.0f, .35f}, O::Bottom, Bookshelf},
        {"tv_table", {1.2f, 1.0f, .45f}, O::Bottom, TvTableWithTv},
        {"tv_table_upset", {1.2f, .55f, 1.0f}, O::Bottom, TvTableUpset},
        {"stool", {.4f, .5f, .4f}, O::Bottom, Stool},
        {"wheelchair", {.65f, .95f, .9f}, O::Bottom, Wheelchair},
        {"wheel", {.05f, .6f, .6f}, O::Centre, Wheel},
        {"cupboard", {1.0f, 1.9f, .5f}, O::Bottom, Cupboard},
        {"cupboard_door", {.5f, 1.8f, .03f}, O::Hinge, CupboardDoor},
        {"door_panel", {.9f, 2.05f, .05f}, O::Hinge, DoorPanel},
        {"lighter", {.04f, .08f, .02f}, O::Bottom, Lighter},
        {"note", {.21f, .005f, .3f}, O::Bottom, Note},
        {"portrait", {.6f, .8f, .05f}, O::Centre, Portrait},
        {"photo", {.15f, .1f, .005f}, O::Centre, Photo},
        {"kettle", {.25f, .25f, .2f}, O::Bottom, Kettle},
        {"key", {.08f, .01f, .03f}, O::Bottom, Key},
        {"drawer", {.5f, .2f, .45f}, O::Bottom, Drawer},
        {"tongs", {.05f, .03f, .3f}, O::Bottom, Tongs},
        {"bowl", {.18f, .08f, .18f}, O::Bottom, Bowl},
        {"pot_rack", {1.0f, .4f, .3f}, O::Top, PotRack},
        {"phone", {.2f, .1f, .2f}, O::Bottom, Phone},
        {"fuse_box", {.5f, .6f, .15f}, O::Back, FuseBox},
        {"fuse_lever", {.05f, .2f, .05f}, O::Custom, FuseLever},
        {"switch", {.08f, .12f, .02f}, O::Back, Switch},
        {"holy_sign", {.3f, .4f, .03f}, O::Centre, HolySign},
        {"screwdriver", {.03f, .03f, .2f}, O::Bottom, Screwdriver},
        {"crowbar", {.05f, .05f, .6f}, O::Bottom, Crowbar},
        {"safe_body", {.6f, .7f, .5f}, O::Bottom, SafeBody},
        {"safe_door", {.5f, .6f, .04f}, O::Hinge, SafeDoor},
        {"safe_dial", {.12f, .12f, .03f}, O::Centre, SafeDial},
        {"gun", {.04f, .14f, .22f}, O::Custom, Gun},
        {"board", {.9f, .6f, .03f}, O::Centre, Board},
        {"candle", {.04f, .15f, .04f}, O::Bottom, Candle},
        {"lamp_shade", {.35f, .25f, .35f}, O::Top, LampShade},
    };
    std::vector<Asset> out;
    for (const Entry& e : entries) {
        // The joint list stays empty, so GltfText writes these meshes without a skin. The first
        // one that Fit rejects ends the whole run.
        Asset a{e.name, e.make(), {}};
        Fit(a.name, a.geo, e.size, e.origin);
        out.push_back(std::move(a));
    }
    return out;
}

}  // namespace asset_gen
