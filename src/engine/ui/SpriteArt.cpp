/*
 * Draws the engine's sprites in code from boxes, circles, capsules, rings and polygons. The
 * builders list Parts from back to front and return a SpritePicture, with borders where it is
 * nine-sliced; the shade alone is computed pixel by pixel. RegisterEngineSprites ties the builders
 * to sprite ids, and EngineSprites keeps one filled sheet for the process. Shapes are placed in a
 * design box with y up, the icons around (50, 50).
 */
#include "engine/ui/SpriteArt.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <utility>

#include "engine/ui/SpritePainter.h"

namespace engine::ui {

namespace {

using namespace paint;
using glm::vec2;

// The UI's palette.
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
const Color kInk{0.18f, 0.18f, 0.26f};
const Color kWhite{1, 1, 1, 1};

// A sliced, raised button face in a 96 × 96 sprite.
SpritePicture ButtonSprite(Color face) {
    Style s;
    s.Design = {96, 96};
    s.Outline = 3;
    s.ShadowOffset = 3;
    s.ShadowBlur = 3;
    s.BevelDark = 4;
    s.BevelLight = 3;
    // The lip is the same box as the top, centred 8 units lower (y = 44 against 52), so a strip of
    // it shows below the face. It must come first in the list, or it would cover the face.
    Part lip = Solid({Box({48, 44}, {38, 36}, 20)}, Darker(face, 0.3f), false);
    Part top = Solid({Box({48, 52}, {38, 36}, 20)}, face);
    top.Gradient = true;
    top.Bottom = Darker(face, 0.08f);
    top.Fill = Lighter(face, 0.12f);
    // The side borders follow from the box: it starts at 48 - 38 = 10 and its corners have radius
    // 20, so the curve ends at 30 and only straight edge is stretched. A new box or radius needs
    // new borders.
    return {Paint(96, 96, {lip, top}, s), {30, 34, 30, 30}};
}

// A sliced, flat panel with a soft shadow in a 96 × 96 sprite.
SpritePicture PanelSprite(Color face) {
    Style s;
    s.Design = {96, 96};
    s.Outline = 0;
    s.ShadowOffset = 3;
    s.ShadowBlur = 4;
    s.ShadowAlpha = 0.3f;
    s.BevelDark = 5;
    s.BevelLight = 2;
    return {Paint(96, 96, {Solid({Box({48, 50}, {40, 40}, 20)}, face)}, s), {30, 32, 30, 30}};
}

// The back and the fill of a progress bar, sliced, 96 × 48.
SpritePicture BarBack() {
    Style s;
    s.Design = {96, 48};
    s.Outline = 0;
    s.ShadowAlpha = 0;
    s.BevelDark = 2;
    s.BevelLight = 4;
    // The radius equals the half height of 18, so the ends are half circles; the left one runs
    // from x = 4 to 22, where the border lies.
    Part back = Solid({Box({48, 24}, {44, 18}, 18)}, {0.14f, 0.17f, 0.28f, 0.88f});
    return {Paint(96, 48, {back}, s), {22, 22, 22, 22}};
}

SpritePicture BarFill() {
    Style s;
    s.Design = {96, 48};
    s.Outline = 0;
    s.ShadowAlpha = 0;
    s.BevelDark = 4;
    s.BevelLight = 3;
    // The fill's box is 2 units shorter than BarBack's at each end and 3 thinner at top and
    // bottom, so at the same size a rim of the back stays visible.
    Part fill = Solid({Box({48, 24}, {42, 15}, 15)}, {0.48f, 0.86f, 0.26f});
    return {Paint(96, 48, {fill}, s), {20, 20, 20, 20}};
}

// A settings toggle, its knob right and green when on, 128 × 64.
SpritePicture Toggle(bool on) {
    Style s;
    s.Design = {128, 64};
    s.Outline = 3;
    s.ShadowOffset = 2;
    // The knob sits 30 units right or left of the middle (64 + 30 = 94, 64 - 30 = 34), and as the
    // second part it lies on top of the track.
    return {Paint(128, 64,
                  {Solid({Box({64, 32}, {56, 24}, 24)}, on ? kGreen : Color{0.62f, 0.65f, 0.7f}),
                   Solid({Circle({on ? 94.0f : 34.0f, 33}, 19)}, kWhite)},
                  s)};
}

// Round shapes in a 128 × 128 design box: flat, or raised with a bevel and a shadow.
Style PlainRound() {
    Style plain;
    plain.Design = {128, 128};
    plain.Outline = 0;
    plain.ShadowAlpha = 0;
    return plain;
}

Style RaisedRound() {
    Style raised = PlainRound();
    raised.ShadowAlpha = 0.35f;
    raised.ShadowOffset = 4;
    raised.ShadowBlur = 4;
    raised.BevelDark = 6;
    return raised;
}

// A dark vignette darkening the edges, behind popups.
SpritePicture Vignette(int size) {
    engine::Image img(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Pixel centres map to -1..1 on both axes, and dividing by the square root of 2, the
            // distance to a corner, makes d nearly 1 in the corners.
            vec2 p((x + 0.5f) / size * 2 - 1, (y + 0.5f) / size * 2 - 1);
            float d = glm::length(p) / std::sqrt(2.0f);
            // Up to d = 0.35 the picture is clear; beyond it a smoothstep raises the alpha towards
            // 200. At the middle of a side of a 128-pixel picture d is about 0.70, t about 0.54
            // and the alpha 112, so the corners are darkest.
            float t = std::clamp((d - 0.35f) / 0.65f, 0.0f, 1.0f);
            img.Set(x, y, glm::u8vec4(8, 10, 30, static_cast<uint8_t>(t * t * (3 - 2 * t) * 200)));
        }
    }
    return {std::move(img)};
}

// An icon of parts, unsliced.
SpritePicture Icon(const std::vector<Part>& parts) {
    return {PaintIcon(parts)};
}

// The red stroke across the "off" icons.
Part Slash() {
    return Solid({Capsule({18, 82}, {82, 18}, 7)}, kRed);
}

// An icon with more parts on top (the crossed-out "off" icons).
std::vector<Part> Plus(std::vector<Part> a, const std::vector<Part>& b) {
    // Appended parts are painted last; a stroke placed before the icon's own parts would vanish
    // behind them.
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<vec2> Gear(vec2 c, float outer, float inner, int teeth) {
    std::vector<vec2> pts;
    for (int i = 0; i < teeth; ++i) {
        // Each tooth takes one step of angle and four points. With 8 teeth a step is 45 degrees:
        // the flank rises from inner to outer by 8.1, the tip runs to 22.5, the far flank is down
        // at 30.6, and the gap lasts until the next tooth. The points go round in order, as an
        // outline must.
        float a0 = (2.0f * std::numbers::pi_v<float>)*i / teeth;
        float step = (2.0f * std::numbers::pi_v<float>) / teeth;
        for (auto [f, r] : {std::pair{0.0f, inner}, {0.18f, outer}, {0.5f, outer}, {0.68f, inner}}) {
            float a = a0 + step * f;
            pts.push_back(c + vec2(std::cos(a), std::sin(a)) * r);
        }
    }
    return pts;
}

std::vector<Part> Speaker(Color c) {
    // Box and cone share one part, so they form a single silhouette. Both sound waves are rings
    // centred at (52, 50), the middle of the cone's wide edge, which keeps them concentric; the
    // clips cut them down to arcs.
    return {Solid({Box({24, 50}, {10, 13}, 3), Polygon({{28, 37}, {28, 63}, {52, 82}, {52, 18}}, 3)}, c),
            Solid({Ring({52, 50}, 17, 4).Clip({-1, 0}, -62), Ring({52, 50}, 31, 4).Clip({-1, 0}, -66)}, c)};
}

std::vector<Part> Note(Color c) {
    return {Solid({Circle({33, 27}, 12), Circle({69, 35}, 12), Capsule({43, 29}, {43, 80}, 5),
                   Capsule({79, 37}, {79, 88}, 5), Capsule({43, 80}, {79, 88}, 7)},
                  c)};
}

std::vector<Part> Phone() {
    std::vector<Part> parts{Solid({Box({50, 50}, {17, 31}, 6)}, {0.32f, 0.38f, 0.55f}),
                            Detail({Box({50, 52}, {11, 22}, 3)}, {0.55f, 0.85f, 1.0f})};
    Shape waves;
    for (float side : {-1.0f, 1.0f}) {
        // The side mirrors the waves about x = 50: the left zigzag swings between 19 and 14, the
        // right one between 81 and 86. Each capsule starts where the last one ended, so the line
        // has no gaps.
        float x = 50 + side * 31, w = side * 5;
        waves.Add.push_back(Capsule({x, 30}, {x + w, 40}, 3));
        waves.Add.push_back(Capsule({x + w, 40}, {x, 50}, 3));
        waves.Add.push_back(Capsule({x, 50}, {x + w, 60}, 3));
        waves.Add.push_back(Capsule({x + w, 60}, {x, 70}, 3));
    }
    parts.push_back(Solid(waves, kBlue, false));
    return parts;
}

// The money icon: a bright gold coin.
std::vector<Part> Coin() {
    return {Solid({Circle({50, 50}, 40)}, kGoldRim), Solid({Circle({50, 50}, 31)}, kGold),
            Detail({Box({50, 50}, {5, 17}, 4)}, Lighter(kGold, 0.55f)),
            Detail({Circle({36, 65}, 5)}, {1, 1, 1, 0.7f})};
}

}  // namespace

// Callers find the sprites by these ids, so a renamed one turns into SpriteLibrary's placeholder
// wherever the old id is still used.
void RegisterEngineSprites(SpriteSheet& sheet) {
    // Panels, buttons and bars (nine-sliced).
    sheet.Register("sprites/ui/panel", [] { return PanelSprite({1.0f, 0.98f, 0.94f}); });
    sheet.Register("sprites/ui/panel_dark", [] { return PanelSprite({0.16f, 0.2f, 0.34f, 0.94f}); });
    sheet.Register("sprites/ui/button", [] { return ButtonSprite({1.0f, 0.72f, 0.16f}); });
    sheet.Register("sprites/ui/button_green", [] { return ButtonSprite(kGreen); });
    sheet.Register("sprites/ui/button_blue", [] { return ButtonSprite(kBlue); });
    sheet.Register("sprites/ui/button_red", [] { return ButtonSprite(kRed); });
    sheet.Register("sprites/ui/button_grey", [] { return ButtonSprite({0.64f, 0.68f, 0.74f}); });
    sheet.Register("sprites/ui/bar_back", BarBack);
    sheet.Register("sprites/ui/bar_fill", BarFill);
    sheet.Register("sprites/ui/toggle_on", [] { return Toggle(true); });
    sheet.Register("sprites/ui/toggle_off", [] { return Toggle(false); });

    // Round buttons, dots and rings, the joystick and the popups' shade.
    sheet.Register("sprites/ui/round", [] {
        return SpritePicture{Paint(128, 128,
                                   {Solid({Circle({64, 58}, 54)}, {0.78f, 0.8f, 0.84f}, false),
                                    Solid({Circle({64, 66}, 54)}, kWhite)},
                                   RaisedRound())};
    });
    sheet.Register("sprites/ui/circle", [] {
        return SpritePicture{Paint(128, 128, {Solid({Circle({64, 64}, 62)}, kWhite, false)}, PlainRound())};
    });
    sheet.Register("sprites/ui/ring", [] {
        return SpritePicture{Paint(128, 128, {Solid({Ring({64, 64}, 56, 6)}, kWhite, false)}, PlainRound())};
    });
    sheet.Register("sprites/ui/joystick_back", [] {
        return SpritePicture{Paint(128, 128,
                                   {Solid({Circle({64, 64}, 60)}, {0.1f, 0.12f, 0.2f, 0.35f}, false),
                                    Solid({Ring({64, 64}, 58, 3)}, {1, 1, 1, 0.75f}, false)},
                                   PlainRound())};
    });
    sheet.Register("sprites/ui/joystick_knob", [] {
        return SpritePicture{Paint(128, 128, {Solid({Circle({64, 66}, 52)}, kWhite)}, RaisedRound())};
    });
    sheet.Register("sprites/ui/shade", [] { return Vignette(128); });

    // Icons (the first four are also the inline <sprite=N> of rich text).
    sheet.Register("sprites/icons/coin", [] { return Icon(Coin()); });
    sheet.Register("sprites/icons/star", [] {
        return Icon({Solid({Star({50, 47}, 45, 21, 5, 3)}, kYellow)});
    });
    sheet.Register("sprites/icons/star_empty", [] {
        // The outer star equals the full star's, so swapping the two icons moves nothing. The
        // inner one keeps its proportions at two thirds of the size (30 / 45 = 14 / 21).
        return Icon({Solid({Star({50, 47}, 45, 21, 5, 3)}, {0.5f, 0.54f, 0.62f}),
                     Detail({Star({50, 46}, 30, 14, 5, 2)}, {0.4f, 0.43f, 0.5f})});
    });
    sheet.Register("sprites/icons/lock", [] {
        // The legs stand at x = 29 and 71, the ring's radius of 21 either side of 50, and so
        // continue the arc. They reach down to 46, below the body's top edge at 59, and the body
        // painted over them hides their ends.
        return Icon({Solid({Ring({50, 60}, 21, 6).Clip({0, -1}, -60), Capsule({29, 60}, {29, 46}, 6),
                            Capsule({71, 60}, {71, 46}, 6)},
                           {0.7f, 0.74f, 0.82f}),
                     Solid({Box({50, 34}, {32, 25}, 8)}, kGreyBlue),
                     Detail({Circle({50, 38}, 6), Box({50, 29}, {3, 8}, 2)}, kInk)});
    });
    sheet.Register("sprites/icons/pause", [] {
        return Icon({Solid({Box({35, 50}, {10, 32}, 6), Box({65, 50}, {10, 32}, 6)}, kBlue)});
    });
    sheet.Register("sprites/icons/settings", [] {
        return Icon({Solid(Shape({Polygon(Gear({50, 50}, 42, 31, 8), 2)}, {Circle({50, 50}, 13)}),
                           {0.58f, 0.64f, 0.74f})});
    });
    sheet.Register("sprites/icons/close", [] {
        return Icon({Solid({Capsule({27, 27}, {73, 73}, 11), Capsule({27, 73}, {73, 27}, 11)}, kRed)});
    });
    sheet.Register("sprites/icons/check", [] {
        return Icon({Solid({Capsule({20, 50}, {40, 29}, 11), Capsule({40, 29}, {80, 73}, 11)}, kGreen)});
    });
    sheet.Register("sprites/icons/play", [] {
        return Icon({Solid({Polygon({{30, 16}, {30, 84}, {84, 50}}, 6)}, kGreen)});
    });
    sheet.Register("sprites/icons/music", [] { return Icon(Note(kPurple)); });
    sheet.Register("sprites/icons/music_off", [] {
        return Icon(Plus(Note({0.6f, 0.58f, 0.68f}), {Slash()}));
    });
    sheet.Register("sprites/icons/effects", [] { return Icon(Speaker(kOrange)); });
    sheet.Register("sprites/icons/effects_off", [] {
        return Icon(Plus(Speaker({0.66f, 0.62f, 0.58f}), {Slash()}));
    });
    sheet.Register("sprites/icons/vibration", [] { return Icon(Phone()); });
    sheet.Register("sprites/icons/vibration_off", [] { return Icon(Plus(Phone(), {Slash()})); });
    sheet.Register("sprites/icons/missions", [] {
        return Icon({Solid({Box({50, 46}, {30, 40}, 7)}, kBrown),
                     Solid({Box({50, 44}, {23, 32}, 3)}, {0.98f, 0.97f, 0.92f}),
                     Solid({Box({50, 86}, {13, 7}, 3)}, kSteel),
                     Detail({Box({56, 60}, {12, 3}, 2), Box({56, 44}, {12, 3}, 2), Box({56, 28}, {12, 3}, 2)},
                            {0.55f, 0.58f, 0.66f}),
                     Detail({Circle({36, 60}, 5), Circle({36, 44}, 5), Circle({36, 28}, 5)}, kGreen)});
    });
    sheet.Register("sprites/icons/gift", [] {
        // The vertical ribbon comes last because it must cross both box and lid: it spans y = 10
        // to 70, the box 8 to 60 and the lid 53 to 71.
        return Icon({Solid({Box({50, 34}, {33, 26}, 5)}, kRed),
                     Solid({Box({50, 62}, {39, 9}, 4)}, Lighter(kRed, 0.15f)),
                     Solid({Ring({38, 80}, 9, 4), Ring({62, 80}, 9, 4)}, kYellow),
                     Detail({Box({50, 40}, {7, 30}, 1)}, kYellow)});
    });
    sheet.Register("sprites/icons/clock", [] {
        return Icon({Solid({Circle({50, 50}, 42)}, kBlue), Solid({Circle({50, 50}, 32)}, kWhite, false),
                     Detail({Capsule({50, 50}, {50, 73}, 4), Capsule({50, 50}, {66, 42}, 4)}, kInk),
                     Detail({Circle({50, 50}, 5)}, kRed)});
    });
    sheet.Register("sprites/icons/level", [] {
        return Icon({Solid({Capsule({28, 12}, {28, 88}, 4)}, kBrown),
                     Solid({Polygon({{31, 88}, {82, 74}, {31, 56}}, 3)}, kRed)});
    });
}

SpriteSheet& EngineSprites() {
    // The static is filled once, on the first call, even if several threads arrive together; later
    // calls return the same sheet.
    static const std::unique_ptr<SpriteSheet> sheet = [] {
        auto filled = std::make_unique<SpriteSheet>();
        RegisterEngineSprites(*filled);
        return filled;
    }();
    return *sheet;
}

}  // namespace engine::ui
