// The levels' badges: a little scene of each level's place on a rounded square of sky.

#include <utility>
#include <vector>

#include "engine/ui/SpritePainter.h"
#include "game/ui/art/GameSprites.h"
#include "game/ui/art/Palette.h"

namespace game {
namespace {

using namespace engine::ui::paint;
using namespace art;
using engine::ui::SpritePicture;

// The scene's parts are clipped to the sky square and do not widen its outline.
std::vector<Part> BadgeParts(engine::Color skyTop, engine::Color skyBottom, std::vector<Part> scene) {
    // The sky goes in first because ClipToFirst ties every scene part to the first part of the
    // list. Centred on 50 with half-sizes of 42, it runs from 8 to 92 on both axes, so scene
    // shapes may overshoot those edges freely.
    Part sky = Solid({Box({50, 50}, {42, 42}, 14)}, skyTop, false);
    sky.Gradient = true;
    sky.Bottom = skyBottom;
    std::vector<Part> parts{sky};
    // The scene is this function's own copy, so its parts can be changed and then moved out. Their
    // order is kept: list what is far away first, since later parts lie over earlier ones as the
    // scene lies over the sky.
    for (auto& p : scene) {
        p.ClipToFirst = true;
        p.Silhouette = false;
        parts.push_back(std::move(p));
    }
    return parts;
}

// Shared by the badges whose scene is used only here; the scene is passed by value and moved on to
// BadgeParts.
SpritePicture Badge(engine::Color skyTop, engine::Color skyBottom, std::vector<Part> scene) {
    return {PaintIcon(BadgeParts(skyTop, skyBottom, std::move(scene)))};
}

// Goes through MeadowBadgeParts, which sits outside the unnamed namespace, so a change to that
// scene also changes this badge.
SpritePicture PaintMeadowBadge() {
    return {PaintIcon(MeadowBadgeParts())};
}

// A dune and a cactus in an orange evening.
SpritePicture PaintDesertBadge() {
    // The dune is the top of a circle centred below the box: -40 + 64 puts its crest at y = 24. At
    // x = 66 it is near y = 22, just under the cactus's foot at 28 - 5 = 23. The trunk, the arm
    // and the link between them are one part, so they share one colour.
    return Badge({1.0f, 0.7f, 0.38f}, {1.0f, 0.9f, 0.65f},
                 {Solid({Circle({30, 72}, 10)}, {1.0f, 0.95f, 0.7f}, false),
                  Solid({Circle({50, -40}, 64)}, {0.95f, 0.78f, 0.42f}),
                  Solid({Capsule({66, 28}, {66, 58}, 5), Capsule({58, 40}, {58, 48}, 3),
                         Capsule({58, 40}, {66, 40}, 3)},
                        {0.3f, 0.65f, 0.3f})});
}

// Sea and a sandy beach.
SpritePicture PaintBeachBadge() {
    // The sea's half-width of 60 carries it from x = -10 to 110, well past the sky's 8 and 92, so
    // the clip trims it and its ends never show.
    return Badge(
        {0.4f, 0.75f, 1.0f}, {0.75f, 0.9f, 1.0f},
        {Solid({Box({50, 40}, {60, 12})}, {0.15f, 0.5f, 0.9f}, false),
         Solid({Circle({30, -20}, 44)}, {1.0f, 0.88f, 0.55f}), Solid({Circle({72, 74}, 8)}, kYellow, false)});
}

// Pines on a snowy hill.
SpritePicture PaintSnowBadge() {
    // Each pine is two overlapping triangles in a single part. In the left one the upper tier
    // reaches down to y = 44 while the lower tier's tip rises to 56, so the tiers join without a
    // gap.
    return Badge(
        {0.62f, 0.78f, 0.95f}, {0.88f, 0.94f, 1.0f},
        {Solid({Circle({50, -34}, 60)}, {0.94f, 0.97f, 1.0f}),
         Solid({Polygon({{36, 70}, {22, 44}, {50, 44}}, 1), Polygon({{36, 56}, {18, 28}, {54, 28}}, 1)},
               {0.2f, 0.55f, 0.38f}),
         Solid({Polygon({{70, 62}, {58, 40}, {82, 40}}, 1), Polygon({{70, 50}, {55, 26}, {85, 26}}, 1)},
               {0.2f, 0.55f, 0.38f})});
}

// A smoking volcano under a dark red sky.
SpritePicture PaintVolcanoBadge() {
    // The cone's base at y = 6 lies below the sky's edge at 8 and is clipped away. The lava hangs
    // from the rim at y = 62 in two tongues, down to 52 and 50. The smoke's alpha of 0.8 lets some
    // sky through.
    return Badge({0.35f, 0.16f, 0.3f}, {0.85f, 0.35f, 0.2f},
                 {Solid({Polygon({{6, 6}, {38, 62}, {62, 62}, {94, 6}}, 2)}, {0.42f, 0.28f, 0.22f}),
                  Solid({Polygon({{40, 62}, {60, 62}, {56, 52}, {50, 58}, {44, 50}}, 1)}, kOrange, false),
                  Solid({Circle({44, 76}, 7), Circle({56, 82}, 8)}, {0.5f, 0.45f, 0.5f, 0.8f}, false)});
}

// Orange and red trees on a brown hill under a hazy autumn sky, a leaf falling.
SpritePicture PaintAutumnBadge() {
    // Each trunk comes before its crown so that the crown covers its top: the left trunk ends at y
    // = 50, the crown starts at 52 - 15 = 37. Both crowns are centred 14 above their trunks, so
    // move the two together.
    const engine::Color trunk{0.45f, 0.28f, 0.16f};
    return Badge({0.98f, 0.78f, 0.5f}, {1.0f, 0.93f, 0.78f},
                 {Solid({Circle({40, -30}, 56)}, {0.66f, 0.4f, 0.22f}),
                  Solid({Box({30, 38}, {3, 12})}, trunk, false), Solid({Circle({30, 52}, 15)}, kOrange),
                  Solid({Box({68, 32}, {3, 12})}, trunk, false), Solid({Circle({68, 46}, 13)}, kRed),
                  Solid({Box({80, 74}, {5, 3}, 2, 30)}, {0.95f, 0.7f, 0.15f}, false)});
}

// A banded red mesa under a pale morning sky.
SpritePicture PaintCanyonBadge() {
    // The ground strip comes last to cover the mesa's foot: it reaches up to 4 + 8 = 12, while the
    // mesa starts at y = 8.
    const engine::Color rock{0.78f, 0.36f, 0.22f};
    return Badge({0.55f, 0.8f, 1.0f}, {1.0f, 0.88f, 0.72f},
                 {Solid({Circle({24, 78}, 8)}, kYellow, false),
                  Solid({Polygon({{14, 8}, {24, 58}, {70, 58}, {84, 8}}, 2)}, rock),
                  Detail({Box({48, 44}, {28, 2.5f})}, {0.62f, 0.26f, 0.16f}),
                  Detail({Box({48, 28}, {32, 2.5f})}, {0.9f, 0.5f, 0.3f}),
                  Solid({Box({50, 4}, {50, 8})}, {0.85f, 0.55f, 0.35f})});
}

// A palm leaning over a pool between yellow dunes.
SpritePicture PaintOasisBadge() {
    // The dunes crest at y = 22 and 18 and dip below 9 around x = 56, where the pool is centred.
    // The pool's corner radius equals its half-height of 5, which makes its ends round. All four
    // fronds start at (40, 62), just above the trunk's top, so a moved trunk needs all of them
    // moved.
    const engine::Color leaf{0.3f, 0.68f, 0.3f};
    return Badge({1.0f, 0.82f, 0.4f}, {1.0f, 0.95f, 0.75f},
                 {Solid({Circle({20, -28}, 50), Circle({86, -34}, 52)}, {0.93f, 0.68f, 0.32f}),
                  Solid({Box({56, 18}, {18, 5}, 5)}, {0.25f, 0.65f, 0.85f}, false),
                  Solid({Capsule({34, 14}, {40, 60}, 3.5f)}, {0.6f, 0.42f, 0.25f}, false),
                  Solid({Capsule({40, 62}, {22, 54}, 4), Capsule({40, 62}, {58, 56}, 4),
                         Capsule({40, 62}, {30, 72}, 3.5f), Capsule({40, 62}, {54, 70}, 3.5f)},
                        leaf)});
}

// Reeds and a lily pad on dark water under a grey-green sky.
SpritePicture PaintMarshBadge() {
    // Each head is centred on the x of its stalk's tip (22, 34 and 78) and is drawn after the
    // stalks to cover it. A stalk that is moved or shortened needs its head changed too.
    const engine::Color reed{0.42f, 0.55f, 0.22f};
    const engine::Color head{0.48f, 0.3f, 0.16f};
    return Badge({0.62f, 0.74f, 0.62f}, {0.86f, 0.92f, 0.8f},
                 {Solid({Box({50, 16}, {50, 22})}, {0.22f, 0.42f, 0.42f}, false),
                  Solid({Box({60, 24}, {14, 4}, 4)}, {0.4f, 0.7f, 0.3f}),
                  Solid({Capsule({22, 20}, {22, 64}, 2), Capsule({32, 20}, {34, 54}, 2),
                         Capsule({80, 20}, {78, 60}, 2)},
                        reed, false),
                  Solid({Capsule({22, 58}, {22, 68}, 4), Capsule({34, 50}, {34, 58}, 4),
                         Capsule({78, 54}, {78, 64}, 4)},
                        head)});
}

// Snow-capped peaks and a snowflake in a cold blue sky.
SpritePicture PaintFrostBadge() {
    // The snow caps are fitted to the slopes by hand. The right peak falls from (66, 50) to x = 36
    // and 96 at y = 8, so at y = 40 its sides are near x = 59 and 73, the cap's outer corners.
    // Moving a peak means working out its cap again.
    const engine::Color rock{0.52f, 0.6f, 0.74f};
    const engine::Color snow{0.96f, 0.98f, 1.0f};
    return Badge({0.45f, 0.66f, 0.92f}, {0.84f, 0.92f, 1.0f},
                 {Solid({Star({76, 76}, 9, 3.5f, 6)}, snow, false),
                  Solid({Polygon({{4, 8}, {36, 62}, {64, 8}}, 1)}, rock),
                  Solid({Polygon({{36, 8}, {66, 50}, {96, 8}}, 1)}, {0.62f, 0.7f, 0.84f}),
                  Detail({Polygon({{27, 47}, {36, 62}, {45, 47}, {40, 50}, {36, 45}, {32, 50}})}, snow),
                  Detail({Polygon({{59, 40}, {66, 50}, {73, 40}, {69, 43}, {66, 39}, {63, 43}})}, snow),
                  Solid({Box({50, 4}, {50, 8})}, snow)});
}

// A crater glowing orange at its mouth, embers rising into a dark sky.
SpritePicture PaintCraterBadge() {
    // The glow's half-width of 20 around x = 50 matches the rim, which runs from 30 to 70 at y =
    // 46. The embers shrink as they climb, from radius 3 at y = 62 to 2 at y = 80.
    const engine::Color ash{0.3f, 0.24f, 0.24f};
    return Badge(
        {0.16f, 0.12f, 0.2f}, {0.5f, 0.22f, 0.2f},
        {Solid({Polygon({{4, 6}, {30, 46}, {70, 46}, {96, 6}}, 3)}, ash),
         Detail({Box({50, 46}, {20, 3}, 3)}, {1.0f, 0.5f, 0.12f}),
         Detail({Capsule({36, 44}, {25, 27}, 2), Capsule({63, 44}, {74, 27}, 2)}, {0.96f, 0.36f, 0.12f}),
         Solid({Circle({44, 62}, 3), Circle({56, 70}, 2.5f), Circle({50, 80}, 2)}, kOrange, false)});
}

// A wrecked boat's mast and flag on a sandy cove by the sea.
SpritePicture PaintCoveBadge() {
    // The mast's right side is at 48 + 2 = 50, exactly where the flag's straight edge begins. Its
    // foot starts at the hull's top, y = 28, and is drawn over the hull.
    const engine::Color wood{0.55f, 0.34f, 0.18f};
    return Badge({0.4f, 0.72f, 1.0f}, {0.78f, 0.92f, 1.0f},
                 {Solid({Box({50, 30}, {50, 14})}, {0.16f, 0.5f, 0.86f}, false),
                  Solid({Circle({70, -22}, 44)}, {1.0f, 0.88f, 0.58f}),
                  Solid({Polygon({{30, 28}, {70, 28}, {62, 16}, {36, 16}}, 2)}, wood),
                  Solid({Capsule({48, 28}, {48, 74}, 2)}, wood, false),
                  Solid({Polygon({{50, 72}, {66, 66}, {50, 60}}, 1)}, kRed)});
}

}  // namespace

// Green hills under a summer sun.
std::vector<Part> MeadowBadgeParts() {
    // Both hills are one part, so they blend into a single green shape, with crests at y = 42 on
    // the left and 36 on the right.
    return BadgeParts({0.45f, 0.78f, 1.0f}, {0.8f, 0.94f, 1.0f},
                      {Solid({Circle({74, 74}, 9)}, kYellow, false),
                       Solid({Circle({26, 0}, 42), Circle({84, -8}, 44)}, kGreen)});
}

// The painters are handed over uncalled. Only the name given here ties a scene to a level number,
// so swapping two levels' badges means swapping names, not painters.
void RegisterLevelBadgeSprites(engine::ui::SpriteSheet& sheet) {
    sheet.Register("sprites/levels/level_1", PaintMeadowBadge);
    sheet.Register("sprites/levels/level_2", PaintDesertBadge);
    sheet.Register("sprites/levels/level_3", PaintBeachBadge);
    sheet.Register("sprites/levels/level_4", PaintSnowBadge);
    sheet.Register("sprites/levels/level_5", PaintVolcanoBadge);
    sheet.Register("sprites/levels/level_6", PaintAutumnBadge);
    sheet.Register("sprites/levels/level_7", PaintCanyonBadge);
    sheet.Register("sprites/levels/level_8", PaintOasisBadge);
    sheet.Register("sprites/levels/level_9", PaintMarshBadge);
    sheet.Register("sprites/levels/level_10", PaintFrostBadge);
    sheet.Register("sprites/levels/level_11", PaintCraterBadge);
    sheet.Register("sprites/levels/level_12", PaintCoveBadge);
}

}  // namespace game
