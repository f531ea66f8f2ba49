// The items dug out of the ground, as the item panels and the level's task list show them.

#include <vector>

#include "engine/ui/SpritePainter.h"
#include "game/ui/art/GameSprites.h"
#include "game/ui/art/Palette.h"

namespace game {
namespace {

using namespace engine::ui::paint;
using namespace art;
using engine::ui::SpritePicture;

SpritePicture PaintBone() {
    return {PaintIcon({Solid({Capsule({30, 36}, {70, 64}, 9), Circle({21, 38}, 11), Circle({30, 25}, 11),
                              Circle({70, 75}, 11), Circle({79, 62}, 11)},
                             kBone)})};
}

SpritePicture PaintSkull() {
    return {PaintIcon(
        {Solid({Circle({50, 56}, 33), Box({50, 27}, {19, 13}, 6)}, kBone),
         Detail({Circle({37, 53}, 9), Circle({63, 53}, 9), Polygon({{50, 44}, {45, 35}, {55, 35}}, 1)}, kInk),
         Detail({Box({43, 23}, {1.6f, 6}), Box({50, 23}, {1.6f, 6}), Box({57, 23}, {1.6f, 6})}, kInk)})};
}

// A worn bronze coin with a star struck in it (the money icon is the engine's bright gold one).
SpritePicture PaintAntiqueCoin() {
    return {PaintIcon({Solid({Circle({50, 50}, 40)}, {0.8f, 0.52f, 0.22f}),
                       Solid({Circle({50, 50}, 31)}, {0.93f, 0.7f, 0.35f}),
                       Detail({Star({50, 49}, 18, 8, 5, 1)}, {0.78f, 0.5f, 0.2f}),
                       Detail({Circle({36, 65}, 5)}, {1, 1, 1, 0.7f})})};
}

SpritePicture PaintRing() {
    return {PaintIcon(
        {Solid({Ring({50, 38}, 26, 7)}, kGold),
         Solid({Polygon({{50, 54}, {67, 71}, {59, 84}, {41, 84}, {33, 71}}, 2)}, {0.35f, 0.86f, 1.0f})})};
}

SpritePicture PaintKey() {
    return {PaintIcon({Solid({Ring({30, 66}, 16, 6), Capsule({42, 56}, {82, 24}, 5),
                              Capsule({76, 29}, {68, 19}, 4), Capsule({66, 37}, {58, 27}, 4)},
                             kGold)})};
}

SpritePicture PaintVase() {
    return {PaintIcon({Solid({Circle({50, 40}, 27), Box({50, 70}, {10, 14}, 3), Box({50, 86}, {17, 5}, 4),
                              Box({50, 13}, {16, 5}, 3)},
                             {0.86f, 0.46f, 0.26f}),
                       Detail({Box({50, 45}, {23, 3}, 1)}, {0.6f, 0.28f, 0.14f})})};
}

SpritePicture PaintAmphora() {
    return {PaintIcon(
        {Solid({Ring({33, 72}, 9, 3).Clip({1, 0}, 40), Ring({67, 72}, 9, 3).Clip({-1, 0}, -60)},
               {0.72f, 0.44f, 0.26f}),
         Solid({Polygon(
                    {{50, 7}, {34, 30}, {28, 50}, {34, 64}, {42, 70}, {58, 70}, {66, 64}, {72, 50}, {66, 30}},
                    4),
                Box({50, 78}, {8, 10}), Box({50, 90}, {13, 4}, 3)},
               {0.82f, 0.52f, 0.3f}),
         Detail({Box({50, 50}, {21, 3}, 1)}, {0.5f, 0.28f, 0.16f})})};
}

SpritePicture PaintHelmet() {
    return {
        PaintIcon({Solid({Ring({50, 44}, 38, 5).Clip({0, -1}, -58)}, kRed),
                   Solid({Circle({50, 44}, 31).Clip({0, -1}, -40)}, kGold),
                   Solid({Box({50, 40}, {40, 6}, 4), Box({27, 28}, {6, 12}, 3), Box({73, 28}, {6, 12}, 3)},
                         Darker(kGold, 0.1f))})};
}

SpritePicture PaintAnchor() {
    return {PaintIcon(
        {Solid({Ring({50, 82}, 8, 3.5f), Capsule({50, 74}, {50, 18}, 5), Capsule({33, 66}, {67, 66}, 4),
                Ring({50, 42}, 28, 5).Clip({0, 1}, 40), Polygon({{14, 46}, {30, 46}, {22, 34}}, 1),
                Polygon({{70, 46}, {86, 46}, {78, 34}}, 1)},
               {0.38f, 0.48f, 0.64f})})};
}

SpritePicture PaintChest() {
    return {PaintIcon({Solid({Box({50, 36}, {38, 22}, 4)}, kBrown),
                       Solid({Box({50, 64}, {38, 12}, 8)}, Lighter(kBrown, 0.12f)),
                       Detail({Box({26, 46}, {4, 32}, 1), Box({74, 46}, {4, 32}, 1)}, kGold),
                       Solid({Box({50, 50}, {7, 9}, 2)}, kGold), Detail({Circle({50, 50}, 2.5f)}, kInk)})};
}

}  // namespace

void RegisterItemSprites(engine::ui::SpriteSheet& sheet) {
    sheet.Register("sprites/items/bone", PaintBone);
    sheet.Register("sprites/items/skull", PaintSkull);
    sheet.Register("sprites/items/coin", PaintAntiqueCoin);
    sheet.Register("sprites/items/ring", PaintRing);
    sheet.Register("sprites/items/key", PaintKey);
    sheet.Register("sprites/items/vase", PaintVase);
    sheet.Register("sprites/items/amphora", PaintAmphora);
    sheet.Register("sprites/items/helmet", PaintHelmet);
    sheet.Register("sprites/items/anchor", PaintAnchor);
    sheet.Register("sprites/items/chest", PaintChest);
}

}  // namespace game
