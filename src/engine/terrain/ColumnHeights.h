#pragma once
// Per-column height bounds of the ground, kept up to date on every stroke: the top-most solid voxel and the
// lowest air voxel of each column, and for ray casts the height above which each cell column and each tile of
// cell columns is certainly air.

#include <glm/glm.hpp>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::terrain {

class VoxelGrid;

/// Column height bounds over the voxel field.
class ColumnHeights {
public:
    static constexpr int TileSize = 8;  // cell columns per tile edge

    /// Scans every column of the grid.
    void Rebuild(const VoxelGrid& grid);
    /// Rescans the columns [lo.x, hi.x] x [lo.z, hi.z] after voxels in y [lo.y, hi.y] changed.
    void Update(const VoxelGrid& grid, glm::ivec3 lo, glm::ivec3 hi);

    /// Highest solid voxel of a column, -1 when the column is all air.
    int Top(int x, int z) const { return _top[z * _dims.x + x]; }
    /// Lowest air voxel of a column, dims.y when the column is all ground.
    int LowAir(int x, int z) const { return _lowAir[z * _dims.x + x]; }
    /// Height (voxel units) above which the cell column (x..x+1, z..z+1) has no ground: within its top cell,
    /// the highest the zero surface can reach there. Always strictly between two whole heights t and t + 1,
    /// where t + 1 is the column's CellTopLayer.
    float CellSurface(int cx, int cz) const { return _cellTop[cz * _cellsX + cx]; }
    /// The whole height at and above which the cell column is air (the voxel layer over its top ground).
    static float CellTopLayer(float surface) { return static_cast<float>(static_cast<int>(surface + 1.0f)); }
    /// The highest CellSurface of a tile of cell columns.
    float TileTop(int tx, int tz) const { return _tileTop[tz * _tilesX + tx]; }
    /// Height at and above which the whole field is air (a whole height).
    float FieldTop() const { return _fieldTop; }
    int TilesX() const { return _tilesX; }
    int TilesZ() const { return _tilesZ; }

    size_t Bytes() const;

private:
    int ScanTop(const VoxelGrid& grid, int x, int z, int fromY) const;
    int ScanLowAir(const VoxelGrid& grid, int x, int z, int fromY) const;
    void UpdateCells(const VoxelGrid& grid, int cx0, int cz0, int cx1, int cz1);

    glm::ivec3 _dims{0};
    int _cellsX = 0, _cellsZ = 0, _tilesX = 0, _tilesZ = 0;
    std::vector<int16_t> _top, _lowAir;
    std::vector<float> _cellTop, _tileTop;
    float _fieldTop = 0;
};

}  // namespace engine::terrain
