// The boosters' button icons: the big shovel, the speed-up bolt, the dynamite stick and the scanner lens.

#include <glm/trigonometric.hpp>

#include <cmath>
#include <vector>

#include "engine/ui/SpritePainter.h"
#include "game/ui/art/GameSprites.h"
#include "game/ui/art/Palette.h"

namespace game {
namespace {

using namespace engine::ui::paint;
using namespace art;
using engine::ui::SpritePicture;
using glm::vec2;

vec2 Rotate(vec2 v, float degrees) {
    float a = glm::radians(degrees);
    return {v.x * std::cos(a) - v.y * std::sin(a), v.x * std::sin(a) + v.y * std::cos(a)};
}

// Points designed about the origin, scaled, turned and moved into place.
std::vector<vec2> Place(std::vector<vec2> pts, vec2 at, float degrees, float scale = 1.0f) {
    for (auto& p : pts) {
        p = at + Rotate(p * scale, degrees);
    }
    return pts;
}

SpritePicture PaintBigShovel() {
    return {PaintIcon(BigShovelParts())};
}

SpritePicture PaintSpeedUp() {
    return {PaintIcon({Solid(
        {Polygon({{62, 95}, {25, 46}, {47, 46}, {37, 5}, {77, 57}, {55, 57}, {68, 95}}, 2)}, kYellow)})};
}

SpritePicture PaintDynamite() {
    return {PaintIcon({Solid({Capsule({57, 78}, {68, 90}, 2.5f)}, kInk),
                       Solid({Box({46, 44}, {15, 35}, 7, -20)}, kRed),
                       Detail({Box({46, 44}, {15.5f, 6}, 1, -20)}, {1.0f, 0.92f, 0.7f}),
                       Solid({Star({70, 91}, 11, 5, 8, 1)}, kOrange)})};
}

SpritePicture PaintScanner() {
    return {PaintIcon({Solid({Capsule({60, 40}, {82, 18}, 8)}, {0.35f, 0.38f, 0.48f}),
                       Solid({Circle({42, 58}, 20)}, {0.62f, 0.9f, 1.0f, 0.9f}, false),
                       Solid({Ring({42, 58}, 24, 7)}, kBlue), Detail({Circle({34, 66}, 5)}, kWhite)})};
}

}  // namespace

// A spade leaning over: the blade down to the left, the T grip up to the right.
std::vector<Part> BigShovelParts() {
    return {Solid({Capsule({74, 80}, {46, 44}, 6)}, kBrown),
            Solid({Capsule({64, 88}, {84, 72}, 6)}, Darker(kBrown, 0.1f)),
            Solid({Polygon(Place({{-19, 0}, {19, 0}, {19, -26}, {0, -44}, {-19, -26}}, {48, 46}, 38.0f), 5)},
                  kSteel)};
}

void RegisterBoosterSprites(engine::ui::SpriteSheet& sheet) {
    sheet.Register("sprites/boosters/big_shovel", PaintBigShovel);
    sheet.Register("sprites/boosters/speed_up", PaintSpeedUp);
    sheet.Register("sprites/boosters/dynamite", PaintDynamite);
    sheet.Register("sprites/boosters/scanner", PaintScanner);
}

}  // namespace game
