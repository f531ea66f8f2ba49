#include "engine/terrain/ColumnHeights.h"

#include "engine/terrain/VoxelGrid.h"

#include <algorithm>

namespace engine::terrain {
namespace {

// Lifts each column's surface bound over the rounding of the ray casts' own crossing; a ratio of int8
// densities stays 1/128 under a whole layer, so the bound stays under it too.
constexpr float kSurfaceMargin = 1.0f / 1024.0f;

}  // namespace

void ColumnHeights::Rebuild(const VoxelGrid& grid) {
    _dims = grid.Dims();
    _cellsX = _dims.x - 1;
    _cellsZ = _dims.z - 1;
    _tilesX = (_cellsX + TileSize - 1) / TileSize;
    _tilesZ = (_cellsZ + TileSize - 1) / TileSize;
    _top.assign(static_cast<size_t>(_dims.x) * _dims.z, -1);
    _lowAir.assign(static_cast<size_t>(_dims.x) * _dims.z, static_cast<int16_t>(_dims.y));
    _cellTop.assign(static_cast<size_t>(_cellsX) * _cellsZ, -0.5f);
    _tileTop.assign(static_cast<size_t>(_tilesX) * _tilesZ, 0.0f);
    for (int z = 0; z < _dims.z; ++z) {
        for (int x = 0; x < _dims.x; ++x) {
            _top[z * _dims.x + x] = static_cast<int16_t>(ScanTop(grid, x, z, _dims.y - 1));
            _lowAir[z * _dims.x + x] = static_cast<int16_t>(ScanLowAir(grid, x, z, 0));
        }
    }
    UpdateCells(grid, 0, 0, _cellsX - 1, _cellsZ - 1);
}

void ColumnHeights::Update(const VoxelGrid& grid, glm::ivec3 lo, glm::ivec3 hi) {
    for (int z = lo.z; z <= hi.z; ++z) {
        for (int x = lo.x; x <= hi.x; ++x) {
            const size_t i = static_cast<size_t>(z) * _dims.x + x;
            // Voxels above hi.y did not change: if the old top is up there it still stands, otherwise
            // everything above hi.y is air. Likewise below lo.y for the lowest air voxel.
            if (_top[i] <= hi.y) {
                _top[i] = static_cast<int16_t>(ScanTop(grid, x, z, hi.y));
            }
            if (_lowAir[i] >= lo.y) {
                _lowAir[i] = static_cast<int16_t>(ScanLowAir(grid, x, z, lo.y));
            }
        }
    }
    UpdateCells(grid, std::max(lo.x - 1, 0), std::max(lo.z - 1, 0), std::min(hi.x, _cellsX - 1),
                std::min(hi.z, _cellsZ - 1));
}

int ColumnHeights::ScanTop(const VoxelGrid& grid, int x, int z, int fromY) const {
    const int n = grid.ChunkSize();
    int y = fromY;
    while (y >= 0) {
        const int chunk = grid.ChunkIndex(x >> grid.Shift(), y >> grid.Shift(), z >> grid.Shift());
        int8_t d;
        const int chunkBottom = (y >> grid.Shift()) * n;
        if (grid.UniformDensity(chunk, d)) {
            if (d > 0) {
                return y;
            }
            // A uniform chunk without ground is crossed in one step: with 32-voxel chunks, y = 40
            // continues at 31.
            y = chunkBottom - 1;
            continue;
        }
        for (; y >= chunkBottom; --y) {
            if (grid.Density(x, y, z) > 0) {
                return y;
            }
        }
    }
    return -1;
}

int ColumnHeights::ScanLowAir(const VoxelGrid& grid, int x, int z, int fromY) const {
    const int n = grid.ChunkSize();
    int y = fromY;
    while (y < _dims.y) {
        const int chunk = grid.ChunkIndex(x >> grid.Shift(), y >> grid.Shift(), z >> grid.Shift());
        int8_t d;
        const int chunkEnd = ((y >> grid.Shift()) + 1) * n;
        if (grid.UniformDensity(chunk, d)) {
            // Density 0 counts as air here and in ScanTop, so the two scans agree on every voxel.
            if (d <= 0) {
                return y;
            }
            y = chunkEnd;
            continue;
        }
        for (; y < chunkEnd; ++y) {
            if (grid.Density(x, y, z) <= 0) {
                return y;
            }
        }
    }
    return _dims.y;
}

// Along any vertical line through the top cell [t, t + 1] the density falls linearly from the bilinear value
// b at layer t to the value a < 0 at layer t + 1, so the surface sits at t + b / (b - a), which grows with
// both: the largest corners of each layer bound it. A column all air stands for -0.5 and one solid up to the
// field's top layer for half a layer under the next, so CellTopLayer gives back the whole heights.
void ColumnHeights::UpdateCells(const VoxelGrid& grid, int cx0, int cz0, int cx1, int cz1) {
    for (int cz = cz0; cz <= cz1; ++cz) {
        for (int cx = cx0; cx <= cx1; ++cx) {
            const int t = std::max(std::max(Top(cx, cz), Top(cx + 1, cz)),
                                   std::max(Top(cx, cz + 1), Top(cx + 1, cz + 1)));
            float surface = static_cast<float>(t) + 0.5f;
            if (t >= 0 && t + 1 < _dims.y) {
                auto highest = [&](int y) {
                    return static_cast<float>(
                        std::max(std::max(grid.Density(cx, y, cz), grid.Density(cx + 1, y, cz)),
                                 std::max(grid.Density(cx, y, cz + 1), grid.Density(cx + 1, y, cz + 1))));
                };
                const float below = highest(t), above = highest(t + 1);
                surface = static_cast<float>(t) + below / (below - above) + kSurfaceMargin;
            }
            _cellTop[cz * _cellsX + cx] = surface;
        }
    }
    for (int tz = cz0 / TileSize; tz <= cz1 / TileSize; ++tz) {
        for (int tx = cx0 / TileSize; tx <= cx1 / TileSize; ++tx) {
            float top = 0.0f;
            const int zEnd = std::min((tz + 1) * TileSize, _cellsZ),
                      xEnd = std::min((tx + 1) * TileSize, _cellsX);
            for (int cz = tz * TileSize; cz < zEnd; ++cz) {
                for (int cx = tx * TileSize; cx < xEnd; ++cx) {
                    top = std::max(top, _cellTop[cz * _cellsX + cx]);
                }
            }
            _tileTop[tz * _tilesX + tx] = top;
        }
    }
    _fieldTop = CellTopLayer(*std::max_element(_tileTop.begin(), _tileTop.end()));
}

size_t ColumnHeights::Bytes() const {
    return (_top.capacity() + _lowAir.capacity()) * sizeof(int16_t) +
           (_cellTop.capacity() + _tileTop.capacity()) * sizeof(float);
}

}  // namespace engine::terrain
