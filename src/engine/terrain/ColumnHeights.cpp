/*
 * Derives height bounds for each column of a voxel grid, then condenses them into ceilings for
 * cells, tiles and the whole field. Rebuild sizes the arrays and scans every column; it must run
 * before Update, which relies on those sizes and on the earlier results to rescan only what an
 * edit could have moved. Both finish in UpdateCells, where each level is the maximum of the level
 * below, so the column values must be current by then.
 */
#include "engine/terrain/ColumnHeights.h"

#include "engine/terrain/VoxelGrid.h"

#include <algorithm>

namespace engine::terrain {

void ColumnHeights::Rebuild(const VoxelGrid& grid) {
    _dims = grid.Dims();
    _cellsX = _dims.x - 1;
    _cellsZ = _dims.z - 1;
    // Rounds up so that a partly filled last tile still counts: 65 voxels give 64 cells and 8
    // tiles, 66 voxels give 65 cells and 9 tiles.
    _tilesX = (_cellsX + TileSize - 1) / TileSize;
    _tilesZ = (_cellsZ + TileSize - 1) / TileSize;
    _top.assign(static_cast<size_t>(_dims.x) * _dims.z, -1);
    _lowAir.assign(static_cast<size_t>(_dims.x) * _dims.z, static_cast<int16_t>(_dims.y));
    _cellTop.assign(static_cast<size_t>(_cellsX) * _cellsZ, 0.0f);
    _tileTop.assign(static_cast<size_t>(_tilesX) * _tilesZ, 0.0f);
    for (int z = 0; z < _dims.z; ++z) {
        for (int x = 0; x < _dims.x; ++x) {
            _top[z * _dims.x + x] = static_cast<int16_t>(ScanTop(grid, x, z, _dims.y - 1));
            _lowAir[z * _dims.x + x] = static_cast<int16_t>(ScanLowAir(grid, x, z, 0));
        }
    }
    UpdateCells(0, 0, _cellsX - 1, _cellsZ - 1);
}

// The column range is not clamped, so lo and hi must lie inside the grid. For a change in y 10 to
// 15, a column with its top at 20 keeps it, while one with its top at 12 is scanned down from 15.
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
    // A cell spans columns cx and cx + 1, so a change in column lo.x also affects cell lo.x - 1.
    UpdateCells(std::max(lo.x - 1, 0), std::max(lo.z - 1, 0), std::min(hi.x, _cellsX - 1),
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

void ColumnHeights::UpdateCells(int cx0, int cz0, int cx1, int cz1) {
    for (int cz = cz0; cz <= cz1; ++cz) {
        for (int cx = cx0; cx <= cx1; ++cx) {
            const int t = std::max(std::max(Top(cx, cz), Top(cx + 1, cz)),
                                   std::max(Top(cx, cz + 1), Top(cx + 1, cz + 1)));
            // The voxel above the highest of the four tops is air, so a top of 12 gives 13, and
            // four empty columns give 0.
            _cellTop[cz * _cellsX + cx] = static_cast<float>(t + 1);
        }
    }
    // Touched tiles are recomputed from all their cells, because a lowered cell may have been the
    // one that set the maximum.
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
    _fieldTop = *std::max_element(_tileTop.begin(), _tileTop.end());
}

size_t ColumnHeights::Bytes() const {
    return (_top.capacity() + _lowAir.capacity()) * sizeof(int16_t) +
           (_cellTop.capacity() + _tileTop.capacity()) * sizeof(float);
}

}  // namespace engine::terrain
