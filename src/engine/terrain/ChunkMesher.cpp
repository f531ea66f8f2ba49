#include "engine/terrain/ChunkMesher.h"

#include "engine/terrain/ChunkTriangleIndex.h"
#include "engine/terrain/ColumnHeights.h"
#include "engine/terrain/Scalar.h"
#include "engine/terrain/Trilinear.h"
#include "engine/terrain/VoxelGrid.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::terrain {
namespace {

// Cell corner i sits at (i & 1, (i >> 1) & 1, (i >> 2) & 1); edges join corners along x (0-3), then y (4-7),
// then z (8-11). kEdgeBase is each edge's first corner.
constexpr int kCellEdges[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3},
                                   {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
constexpr float kEdgeBase[12][3] = {{0, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 1, 1}, {0, 0, 0}, {1, 0, 0},
                                    {0, 0, 1}, {1, 0, 1}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};

// For each of the 256 corner sign patterns, the 12-bit set of edges the surface crosses and how many they
// are.
struct EdgeTable {
    uint16_t Crossed[256];
    uint8_t Count[256];
    constexpr EdgeTable() : Crossed{}, Count{} {
        for (int config = 0; config < 256; ++config) {
            for (int e = 0; e < 12; ++e) {
                if (((config >> kCellEdges[e][0]) & 1) != ((config >> kCellEdges[e][1]) & 1)) {
                    Crossed[config] |= static_cast<uint16_t>(1 << e);
                    ++Count[config];
                }
            }
        }
    }
};
constexpr EdgeTable kEdgeTable;

// The four cells around an edge along each axis from its first voxel, counter-clockwise seen from the
// positive side; the first is the lowest.
constexpr int kQuadCells[3][4][3] = {
    {{0, -1, -1}, {0, 0, -1}, {0, 0, 0}, {0, -1, 0}},
    {{-1, 0, -1}, {-1, 0, 0}, {0, 0, 0}, {0, 0, -1}},
    {{-1, -1, 0}, {0, -1, 0}, {0, 0, 0}, {-1, 0, 0}},
};

// Empties a mesh array for remeshing and sizes it for an eighth more than it held last time, so meshes
// neither reallocate on every stroke nor keep the slack of a doubling growth. The array is empty, so nothing
// is copied.
template <class T>
void PrepareForRemesh(std::vector<T>& v, size_t lastSize) {
    // A previous size of 800 asks for 800 + 100 + 16 = 916. A previous size of zero asks for
    // nothing, which also releases storage the array still holds.
    const size_t want = lastSize == 0 ? 0 : lastSize + lastSize / 8 + 16;
    v.clear();
    // Storage is replaced when too small or more than a quarter above the target; in between it is
    // reused as it is.
    if (v.capacity() < want || v.capacity() > want + want / 4) {
        std::vector<T>().swap(v);
        v.reserve(want);
    }
}

template <class F>
void ForEachBit(uint64_t bits, F&& f) {
    // Visits set bits from lowest to highest. The subtraction clears the lowest one, so the cost
    // follows the number of set bits rather than the word's width.
    while (bits != 0) {
        f(__builtin_ctzll(bits));
        bits &= bits - 1;
    }
}

// Bit i set when row[i] is ground, for Count bytes.
template <int Count>
uint64_t SolidBits(const int8_t* row) {
#if defined(__SSE2__)
    if constexpr (Count % 16 == 0 || Count == 8) {
        const __m128i zero = _mm_setzero_si128();
        if constexpr (Count == 8) {
            // Loads exactly eight bytes, so nothing past the row is read. The comparison is
            // strictly greater than zero, which makes a density of 0 count as air, as in the
            // scalar loop below.
            return static_cast<uint64_t>(_mm_movemask_epi8(_mm_cmpgt_epi8(
                                             _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row)), zero)) &
                                         0xFF);
        } else {
            uint64_t bits = 0;
            for (int i = 0; i < Count; i += 16) {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i));
                // Each 16-byte block yields 16 bits, shifted to its place in the row, so for 32
                // voxels the second block fills bits 16 to 31.
                bits |=
                    static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpgt_epi8(v, zero))))
                    << i;
            }
            return bits;
        }
    }
#endif
    uint64_t bits = 0;
    for (int i = 0; i < Count; ++i) {
        bits |= static_cast<uint64_t>(row[i] > 0) << i;
    }
    return bits;
}

}  // namespace

template <int N>
class ChunkMesher::Pass {
public:
    static constexpr int P = N + 4, SY = P, SZ = P * P;

    Pass(const ChunkMesher& mesher, int chunk, ChunkMesh& out, ChunkMeshState& state, MeshScratch& s)
        : _m(mesher),
          _grid(mesher._grid),
          _out(out),
          _state(state),
          _s(s),
          _base(mesher._grid.ChunkCoord(chunk) * N),
          _dims(mesher._grid.Dims()),
          _buckets(ChunkTriangleIndex::BucketsPerAxis(N)) {}

    void Run(ChunkTriangleIndex& index) {
        // The previous mesh moves to the scratch so unchanged cells can copy their vertex from it.
        _out.Positions.swap(_s.OldPositions);
        _out.Normals.swap(_s.OldNormals);
        _out.Weights.swap(_s.OldWeights);
        _state.VertexCells.swap(_s.OldCells);
        const size_t oldVertices = _s.OldPositions.size();
        PrepareForRemesh(_out.Positions, oldVertices);
        PrepareForRemesh(_out.Normals, oldVertices);
        PrepareForRemesh(_out.Weights, oldVertices);
        PrepareForRemesh(_state.VertexCells, oldVertices);
        ++_out.Version;
        const glm::vec3 chunkMin = _m._origin + glm::vec3(_base) * _m._voxelSize;
        _out.BoundsMin = _out.BoundsMax = chunkMin;

        constexpr size_t padded = static_cast<size_t>(P) * P * P;
        if (_s.Density.size() != padded) {
            _s.Density.assign(padded, 0);
            _s.Material.assign(padded, 0);
            _s.SolidRows.assign(static_cast<size_t>(P) * P, 0);
            _s.Stamp.assign(padded, 0);
            _s.Vertex.assign(padded, 0);
            _s.OldStamp.assign(padded, 0);
            _s.OldVertex.assign(padded, 0);
            _s.CurrentStamp = 0;
        }
        _indexCount = 0;
        if (++_s.CurrentStamp == 0) {
            std::fill(_s.Stamp.begin(), _s.Stamp.end(), 0);
            std::fill(_s.OldStamp.begin(), _s.OldStamp.end(), 0);
            _s.CurrentStamp = 1;
        }
        // A cell's vertex reads the voxels from one below to two above its first corner, so it can be reused
        // when that block misses the changed box.
        _reuse = _state.HasMesh;
        if (_reuse) {
            for (size_t i = 0; i < oldVertices; ++i) {
                _s.OldStamp[_s.OldCells[i]] = _s.CurrentStamp;
                _s.OldVertex[_s.OldCells[i]] = static_cast<uint32_t>(i);
            }
            if (_s.OldToNew.size() < oldVertices) {
                _s.OldToNew.resize(oldVertices + oldVertices / 2);
            }
        }
        _density = _s.Density.data();
        _material = _s.Material.data();
        _rows = _s.SolidRows.data();
        _stamp = _s.Stamp.data();
        _vertex = _s.Vertex.data();
        _currentStamp = _s.CurrentStamp;
        for (int px = 2; px < N + 2; ++px) {
            const int gx = _base.x + px - 2;
            if (gx <= _dims.x - 2) {
                _xMask |= uint64_t{1} << px;
                if (gx >= 1) {
                    _yzMask |= uint64_t{1} << px;
                }
            }
        }

        // Cells can only hold surface between the lowest air and the highest ground of the columns they span.
        int lowestAir = _dims.y, highestGround = -1;
        for (int gz = std::max(_base.z - 1, 0); gz <= std::min(_base.z + N, _dims.z - 1); ++gz) {
            for (int gx = std::max(_base.x - 1, 0); gx <= std::min(_base.x + N, _dims.x - 1); ++gx) {
                lowestAir = std::min(lowestAir, _m._heights.LowAir(gx, gz));
                highestGround = std::max(highestGround, _m._heights.Top(gx, gz));
            }
        }
        const int cellLo = std::max({lowestAir - 1, _base.y - 1, 0});
        const int cellHi = std::min({highestGround, _base.y + N - 1, _dims.y - 2});
        _pcLo = cellLo - _base.y + 2;
        _pcHi = cellHi - _base.y + 2;
        // Quads come in rows (pz, py), z slab by z slab; the rows that can hold any are rowLo..rowHi.
        _rowLo = std::max(2, _pcLo);
        _rowHi = std::min(N + 1, _pcHi + 1);
        const int rowsPerSlab = cellLo <= cellHi ? _rowHi - _rowLo + 1 : 0;
        _newRowsPerSlab = rowsPerSlab;
        _s.RowIndices.assign(static_cast<size_t>(N) * rowsPerSlab + 1, 0);
        _s.RowVertices.assign(static_cast<size_t>(N) * rowsPerSlab + 1, 0);
        _s.Buckets.clear();
        if (_reuse) {
            RunPartial();
        } else if (rowsPerSlab > 0) {
            Gather(0, P - 1, _pcLo - 1, _pcHi + 2);
            for (int pz = 2; pz < N + 2; ++pz) {
                for (int py = _rowLo; py <= _rowHi; ++py) {
                    StartRow(pz, py);
                    EmitRow(pz, py);
                }
            }
        }
        const size_t rowCount = static_cast<size_t>(N) * rowsPerSlab;
        _s.RowIndices[rowCount] = static_cast<uint32_t>(_indexCount);
        _s.RowVertices[rowCount] = static_cast<uint32_t>(_out.Positions.size());

        PrepareForRemesh(_out.Indices, _indexCount);
        _out.Indices.assign(_s.Indices.begin(), _s.Indices.begin() + _indexCount);
        // A mesh that outgrew its reserve doubled its arrays; give the slack back.
        if (_out.Positions.capacity() > _out.Positions.size() + _out.Positions.size() / 4 + 16) {
            _out.Positions.shrink_to_fit();
            _out.Normals.shrink_to_fit();
            _out.Weights.shrink_to_fit();
            _state.VertexCells.shrink_to_fit();
        }
        if (!_out.Positions.empty()) {
            glm::vec3 lo = _out.Positions[0], hi = _out.Positions[0];
            for (const glm::vec3& v : _out.Positions) {
                lo = glm::vec3(Min(lo.x, v.x), Min(lo.y, v.y), Min(lo.z, v.z));
                hi = glm::vec3(Max(hi.x, v.x), Max(hi.y, v.y), Max(hi.z, v.z));
            }
            _out.BoundsMin = lo;
            _out.BoundsMax = hi;
        }
        index.Build(_indexCount / 3, _s.Buckets.data(), chunkMin, _m._voxelSize, N, _s.BucketFill);
        _state.TriangleBuckets.swap(_s.Buckets);
        _state.RowIndices.swap(_s.RowIndices);
        _state.RowVertices.swap(_s.RowVertices);
        _state.RowsFrom = _rowLo;
        _state.RowsPerSlab = rowsPerSlab;
        _state.HasMesh = true;
        _state.ChangedLo = glm::ivec3(0);
        _state.ChangedHi = glm::ivec3(-1);
        std::vector<uint64_t>().swap(_state.ChangedVoxels);
    }

private:
    // Remeshes only the quad rows the change can reach. A quad of row (pz, py) joins cells py-1..py and
    // pz-1..pz, so rows outside rows lo..hi + 1 of the affected cells hold exactly the quads they held, of
    // vertices that did not move: they are copied from the previous mesh. Whole runs of such rows go at once,
    // their vertices in the order they had, renumbered by how many vertices the remeshed rows before them
    // gained or lost, so the mesh comes out as meshing every row would make it.
    void RunPartial() {
        // Rows the old or the new mesh may have quads in; the rest are empty in both.
        _spanLo = _newRowsPerSlab > 0 ? _rowLo : N + 2;
        _spanHi = _newRowsPerSlab > 0 ? _rowHi : 1;
        if (_state.RowsPerSlab > 0) {
            _spanLo = std::min(_spanLo, _state.RowsFrom);
            _spanHi = std::max(_spanHi, _state.RowsFrom + _state.RowsPerSlab - 1);
        }
        if (_spanLo > _spanHi) {
            return;  // no surface before or after: nothing to remesh
        }
        FindAffectedCells();
        // The voxels the remeshed rows read: two rows either side of them.
        int zLo = P, zHi = -1, yLo = P, yHi = -1;
        for (int pz = 2; pz < N + 2; ++pz) {
            for (int py = std::max(2, _spanLo); py <= std::min(N + 1, _spanHi); ++py) {
                if (RowChanged(pz, py)) {
                    zLo = std::min(zLo, pz), zHi = std::max(zHi, pz);
                    yLo = std::min(yLo, py), yHi = std::max(yHi, py);
                }
            }
        }
        if (zLo <= zHi && _newRowsPerSlab > 0) {
            const int gyLo = std::max(_pcLo - 1, yLo - 2), gyHi = std::min(_pcHi + 2, yHi + 2);
            if (gyLo <= gyHi) {
                Gather(std::max(0, zLo - 2), std::min(P - 1, zHi + 2), gyLo, gyHi);
            }
        }
        _firstRun = true;
        int runZ = 2, runY = _spanLo;  // first row of the run of copied rows not yet written
        for (int pz = zLo; pz <= zHi; ++pz) {
            for (int py = std::max(2, _spanLo); py <= std::min(N + 1, _spanHi); ++py) {
                if (!RowChanged(pz, py)) {
                    continue;
                }
                CopyRun(runZ, runY, pz, py);
                _firstRun = false;  // past a remeshed row, copies renumber
                if (py >= _rowLo && py <= _rowHi && _newRowsPerSlab > 0) {
                    StartRow(pz, py);
                    EmitRow(pz, py);
                }
                runZ = py == _spanHi ? pz + 1 : pz;
                runY = py == _spanHi ? _spanLo : py + 1;
            }
        }
        CopyRun(runZ, runY, N + 2, _spanLo);
    }

    // A row of quads joins cells py-1..py of slabs pz-1..pz: it changes when any of them may.
    bool RowChanged(int pz, int py) const {
        const uint64_t* a = _affectedCells;
        return (a[(pz - 1) * P + py - 1] | a[(pz - 1) * P + py] | a[pz * P + py - 1] | a[pz * P + py]) != 0;
    }

    // The cells whose vertex may have moved: those that read a changed voxel (cell p reads voxels p-1..p+2
    // along each axis).
    void FindAffectedCells() {
        constexpr size_t rows = static_cast<size_t>(P) * P;
        std::vector<uint64_t>& voxels = _state.ChangedVoxels;
        if (voxels.size() != rows) {
            // Nothing recorded: every voxel of the changed box counts.
            voxels.assign(rows, 0);
            for (int pz = 0; pz < P; ++pz) {
                const int gz = std::clamp(_base.z + pz - 2, 0, _dims.z - 1);
                for (int py = 0; py < P; ++py) {
                    const int gy = std::clamp(_base.y + py - 2, 0, _dims.y - 1);
                    if (gz < _state.ChangedLo.z || gz > _state.ChangedHi.z || gy < _state.ChangedLo.y ||
                        gy > _state.ChangedHi.y) {
                        continue;
                    }
                    for (int px = 0; px < P; ++px) {
                        const int gx = std::clamp(_base.x + px - 2, 0, _dims.x - 1);
                        if (gx >= _state.ChangedLo.x && gx <= _state.ChangedHi.x) {
                            voxels[static_cast<size_t>(pz) * P + py] |= uint64_t{1} << px;
                        }
                    }
                }
            }
        }
        _s.AffectedCells.assign(rows, 0);
        _affectedCells = _s.AffectedCells.data();
        // Only the rows around the changed ones need the work.
        int zLo = P, zHi = -1, yLo = P, yHi = -1;
        for (int pz = 0; pz < P; ++pz) {
            for (int py = 0; py < P; ++py) {
                if (voxels[pz * P + py] != 0) {
                    zLo = std::min(zLo, pz), zHi = std::max(zHi, pz);
                    yLo = std::min(yLo, py), yHi = std::max(yHi, py);
                }
            }
        }
        if (zLo > zHi) {
            return;
        }
        // Along x first (a voxel reaches cells v-2..v+1), then the rows y-1..y+2 of each cell row, then z.
        uint64_t along[rows], across[rows];
        const int cyLo = std::max(0, yLo - 2), cyHi = std::min(P - 1, yHi + 1);
        const int czLo = std::max(0, zLo - 2), czHi = std::min(P - 1, zHi + 1);
        for (int pz = zLo; pz <= zHi; ++pz) {
            for (int py = yLo; py <= yHi; ++py) {
                const uint64_t v = voxels[pz * P + py];
                along[pz * P + py] = v << 1 | v | v >> 1 | v >> 2;
            }
        }
        for (int pz = zLo; pz <= zHi; ++pz) {
            for (int py = cyLo; py <= cyHi; ++py) {
                uint64_t bits = 0;
                for (int k = std::max(yLo, py - 1); k <= std::min(yHi, py + 2); ++k) {
                    bits |= along[pz * P + k];
                }
                across[pz * P + py] = bits;
            }
        }
        for (int pz = czLo; pz <= czHi; ++pz) {
            for (int py = cyLo; py <= cyHi; ++py) {
                uint64_t bits = 0;
                for (int k = std::max(zLo, pz - 1); k <= std::min(zHi, pz + 2); ++k) {
                    bits |= across[k * P + py];
                }
                _s.AffectedCells[pz * P + py] = bits;
            }
        }
    }

    // Where row (pz, py) starts in the previous mesh's row tables; a row past the last one of its slab
    // starts where the next slab does.
    size_t OldSlot(int pz, int py) const {
        const int rows = _state.RowsPerSlab, from = _state.RowsFrom;
        if (py < from) {
            py = from;
        } else if (py >= from + rows) {
            ++pz;
            py = from;
        }
        return static_cast<size_t>(pz - 2) * rows + (py - from);
    }

    // Records where row (pz, py) of the new mesh starts.
    void StartRow(int pz, int py) {
        const size_t slot = static_cast<size_t>(pz - 2) * _newRowsPerSlab + (py - _rowLo);
        _s.RowIndices[slot] = static_cast<uint32_t>(_indexCount);
        _s.RowVertices[slot] = static_cast<uint32_t>(_out.Positions.size());
    }

    // Copies the previous mesh's rows from (za, ya) up to (not including) (ze, ye), in the rows' order.
    void CopyRun(int za, int ya, int ze, int ye) {
        if (za > ze || (za == ze && ya >= ye)) {
            return;
        }
        const bool hasOld = _state.RowsPerSlab > 0;
        const uint32_t* oldIndexTable = _state.RowIndices.data();
        const uint32_t* oldVertexTable = _state.RowVertices.data();
        auto oldIndexAt = [&](int pz, int py) { return hasOld ? oldIndexTable[OldSlot(pz, py)] : 0u; };
        auto oldVertexAt = [&](int pz, int py) { return hasOld ? oldVertexTable[OldSlot(pz, py)] : 0u; };
        const uint32_t i0 = oldIndexAt(za, ya), i1 = oldIndexAt(ze, ye);
        const uint32_t v0 = oldVertexAt(za, ya), v1 = oldVertexAt(ze, ye);
        const uint32_t newV = static_cast<uint32_t>(_out.Positions.size());
        const uint32_t newI = static_cast<uint32_t>(_indexCount);
        // Where the run's rows start in the new mesh.
        if (_newRowsPerSlab > 0) {
            for (int pz = za, py = ya; pz < ze || (pz == ze && py < ye);) {
                if (py >= _rowLo && py <= _rowHi) {
                    const size_t slot = static_cast<size_t>(pz - 2) * _newRowsPerSlab + (py - _rowLo);
                    _s.RowIndices[slot] = newI + (oldIndexAt(pz, py) - i0);
                    _s.RowVertices[slot] = newV + (oldVertexAt(pz, py) - v0);
                }
                if (++py > _spanHi) {
                    ++pz;
                    py = _spanLo;
                }
            }
        }
        const bool first = _firstRun;
        if (i0 == i1 && v0 == v1) {
            return;
        }
        // The run's own vertices, in their order.
        const uint32_t delta = newV - v0;
        _out.Positions.insert(_out.Positions.end(), _s.OldPositions.begin() + v0,
                              _s.OldPositions.begin() + v1);
        _out.Normals.insert(_out.Normals.end(), _s.OldNormals.begin() + v0, _s.OldNormals.begin() + v1);
        _out.Weights.insert(_out.Weights.end(), _s.OldWeights.begin() + v0, _s.OldWeights.begin() + v1);
        _state.VertexCells.insert(_state.VertexCells.end(), _s.OldCells.begin() + v0,
                                  _s.OldCells.begin() + v1);
        uint32_t* oldToNew = _s.OldToNew.data();
        const uint16_t* cells = _s.OldCells.data();
        for (uint32_t v = v0; v < v1; ++v) {
            _stamp[cells[v]] = _currentStamp;
            _vertex[cells[v]] = v + delta;
            oldToNew[v] = v + delta;
        }
        // Its quads, their vertices renumbered: the run's own by the shift, earlier ones as they were made.
        const size_t count = i1 - i0;
        if (_s.Indices.size() < _indexCount + count) {
            _s.Indices.resize(2 * (_indexCount + count) + 18 * N);
        }
        const uint32_t* from = _out.Indices.data() + i0;
        uint32_t* to = _s.Indices.data() + _indexCount;
        if (first) {
            std::memcpy(to, from, count * sizeof(uint32_t));
        } else {
            for (size_t i = 0; i < count; ++i) {
                const uint32_t o = from[i];
                to[i] = o >= v0 ? o + delta : oldToNew[o];
            }
        }
        _s.Buckets.insert(_s.Buckets.end(), _state.TriangleBuckets.begin() + i0 / 3,
                          _state.TriangleBuckets.begin() + i1 / 3);
        _indexCount += count;
    }

    // Copies voxel rows pyLo..pyHi of slabs pzLo..pzHi of the padded block (the chunk plus two voxels on
    // every side, clamped at the field's edge) and records which voxels are ground.
    void Gather(int pzLo, int pzHi, int pyLo, int pyHi) {
        constexpr int mask = N - 1;
        const int shift = _grid.Shift();
        const int cx = _base.x >> shift;
        const bool hasLeft = cx > 0, hasRight = cx + 1 < _grid.ChunkDims().x;
        for (int pz = pzLo; pz <= pzHi; ++pz) {
            const int gz = std::clamp(_base.z + pz - 2, 0, _dims.z - 1);
            for (int py = pyLo; py <= pyHi; ++py) {
                const int gy = std::clamp(_base.y + py - 2, 0, _dims.y - 1);
                const int rowOffset = _grid.LocalIndex(0, gy & mask, gz & mask);
                const int cy = gy >> shift, cz = gz >> shift;
                const VoxelChunk& mid = _grid.Chunk(_grid.ChunkIndex(cx, cy, cz));
                int8_t* d = _density + (pz * P + py) * P;
                uint8_t* m = _material + (pz * P + py) * P;
                std::memcpy(d + 2, mid.Density + rowOffset, N);
                std::memcpy(m + 2, mid.Material + rowOffset, N);
                if (hasLeft) {
                    const VoxelChunk& left = _grid.Chunk(_grid.ChunkIndex(cx - 1, cy, cz));
                    d[0] = left.Density[rowOffset + N - 2];
                    d[1] = left.Density[rowOffset + N - 1];
                    m[0] = left.Material[rowOffset + N - 2];
                    m[1] = left.Material[rowOffset + N - 1];
                } else {
                    d[0] = d[1] = d[2];
                    m[0] = m[1] = m[2];
                }
                if (hasRight) {
                    const VoxelChunk& right = _grid.Chunk(_grid.ChunkIndex(cx + 1, cy, cz));
                    d[N + 2] = right.Density[rowOffset];
                    d[N + 3] = right.Density[rowOffset + 1];
                    m[N + 2] = right.Material[rowOffset];
                    m[N + 3] = right.Material[rowOffset + 1];
                } else {
                    d[N + 2] = d[N + 3] = d[N + 1];
                    m[N + 2] = m[N + 3] = m[N + 1];
                }
                _rows[pz * P + py] = SolidBits<N>(d + 2) << 2 | static_cast<uint64_t>(d[0] > 0) |
                                     static_cast<uint64_t>(d[1] > 0) << 1 |
                                     static_cast<uint64_t>(d[N + 2] > 0) << (N + 2) |
                                     static_cast<uint64_t>(d[N + 3] > 0) << (N + 3);
            }
        }
    }

    // Each sign change on a voxel edge owned by this chunk becomes a quad joining the four cells around it,
    // wound counter-clockwise as seen from the air. Row (pz, py) holds the edges that start on voxel row
    // (pz, py).
    void EmitRow(int pz, int py) {
        const uint64_t* rows = _rows;
        const int gz = _base.z + pz - 2;
        const bool zPair = gz >= 1 && gz <= _dims.z - 2, zCell = gz <= _dims.z - 2;
        const int gy = _base.y + py - 2;
        const bool yPair = gy >= 1 && gy <= _dims.y - 2, yCell = gy <= _dims.y - 2;
        const uint64_t r = rows[pz * P + py];
        // Room for every quad this row can make: three per voxel.
        if (_s.Indices.size() < _indexCount + 18 * N) {
            _s.Indices.resize(2 * (_indexCount + 18 * N));
        }
        if (yPair && zPair) {
            ForEachBit((r ^ (r >> 1)) & _xMask, [&](int px) { Quad<0>(px, py, pz, (r >> px) & 1); });
        }
        if (zPair && yCell && py <= _pcHi) {
            ForEachBit((r ^ rows[pz * P + py + 1]) & _yzMask,
                       [&](int px) { Quad<1>(px, py, pz, (r >> px) & 1); });
        }
        if (yPair && zCell) {
            ForEachBit((r ^ rows[(pz + 1) * P + py]) & _yzMask,
                       [&](int px) { Quad<2>(px, py, pz, (r >> px) & 1); });
        }
    }

    template <int Axis>
    void Quad(int px, int py, int pz, bool solidLow) {
        uint32_t cell[4];
        for (int k = 0; k < 4; ++k) {
            const int x = px + kQuadCells[Axis][k][0], y = py + kQuadCells[Axis][k][1],
                      z = pz + kQuadCells[Axis][k][2];
            const int idx = (z * P + y) * P + x;
            cell[k] = _stamp[idx] == _currentStamp ? _vertex[idx] : MakeVertex(idx, x, y, z);
        }
        const uint32_t v0 = cell[0], v2 = cell[2];
        const uint32_t v1 = solidLow ? cell[1] : cell[3], v3 = solidLow ? cell[3] : cell[1];
        // Split along the diagonal whose ends face the same way, so a crease (a bowl's rim) runs along the
        // split instead of being cut across.
        const glm::vec3* normals = _out.Normals.data();
        uint32_t* indices = _s.Indices.data() + _indexCount;
        if (glm::dot(normals[v0], normals[v2]) >= glm::dot(normals[v1], normals[v3])) {
            indices[0] = v0, indices[1] = v1, indices[2] = v2, indices[3] = v0, indices[4] = v2,
            indices[5] = v3;
        } else {
            indices[0] = v1, indices[1] = v2, indices[2] = v3, indices[3] = v1, indices[4] = v3,
            indices[5] = v0;
        }
        // Both triangles go in the bucket of the quad's lowest cell (padded cell 1 is local cell -1).
        const int lowX = px + kQuadCells[Axis][0][0], lowZ = pz + kQuadCells[Axis][0][2];
        const uint32_t bucket =
            static_cast<uint32_t>(((lowZ - 1) / ChunkTriangleIndex::BucketVoxels) * _buckets +
                                  (lowX - 1) / ChunkTriangleIndex::BucketVoxels);
        _s.Buckets.push_back(static_cast<uint16_t>(bucket));
        _s.Buckets.push_back(static_cast<uint16_t>(bucket));
        _indexCount += 6;
    }

    uint32_t MakeVertex(int idx, int px, int py, int pz) {
        const uint32_t vertex = static_cast<uint32_t>(_out.Positions.size());
        _stamp[idx] = _currentStamp;
        _vertex[idx] = vertex;
        _state.VertexCells.push_back(static_cast<uint16_t>(idx));
        const bool affected = _reuse && ((_affectedCells[pz * P + py] >> px) & 1) != 0;
        const bool hadVertex = _reuse && _s.OldStamp[idx] == _currentStamp;
        if (hadVertex) {
            _s.OldToNew[_s.OldVertex[idx]] = vertex;
        }
        if (hadVertex && !affected) {
            const uint32_t old = _s.OldVertex[idx];
            _out.Positions.push_back(_s.OldPositions[old]);
            _out.Normals.push_back(_s.OldNormals[old]);
            _out.Weights.push_back(_s.OldWeights[old]);
            return vertex;
        }
        const int8_t* d = _density + idx;
        const float c[8] = {static_cast<float>(d[0]),       static_cast<float>(d[1]),
                            static_cast<float>(d[SY]),      static_cast<float>(d[SY + 1]),
                            static_cast<float>(d[SZ]),      static_cast<float>(d[SZ + 1]),
                            static_cast<float>(d[SZ + SY]), static_cast<float>(d[SZ + SY + 1])};
        const uint64_t* rows = _rows + pz * P + py;
        const uint32_t config = static_cast<uint32_t>((rows[0] >> px) & 3) |
                                static_cast<uint32_t>((rows[1] >> px) & 3) << 2 |
                                static_cast<uint32_t>((rows[P] >> px) & 3) << 4 |
                                static_cast<uint32_t>((rows[P + 1] >> px) & 3) << 6;

        // Surface nets: the mean of the edge crossings, then Newton steps onto the trilinear zero surface.
        // The sums stay in registers and each crossing's division is independent of the others; the sums
        // take the same additions in the same order as edge by edge, so the mean is bit for bit the same.
        const uint32_t crossed = kEdgeTable.Crossed[config];
        float sx = 0, sy = 0, sz = 0;
        const int count = kEdgeTable.Count[config];
        // Along x: the edge's base adds its y and z; along y its x and z; along z its x and y.
        for (uint32_t bits = crossed & 15u; bits != 0; bits &= bits - 1) {
            const int e = __builtin_ctz(bits);
            const float a = c[kCellEdges[e][0]], b = c[kCellEdges[e][1]];
            sy += kEdgeBase[e][1];
            sz += kEdgeBase[e][2];
            sx += a / (a - b);
        }
        for (uint32_t bits = (crossed >> 4) & 15u; bits != 0; bits &= bits - 1) {
            const int e = 4 + __builtin_ctz(bits);
            const float a = c[kCellEdges[e][0]], b = c[kCellEdges[e][1]];
            sx += kEdgeBase[e][0];
            sz += kEdgeBase[e][2];
            sy += a / (a - b);
        }
        for (uint32_t bits = (crossed >> 8) & 15u; bits != 0; bits &= bits - 1) {
            const int e = 8 + __builtin_ctz(bits);
            const float a = c[kCellEdges[e][0]], b = c[kCellEdges[e][1]];
            sx += kEdgeBase[e][0];
            sy += kEdgeBase[e][1];
            sz += a / (a - b);
        }
        const float inv = 1.0f / static_cast<float>(count);
        glm::vec3 off(sx * inv, sy * inv, sz * inv);
        const Trilinear tri(c);
        for (int iteration = 0; iteration < 3; ++iteration) {
            const glm::vec3 g = tri.Gradient(off);
            const float g2 = glm::dot(g, g);
            if (g2 < 1e-6f) {
                break;
            }
            const glm::vec3 step = g * (tri.Value(off) / g2);
            off = glm::vec3(Clamp(off.x - step.x, 0, 1), Clamp(off.y - step.y, 0, 1),
                            Clamp(off.z - step.z, 0, 1));
            if (glm::dot(step, step) < 1e-4f) {
                break;  // within a hundredth of a voxel
            }
        }

        // Central-difference gradients at the corners, interpolated at the vertex: along each axis the four
        // voxel lines through the cell's corners give two differences each.
        const float ox = off.x, oy = off.y, oz = off.z;
        auto line = [d]<int At, int Stride>(float t) {
            const int before = d[At - Stride], first = d[At], second = d[At + Stride],
                      after = d[At + 2 * Stride];
            return (1 - t) * static_cast<float>(second - before) + t * static_cast<float>(after - first);
        };
        const float gx = (1 - oz) * ((1 - oy) * line.template operator()<0, 1>(ox) +
                                     oy * line.template operator()<SY, 1>(ox)) +
                         oz * ((1 - oy) * line.template operator()<SZ, 1>(ox) +
                               oy * line.template operator()<SZ + SY, 1>(ox));
        const float gy = (1 - oz) * ((1 - ox) * line.template operator()<0, SY>(oy) +
                                     ox * line.template operator()<1, SY>(oy)) +
                         oz * ((1 - ox) * line.template operator()<SZ, SY>(oy) +
                               ox * line.template operator()<SZ + 1, SY>(oy));
        const float gz = (1 - oy) * ((1 - ox) * line.template operator()<0, SZ>(oz) +
                                     ox * line.template operator()<1, SZ>(oz)) +
                         oy * ((1 - ox) * line.template operator()<SY, SZ>(oz) +
                               ox * line.template operator()<SY + 1, SZ>(oz));
        const float length2 = gx * gx + gy * gy + gz * gz;
        const glm::vec3 normal =
            length2 > 1e-12f ? glm::vec3(gx, gy, gz) * (-1.0f / std::sqrt(length2)) : glm::vec3(0, 1, 0);

        // Unpainted ground (every corner material 0) is all base layer.
        const uint8_t* m = _material + idx;
        glm::vec4 weights(1, 0, 0, 0);
        if ((m[0] | m[1] | m[SY] | m[SY + 1] | m[SZ] | m[SZ + 1] | m[SZ + SY] | m[SZ + SY + 1]) != 0) {
            constexpr int offsets[8] = {0, 1, SY, SY + 1, SZ, SZ + 1, SZ + SY, SZ + SY + 1};
            const float w[8] = {(1 - ox) * (1 - oy) * (1 - oz),
                                ox * (1 - oy) * (1 - oz),
                                (1 - ox) * oy * (1 - oz),
                                ox * oy * (1 - oz),
                                (1 - ox) * (1 - oy) * oz,
                                ox * (1 - oy) * oz,
                                (1 - ox) * oy * oz,
                                ox * oy * oz};
            float layer[4] = {0, 0, 0, 0};
            for (int i = 0; i < 8; ++i) {
                const uint8_t material = m[offsets[i]];
                const float painted = static_cast<float>(material & 31) * (1.0f / 31.0f);
                layer[0] += w[i] * (1.0f - painted);
                layer[std::min(material >> 5, 3)] += w[i] * painted;
            }
            weights = glm::vec4(layer[0], layer[1], layer[2], layer[3]);
        }

        const glm::ivec3 cell = _base + glm::ivec3(px, py, pz) - 2;
        _out.Positions.push_back(_m._origin + (glm::vec3(cell) + off) * _m._voxelSize);
        _out.Normals.push_back(normal);
        _out.Weights.push_back(weights);
        return vertex;
    }

    const ChunkMesher& _m;
    const VoxelGrid& _grid;
    ChunkMesh& _out;
    ChunkMeshState& _state;
    MeshScratch& _s;
    const glm::ivec3 _base, _dims;
    const int _buckets;
    int8_t* _density = nullptr;
    uint8_t* _material = nullptr;
    uint64_t* _rows = nullptr;
    uint32_t *_stamp = nullptr, *_vertex = nullptr;
    uint32_t _currentStamp = 0;
    size_t _indexCount = 0;
    bool _reuse = false;
    bool _firstRun = true;
    int _pcLo = 0, _pcHi = -1, _rowLo = 2, _rowHi = 1, _newRowsPerSlab = 0, _spanLo = 2, _spanHi = 1;
    uint64_t _xMask = 0, _yzMask = 0;
    const uint64_t* _affectedCells = nullptr;
};

ChunkMesher::ChunkMesher(const VoxelGrid& grid, const ColumnHeights& heights, glm::vec3 origin,
                         float voxelSize)
    : _grid(grid), _heights(heights), _origin(origin), _voxelSize(voxelSize) {}

// Grows the inclusive box of changed voxels until the next remesh clears it. Changes at 2..4 and
// 10..12 merge into 2..12, so untouched cells between them are recomputed too, which costs time
// but not correctness.
void ChunkMeshState::MarkChanged(glm::ivec3 lo, glm::ivec3 hi) {
    if (ChangedLo.x > ChangedHi.x) {
        ChangedLo = lo;
        ChangedHi = hi;
        return;
    }
    ChangedLo = glm::min(ChangedLo, lo);
    ChangedHi = glm::max(ChangedHi, hi);
}

void ChunkMesher::Mesh(int chunk, ChunkMesh& out, ChunkTriangleIndex& index, ChunkMeshState& state,
                       MeshScratch& scratch) const {
    // Turns the run-time chunk size into a compile-time one. Any size other than 8 or 16 is
    // handled as 32, so a new size needs its own case here.
    switch (_grid.ChunkSize()) {
        case 8:
            Pass<8>(*this, chunk, out, state, scratch).Run(index);
            break;
        case 16:
            Pass<16>(*this, chunk, out, state, scratch).Run(index);
            break;
        default:
            Pass<32>(*this, chunk, out, state, scratch).Run(index);
            break;
    }
}

}  // namespace engine::terrain
