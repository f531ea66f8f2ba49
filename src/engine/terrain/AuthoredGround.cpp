/*
 * Turns a terrain description into a surface height and slope factor for one voxel column at a
 * time. The constructor converts each shape into a Feature with its reciprocals, squares and
 * bounds worked out once. At starts from the base height, adds noise and then the features that
 * reach the column, summing the x and z derivatives alongside the height. It ends by clamping the
 * height and turning the derivatives into the slope factor. At changes no members, so a column's
 * result depends on nothing but the description, the field height and the coordinates.
 */
#include "engine/terrain/AuthoredGround.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace engine::terrain {
namespace {

// Eight unit gradient directions keep the noise exactly reproducible (no trigonometry).
constexpr float kDiagonal = 0.70710678f;
constexpr float kGradients[8][2] = {{1, 0},
                                    {-1, 0},
                                    {0, 1},
                                    {0, -1},
                                    {kDiagonal, kDiagonal},
                                    {-kDiagonal, kDiagonal},
                                    {kDiagonal, -kDiagonal},
                                    {-kDiagonal, -kDiagonal}};

// Unsigned arithmetic wraps by definition, so negative coordinates and overflow give the same
// result everywhere. Changing a constant or a step reshapes all noisy ground.
uint32_t Hash(int32_t x, int32_t z, uint32_t seed) {
    uint32_t h = seed * 0x9E3779B9u;
    h ^= static_cast<uint32_t>(x) * 0x85EBCA6Bu;
    h = (h ^ (h >> 13)) * 0xC2B2AE35u;
    h ^= static_cast<uint32_t>(z) * 0x27D4EB2Fu;
    h = (h ^ (h >> 15)) * 0x165667B1u;
    return h ^ (h >> 16);
}

struct NoiseSample {
    float Value, Dx, Dz;
};

// Gradient noise with a quintic fade and its analytic derivative; roughly in [-1, 1].
NoiseSample GradientNoise(float x, float z, uint32_t seed) {
    // floor, not truncation, keeps the fraction in the cell for negative input: -0.25 gives cell
    // -1 and fraction 0.75.
    const float fx0 = std::floor(x), fz0 = std::floor(z);
    const int32_t ix = static_cast<int32_t>(fx0), iz = static_cast<int32_t>(fz0);
    const float fx = x - fx0, fz = z - fz0;
    const float* g00 = kGradients[Hash(ix, iz, seed) & 7];
    const float* g10 = kGradients[Hash(ix + 1, iz, seed) & 7];
    const float* g01 = kGradients[Hash(ix, iz + 1, seed) & 7];
    const float* g11 = kGradients[Hash(ix + 1, iz + 1, seed) & 7];
    // Each corner contributes its gradient dotted with the offset from that corner, so the noise
    // is zero at whole coordinates.
    const float n00 = g00[0] * fx + g00[1] * fz;
    const float n10 = g10[0] * (fx - 1) + g10[1] * fz;
    const float n01 = g01[0] * fx + g01[1] * (fz - 1);
    const float n11 = g11[0] * (fx - 1) + g11[1] * (fz - 1);
    // The fade's first and second derivatives vanish at 0 and 1, so neighbouring cells join
    // smoothly; at 0.5 it gives 0.125 * 4 = 0.5.
    const float u = fx * fx * fx * (fx * (fx * 6 - 15) + 10);
    const float v = fz * fz * fz * (fz * (fz * 6 - 15) + 10);
    const float du = 30 * fx * fx * (fx * (fx - 2) + 1);
    const float dv = 30 * fz * fz * (fz * (fz - 2) + 1);
    const float a = n00 + u * (n10 - n00);
    const float b = n01 + u * (n11 - n01);
    // Product rule: u varies with x, hence the du term. The z derivatives below lack one, and the
    // dv term joins in the return.
    const float adx = g00[0] + u * (g10[0] - g00[0]) + du * (n10 - n00);
    const float bdx = g01[0] + u * (g11[0] - g01[0]) + du * (n11 - n01);
    const float adz = g00[1] + u * (g10[1] - g00[1]);
    const float bdz = g01[1] + u * (g11[1] - g01[1]);
    // At a cell's centre, four diagonal gradients pointing inwards give 0.7071, which this factor
    // of √2 brings to 1.
    constexpr float kScale = 1.41421356f;
    return {kScale * (a + v * (b - a)), kScale * (adx + v * (bdx - adx)),
            kScale * (adz + v * (bdz - adz) + dv * (b - a))};
}

}  // namespace

AuthoredGround::AuthoredGround(const TerrainDesc& desc, int voxelsY) : _desc(desc) {
    const float vs = desc.VoxelSize;
    _minHeight = vs;
    // With 32 voxels of size 0.5 the surface stays between 0.5 and 15. The max keeps the limits
    // ordered for a very low field, as clamp requires.
    _maxHeight = std::max(_minHeight, (voxelsY - 2) * vs);
    constexpr float kUnbounded = 1e30f;
    for (const TerrainShape& shape : desc.Shapes) {
        Feature f{};
        f.Kind = shape.Kind;
        f.Height = shape.Height;
        f.BoxMin = glm::vec2(-kUnbounded);
        f.BoxMax = glm::vec2(kUnbounded);
        switch (shape.Kind) {
            case TerrainShapeKind::Hill:
            case TerrainShapeKind::Plateau: {
                f.A = shape.Center;
                // A plateau's edge is at least one voxel wide, so the blend is never a sheer step.
                const float edge = shape.Kind == TerrainShapeKind::Plateau ? std::max(shape.Edge, vs) : 0.0f;
                f.Reach = shape.Kind == TerrainShapeKind::Hill ? shape.Radius : shape.Radius + 0.5f * edge;
                // The blend is centred on Radius: radius 10 and edge 4 give Reach 12, Inner 8 and
                // InvEdge 0.25. If the edge is too wide for the radius, Inner stops at 0 and
                // InvEdge follows the narrower band.
                f.Inner = std::max(f.Reach - edge, 0.0f);
                f.InvEdge = 1.0f / std::max(f.Reach - f.Inner, 1e-6f);
                f.BoxMin = f.A - f.Reach;
                f.BoxMax = f.A + f.Reach;
                break;
            }
            case TerrainShapeKind::Ridge:
                f.A = shape.From;
                f.Axis = shape.To - shape.From;
                f.Reach = 0.5f * shape.Width;
                f.BoxMin = glm::min(shape.From, shape.To) - f.Reach;
                f.BoxMax = glm::max(shape.From, shape.To) + f.Reach;
                break;
            case TerrainShapeKind::Slope:
            case TerrainShapeKind::Ramp:
                f.A = shape.From;
                f.Axis = shape.To - shape.From;
                break;
        }
        const float axis2 = glm::dot(f.Axis, f.Axis);
        // A zero-length axis gets 0 instead of a division by zero: a ridge becomes a round bump at
        // From, and a slope or ramp adds nothing.
        f.InvAxisLength2 = axis2 > 0.0f ? 1.0f / axis2 : 0.0f;
        f.Reach2 = f.Reach * f.Reach;
        _features.push_back(f);
    }
}

AuthoredColumn AuthoredGround::At(int x, int z) const {
    const float vs = _desc.VoxelSize;
    float height = _desc.SurfaceHeight;
    float slopeX = 0, slopeZ = 0;
    if (_desc.NoiseAmplitude != 0.0f) {
        // Two octaves; the second at twice the frequency and half the amplitude.
        const float f = _desc.NoiseFrequency;
        // Noise is sampled with Origin included, while the shapes below are placed relative to the
        // field's corner.
        const float wx = (_desc.Origin.x + x * vs) * f, wz = (_desc.Origin.z + z * vs) * f;
        const NoiseSample n1 = GradientNoise(wx, wz, _desc.NoiseSeed);
        // The offsets and altered seed keep the second octave from lining up with the first.
        const NoiseSample n2 = GradientNoise(2 * wx + 17.5f, 2 * wz - 31.25f, _desc.NoiseSeed ^ 0xA5A5A5A5u);
        // The octave weights 1 and 0.5 add up to 1.5, so dividing by it keeps the sum roughly
        // within the amplitude.
        const float amp = _desc.NoiseAmplitude / 1.5f;
        height += amp * (n1.Value + 0.5f * n2.Value);
        // The second octave's derivative has weight 1: half the amplitude times twice the
        // frequency.
        slopeX = amp * f * (n1.Dx + n2.Dx);
        slopeZ = amp * f * (n1.Dz + n2.Dz);
    }
    const glm::vec2 p(x * vs, z * vs);
    for (const Feature& f : _features) {
        if (p.x < f.BoxMin.x || p.x > f.BoxMax.x || p.y < f.BoxMin.y || p.y > f.BoxMax.y) {
            continue;
        }
        switch (f.Kind) {
            case TerrainShapeKind::Hill:
            case TerrainShapeKind::Ridge: {
                // (1 - d^2 / r^2)^2 of the distance d to the centre or the line: flat at the centre line and
                // at the rim, where it meets the ground without a crease.
                glm::vec2 q = p - f.A;
                if (f.Kind == TerrainShapeKind::Ridge) {
                    // Subtracts the nearest point on the segment; the clamp gives the ridge
                    // rounded ends.
                    q -= f.Axis * std::clamp(glm::dot(q, f.Axis) * f.InvAxisLength2, 0.0f, 1.0f);
                }
                const float d2 = glm::dot(q, q);
                // Also catches a zero radius before the division below.
                if (d2 >= f.Reach2) {
                    break;
                }
                const float u = 1.0f - d2 / f.Reach2;
                // Halfway to the rim u is 0.75, so a hill of height 8 adds 4.5.
                height += f.Height * u * u;
                const float g = -4.0f * f.Height * u / f.Reach2;
                slopeX += g * q.x;
                slopeZ += g * q.y;
                break;
            }
            case TerrainShapeKind::Plateau: {
                const glm::vec2 q = p - f.A;
                const float d2 = glm::dot(q, q);
                if (d2 >= f.Reach2) {
                    break;
                }
                const float d = std::sqrt(d2);
                // Leaving here for the flat top also guarantees d > 0 for the division below.
                if (d <= f.Inner) {
                    height += f.Height;
                    break;
                }
                // Smoothstep down across the edge.
                const float t = (d - f.Inner) * f.InvEdge;
                // For height 6 and t = 0.25 this adds 6 * 0.84375 = 5.0625.
                height += f.Height * (1.0f - t * t * (3.0f - 2.0f * t));
                const float g = -6.0f * f.Height * t * (1.0f - t) * f.InvEdge / d;
                slopeX += g * q.x;
                slopeZ += g * q.y;
                break;
            }
            case TerrainShapeKind::Slope: {
                // t is not clamped, so the incline continues past both ends: with height 4, t =
                // 1.5 adds 6 and t = -0.5 subtracts 2.
                const float t = glm::dot(p - f.A, f.Axis) * f.InvAxisLength2;
                height += f.Height * t;
                slopeX += f.Height * f.Axis.x * f.InvAxisLength2;
                slopeZ += f.Height * f.Axis.y * f.InvAxisLength2;
                break;
            }
            case TerrainShapeKind::Ramp: {
                const float t = glm::dot(p - f.A, f.Axis) * f.InvAxisLength2;
                // Unlike a slope, a ramp is level beyond its ends, so neither early exit adds to
                // the derivatives.
                if (t <= 0.0f) {
                    break;
                }
                if (t >= 1.0f) {
                    height += f.Height;
                    break;
                }
                height += f.Height * t * t * (3.0f - 2.0f * t);
                const float g = 6.0f * f.Height * t * (1.0f - t) * f.InvAxisLength2;
                slopeX += g * f.Axis.x;
                slopeZ += g * f.Axis.y;
                break;
            }
        }
    }
    if (height <= _minHeight || height >= _maxHeight) {
        // Held at the limit the surface is flat there.
        return {std::clamp(height, _minHeight, _maxHeight) / vs, 1.0f};
    }
    // The factor is the cosine of the surface's angle: a gradient of 0.75 gives 1 / √1.5625 = 0.8.
    // The gradient is height over length, so it needs no conversion to voxels.
    return {height / vs, 1.0f / std::sqrt(1.0f + slopeX * slopeX + slopeZ * slopeZ)};
}

}  // namespace engine::terrain
