#pragma once
// Pictures made at start instead of image files: tileable noise, gradients, checkers and the ground's soil,
// dark soil, clay and grass. All of them tile seamlessly, so they can repeat across the ground.

#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Image.h"

namespace engine {

/// Tileable fractal noise between two colours.
struct NoiseSettings {
    int Size = 128;
    /// Noise cells across the picture at the first octave (rounded to a power of two so it tiles).
    int Cells = 8;
    int Octaves = 4;
    float Gain = 0.5f;
    int Seed = 0;
    Color Low = {0, 0, 0, 1};
    Color High = {1, 1, 1, 1};
    /// Bends the noise towards Low (> 1) or High (< 1).
    float Contrast = 1.0f;
};

/// Fractal Perlin noise in 0..1 at (x, y) of a square picture of `size` pixels, seamless at the borders.
float TileableNoise(float x, float y, int size, const NoiseSettings& settings);

/// Noise between two colours.
Image MakeNoise(const NoiseSettings& settings);
/// A vertical gradient from `top` to `bottom`.
Image MakeGradient(int width, int height, const Color& top, const Color& bottom);
/// A checker of `cells` × `cells` squares.
Image MakeChecker(int size, int cells, const Color& a, const Color& b);
/// One colour.
Image MakeSolid(int size, const Color& c);

/// The ground's layers, in the order the terrain shader blends them.
enum class GroundLayer { Soil, DarkSoil, Clay, Grass };
/// A soft, bright ground texture for a layer.
Image MakeGroundTexture(GroundLayer layer, int size = 128);

}  // namespace engine
