// The tutorial's pictures: a white cartoon glove pointing up with its index finger, for the hands that show
// the player where to touch, the arrows either side of the joystick and a soft glow for what the tutorial
// points at.

#include <glm/vec2.hpp>

#include <vector>

#include "engine/ui/SpritePainter.h"
#include "game/ui/art/GameSprites.h"
#include "game/ui/art/Palette.h"

namespace game {
namespace {

using namespace engine::ui::paint;
using namespace art;
using engine::ui::SpritePicture;

const engine::Color kGlove{0.99f, 0.98f, 0.96f};
const engine::Color kGloveShade{0.82f, 0.84f, 0.9f};
const engine::Color kCuff{0.22f, 0.56f, 0.96f};

// The fingertip sits at (40, 96) of the design box: the hand's pivot in content.
SpritePicture PaintHand() {
    Style style;
    style.Outline = 5.0f;
    style.OutlineColor = {0.12f, 0.16f, 0.28f};
    style.ShadowOffset = 5.0f;
    style.ShadowBlur = 4.0f;
    style.ShadowAlpha = 0.4f;
    const int size = kIconSize * 2;
    return {Paint(size, size,
                  {Solid({Box({54, 12}, {19, 9}, 4)}, kCuff),
                   Solid({Box({54, 38}, {23, 21}, 13), Capsule({40, 50}, {40, 86}, 10.5f),
                          Capsule({34, 34}, {20, 50}, 8.5f), Circle({58, 54}, 10), Circle({72, 49}, 9.5f),
                          Circle({77, 36}, 8.5f)},
                         kGlove),
                   Detail({Capsule({51, 50}, {53, 60}, 1.6f), Capsule({65, 46}, {67, 55}, 1.6f),
                           Capsule({71, 36}, {74, 43}, 1.6f)},
                          kGloveShade),
                   Detail({Capsule({37, 62}, {37, 82}, 2.2f)}, kWhite)},
                  style)};
}

// A fat chevron, drawn pointing right and turned by quarter turns counter-clockwise: which way the joystick
// drags the shovel, or where the items to find are listed.
SpritePicture PaintArrow(int quarterTurns) {
    std::vector<glm::vec2> points = {{22, 80}, {48, 80}, {82, 50}, {48, 20}, {22, 20}, {54, 50}};
    for (glm::vec2& p : points) {
        for (int i = 0; i < quarterTurns; ++i) {
            p = {100.0f - p.y, p.x};
        }
    }
    return {PaintIcon({Solid({Polygon(points, 4)}, kYellow)})};
}

// A glowing rounded frame, bright along its middle and fading either side, that pulses round a highlighted
// button (stretched to the button's shape).
SpritePicture PaintGlow() {
    Style style;
    style.Outline = 0.0f;
    style.ShadowAlpha = 0.0f;
    const auto frame = [](float outer, float inner) {
        return Shape({Box({50, 50}, {outer, outer}, outer * 0.36f)},
                     {Box({50, 50}, {inner, inner}, inner * 0.3f)});
    };
    return {Paint(kIconSize, kIconSize,
                  {Solid(frame(48, 36), {1.0f, 0.86f, 0.2f, 0.45f}, false),
                   Solid(frame(45.5f, 38.5f), {1.0f, 0.9f, 0.35f, 0.8f}, false),
                   Solid(frame(43.5f, 40.5f), {1.0f, 0.98f, 0.8f, 1.0f}, false)},
                  style)};
}

}  // namespace

void RegisterTutorialSprites(engine::ui::SpriteSheet& sheet) {
    sheet.Register("sprites/tutorial/hand", PaintHand);
    sheet.Register("sprites/tutorial/glow", PaintGlow);
    sheet.Register("sprites/tutorial/arrow_right", [] { return PaintArrow(0); });
    sheet.Register("sprites/tutorial/arrow_up", [] { return PaintArrow(1); });
    sheet.Register("sprites/tutorial/arrow_left", [] { return PaintArrow(2); });
}

}  // namespace game
