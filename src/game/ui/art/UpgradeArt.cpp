// The upgrades' icons: the detector's range, the energy battery, the speed gauge and the acceleration
// chevrons.

#include "engine/ui/SpritePainter.h"
#include "game/ui/art/GameSprites.h"
#include "game/ui/art/Palette.h"

namespace game {
namespace {

using namespace engine::ui::paint;
using namespace art;
using engine::ui::SpritePicture;

// The sweep's far corners lie 40 and about 41 from the centre, just inside the disc's radius of
// 42. Its alpha of 0.5 keeps the rings visible beneath it.
SpritePicture PaintDetectRange() {
    return {PaintIcon({Solid({Circle({50, 50}, 42)}, {0.16f, 0.52f, 0.32f}),
                       Detail({Ring({50, 50}, 28, 1.8f), Ring({50, 50}, 14, 1.8f)}, {0.5f, 0.9f, 0.6f}),
                       Detail({Polygon({{50, 50}, {50, 90}, {80, 78}})}, {0.55f, 1.0f, 0.65f, 0.5f}),
                       Detail({Circle({66, 62}, 5)}, kYellow)})};
}

// The terminal begins at x = 80, where the case ends (46 + 34). The green charge is inset by 7 on
// every side: 34 - 27 and 21 - 14.
SpritePicture PaintEnergy() {
    return {PaintIcon(
        {Solid({Box({46, 50}, {34, 21}, 6), Box({85, 50}, {5, 9}, 2)}, {0.3f, 0.34f, 0.44f}),
         Solid({Box({46, 50}, {27, 14}, 3)}, kGreen),
         Detail({Polygon({{50, 64}, {36, 48}, {46, 48}, {42, 36}, {58, 53}, {48, 53}}, 0.5f)}, kYellow)})};
}

// Both dial circles, the needle's root and the hub share the centre (50, 38), so move them
// together. The hub comes last and, at radius 6, hides the root of the needle, whose radius is 4.
SpritePicture PaintSpeed() {
    return {PaintIcon({Solid({Circle({50, 38}, 42).Clip({0, -1}, -22)}, kBlue),
                       Solid({Circle({50, 38}, 33).Clip({0, -1}, -26)}, kWhite, false),
                       Detail({Capsule({50, 38}, {70, 62}, 4)}, kRed), Detail({Circle({50, 38}, 6)}, kInk)})};
}

// The second chevron is the first one lowered by 32; its tip at y = 60 stays 10 below the upper
// one's notch at 70.
SpritePicture PaintAcceleration() {
    return {PaintIcon(
        {Solid({Polygon({{50, 92}, {82, 64}, {70, 52}, {50, 70}, {30, 52}, {18, 64}}, 3)}, kOrange),
         Solid({Polygon({{50, 60}, {82, 32}, {70, 20}, {50, 38}, {30, 20}, {18, 32}}, 3)}, kOrange)})};
}

}  // namespace

void RegisterUpgradeSprites(engine::ui::SpriteSheet& sheet) {
    sheet.Register("sprites/upgrades/detect_range", PaintDetectRange);
    sheet.Register("sprites/upgrades/energy", PaintEnergy);
    sheet.Register("sprites/upgrades/speed", PaintSpeed);
    sheet.Register("sprites/upgrades/acceleration", PaintAcceleration);
}

}  // namespace game
