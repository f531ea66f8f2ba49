// The task kinds' icons on the mission screen: a flag on a dug mound for a completed level, a stack of coins
// under a clock hand for money collected while away.

#include "engine/ui/SpritePainter.h"
#include "game/ui/art/GameSprites.h"
#include "game/ui/art/Palette.h"

namespace game {
namespace {

using namespace engine::ui::paint;
using namespace art;
using engine::ui::SpritePicture;

SpritePicture PaintCompleteLevel() {
    return {PaintIcon({Solid({Circle({50, 8}, 42).Clip({0, -1}, -12)}, kBrown),
                       Solid({Box({36, 52}, {3.5f, 34}, 2)}, kSteel),
                       Solid({Polygon({{39, 84}, {82, 71}, {39, 56}}, 3)}, kRed),
                       Detail({Circle({60, 26}, 5), Circle({28, 20}, 4)}, {0.45f, 0.27f, 0.14f})})};
}

SpritePicture PaintIdleMoney() {
    return {PaintIcon({Solid({Box({40, 24}, {28, 9}, 5), Box({40, 42}, {28, 9}, 5)}, kGold),
                       Solid({Circle({70, 66}, 24)}, kBlue),
                       Detail({Capsule({70, 66}, {70, 82}, 3.5f), Capsule({70, 66}, {82, 66}, 3.5f)}, kWhite),
                       Detail({Box({40, 24}, {20, 2}, 1), Box({40, 42}, {20, 2}, 1)}, {0.8f, 0.55f, 0.1f})})};
}

}  // namespace

void RegisterTaskSprites(engine::ui::SpriteSheet& sheet) {
    sheet.Register("sprites/tasks/complete_level", PaintCompleteLevel);
    sheet.Register("sprites/tasks/idle_money", PaintIdleMoney);
}

}  // namespace game
