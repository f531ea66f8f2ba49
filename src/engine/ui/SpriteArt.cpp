/*
 * Paints the built-in UI sprites in code from simple shapes. Small helpers build lists of parts,
 * each a shape with a fill and flags, and Paint turns a list into an image that is stored with its
 * id and its slice borders. Parts are listed from back to front, in design units with y up.
 * GenerateBuiltinSprites groups the sprites into sections, runs these on several threads, and
 * joins their lists in section order. The helpers keep no state between calls, so sections share
 * just the constant palette.
 */
#include "engine/ui/SpriteArt.h"

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <thread>

#include "engine/ui/SpritePainter.h"

namespace engine::ui {

namespace {

using namespace paint;
using glm::vec2;

// Image size in pixels. Icon shapes are laid out around (50, 50), not (64, 64), so changing this
// size does not call for new coordinates.
constexpr int kIcon = 128;

// The game's palette.
const Color kGold{1.0f, 0.8f, 0.18f};
const Color kGoldRim{0.88f, 0.55f, 0.06f};
const Color kYellow{1.0f, 0.86f, 0.12f};
const Color kGreyBlue{0.56f, 0.64f, 0.78f};
const Color kRed{0.94f, 0.26f, 0.22f};
const Color kGreen{0.33f, 0.8f, 0.26f};
const Color kBlue{0.22f, 0.56f, 0.96f};
const Color kOrange{1.0f, 0.56f, 0.12f};
const Color kPurple{0.62f, 0.38f, 0.88f};
const Color kBrown{0.62f, 0.38f, 0.2f};
const Color kSteel{0.72f, 0.78f, 0.86f};
const Color kBone{0.97f, 0.93f, 0.8f};
const Color kInk{0.18f, 0.18f, 0.26f};
const Color kWhite{1, 1, 1, 1};

// The shape is taken by value and moved in, so callers can pass a braced list. Fields not set here
// keep the defaults of Part, and callers adjust them on the returned copy.
Part P(Shape shape, Color fill, bool bevel = true) {
    Part p;
    p.Form = std::move(shape);
    p.Fill = fill;
    p.Bevel = bevel;
    return p;
}

// A flat detail that does not widen the outline.
Part Detail(Shape shape, Color fill) {
    Part p = P(std::move(shape), fill, false);
    p.Silhouette = false;
    return p;
}

// Turns counter-clockwise for positive degrees with y up: (1, 0) by 90 degrees gives (0, 1).
vec2 Rotate(vec2 v, float degrees) {
    float a = glm::radians(degrees);
    return {v.x * std::cos(a) - v.y * std::sin(a), v.x * std::sin(a) + v.y * std::cos(a)};
}

// Scales and turns about the local origin before moving, so outlines should be written around (0,
// 0). For example, (10, 0) with scale 2 and 90 degrees at (50, 50) ends at (50, 70).
std::vector<vec2> Place(std::vector<vec2> pts, vec2 at, float degrees, float scale = 1.0f) {
    for (auto& p : pts) {
        p = at + Rotate(p * scale, degrees);
    }
    return pts;
}

// Runs from top left to bottom right. It is meant to be the last part of an icon so that it
// crosses over the picture.
Part Slash() {
    return P({Capsule({18, 82}, {82, 18}, 7)}, kRed);
}

// Each tooth adds four corners at fractions of its step: up from inner to outer by 0.18, flat to
// 0.5, down by 0.68, then a gap until the next tooth starts. With 8 teeth the step is 45 degrees,
// so the first corners lie at 0, 8.1, 22.5 and 30.6 degrees. The last corner is not joined to the
// first here, and zero teeth give an empty list.
std::vector<vec2> Gear(vec2 c, float outer, float inner, int teeth) {
    std::vector<vec2> pts;
    for (int i = 0; i < teeth; ++i) {
        float a0 = (2.0f * std::numbers::pi_v<float>)*i / teeth;
        float step = (2.0f * std::numbers::pi_v<float>) / teeth;
        for (auto [f, r] : {std::pair{0.0f, inner}, {0.18f, outer}, {0.5f, outer}, {0.68f, inner}}) {
            float a = a0 + step * f;
            pts.push_back(c + vec2(std::cos(a), std::sin(a)) * r);
        }
    }
    return pts;
}

// The two sound waves are rings around the same centre, (52, 50), at the mouth of the cone. Move
// that centre together with the cone's right edge at x = 52, or the waves no longer spread from
// it.
std::vector<Part> Speaker(Color c) {
    return {P({Box({24, 50}, {10, 13}, 3), Polygon({{28, 37}, {28, 63}, {52, 82}, {52, 18}}, 3)}, c),
            P({Ring({52, 50}, 17, 4).Clip({-1, 0}, -62), Ring({52, 50}, 31, 4).Clip({-1, 0}, -66)}, c)};
}

// Heads, stems and beam sit in one part, so they share one fill and one bevel. The beam ends
// exactly where the stems do, at (43, 80) and (79, 88); move these points in pairs.
std::vector<Part> Note(Color c) {
    return {P({Circle({33, 27}, 12), Circle({69, 35}, 12), Capsule({43, 29}, {43, 80}, 5),
               Capsule({79, 37}, {79, 88}, 5), Capsule({43, 80}, {79, 88}, 7)},
              c)};
}

std::vector<Part> Phone() {
    std::vector<Part> parts{P({Box({50, 50}, {17, 31}, 6)}, {0.32f, 0.38f, 0.55f}),
                            Detail({Box({50, 52}, {11, 22}, 3)}, {0.55f, 0.85f, 1.0f})};
    Shape waves;
    for (float side : {-1.0f, 1.0f}) {
        // Mirrors the zigzag about x = 50: the left one swings between 19 and 14, the right one
        // between 81 and 86. Each capsule starts where the previous one ended, which keeps the
        // line unbroken.
        float x = 50 + side * 31, w = side * 5;
        waves.Add.push_back(Capsule({x, 30}, {x + w, 40}, 3));
        waves.Add.push_back(Capsule({x + w, 40}, {x, 50}, 3));
        waves.Add.push_back(Capsule({x, 50}, {x + w, 60}, 3));
        waves.Add.push_back(Capsule({x + w, 60}, {x, 70}, 3));
    }
    parts.push_back(P(waves, kBlue, false));
    return parts;
}

// Both coins share the rim of radius 40, the face of radius 31 and the highlight; the flag swaps
// the colours and the mark in the middle. The highlight is added last so that it lies over the
// face.
std::vector<Part> Coin(bool antique) {
    std::vector<Part> parts{P({Circle({50, 50}, 40)}, antique ? Color{0.8f, 0.52f, 0.22f} : kGoldRim),
                            P({Circle({50, 50}, 31)}, antique ? Color{0.93f, 0.7f, 0.35f} : kGold)};
    if (antique) {
        parts.push_back(Detail({Star({50, 49}, 18, 8, 5, 1)}, {0.78f, 0.5f, 0.2f}));
    } else {
        parts.push_back(Detail({Box({50, 50}, {5, 17}, 4)}, Lighter(kGold, 0.55f)));
    }
    parts.push_back(Detail({Circle({36, 65}, 5)}, {1, 1, 1, 0.7f}));
    return parts;
}

// A sliced, raised button face in a 96 × 96 sprite.
GeneratedSprite ButtonSprite(std::string id, Color face) {
    Style s;
    s.Design = {96, 96};
    s.Outline = 3;
    s.ShadowOffset = 3;
    s.ShadowBlur = 3;
    s.BevelDark = 4;
    s.BevelLight = 3;
    // The lip has the same size as the face but sits 8 units lower, at centre y 44 against 52.
    // Painted first, it shows as a darker strip from y = 8 to 16 below the face.
    Part lip = P({Box({48, 44}, {38, 36}, 20)}, Darker(face, 0.3f), false);
    Part top = P({Box({48, 52}, {38, 36}, 20)}, face);
    // The fill given to P is replaced here: the face runs from a lighter top to a slightly darker
    // bottom.
    top.Gradient = true;
    top.Bottom = Darker(face, 0.08f);
    top.Fill = Lighter(face, 0.12f);
    // The sides start at 48 - 38 = 10 and the corner radius is 20, so the curves end 30 units in.
    // Borders below 30 would let the stretched middle cut into the round corners.
    return {std::move(id), Paint(96, 96, {lip, top}, s), {30, 34, 30, 30}};
}

GeneratedSprite PanelSprite(std::string id, Color face) {
    Style s;
    s.Design = {96, 96};
    s.Outline = 0;
    s.ShadowOffset = 3;
    s.ShadowBlur = 4;
    s.ShadowAlpha = 0.3f;
    s.BevelDark = 5;
    s.BevelLight = 2;
    // The box starts 8 units from the sides and 10 from the bottom; with the corner radius of 20
    // the curves end at 28 and 30. Keep the borders at least that large when changing the box.
    return {std::move(id), Paint(96, 96, {P({Box({48, 50}, {40, 40}, 20)}, face)}, s), {30, 32, 30, 30}};
}

GeneratedSprite Badge(std::string id, Color skyTop, Color skyBottom, std::vector<Part> scene) {
    // The sky has to stay the first part, because the scene's parts are clipped to it. It covers 8
    // to 92 on both axes.
    Part sky = P({Box({50, 50}, {42, 42}, 14)}, skyTop, false);
    sky.Gradient = true;
    sky.Bottom = skyBottom;
    std::vector<Part> parts{sky};
    for (auto& p : scene) {
        // Lets a scene use shapes larger than the badge: a sea with half width 60 spans -10 to 110
        // and is cut at the sky's rounded edge. Turning Silhouette off keeps such shapes from
        // widening the outline. The list is a by-value copy, so its parts can be changed and
        // moved.
        p.ClipToFirst = true;
        p.Silhouette = false;
        parts.push_back(std::move(p));
    }
    return {std::move(id), Paint(kIcon, kIcon, parts), {}};
}

// Makes a dark overlay that is clear in the middle and strongest in the corners. It sets pixels
// directly, without Paint, because its alpha varies with the distance from the centre.
engine::Image Vignette(int size) {
    engine::Image img(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // The half-pixel offset samples pixel centres, which keeps the image symmetric.
            // Dividing the length by the square root of 2 brings the corners to about 1.
            vec2 p((x + 0.5f) / size * 2 - 1, (y + 0.5f) / size * 2 - 1);
            float d = glm::length(p) / std::sqrt(2.0f);
            // Within a distance of 0.35 t is 0 and the pixel stays transparent. Beyond that the
            // smoothstep curve eases alpha up towards 200: in a 128-pixel image the middle of an
            // edge has a distance of about 0.70 and t of about 0.54, giving alpha 112.
            float t = std::clamp((d - 0.35f) / 0.65f, 0.0f, 1.0f);
            img.Set(x, y, glm::u8vec4(8, 10, 30, static_cast<uint8_t>(t * t * (3 - 2 * t) * 200)));
        }
    }
    return img;
}

/// Icons are square, one size for all, drawn into a section's list.
struct IconSheet {
    // Held by reference, so the list must outlive the sheet. In the sections below it is the list
    // that the section was called with.
    std::vector<GeneratedSprite>& Out;
    void operator()(std::string id, const std::vector<Part>& parts) const {
        Out.push_back({std::move(id), Paint(kIcon, kIcon, parts), {}});
    }
};

/// An icon with more parts on top (the crossed-out "off" icons).
std::vector<Part> Plus(std::vector<Part> a, const std::vector<Part>& b) {
    // The first list is a copy that grows, so the caller's parts stay as they were; appending puts
    // the second list's parts in front.
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

// Builds the whole set anew on each call and returns it by value. The result follows the order of
// the sections and of the entries inside them, whichever thread finishes first.
std::vector<GeneratedSprite> GenerateBuiltinSprites() {
    // The sprites are painted in a few independent sections at once; the order of the result stays fixed.
    using Section = void (*)(std::vector<GeneratedSprite>&);
    std::vector<Section> sections;
    sections.push_back([](std::vector<GeneratedSprite>& out) {
        // Panels, buttons and bars (nine-sliced).
        out.push_back(PanelSprite("sprites/ui/panel", {1.0f, 0.98f, 0.94f}));
        out.push_back(PanelSprite("sprites/ui/panel_dark", {0.16f, 0.2f, 0.34f, 0.94f}));
        out.push_back(ButtonSprite("sprites/ui/button", {1.0f, 0.72f, 0.16f}));
        out.push_back(ButtonSprite("sprites/ui/button_green", kGreen));
        out.push_back(ButtonSprite("sprites/ui/button_blue", kBlue));
        out.push_back(ButtonSprite("sprites/ui/button_red", kRed));
        out.push_back(ButtonSprite("sprites/ui/button_grey", {0.64f, 0.68f, 0.74f}));
        {
            Style s;
            s.Design = {96, 48};
            s.Outline = 0;
            s.ShadowAlpha = 0;
            s.BevelDark = 2;
            s.BevelLight = 4;
            Part back = P({Box({48, 24}, {44, 18}, 18)}, {0.14f, 0.17f, 0.28f, 0.88f});
            out.push_back({"sprites/ui/bar_back", Paint(96, 48, {back}, s), {22, 22, 22, 22}});
            // The same Style is reused for the fill, so these changes have to come after bar_back
            // is painted. The fill's half size of 42 x 15 is smaller than the back's 44 x 18,
            // which leaves a rim of 2 units at the ends and 3 above and below.
            s.BevelDark = 4;
            s.BevelLight = 3;
            Part fill = P({Box({48, 24}, {42, 15}, 15)}, {0.48f, 0.86f, 0.26f});
            out.push_back({"sprites/ui/bar_fill", Paint(96, 48, {fill}, s), {20, 20, 20, 20}});
        }
        {
            Style s;
            s.Design = {128, 64};
            s.Outline = 3;
            s.ShadowOffset = 2;
            // The knob sits 30 units to either side of the centre at 64, so x is 94 when on and 34
            // when off. Its radius of 19 fits inside the track's half height of 24.
            auto toggle = [&](bool on) {
                return Paint(128, 64,
                             {P({Box({64, 32}, {56, 24}, 24)}, on ? kGreen : Color{0.62f, 0.65f, 0.7f}),
                              P({Circle({on ? 94.0f : 34.0f, 33}, 19)}, kWhite)},
                             s);
            };
            out.push_back({"sprites/ui/toggle_on", toggle(true), {}});
            out.push_back({"sprites/ui/toggle_off", toggle(false), {}});
        }
        {
            Style plain;
            plain.Design = {128, 128};
            plain.Outline = 0;
            plain.ShadowAlpha = 0;
            // Copies plain first, so raised keeps the design size and the missing outline and
            // differs just in shadow and bevel.
            Style raised = plain;
            raised.ShadowAlpha = 0.35f;
            raised.ShadowOffset = 4;
            raised.ShadowBlur = 4;
            raised.BevelDark = 6;
            // Two circles of radius 54 are set 8 units apart; the grey one, lower and painted
            // first, shows as a rim under the white one.
            out.push_back({"sprites/ui/round",
                           Paint(128, 128,
                                 {P({Circle({64, 58}, 54)}, {0.78f, 0.8f, 0.84f}, false),
                                  P({Circle({64, 66}, 54)}, kWhite)},
                                 raised),
                           {}});
            out.push_back({"sprites/ui/circle",
                           Paint(128, 128, {P({Circle({64, 64}, 62)}, kWhite, false)}, plain),
                           {}});
            out.push_back(
                {"sprites/ui/ring", Paint(128, 128, {P({Ring({64, 64}, 56, 6)}, kWhite, false)}, plain), {}});
            out.push_back({"sprites/ui/joystick_back",
                           Paint(128, 128,
                                 {P({Circle({64, 64}, 60)}, {0.1f, 0.12f, 0.2f, 0.35f}, false),
                                  P({Ring({64, 64}, 58, 3)}, {1, 1, 1, 0.75f}, false)},
                                 plain),
                           {}});
            out.push_back({"sprites/ui/joystick_knob",
                           Paint(128, 128, {P({Circle({64, 66}, 52)}, kWhite)}, raised),
                           {}});
            out.push_back({"sprites/ui/shade", Vignette(128), {}});
        }
    });
    sections.push_back([](std::vector<GeneratedSprite>& out) {
        IconSheet icon{out};
        // Icons.
        icon("sprites/icons/coin", Coin(false));
        icon("sprites/icons/star", {P({Star({50, 47}, 45, 21, 5, 3)}, kYellow)});
        // The inner star has two thirds of the outer radii, 30 and 14 against 45 and 21, so its
        // edges run parallel to the border.
        icon("sprites/icons/star_empty", {P({Star({50, 47}, 45, 21, 5, 3)}, {0.5f, 0.54f, 0.62f}),
                                          Detail({Star({50, 46}, 30, 14, 5, 2)}, {0.4f, 0.43f, 0.5f})});
        // The legs of the shackle stand at 50 - 21 = 29 and 50 + 21 = 71, where the ring of radius
        // 21 meets them, and start at y = 60, the height of its centre. Changing the radius means
        // moving both legs.
        icon("sprites/icons/lock", {P({Ring({50, 60}, 21, 6).Clip({0, -1}, -60),
                                       Capsule({29, 60}, {29, 46}, 6), Capsule({71, 60}, {71, 46}, 6)},
                                      {0.7f, 0.74f, 0.82f}),
                                    P({Box({50, 34}, {32, 25}, 8)}, kGreyBlue),
                                    Detail({Circle({50, 38}, 6), Box({50, 29}, {3, 8}, 2)}, kInk)});
        icon("sprites/icons/pause", {P({Box({35, 50}, {10, 32}, 6), Box({65, 50}, {10, 32}, 6)}, kBlue)});
        // Eight teeth between the radii 31 and 42 give a polygon of 32 corners. The circle for the
        // hole goes into the shape's second list, apart from the gear.
        icon("sprites/icons/settings",
             {P(Shape({Polygon(Gear({50, 50}, 42, 31, 8), 2)}, {Circle({50, 50}, 13)}),
                {0.58f, 0.64f, 0.74f})});
        icon("sprites/icons/close",
             {P({Capsule({27, 27}, {73, 73}, 11), Capsule({27, 73}, {73, 27}, 11)}, kRed)});
        // Both strokes share the point (40, 29), which forms the bend of the tick.
        icon("sprites/icons/check",
             {P({Capsule({20, 50}, {40, 29}, 11), Capsule({40, 29}, {80, 73}, 11)}, kGreen)});
        icon("sprites/icons/play", {P({Polygon({{30, 16}, {30, 84}, {84, 50}}, 6)}, kGreen)});
    });
    sections.push_back([](std::vector<GeneratedSprite>& out) {
        IconSheet icon{out};
        icon("sprites/icons/music", Note(kPurple));
        icon("sprites/icons/music_off", Plus(Note({0.6f, 0.58f, 0.68f}), {Slash()}));
        icon("sprites/icons/effects", Speaker(kOrange));
        icon("sprites/icons/effects_off", Plus(Speaker({0.66f, 0.62f, 0.58f}), {Slash()}));
        icon("sprites/icons/vibration", Phone());
        icon("sprites/icons/vibration_off", Plus(Phone(), {Slash()}));
        // The lines and their dots use the same three heights, 60, 44 and 28; move a line and its
        // dot together.
        icon("sprites/icons/missions",
             {P({Box({50, 46}, {30, 40}, 7)}, kBrown), P({Box({50, 44}, {23, 32}, 3)}, {0.98f, 0.97f, 0.92f}),
              P({Box({50, 86}, {13, 7}, 3)}, kSteel),
              Detail({Box({56, 60}, {12, 3}, 2), Box({56, 44}, {12, 3}, 2), Box({56, 28}, {12, 3}, 2)},
                     {0.55f, 0.58f, 0.66f}),
              Detail({Circle({36, 60}, 5), Circle({36, 44}, 5), Circle({36, 28}, 5)}, kGreen)});
        icon("sprites/icons/gift",
             {P({Box({50, 34}, {33, 26}, 5)}, kRed), P({Box({50, 62}, {39, 9}, 4)}, Lighter(kRed, 0.15f)),
              P({Ring({38, 80}, 9, 4), Ring({62, 80}, 9, 4)}, kYellow),
              Detail({Box({50, 40}, {7, 30}, 1)}, kYellow)});
        // Both hands start at the centre (50, 50), and the red hub comes last to cover the joint.
        icon("sprites/icons/clock",
             {P({Circle({50, 50}, 42)}, kBlue), P({Circle({50, 50}, 32)}, kWhite, false),
              Detail({Capsule({50, 50}, {50, 73}, 4), Capsule({50, 50}, {66, 42}, 4)}, kInk),
              Detail({Circle({50, 50}, 5)}, kRed)});
        // The flag starts at x = 31 while the pole reaches 28 + 4 = 32, so they overlap by one
        // unit and leave no gap.
        icon("sprites/icons/level", {P({Capsule({28, 12}, {28, 88}, 4)}, kBrown),
                                     P({Polygon({{31, 88}, {82, 74}, {31, 56}}, 3)}, kRed)});
    });
    sections.push_back([](std::vector<GeneratedSprite>& out) {
        IconSheet icon{out};
        // Boosters.
        icon("sprites/boosters/big_shovel",
             {P({Capsule({74, 80}, {46, 44}, 6)}, kBrown),
              P({Capsule({64, 88}, {84, 72}, 6)}, Darker(kBrown, 0.1f)),
              P({Polygon(Place({{-19, 0}, {19, 0}, {19, -26}, {0, -44}, {-19, -26}}, {48, 46}, 38.0f), 5)},
                kSteel)});
        icon("sprites/boosters/speed_up",
             {P({Polygon({{62, 95}, {25, 46}, {47, 46}, {37, 5}, {77, 57}, {55, 57}, {68, 95}}, 2)},
                kYellow)});
        // The stick and its band share the centre (46, 44) and the angle of -20, which keeps the
        // band square across the stick. The band is half a unit wider on each side.
        icon("sprites/boosters/dynamite",
             {P({Capsule({57, 78}, {68, 90}, 2.5f)}, kInk), P({Box({46, 44}, {15, 35}, 7, -20)}, kRed),
              Detail({Box({46, 44}, {15.5f, 6}, 1, -20)}, {1.0f, 0.92f, 0.7f}),
              P({Star({70, 91}, 11, 5, 8, 1)}, kOrange)});
        icon("sprites/boosters/scanner",
             {P({Capsule({60, 40}, {82, 18}, 8)}, {0.35f, 0.38f, 0.48f}),
              P({Circle({42, 58}, 20)}, {0.62f, 0.9f, 1.0f, 0.9f}, false), P({Ring({42, 58}, 24, 7)}, kBlue),
              Detail({Circle({34, 66}, 5)}, kWhite)});

        // Items.
        icon("sprites/items/bone", {P({Capsule({30, 36}, {70, 64}, 9), Circle({21, 38}, 11),
                                       Circle({30, 25}, 11), Circle({70, 75}, 11), Circle({79, 62}, 11)},
                                      kBone)});
        icon("sprites/items/skull",
             {P({Circle({50, 56}, 33), Box({50, 27}, {19, 13}, 6)}, kBone),
              Detail({Circle({37, 53}, 9), Circle({63, 53}, 9), Polygon({{50, 44}, {45, 35}, {55, 35}}, 1)},
                     kInk),
              Detail({Box({43, 23}, {1.6f, 6}), Box({50, 23}, {1.6f, 6}), Box({57, 23}, {1.6f, 6})}, kInk)});
        icon("sprites/items/coin", Coin(true));
        icon("sprites/items/ring",
             {P({Ring({50, 38}, 26, 7)}, kGold),
              P({Polygon({{50, 54}, {67, 71}, {59, 84}, {41, 84}, {33, 71}}, 2)}, {0.35f, 0.86f, 1.0f})});
        icon("sprites/items/key", {P({Ring({30, 66}, 16, 6), Capsule({42, 56}, {82, 24}, 5),
                                      Capsule({76, 29}, {68, 19}, 4), Capsule({66, 37}, {58, 27}, 4)},
                                     kGold)});
    });
    sections.push_back([](std::vector<GeneratedSprite>& out) {
        IconSheet icon{out};
        icon("sprites/items/vase", {P({Circle({50, 40}, 27), Box({50, 70}, {10, 14}, 3),
                                       Box({50, 86}, {17, 5}, 4), Box({50, 13}, {16, 5}, 3)},
                                      {0.86f, 0.46f, 0.26f}),
                                    Detail({Box({50, 45}, {23, 3}, 1)}, {0.6f, 0.28f, 0.14f})});
        icon(
            "sprites/items/amphora",
            {P({Ring({33, 72}, 9, 3).Clip({1, 0}, 40), Ring({67, 72}, 9, 3).Clip({-1, 0}, -60)},
               {0.72f, 0.44f, 0.26f}),
             P({Polygon(
                    {{50, 7}, {34, 30}, {28, 50}, {34, 64}, {42, 70}, {58, 70}, {66, 64}, {72, 50}, {66, 30}},
                    4),
                Box({50, 78}, {8, 10}), Box({50, 90}, {13, 4}, 3)},
               {0.82f, 0.52f, 0.3f}),
             Detail({Box({50, 50}, {21, 3}, 1)}, {0.5f, 0.28f, 0.16f})});
        // The crest and the dome share the centre (50, 44), so the crest of radius 38 keeps an
        // even distance from the dome of radius 31.
        icon("sprites/items/helmet",
             {P({Ring({50, 44}, 38, 5).Clip({0, -1}, -58)}, kRed),
              P({Circle({50, 44}, 31).Clip({0, -1}, -40)}, kGold),
              P({Box({50, 40}, {40, 6}, 4), Box({27, 28}, {6, 12}, 3), Box({73, 28}, {6, 12}, 3)},
                Darker(kGold, 0.1f))});
        // The arrow tips point down at x = 22 and 78, which is 50 minus and plus the arc's radius
        // of 28, so they sit on the ends of the arc.
        icon("sprites/items/anchor",
             {P({Ring({50, 82}, 8, 3.5f), Capsule({50, 74}, {50, 18}, 5), Capsule({33, 66}, {67, 66}, 4),
                 Ring({50, 42}, 28, 5).Clip({0, 1}, 40), Polygon({{14, 46}, {30, 46}, {22, 34}}, 1),
                 Polygon({{70, 46}, {86, 46}, {78, 34}}, 1)},
                {0.38f, 0.48f, 0.64f})});
        icon(
            "sprites/items/chest",
            {P({Box({50, 36}, {38, 22}, 4)}, kBrown), P({Box({50, 64}, {38, 12}, 8)}, Lighter(kBrown, 0.12f)),
             Detail({Box({26, 46}, {4, 32}, 1), Box({74, 46}, {4, 32}, 1)}, kGold),
             P({Box({50, 50}, {7, 9}, 2)}, kGold), Detail({Circle({50, 50}, 2.5f)}, kInk)});
    });
    sections.push_back([](std::vector<GeneratedSprite>& out) {
        IconSheet icon{out};
        // Upgrades.
        icon("sprites/upgrades/detect_range",
             {P({Circle({50, 50}, 42)}, {0.16f, 0.52f, 0.32f}),
              Detail({Ring({50, 50}, 28, 1.8f), Ring({50, 50}, 14, 1.8f)}, {0.5f, 0.9f, 0.6f}),
              Detail({Polygon({{50, 50}, {50, 90}, {80, 78}})}, {0.55f, 1.0f, 0.65f, 0.5f}),
              Detail({Circle({66, 62}, 5)}, kYellow)});
        icon(
            "sprites/upgrades/energy",
            {P({Box({46, 50}, {34, 21}, 6), Box({85, 50}, {5, 9}, 2)}, {0.3f, 0.34f, 0.44f}),
             P({Box({46, 50}, {27, 14}, 3)}, kGreen),
             Detail({Polygon({{50, 64}, {36, 48}, {46, 48}, {42, 36}, {58, 53}, {48, 53}}, 0.5f)}, kYellow)});
        // The dial, its face, the needle and the hub share the point (50, 38), so the needle turns
        // about the centre of the arc; move them together.
        icon("sprites/upgrades/speed",
             {P({Circle({50, 38}, 42).Clip({0, -1}, -22)}, kBlue),
              P({Circle({50, 38}, 33).Clip({0, -1}, -26)}, kWhite, false),
              Detail({Capsule({50, 38}, {70, 62}, 4)}, kRed), Detail({Circle({50, 38}, 6)}, kInk)});
        // The second chevron is the first one moved down by 32, for example from (50, 92) to (50,
        // 60). Apply shape changes to both.
        icon("sprites/upgrades/acceleration",
             {P({Polygon({{50, 92}, {82, 64}, {70, 52}, {50, 70}, {30, 52}, {18, 64}}, 3)}, kOrange),
              P({Polygon({{50, 60}, {82, 32}, {70, 20}, {50, 38}, {30, 20}, {18, 32}}, 3)}, kOrange)});
    });
    sections.push_back([](std::vector<GeneratedSprite>& out) {
        // Level badges: a little scene on a rounded square.
        out.push_back(Badge("sprites/levels/level_1", {0.45f, 0.78f, 1.0f}, {0.8f, 0.94f, 1.0f},
                            {P({Circle({74, 74}, 9)}, kYellow, false),
                             P({Circle({26, 0}, 42), Circle({84, -8}, 44)}, kGreen)}));
        out.push_back(Badge("sprites/levels/level_2", {1.0f, 0.7f, 0.38f}, {1.0f, 0.9f, 0.65f},
                            {P({Circle({30, 72}, 10)}, {1.0f, 0.95f, 0.7f}, false),
                             P({Circle({50, -40}, 64)}, {0.95f, 0.78f, 0.42f}),
                             P({Capsule({66, 28}, {66, 58}, 5), Capsule({58, 40}, {58, 48}, 3),
                                Capsule({58, 40}, {66, 40}, 3)},
                               {0.3f, 0.65f, 0.3f})}));
        out.push_back(Badge(
            "sprites/levels/level_3", {0.4f, 0.75f, 1.0f}, {0.75f, 0.9f, 1.0f},
            {P({Box({50, 40}, {60, 12})}, {0.15f, 0.5f, 0.9f}, false),
             P({Circle({30, -20}, 44)}, {1.0f, 0.88f, 0.55f}), P({Circle({72, 74}, 8)}, kYellow, false)}));
        out.push_back(
            Badge("sprites/levels/level_4", {0.62f, 0.78f, 0.95f}, {0.88f, 0.94f, 1.0f},
                  {P({Circle({50, -34}, 60)}, {0.94f, 0.97f, 1.0f}),
                   P({Polygon({{36, 70}, {22, 44}, {50, 44}}, 1), Polygon({{36, 56}, {18, 28}, {54, 28}}, 1)},
                     {0.2f, 0.55f, 0.38f}),
                   P({Polygon({{70, 62}, {58, 40}, {82, 40}}, 1), Polygon({{70, 50}, {55, 26}, {85, 26}}, 1)},
                     {0.2f, 0.55f, 0.38f})}));
        out.push_back(
            Badge("sprites/levels/level_5", {0.35f, 0.16f, 0.3f}, {0.85f, 0.35f, 0.2f},
                  {P({Polygon({{6, 6}, {38, 62}, {62, 62}, {94, 6}}, 2)}, {0.42f, 0.28f, 0.22f}),
                   P({Polygon({{40, 62}, {60, 62}, {56, 52}, {50, 58}, {44, 50}}, 1)}, kOrange, false),
                   P({Circle({44, 76}, 7), Circle({56, 82}, 8)}, {0.5f, 0.45f, 0.5f, 0.8f}, false)}));
    });

    // Sized before a thread starts, so the vectors do not move while workers hold references to
    // them. Each section fills its own entry, so no lock is needed for the results.
    std::vector<std::vector<GeneratedSprite>> results(sections.size());
    std::vector<std::thread> workers;
    // Starts at 1 because the calling thread paints section 0 itself; seven sections therefore use
    // six workers. Paint runs on several threads at once and must not depend on shared changing
    // state.
    for (size_t i = 1; i < sections.size(); ++i) {
        // The index is captured by value because the loop changes it while the workers run; the
        // two vectors are captured by reference and outlive the joins below.
        workers.emplace_back([&results, &sections, i] { sections[i](results[i]); });
    }
    sections[0](results[0]);
    // The workers must finish before their lists are read, and destroying a thread that is still
    // joinable would end the program.
    for (auto& w : workers) {
        w.join();
    }
    std::vector<GeneratedSprite> out;
    // Goes through the sections by index, so the sprites come out in a fixed order; moving them
    // avoids copying the images.
    for (auto& part : results) {
        for (auto& sprite : part) {
            out.push_back(std::move(sprite));
        }
    }
    return out;
}

}  // namespace engine::ui
