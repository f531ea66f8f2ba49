#pragma once
// A level's ground as the game authors it, shared by the benchmarks that set one up or draw it: 24 x 28 units
// and 6 deep in voxels of 0.25 (chunks of 16), centred on the origin with its flat surface at y = 0, shaped
// by eight features and coloured by its texture layers. The small features lie around the origin, where the
// level camera (6.5 up and 4.5 back, pitched 55 degrees down) looks; the large ones fill the rest.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Color.h"
#include "engine/terrain/Terrain.h"

namespace bench {

inline constexpr float kLevelExtentX = 24, kLevelExtentZ = 28;
inline constexpr float kLevelSurface = 4;  // above the field's floor
/// The field's min corner: the object's position.
inline constexpr glm::vec3 kLevelOrigin{-kLevelExtentX / 2, -kLevelSurface, -kLevelExtentZ / 2};

inline engine::terrain::TerrainShape Round(engine::terrain::TerrainShapeKind kind, glm::vec2 centre,
                                           float radius, float height, float edge = 1) {
    engine::terrain::TerrainShape s;
    s.Kind = kind;
    s.Center = centre;
    s.Radius = radius;
    s.Height = height;
    s.Edge = edge;
    return s;
}

inline engine::terrain::TerrainShape Line(engine::terrain::TerrainShapeKind kind, glm::vec2 from,
                                          glm::vec2 to, float height, float width = 2) {
    engine::terrain::TerrainShape s;
    s.Kind = kind;
    s.From = from;
    s.To = to;
    s.Height = height;
    s.Width = width;
    return s;
}

/// Authors the level's fields on a terrain whose object sits at kLevelOrigin.
inline void AuthorShapedLevel(engine::terrain::Terrain& ground) {
    using K = engine::terrain::TerrainShapeKind;
    ground.ExtentX = kLevelExtentX;
    ground.ExtentZ = kLevelExtentZ;
    ground.Depth = 6;
    ground.VoxelSize = 0.25f;
    ground.SurfaceHeight = kLevelSurface;
    ground.NoiseAmplitude = 0.15f;
    ground.NoiseFrequency = 0.35f;
    ground.ChunkSize = 16;
    // World x/z plus (12, 14) is the field's.
    ground.Shapes = {
        Round(K::Hill, {10.8f, 15}, 1.3f, -0.9f),                 // a pit left of the origin
        Round(K::Hill, {13.6f, 17.5f}, 1.6f, 0.8f),               // a hill ahead on the right
        Line(K::Ridge, {8.5f, 20}, {14.5f, 21}, 0.45f, 1.0f),     // a bank across the far side
        Line(K::Ridge, {9.5f, 12.5f}, {15, 13.5f}, -0.5f, 0.8f),  // a ditch in front
        Round(K::Plateau, {9.2f, 17.2f}, 1.4f, 0.6f, 0.8f),       // a mesa ahead on the left
        Line(K::Slope, {0, 0}, {0, kLevelExtentZ}, 0.8f),         // the level rises to the back
        Round(K::Hill, {4, 6}, 4, 1.5f),                          // a large hill in a corner
        Round(K::Hill, {20, 6}, 2.5f, -1.5f),                     // and a crater in the other
    };
    ground.TextureLayers = {{"Soil", engine::Color::FromHex(0xD9A066)},
                            {"Trench", engine::Color::FromHex(0x8A5A3C)}};
    ground.DeepColor = engine::Color::FromHex(0x6A4A40C0, true);
}

}  // namespace bench
