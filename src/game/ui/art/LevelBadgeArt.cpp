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
SpritePicture Badge(engine::Color skyTop, engine::Color skyBottom, std::vector<Part> scene) {
    Part sky = Solid({Box({50, 50}, {42, 42}, 14)}, skyTop, false);
    sky.Gradient = true;
    sky.Bottom = skyBottom;
    std::vector<Part> parts{sky};
    for (auto& p : scene) {
        p.ClipToFirst = true;
        p.Silhouette = false;
        parts.push_back(std::move(p));
    }
    return {PaintIcon(parts)};
}

// Green hills under a summer sun.
SpritePicture PaintMeadowBadge() {
    return Badge({0.45f, 0.78f, 1.0f}, {0.8f, 0.94f, 1.0f},
                 {Solid({Circle({74, 74}, 9)}, kYellow, false),
                  Solid({Circle({26, 0}, 42), Circle({84, -8}, 44)}, kGreen)});
}

// A dune and a cactus in an orange evening.
SpritePicture PaintDesertBadge() {
    return Badge({1.0f, 0.7f, 0.38f}, {1.0f, 0.9f, 0.65f},
                 {Solid({Circle({30, 72}, 10)}, {1.0f, 0.95f, 0.7f}, false),
                  Solid({Circle({50, -40}, 64)}, {0.95f, 0.78f, 0.42f}),
                  Solid({Capsule({66, 28}, {66, 58}, 5), Capsule({58, 40}, {58, 48}, 3),
                         Capsule({58, 40}, {66, 40}, 3)},
                        {0.3f, 0.65f, 0.3f})});
}

// Sea and a sandy beach.
SpritePicture PaintBeachBadge() {
    return Badge(
        {0.4f, 0.75f, 1.0f}, {0.75f, 0.9f, 1.0f},
        {Solid({Box({50, 40}, {60, 12})}, {0.15f, 0.5f, 0.9f}, false),
         Solid({Circle({30, -20}, 44)}, {1.0f, 0.88f, 0.55f}), Solid({Circle({72, 74}, 8)}, kYellow, false)});
}

// Pines on a snowy hill.
SpritePicture PaintSnowBadge() {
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
    return Badge({0.35f, 0.16f, 0.3f}, {0.85f, 0.35f, 0.2f},
                 {Solid({Polygon({{6, 6}, {38, 62}, {62, 62}, {94, 6}}, 2)}, {0.42f, 0.28f, 0.22f}),
                  Solid({Polygon({{40, 62}, {60, 62}, {56, 52}, {50, 58}, {44, 50}}, 1)}, kOrange, false),
                  Solid({Circle({44, 76}, 7), Circle({56, 82}, 8)}, {0.5f, 0.45f, 0.5f, 0.8f}, false)});
}

}  // namespace

void RegisterLevelBadgeSprites(engine::ui::SpriteSheet& sheet) {
    sheet.Register("sprites/levels/level_1", PaintMeadowBadge);
    sheet.Register("sprites/levels/level_2", PaintDesertBadge);
    sheet.Register("sprites/levels/level_3", PaintBeachBadge);
    sheet.Register("sprites/levels/level_4", PaintSnowBadge);
    sheet.Register("sprites/levels/level_5", PaintVolcanoBadge);
}

}  // namespace game
