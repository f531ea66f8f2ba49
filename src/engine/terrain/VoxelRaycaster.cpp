#include "engine/terrain/VoxelRaycaster.h"

#include "engine/terrain/ColumnHeights.h"
#include "engine/terrain/Scalar.h"
#include "engine/terrain/Trilinear.h"
#include "engine/terrain/VoxelGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace engine::terrain {
namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();
// Density a crossing must reach to count: a ray that only touches the zero surface (a tangent, where rounding
// in the cubic decides the sign) flies on.
constexpr float kTouch = 1e-3f;

float Cubic(const float* c, float s) {
    return ((c[3] * s + c[2]) * s + c[1]) * s + c[0];
}
float CubicSlope(const float* c, float s) {
    return (3 * c[3] * s + 2 * c[2]) * s + c[1];
}

// Largest Bernstein coefficient of the cubic over [0, length]: the cubic never rises above it there.
float BernsteinMax(const float* c, float length) {
    const float l1 = c[1] * length, l2 = c[2] * length * length, l3 = c[3] * length * length * length;
    const float b1 = c[0] + l1 * (1.0f / 3.0f);
    const float b2 = c[0] + l1 * (2.0f / 3.0f) + l2 * (1.0f / 3.0f);
    const float b3 = c[0] + l1 + l2 + l3;
    return Max(Max(c[0], b1), Max(b2, b3));
}

// Root of a cubic that rises from f(a) <= kTouch to f(b) > kTouch without turning in between: Newton steps
// from the secant guess, kept inside the shrinking bracket. Where f(a) is already above zero (by less than
// kTouch) the secant guess lies before a; the root is then a itself.
float RisingRoot(const float* c, float a, float b, float fa, float fb) {
    float s = Clamp(a + (b - a) * (-fa / (fb - fa)), a, b);
    for (int i = 0; i < 8; ++i) {
        const float f = Cubic(c, s);
        if (f > 0) {
            b = s;
        } else {
            a = s;
        }
        const float slope = CubicSlope(c, s);
        float next = slope > 0 ? s - f / slope : 0.5f * (a + b);
        if (!(next >= a && next <= b)) {
            next = 0.5f * (a + b);
        }
        const bool converged = std::abs(next - s) < 1e-4f;
        s = next;
        if (converged) {
            break;
        }
    }
    return s;
}

// 1 / sqrt(x) for x > 0: the hardware estimate refined by one Newton step (about 23 bits), without the
// latency of a square root and a division.
[[gnu::always_inline]] inline float InverseSqrt(float x) {
#if defined(__SSE__)
    const float estimate = _mm_cvtss_f32(_mm_rsqrt_ss(_mm_set_ss(x)));
    return estimate * (1.5f - 0.5f * x * estimate * estimate);
#else
    return 1.0f / std::sqrt(x);
#endif
}

[[gnu::always_inline]] inline glm::vec3 OutwardNormal(glm::vec3 gradient) {
    const float length2 = glm::dot(gradient, gradient);
    return length2 > 1e-24f ? gradient * -InverseSqrt(length2) : glm::vec3(0, 1, 0);
}

}  // namespace

// A ray in voxel space with what the walk needs of it precomputed.
struct VoxelRaycaster::Ray {
    glm::vec3 O, D, Inv, Delta;  // Inv = 1 / D (0 where D is 0), Delta = |Inv| (infinite where D is 0)
    int StepX, StepY, StepZ;

    Ray(glm::vec3 o, glm::vec3 d) : O(o), D(d) {
        for (int a = 0; a < 3; ++a) {
            Inv[a] = d[a] != 0 ? 1.0f / d[a] : 0.0f;
            Delta[a] = d[a] != 0 ? std::abs(Inv[a]) : kInfinity;
        }
        StepX = d.x > 0 ? 1 : (d.x < 0 ? -1 : 0);
        StepY = d.y > 0 ? 1 : (d.y < 0 ? -1 : 0);
        StepZ = d.z > 0 ? 1 : (d.z < 0 ? -1 : 0);
    }
};

void VoxelRaycaster::FetchCell(int x, int y, int z, float* c) const {
    const int n = _grid.ChunkSize(), mask = n - 1;
    const int lx = x & mask, ly = y & mask, lz = z & mask;
    if (lx < mask && ly < mask && lz < mask) {
        const int8_t* p = _grid.ChunkOf(x, y, z).Density + _grid.LocalIndex(lx, ly, lz);
        const int sy = n, sz = n * n;
        c[0] = p[0];
        c[1] = p[1];
        c[2] = p[sy];
        c[3] = p[sy + 1];
        c[4] = p[sz];
        c[5] = p[sz + 1];
        c[6] = p[sz + sy];
        c[7] = p[sz + sy + 1];
        return;
    }
    // The cell straddles chunks: resolve each axis's two voxels to (chunk coordinate, local coordinate).
    const int shift = _grid.Shift();
    const glm::ivec3 chunks = _grid.ChunkDims();
    const int cx[2] = {x >> shift, (x + 1) >> shift}, cy[2] = {y >> shift, (y + 1) >> shift},
              cz[2] = {z >> shift, (z + 1) >> shift};
    const int ox[2] = {lx, (x + 1) & mask}, oy[2] = {ly << shift, ((y + 1) & mask) << shift},
              oz[2] = {lz << (2 * shift), ((z + 1) & mask) << (2 * shift)};
    for (int i = 0; i < 8; ++i) {
        const int a = i & 1, b = (i >> 1) & 1, k = i >> 2;
        const int chunk = (cz[k] * chunks.y + cy[b]) * chunks.x + cx[a];
        c[i] = _grid.Chunk(chunk).Density[oz[k] | oy[b] | ox[a]];
    }
}

glm::ivec3 VoxelRaycaster::CellOf(glm::vec3 p) const {
    // Points are inside the box, so truncation is floor.
    const glm::ivec3 top = _grid.Dims() - 2;
    return {std::min(static_cast<int>(p.x), top.x), std::min(static_cast<int>(p.y), top.y),
            std::min(static_cast<int>(p.z), top.z)};
}

float VoxelRaycaster::Sample(glm::vec3 p) const {
    const glm::ivec3 cell = CellOf(p);
    float c[8];
    FetchCell(cell.x, cell.y, cell.z, c);
    return Trilinear(c).Value(p - glm::vec3(cell));
}

bool VoxelRaycaster::Cast(glm::vec3 o, glm::vec3 d, float tMax, VoxelHit& hit) const {
    if (d.x == 0.0f && d.z == 0.0f && d.y < 0.0f) {
        return CastDown(o, tMax, hit);
    }
    const Ray ray(o, d);
    const glm::vec3 hi = glm::vec3(_grid.Dims() - 1);
    float t0 = 0, t1 = tMax;
    int entryAxis = -1;
    for (int a = 0; a < 3; ++a) {
        if (d[a] == 0.0f) {
            if (o[a] < 0.0f || o[a] > hi[a]) {
                return false;
            }
            continue;
        }
        float ta = (0.0f - o[a]) * ray.Inv[a], tb = (hi[a] - o[a]) * ray.Inv[a];
        if (ta > tb) {
            std::swap(ta, tb);
        }
        if (ta > t0) {
            t0 = ta;
            entryAxis = a;
        }
        t1 = Min(t1, tb);
    }
    if (!(t0 <= t1)) {
        return false;
    }
    // Skip the stretch above the highest ground of the whole field.
    const float fieldTop = _heights.FieldTop();
    if (o.y + d.y * t0 >= fieldTop) {
        if (d.y >= 0) {
            return false;
        }
        t0 = (fieldTop - o.y) * ray.Inv.y;
        entryAxis = -1;
        if (t0 > t1) {
            return false;
        }
    }
    if (!March(ray, t0, t1, hit)) {
        return false;
    }
    // Ground cut open by the field's box: the face is the surface.
    if (entryAxis >= 0 && hit.T == t0) {
        hit.Normal = glm::vec3(0);
        hit.Normal[entryAxis] = d[entryAxis] > 0 ? -1.0f : 1.0f;
    }
    return true;
}

// Along a vertical line the density is linear between voxel layers, so the crossing is exact.
bool VoxelRaycaster::CastDown(glm::vec3 o, float tMax, VoxelHit& hit) const {
    const glm::ivec3 dims = _grid.Dims();
    if (!(o.x >= 0.0f && o.z >= 0.0f && o.y >= 0.0f && o.x <= dims.x - 1 && o.z <= dims.z - 1 &&
          tMax >= 0.0f)) {
        return false;
    }
    const int n = _grid.ChunkSize(), mask = n - 1, zStride = n * n;
    const int cx = std::min(static_cast<int>(o.x), dims.x - 2),
              cz = std::min(static_cast<int>(o.z), dims.z - 2);
    const float fx = o.x - cx, fz = o.z - cz;
    const float endY = o.y - tMax;
    const float fieldTop = static_cast<float>(dims.y - 1);

    // Everything at or above the cell column's top is air: start there.
    float y = std::min(o.y, std::min(ColumnHeights::CellTopLayer(_heights.CellSurface(cx, cz)), fieldTop));
    if (y < endY) {
        return false;
    }

    // The four voxel columns around the line: x0 = (x, z), x1 = (x+1, z), z0 = (x, z+1), z1 = (x+1, z+1).
    struct Layer {
        float X0, X1, Z0, Z1;
    };
    const int lx = cx & mask, lz = cz & mask;
    const bool oneChunk = lx < mask && lz < mask;
    const int shift = _grid.Shift(), chunkStrideY = _grid.ChunkDims().x;
    const int chunkColumn = _grid.ChunkIndex(cx >> shift, 0, cz >> shift),
              localColumn = _grid.LocalIndex(lx, 0, lz);
    // Within one chunk the four voxels of a layer sit at p[0], p[1], p[zStride], p[zStride + 1].
    auto layerAt = [&](int layer) {
        return _grid.Chunk(chunkColumn + (layer >> shift) * chunkStrideY).Density + localColumn +
               ((layer & mask) << shift);
    };
    auto read = [&](const int8_t* p) {
        return Layer{static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[zStride]),
                     static_cast<float>(p[zStride + 1])};
    };
    auto fetch = [&](int layer) __attribute__((always_inline)) {
        if (oneChunk) {
            return read(layerAt(layer));
        }
        return Layer{static_cast<float>(_grid.Density(cx, layer, cz)),
                     static_cast<float>(_grid.Density(cx + 1, layer, cz)),
                     static_cast<float>(_grid.Density(cx, layer, cz + 1)),
                     static_cast<float>(_grid.Density(cx + 1, layer, cz + 1))};
    };
    const float w0 = (1 - fx) * (1 - fz), w1 = fx * (1 - fz), w2 = (1 - fx) * fz, w3 = fx * fz;
    auto bilinear = [&](const Layer& v) { return w0 * v.X0 + w1 * v.X1 + w2 * v.Z0 + w3 * v.Z1; };

    // The cell [k, k + 1] the line is in when going down from y (y >= 0, so truncation is floor).
    int k = static_cast<int>(y);
    if (static_cast<float>(k) == y) {
        --k;
    }
    k = std::clamp(k, 0, dims.y - 2);
    Layer upper, lower;
    if (oneChunk && (k & mask) != mask) {
        const int8_t* p = layerAt(k);  // layer k + 1 is the next row of the same chunk
        lower = read(p);
        upper = read(p + n);
    } else {
        upper = fetch(k + 1);
        lower = fetch(k);
    }
    float above = bilinear(upper), below = bilinear(lower);
    float value = below + (y - k) * (above - below);
    while (value <= 0.0f && below <= 0.0f) {
        if (static_cast<float>(k) <= endY || k == 0) {
            return false;
        }
        y = static_cast<float>(k);
        value = above = below;
        upper = lower;
        lower = fetch(--k);
        below = bilinear(lower);
    }
    const float hitY = value > 0.0f ? y : y - (y - k) * (value / (value - below));
    if (hitY < endY) {
        return false;
    }
    hit.T = o.y - hitY;
    hit.Point = glm::vec3(o.x, hitY, o.z);
    if (o.y > fieldTop && hitY == fieldTop) {
        hit.Normal = {0, 1, 0};
        return true;
    }
    // Gradient of the cell's trilinear density at the hit.
    const float ly = hitY - k;
    const float dxLower = (1 - fz) * (lower.X1 - lower.X0) + fz * (lower.Z1 - lower.Z0);
    const float dxUpper = (1 - fz) * (upper.X1 - upper.X0) + fz * (upper.Z1 - upper.Z0);
    const float dzLower = (1 - fx) * (lower.Z0 - lower.X0) + fx * (lower.Z1 - lower.X1);
    const float dzUpper = (1 - fx) * (upper.Z0 - upper.X0) + fx * (upper.Z1 - upper.X1);
    hit.Normal = OutwardNormal(
        {dxLower + ly * (dxUpper - dxLower), above - below, dzLower + ly * (dzUpper - dzLower)});
    return true;
}

bool VoxelRaycaster::March(const Ray& ray, float tStart, float tEnd, VoxelHit& hit) const {
    constexpr int kTile = ColumnHeights::TileSize;
    const glm::vec3 o = ray.O, d = ray.D;
    const int cellsX = _grid.Dims().x - 1, cellsZ = _grid.Dims().z - 1;
    const glm::vec3 p = o + d * tStart;
    const int stepX = ray.StepX, stepZ = ray.StepZ;
    const float invX = ray.Inv.x, invZ = ray.Inv.z;
    const float deltaX = ray.Delta.x, deltaZ = ray.Delta.z;
    // The exit distance of the voxel-unit slab [i, i + 1] (or of a tile) along x and z.
    auto exitX = [&](int i, int size) {
        return stepX > 0 ? ((i + 1) * size - o.x) * invX : (stepX < 0 ? (i * size - o.x) * invX : kInfinity);
    };
    auto exitZ = [&](int i, int size) {
        return stepZ > 0 ? ((i + 1) * size - o.z) * invZ : (stepZ < 0 ? (i * size - o.z) * invZ : kInfinity);
    };
    // Height at the lower end of a segment: the ray's y is linear in t.
    auto lowestY = [&](float ta, float tb) { return o.y + d.y * (d.y < 0 ? tb : ta); };

    int tx = std::clamp(static_cast<int>(p.x) / kTile, 0, _heights.TilesX() - 1);
    int tz = std::clamp(static_cast<int>(p.z) / kTile, 0, _heights.TilesZ() - 1);
    float tileExitX = exitX(tx, kTile), tileExitZ = exitZ(tz, kTile);
    float ta = tStart;
    while (true) {
        const float tb = Min(Min(tileExitX, tileExitZ), tEnd);
        if (lowestY(ta, tb) < _heights.TileTop(tx, tz)) {
            // Walk the cell columns of this tile between ta and tb.
            const int x0 = tx * kTile, x1 = std::min(x0 + kTile, cellsX) - 1;
            const int z0 = tz * kTile, z1 = std::min(z0 + kTile, cellsZ) - 1;
            const glm::vec3 q = o + d * ta;
            int cx = std::clamp(static_cast<int>(q.x), x0, x1),
                cz = std::clamp(static_cast<int>(q.z), z0, z1);
            float cellExitX = exitX(cx, 1), cellExitZ = exitZ(cz, 1);
            float ca = ta;
            while (true) {
                const float cb = Min(Min(cellExitX, cellExitZ), tb);
                // Columns the segment passes over are skipped on the surface bound; the walk down a column
                // starts at its whole top layer, as the cells' crossings are computed from there.
                const float surface = _heights.CellSurface(cx, cz);
                if (lowestY(ca, cb) < surface &&
                    MarchColumn(ray, cx, cz, ColumnHeights::CellTopLayer(surface), ca, cb, hit)) {
                    return true;
                }
                if (cb >= tb) {
                    break;
                }
                // Step into the next column without a branch: which side comes first is data, not pattern.
                const bool alongX = cellExitX < cellExitZ;
                ca = alongX ? cellExitX : cellExitZ;
                cx += alongX ? stepX : 0;
                cz += alongX ? 0 : stepZ;
                cellExitX += alongX ? deltaX : 0.0f;
                cellExitZ += alongX ? 0.0f : deltaZ;
                if (cx < x0 || cx > x1 || cz < z0 || cz > z1) {
                    break;
                }
            }
        }
        if (tb >= tEnd) {
            return false;
        }
        if (tileExitX < tileExitZ) {
            tx += stepX;
            ta = tileExitX;
            tileExitX += kTile * deltaX;
            if (tx < 0 || tx >= _heights.TilesX()) {
                return false;
            }
        } else {
            tz += stepZ;
            ta = tileExitZ;
            tileExitZ += kTile * deltaZ;
            if (tz < 0 || tz >= _heights.TilesZ()) {
                return false;
            }
        }
    }
}

bool VoxelRaycaster::MarchColumn(const Ray& ray, int cx, int cz, float top, float ta, float tb,
                                 VoxelHit& hit) const {
    const glm::vec3 o = ray.O, d = ray.D;
    const float invY = ray.Inv.y;
    // Only the part of the segment below the column's top can meet ground.
    if (d.y < 0 && o.y + d.y * ta > top) {
        ta = (top - o.y) * invY;
    } else if (d.y > 0 && o.y + d.y * tb > top) {
        tb = (top - o.y) * invY;
    }
    const int maxCy = _grid.Dims().y - 2;
    const int stepY = ray.StepY;
    int cy = std::clamp(static_cast<int>(o.y + d.y * ta), 0, maxCy);
    float exitY = stepY > 0 ? (cy + 1 - o.y) * invY : (stepY < 0 ? (cy - o.y) * invY : kInfinity);
    const float deltaY = ray.Delta.y;
    float sa = ta;
    while (true) {
        const float sb = Min(exitY, tb);
        if (CrossCell(ray, cx, cy, cz, sa, Max(sa, sb), hit)) {
            return true;
        }
        if (sb >= tb) {
            return false;
        }
        cy += stepY;
        if (cy < 0 || cy > maxCy) {
            return false;
        }
        sa = exitY;
        exitY += deltaY;
    }
}

bool VoxelRaycaster::CrossCell(const Ray& ray, int cx, int cy, int cz, float ta, float tb,
                               VoxelHit& hit) const {
    const glm::vec3 o = ray.O, d = ray.D;
    float c[8];
    FetchCell(cx, cy, cz, c);
    if (Max(Max(Max(c[0], c[1]), Max(c[2], c[3])), Max(Max(c[4], c[5]), Max(c[6], c[7]))) <= 0.0f) {
        return false;
    }
    const glm::vec3 cell(cx, cy, cz);
    const glm::vec3 p0 = o + d * ta - cell;
    const Trilinear tri(c);
    float k[4];
    tri.AlongRay(p0, d, k);
    const float length = tb - ta;
    float root = -1;
    if (k[0] > kTouch) {
        root = 0;
    } else if (BernsteinMax(k, length) <= 0.0f) {
        // The cubic stays under its Bernstein coefficients on [0, length]: air all along, most cells the ray
        // grazes near the surface. The margin to kTouch covers the rounding of either bound.
        return false;
    } else {
        // Split [0, length] where the cubic turns, then take the first piece that ends above zero.
        float ends[3];
        int count = 0;
        const float qa = 3 * k[3], qb = 2 * k[2], qc = k[1];
        if (std::abs(qa) > 1e-12f) {
            const float disc = qb * qb - 4 * qa * qc;
            if (disc > 0) {
                const float r = std::sqrt(disc);
                float r1 = (-qb - r) / (2 * qa), r2 = (-qb + r) / (2 * qa);
                if (r1 > r2) {
                    std::swap(r1, r2);
                }
                if (r1 > 0 && r1 < length) {
                    ends[count++] = r1;
                }
                if (r2 > 0 && r2 < length) {
                    ends[count++] = r2;
                }
            }
        } else if (std::abs(qb) > 1e-12f) {
            const float r = -qc / qb;
            if (r > 0 && r < length) {
                ends[count++] = r;
            }
        }
        ends[count++] = length;
        float a = 0, fa = k[0];
        for (int i = 0; i < count; ++i) {
            const float fb = Cubic(k, ends[i]);
            if (fb > kTouch) {
                root = RisingRoot(k, a, ends[i], fa, fb);
                break;
            }
            a = ends[i];
            fa = fb;
        }
    }
    if (root < 0) {
        return false;
    }
    const glm::vec3 local(Clamp(p0.x + d.x * root, 0, 1), Clamp(p0.y + d.y * root, 0, 1),
                          Clamp(p0.z + d.z * root, 0, 1));
    hit.T = ta + root;
    hit.Point = cell + local;
    hit.Normal = OutwardNormal(tri.Gradient(local));
    return true;
}

}  // namespace engine::terrain
