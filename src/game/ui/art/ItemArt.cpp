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

// Coordinates run over a square of about 0 to 100 with y pointing up, and parts are painted in
// list order, later ones on top. The shaft and four knobs share one Solid so that they merge into
// a single silhouette. The bone is symmetric through (50, 50): the knob at (21, 38) answers the
// one at (79, 62), so move them in pairs.
SpritePicture PaintBone() {
    return {PaintIcon({Solid({Capsule({30, 36}, {70, 64}, 9), Circle({21, 38}, 11), Circle({30, 25}, 11),
                              Circle({70, 75}, 11), Circle({79, 62}, 11)},
                             kBone)})};
}

// Box takes a centre and half sizes: the jaw at (50, 27) with {19, 13} covers x 31 to 69 and y 14
// to 40, overlapping the cranium, whose lowest point is y 23. The teeth stay inside the jaw, at y
// 17 to 29.
SpritePicture PaintSkull() {
    return {PaintIcon(
        {Solid({Circle({50, 56}, 33), Box({50, 27}, {19, 13}, 6)}, kBone),
         Detail({Circle({37, 53}, 9), Circle({63, 53}, 9), Polygon({{50, 44}, {45, 35}, {55, 35}}, 1)}, kInk),
         Detail({Box({43, 23}, {1.6f, 6}), Box({50, 23}, {1.6f, 6}), Box({57, 23}, {1.6f, 6})}, kInk)})};
}

// A worn bronze coin with a star struck in it (the money icon is the engine's bright gold one).
SpritePicture PaintAntiqueCoin() {
    // The second disc is 9 smaller in radius than the first, which leaves the darker bronze
    // showing as a rim.
    return {PaintIcon({Solid({Circle({50, 50}, 40)}, {0.8f, 0.52f, 0.22f}),
                       Solid({Circle({50, 50}, 31)}, {0.93f, 0.7f, 0.35f}),
                       Detail({Star({50, 49}, 18, 8, 5, 1)}, {0.78f, 0.5f, 0.2f}),
                       Detail({Circle({36, 65}, 5)}, {1, 1, 1, 0.7f})})};
}

// The stone is painted after the band and its lower tip at y 54 reaches below the band's top at y
// 64, so it looks set into the ring.
SpritePicture PaintRing() {
    return {PaintIcon(
        {Solid({Ring({50, 38}, 26, 7)}, kGold),
         Solid({Polygon({{50, 54}, {67, 71}, {59, 84}, {41, 84}, {33, 71}}, 2)}, {0.35f, 0.86f, 1.0f})})};
}

// The shaft starts about 15.6 from the bow's centre, on its radius of 16. Both bits start on the
// shaft and run by (-8, -10), at right angles to the shaft's (40, -32); keep that if the shaft is
// turned.
SpritePicture PaintKey() {
    return {PaintIcon({Solid({Ring({30, 66}, 16, 6), Capsule({42, 56}, {82, 24}, 5),
                              Capsule({76, 29}, {68, 19}, 4), Capsule({66, 37}, {58, 27}, 4)},
                             kGold)})};
}

// The pieces must overlap to read as one body: foot y 8 to 18, belly 13 to 67, neck 56 to 84, lip
// 81 to 91. The stripe's half width of 23 keeps it inside the belly's curve.
SpritePicture PaintVase() {
    return {PaintIcon({Solid({Circle({50, 40}, 27), Box({50, 70}, {10, 14}, 3), Box({50, 86}, {17, 5}, 4),
                              Box({50, 13}, {16, 5}, 3)},
                             {0.86f, 0.46f, 0.26f}),
                       Detail({Box({50, 45}, {23, 3}, 1)}, {0.6f, 0.28f, 0.14f})})};
}

// Clip keeps the points whose dot product with the direction is at most the given limit: {1, 0}
// with 40 keeps x up to 40, and {-1, 0} with -60 keeps x from 60, leaving the outer halves of the
// handles. They are painted first so that the body lies over their lower ends.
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

// The crest keeps only y from 58 up and the dome only y from 40 up. The brim, spanning y 34 to 46,
// is painted later and hides the dome's straight cut.
SpritePicture PaintHelmet() {
    return {
        PaintIcon({Solid({Ring({50, 44}, 38, 5).Clip({0, -1}, -58)}, kRed),
                   Solid({Circle({50, 44}, 31).Clip({0, -1}, -40)}, kGold),
                   Solid({Box({50, 40}, {40, 6}, 4), Box({27, 28}, {6, 12}, 3), Box({73, 28}, {6, 12}, 3)},
                         Darker(kGold, 0.1f))})};
}

// The arms are the part of a ring below y 40. With centre x 50 and radius 28 they end near x 22
// and 78, which is where the two flukes are centred; changing the radius means moving the flukes
// too.
SpritePicture PaintAnchor() {
    return {PaintIcon(
        {Solid({Ring({50, 82}, 8, 3.5f), Capsule({50, 74}, {50, 18}, 5), Capsule({33, 66}, {67, 66}, 4),
                Ring({50, 42}, 28, 5).Clip({0, 1}, 40), Polygon({{14, 46}, {30, 46}, {22, 34}}, 1),
                Polygon({{70, 46}, {86, 46}, {78, 34}}, 1)},
               {0.38f, 0.48f, 0.64f})})};
}

// The lid starts at y 52 and is painted over the body, which reaches y 58, so the visible seam is
// at 52. The lock plate covers y 41 to 59 and so sits across that seam.
SpritePicture PaintChest() {
    return {PaintIcon({Solid({Box({50, 36}, {38, 22}, 4)}, kBrown),
                       Solid({Box({50, 64}, {38, 12}, 8)}, Lighter(kBrown, 0.12f)),
                       Detail({Box({26, 46}, {4, 32}, 1), Box({74, 46}, {4, 32}, 1)}, kGold),
                       Solid({Box({50, 50}, {7, 9}, 2)}, kGold), Detail({Circle({50, 50}, 2.5f)}, kInk)})};
}

// A cluster of violet crystals on a grey stone.
SpritePicture PaintGem() {
    // The stone comes first so that the crystals grow out of it, and the middle crystal follows
    // the side ones to cover the left one's inner edge.
    const engine::Color violet{0.69f, 0.4f, 0.95f}, pale{0.84f, 0.66f, 1.0f};
    return {PaintIcon(
        {Solid({Circle({50, 22}, 16), Box({50, 18}, {34, 10}, 9)}, {0.6f, 0.58f, 0.64f}),
         Solid({Polygon({{22, 26}, {34, 22}, {40, 52}, {30, 66}, {20, 56}}, 2)}, pale),
         Solid({Polygon({{66, 22}, {80, 26}, {82, 52}, {74, 62}, {64, 50}}, 2)}, Darker(violet, 0.1f)),
         Solid({Polygon({{40, 20}, {60, 20}, {62, 66}, {50, 88}, {38, 66}}, 2)}, violet),
         Detail({Polygon({{44, 26}, {48, 26}, {48, 70}, {44, 66}})}, {1, 1, 1, 0.55f})})};
}

// A gold watch on its bow, showing ten past ten.
SpritePicture PaintPocketWatch() {
    // The stem reaches down to y 73 and is painted before the case, whose top is at y 78, so the
    // case hides the joint. The four hour marks sit 24 from the centre, inside the dial's radius
    // of 28.
    return {PaintIcon(
        {Solid({Ring({50, 88}, 7, 3), Box({50, 78}, {6, 5}, 2)}, Darker(kGold, 0.12f)),
         Solid({Circle({50, 42}, 36)}, kGold), Solid({Circle({50, 42}, 28)}, {1.0f, 0.97f, 0.9f}, false),
         Detail({Box({50, 66}, {1.8f, 4}), Box({50, 18}, {1.8f, 4}), Box({26, 42}, {4, 1.8f}),
                 Box({74, 42}, {4, 1.8f})},
                kInk),
         Detail(
             {Capsule({50, 42}, {62, 52}, 2.2f), Capsule({50, 42}, {38, 58}, 2.6f), Circle({50, 42}, 3.5f)},
             kInk)})};
}

// A brass compass with its needle on the north.
SpritePicture PaintCompass() {
    // The needle is two triangles sharing the base from x 43 to 57 at y 42, the red one pointing
    // up to 66 and the pale one down to 18. The pin is painted last to cover the middle of their
    // join.
    const engine::Color brass{0.85f, 0.64f, 0.26f};
    return {PaintIcon({Solid({Ring({50, 88}, 7, 3), Box({50, 79}, {6, 4}, 2)}, Darker(brass, 0.15f)),
                       Solid({Circle({50, 42}, 36)}, brass),
                       Solid({Circle({50, 42}, 28)}, {1.0f, 0.95f, 0.84f}, false),
                       Detail({Box({50, 66}, {2, 3.5f}), Box({50, 18}, {2, 3.5f}), Box({26, 42}, {3.5f, 2}),
                               Box({74, 42}, {3.5f, 2})},
                              kInk),
                       Detail({Polygon({{50, 66}, {57, 42}, {43, 42}})}, kRed),
                       Detail({Polygon({{50, 18}, {57, 42}, {43, 42}})}, {0.88f, 0.9f, 0.94f}),
                       Detail({Circle({50, 42}, 4)}, Darker(brass, 0.2f))})};
}

// A worn leather boot with a patch on its toe.
SpritePicture PaintOldBoot() {
    // The toe points left. Each lace crossing is a pair of thin boxes on one centre, turned 25
    // degrees either way to form an X.
    const engine::Color leather{0.58f, 0.37f, 0.18f};
    return {PaintIcon({Solid({Box({62, 62}, {15, 28}, 5)}, leather),
                       Solid({Box({44, 32}, {32, 13}, 12), Circle({22, 33}, 14)}, Lighter(leather, 0.12f)),
                       Solid({Box({46, 15}, {36, 5}, 3)}, {0.24f, 0.17f, 0.12f}),
                       Detail({Box({62, 86}, {13, 3}, 1)}, Darker(leather, 0.35f)),
                       Detail({Box({60, 66}, {9, 1.6f}, 0, 25), Box({60, 66}, {9, 1.6f}, 0, -25),
                               Box({60, 52}, {9, 1.6f}, 0, 25), Box({60, 52}, {9, 1.6f}, 0, -25)},
                              {0.95f, 0.9f, 0.78f}),
                       Detail({Box({28, 36}, {7, 6}, 1, 12)}, {0.79f, 0.64f, 0.37f})})};
}

// A green glass bottle with a rolled-up map inside.
SpritePicture PaintBottle() {
    // Everything lies on the diagonal x = y and the boxes share the -45 turn, so a piece slides
    // along the bottle by changing both coordinates equally. The cork is painted before the glass,
    // and the neck covers its inner end.
    const engine::Color glass{0.44f, 0.83f, 0.63f};
    return {PaintIcon({Solid({Box({76, 76}, {6, 9}, 2, -45)}, {0.69f, 0.48f, 0.27f}),
                       Solid({Box({66, 66}, {6, 12}, 3, -45), Box({42, 42}, {19, 30}, 12, -45)}, glass),
                       Detail({Box({41, 41}, {9, 19}, 3, -45)}, {0.97f, 0.91f, 0.72f}),
                       Detail({Box({41, 41}, {10, 2.5f}, 1, -45)}, kRed),
                       Detail({Capsule({30, 42}, {46, 58}, 2.5f)}, {1, 1, 1, 0.7f})})};
}

// The coiled shell of an ammonite in a grey stone: half rings about two centres make the spiral.
SpritePicture PaintFossil() {
    // The half rings meet on the line y 48. Upper halves about x 52 end at 47 and 57, 37 and 67,
    // 27 and 77; lower halves about x 47 end at 37 and 57, 27 and 67. Each end meets the next arc
    // because the centres are 5 apart and the radii grow by 5 from arc to arc; change one and the
    // spiral breaks.
    const engine::Color shell{0.91f, 0.74f, 0.48f};
    Shape spiral;
    for (float r : {5.0f, 15.0f, 25.0f}) {
        spiral.Add.push_back(Ring({52, 48}, r, 2.2f).Clip({0, -1}, -48));
    }
    for (float r : {10.0f, 20.0f}) {
        spiral.Add.push_back(Ring({47, 48}, r, 2.2f).Clip({0, 1}, 48));
    }
    return {PaintIcon({Solid({Circle({50, 48}, 40)}, {0.72f, 0.68f, 0.62f}),
                       Solid({Circle({50, 48}, 30)}, shell), Detail(spiral, Darker(shell, 0.32f))})};
}

// A golden crown with pearls on its points and jewels in its band.
SpritePicture PaintCrown() {
    // Each pearl's centre is 4 above its point, as 80 over 76 in the middle. The band spans x 14
    // to 86, the same width as the crown's base.
    return {PaintIcon(
        {Solid({Polygon({{14, 20}, {86, 20}, {86, 70}, {68, 50}, {50, 76}, {32, 50}, {14, 70}}, 2)}, kGold),
         Solid({Box({50, 26}, {36, 9}, 3)}, Darker(kGold, 0.1f)),
         Solid({Circle({14, 74}, 6), Circle({50, 80}, 6), Circle({86, 74}, 6)}, {1.0f, 0.97f, 0.88f}),
         Detail({Circle({50, 26}, 5.5f)}, kRed),
         Detail({Circle({29, 26}, 4.5f), Circle({71, 26}, 4.5f)}, kBlue)})};
}

// A knight's sword, point up to the right, with a ruby in its guard.
SpritePicture PaintSword() {
    // The sword mirrors across the diagonal x = y: swapping x and y maps the blade onto itself.
    // The guard crosses that line at (31, 31), where the ruby sits, and is painted after blade and
    // grip to hide where they meet.
    const engine::Color steel{0.85f, 0.89f, 0.93f};
    return {PaintIcon(
        {Solid({Polygon({{29.8f, 38.2f}, {38.2f, 29.8f}, {80.2f, 71.8f}, {87, 87}, {71.8f, 80.2f}}, 1)},
               steel),
         Detail({Capsule({40, 40}, {72, 72}, 1.6f)}, Darker(steel, 0.25f)),
         Solid({Capsule({14, 14}, {28, 28}, 5)}, {0.48f, 0.29f, 0.16f}),
         Solid({Capsule({19, 43}, {43, 19}, 5.5f), Circle({11, 11}, 7)}, kGold),
         Detail({Circle({31, 31}, 3.5f)}, kRed)})};
}

// A huge spotted egg with a crack across it.
SpritePicture PaintDinoEgg() {
    // Three circles with rising centres and shrinking radii, 32, 26 and 20, merge into an egg that
    // is broad below and narrow on top. The crack's segments share end points, so it stays one
    // unbroken zigzag.
    const engine::Color shell{0.84f, 0.91f, 0.7f}, spot{0.5f, 0.7f, 0.35f};
    return {PaintIcon({Solid({Circle({50, 40}, 32), Circle({50, 56}, 26), Circle({50, 66}, 20)}, shell),
                       Detail({Circle({34, 30}, 7), Circle({60, 22}, 4.5f), Circle({66, 44}, 6.5f),
                               Circle({40, 52}, 4), Circle({60, 66}, 3.5f)},
                              spot),
                       Detail({Capsule({38, 74}, {44, 68}, 1.6f), Capsule({44, 68}, {50, 74}, 1.6f),
                               Capsule({50, 74}, {56, 67}, 1.6f)},
                              kInk)})};
}

}  // namespace

// The path is the sprite's key in the sheet, and the painter is handed over as a function rather
// than a finished picture. The "coin" entry is the bronze find.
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
    sheet.Register("sprites/items/compass", PaintCompass);
    sheet.Register("sprites/items/gem", PaintGem);
    sheet.Register("sprites/items/pocket_watch", PaintPocketWatch);
    sheet.Register("sprites/items/old_boot", PaintOldBoot);
    sheet.Register("sprites/items/bottle", PaintBottle);
    sheet.Register("sprites/items/fossil", PaintFossil);
    sheet.Register("sprites/items/crown", PaintCrown);
    sheet.Register("sprites/items/sword", PaintSword);
    sheet.Register("sprites/items/dino_egg", PaintDinoEgg);
}

}  // namespace game
