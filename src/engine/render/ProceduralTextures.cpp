/*
 * Computes pictures pixel by pixel on the CPU. For noise and ground pictures, TileableNoise turns
 * a pixel position into a weight in 0..1 and Mix blends two colours by it; the ground layers add
 * speckles from Hash or pebbles from a second noise. Nothing is kept between calls and the seeds
 * are fixed or passed in, so equal arguments give equal pictures.
 */
#include "engine/render/ProceduralTextures.h"

#include <stb/stb_perlin.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Rounds up by doubling, so 5 gives 8, and stops at 256, so 300 gives 256. stb_perlin wraps its
// lattice with a bit mask, which needs a power of two no larger than 256.
int PowerOfTwoAtLeast(int v) {
    int p = 1;
    while (p < v && p < 256) {
        p <<= 1;
    }
    return p;
}

Color Mix(const Color& a, const Color& b, float t) {
    return Lerp(a, b, std::clamp(t, 0.0f, 1.0f));
}

// A small integer hash for speckles, stable across platforms.
float Hash(int x, int y, int seed) {
    // Unsigned arithmetic wraps on overflow by definition, which signed arithmetic would not.
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 static_cast<uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // 24 bits fit a float exactly; both 0 and 1 can come out.
    return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

}  // namespace

// Sums octaves of Perlin noise with falling weights. The picture's width comes from `size`;
// s.Size, Low and High are not read here.
float TileableNoise(float x, float y, int size, const NoiseSettings& s) {
    int cells = PowerOfTwoAtLeast(std::max(s.Cells, 1));
    float sum = 0, amplitude = 1, total = 0;
    for (int o = 0; o < std::max(s.Octaves, 1); ++o) {
        // Cells = 8 gives 8, 16, 32 and 64 over four octaves. At the cap of 256 the frequency
        // stops growing and further octaves differ by seed and slice.
        int wrap = std::min(cells << o, 256);
        // x = size would land exactly on `wrap`, which the noise treats as cell 0, so the last
        // pixel runs on into the first.
        float fx = x / static_cast<float>(size) * static_cast<float>(wrap);
        float fy = y / static_cast<float>(size) * static_cast<float>(wrap);
        // The z slice starts at 0.5, between lattice planes: on a whole z, Perlin noise is zero at
        // the lattice corners, which would show as a grid.
        sum += amplitude * stb_perlin_noise3_seed(fx, fy, 0.5f + 0.37f * static_cast<float>(o), wrap, wrap, 0,
                                                  s.Seed + o);
        // Dividing by the summed weights keeps the range independent of the octave count; Gain 0.5
        // over four octaves sums to 1.875.
        total += amplitude;
        amplitude *= s.Gain;
    }
    // Perlin noise lies in about -0.7..0.7; spread it over 0..1.
    float v = std::clamp(sum / total * 0.75f + 0.5f, 0.0f, 1.0f);
    // v is in 0..1, so a power above 1 lowers it: 0.5 with Contrast 2 becomes 0.25.
    return s.Contrast == 1.0f ? v : std::pow(v, s.Contrast);
}

Image MakeNoise(const NoiseSettings& s) {
    Image image(s.Size, s.Size);
    for (int y = 0; y < s.Size; ++y) {
        for (int x = 0; x < s.Size; ++x) {
            image.Set(
                x, y,
                Mix(s.Low, s.High, TileableNoise(static_cast<float>(x), static_cast<float>(y), s.Size, s)));
        }
    }
    return image;
}

Image MakeGradient(int width, int height, const Color& top, const Color& bottom) {
    Image image(width, height);
    for (int y = 0; y < height; ++y) {
        // Dividing by height - 1 lets the last row reach `bottom`; a single row takes `top`
        // instead of dividing by zero.
        Color c =
            Mix(top, bottom, height > 1 ? static_cast<float>(y) / static_cast<float>(height - 1) : 0.0f);
        for (int x = 0; x < width; ++x) {
            image.Set(x, y, c);
        }
    }
    return image;
}

Image MakeChecker(int size, int cells, const Color& a, const Color& b) {
    Image image(size, size);
    // 128 pixels with 8 cells gives squares of 16; more cells than pixels gives squares of one
    // pixel, never a zero divisor.
    int cell = std::max(size / std::max(cells, 1), 1);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            image.Set(x, y, ((x / cell + y / cell) % 2 == 0) ? a : b);
        }
    }
    return image;
}

Image MakeSolid(int size, const Color& c) {
    return Image(size, size, c);
}

Image MakeGroundTexture(GroundLayer layer, int size) {
    // Textures stay close to white-ish mid tones: the material's layer tints give the hue, the texture the
    // grain, so a designer recolours the ground without new pictures.
    NoiseSettings base;
    base.Size = size;
    base.Octaves = 4;
    Image image(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float fx = static_cast<float>(x), fy = static_cast<float>(y);
            Color c;
            switch (layer) {
                case GroundLayer::Soil: {
                    base.Cells = 4;
                    base.Seed = 11;
                    float n = TileableNoise(fx, fy, size, base);
                    c = Mix(Color::FromHex(0xC9A27A), Color::FromHex(0xF2D3AE), n);
                    float speck = Hash(x, y, 1);
                    // One hash value serves both tails, so a pixel is dark (about 1.5%) or light
                    // (about 1.2%), not both.
                    if (speck > 0.985f) {
                        c = Mix(c, Color::FromHex(0x8A6646), 0.6f);
                    } else if (speck < 0.012f) {
                        c = Mix(c, Color::FromHex(0xFFF0DC), 0.6f);
                    }
                    break;
                }
                case GroundLayer::DarkSoil: {
                    base.Cells = 8;
                    base.Seed = 23;
                    float n = TileableNoise(fx, fy, size, base);
                    c = Mix(Color::FromHex(0x9C7A5C), Color::FromHex(0xD2B393), n);
                    if (Hash(x, y, 2) > 0.98f) {
                        c = Mix(c, Color::FromHex(0x5E4630), 0.5f);
                    }
                    break;
                }
                case GroundLayer::Clay: {
                    // Pebbles: cellular blobs from thresholded noise over a smooth base.
                    base.Cells = 8;
                    base.Seed = 37;
                    float n = TileableNoise(fx, fy, size, base);
                    // Copied after base is set up, so the pebbles share its Size and Gain and
                    // differ in cells, octaves and seed.
                    NoiseSettings pebbles = base;
                    pebbles.Cells = 16;
                    pebbles.Octaves = 2;
                    pebbles.Seed = 41;
                    float p = TileableNoise(fx, fy, size, pebbles);
                    c = Mix(Color::FromHex(0xC8B4A0), Color::FromHex(0xEDE0D2), n);
                    // A steep ramp gives the pebbles a narrow soft rim: p = 0.6 gives 0, 0.65
                    // gives 0.6, and about 0.683 upwards gives 1.
                    float edge = std::clamp((p - 0.6f) * 12.0f, 0.0f, 1.0f);
                    c = Mix(c, Color::FromHex(0xF8F2EA), edge * 0.7f);
                    break;
                }
                case GroundLayer::Grass: {
                    base.Cells = 8;
                    base.Seed = 53;
                    float n = TileableNoise(fx, fy, size, base);
                    c = Mix(Color::FromHex(0xB8D890), Color::FromHex(0xF0FFD8), n);
                    if (Hash(x, y, 3) > 0.97f) {
                        c = Mix(c, Color::FromHex(0xFFFFF0), 0.5f);
                    }
                    break;
                }
            }
            image.Set(x, y, c);
        }
    }
    return image;
}

}  // namespace engine
