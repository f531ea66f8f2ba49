/*
 * Keeps an editable field of density and material bytes in step with its column heights and
 * per-chunk meshes, and answers ray, density and triangle queries from them. Setup must run first:
 * it fills the field from the authored ground, lays saved chunks over it, then rebuilds heights
 * and meshes. Edits pass through Validate, Apply and RemeshDirty, at once in Modify or batched in
 * ProcessQueue; Apply alone leaves meshes stale. Edited chunks gather in a dirty list for meshing
 * and then a changed list for the consumer, each paired with flags that keep duplicates out. World
 * positions convert to voxel units through Origin and VoxelSize.
 */
#include "engine/terrain/VoxelTerrain.h"
#include "engine/core/ScopeExit.h"

#include "engine/terrain/AuthoredGround.h"
#include "engine/terrain/Brush.h"
#include "engine/terrain/ChunkMesher.h"
#include "engine/terrain/ChunkTriangleIndex.h"
#include "engine/terrain/ColumnHeights.h"
#include "engine/terrain/Scalar.h"
#include "engine/terrain/TerrainFile.h"
#include "engine/terrain/VoxelGrid.h"
#include "engine/terrain/VoxelRaycaster.h"
#include "engine/terrain/WorkerPool.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace engine::terrain {
namespace {

// Densities saturate this many voxels away from the surface, so a stroke never needs to reach further.
constexpr float kBand = 127.0f / VoxelTerrain::DensityPerVoxel;

// Serves as the log sink until SetLogSink installs another. The level is clamped to stay inside
// the name table, so 7 prints as "error" and -1 as "info".
void PrintToStderr(int level, const std::string& message) {
    static const char* const kLevels[] = {"info", "warning", "error"};
    std::fprintf(stderr, "[terrain] %s: %s\n", kLevels[std::clamp(level, 0, 2)], message.c_str());
}

// Rounds up to at least two voxels and then to whole chunks. Taking 1e-3 off before the ceil keeps
// float error in the quotient from adding a voxel: 100 / 0.5 stays 200, which chunks of 16 raise
// to 208.
int VoxelsAlong(float extent, float voxelSize, int chunkSize) {
    const int voxels = std::max(2, static_cast<int>(std::ceil(extent / voxelSize - 1e-3f)));
    return (voxels + chunkSize - 1) / chunkSize * chunkSize;
}

bool Finite(glm::vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

std::string Format(glm::vec3 v) {
    std::ostringstream s;
    s << "(" << v.x << ", " << v.y << ", " << v.z << ")";
    return s.str();
}

std::string Format(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

bool Finite(glm::vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// What is wrong with an authored shape ("Radius must be ..."), empty when nothing is.
std::string ShapeProblem(const TerrainShape& shape) {
    // Returns the problem's text, or an empty string when the value is fine. The isfinite test is
    // needed beside v > 0 because positive infinity passes the comparison.
    auto positive = [](float v, const char* name) {
        return std::isfinite(v) && v > 0
                   ? std::string()
                   : std::string(name) + " must be a finite number above 0 (got " + Format(v) + ")";
    };
    if (!std::isfinite(shape.Height)) {
        return "Height must be finite";
    }
    // Each case returns, so only a Kind outside the listed ones reaches the final line and is
    // reported by its number.
    switch (shape.Kind) {
        case TerrainShapeKind::Hill:
            return Finite(shape.Center) ? positive(shape.Radius, "Radius") : "Center must be finite";
        case TerrainShapeKind::Plateau: {
            if (!Finite(shape.Center)) {
                return "Center must be finite";
            }
            const std::string radius = positive(shape.Radius, "Radius");
            return radius.empty() ? positive(shape.Edge, "Edge") : radius;
        }
        // A ridge may have From equal to To; only slopes and ramps, which take their direction
        // from the two points, need them to differ.
        case TerrainShapeKind::Ridge:
            return Finite(shape.From) && Finite(shape.To) ? positive(shape.Width, "Width")
                                                          : "From and To must be finite";
        case TerrainShapeKind::Slope:
        case TerrainShapeKind::Ramp:
            if (!Finite(shape.From) || !Finite(shape.To)) {
                return "From and To must be finite";
            }
            return shape.From == shape.To ? "From and To must differ (they set the direction)" : "";
    }
    return "Kind " + std::to_string(static_cast<int>(shape.Kind)) + " is unknown";
}

// Rounds toward minus infinity where plain int division rounds toward zero; b must be positive.
// With b = 16, a = -2 gives -((2 + 15) / 16) = -1, so a voxel below the field falls in chunk -1
// rather than chunk 0.
int FloorDiv(int a, int b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// Moves in float and converts to a byte only at the end: from -40 toward 80 by 0.25 hands -10 to
// QuantizeDensity.
int8_t Blend(int8_t from, float to, float amount) {
    return AuthoredGround::QuantizeDensity(from + (to - from) * amount);
}

// New density of a voxel under a Dig, Add or Reset stroke, s being its distance to the brush in voxels
// (negative inside). Dig and Add are CSG against the brush's own distance field; Reset blends to the authored
// density fully from half a voxel inside the brush to nothing half a voxel outside. Opacity scales all three.
int8_t StrokeDensity(ActionType action, int8_t d, float s, float opacity, int8_t authored) {
    // Positive density is ground and s is negative inside the brush, so taking the minimum can
    // only remove ground. Repeating the same Dig at full opacity changes nothing more, since the
    // minimum has already been reached. Add mirrors this with the maximum of the negated distance.
    if (action == ActionType::Dig) {
        const int8_t target = std::min(d, AuthoredGround::Quantize(s));
        return opacity >= 1.0f ? target : Blend(d, target, opacity);
    }
    if (action == ActionType::Add) {
        const int8_t target = std::max(d, AuthoredGround::Quantize(-s));
        return opacity >= 1.0f ? target : Blend(d, target, opacity);
    }
    // At full opacity s = -0.5 gives 1, s = 0 gives 0.5 and s = 0.5 gives 0; an opacity of 0.8
    // turns the middle one into 0.4. Both ends skip Blend, so a voxel out of range keeps its byte
    // and a full reset lands exactly on the authored one.
    const float amount = std::clamp(0.5f - s, 0.0f, 1.0f) * opacity;
    if (amount <= 0.0f) {
        return d;
    }
    return amount >= 1.0f ? authored : Blend(d, authored, amount);
}

// New material byte after painting `layer` with the given amount at coverage (0..1] of the brush.
uint8_t Paint(uint8_t material, int layer, float opacity, bool isTarget, float coverage) {
    // The top three bits name the one painted layer and the low five hold its weight, 0 to 31;
    // layer 0, the top soil, owns whatever is left. Byte 74 is layer 2 at weight 10, which leaves
    // the top soil 21.
    const int painted = material >> 5;
    const int weight = painted == 0 ? 0 : (material & 31);
    const float current = static_cast<float>(layer == 0 ? 31 - weight : (painted == layer ? weight : 0));
    // Target mode moves toward opacity * 31 and can lower the weight, while the other mode only
    // raises it and so needs the clamp at 31. From weight 10 with opacity 0.5 and coverage 0.5,
    // target mode gives 12.75, rounded to 13, and the other gives 17.75, rounded to 18.
    const float next = isTarget ? current + (opacity * 31.0f - current) * coverage
                                : std::clamp(current + opacity * 31.0f * coverage, 0.0f, 31.0f);
    const int w = static_cast<int>(std::lround(next));
    // Painting top soil raises its share by shrinking the painted layer to the rest. When nothing
    // is left the whole byte becomes 0, so an unpainted voxel has a single encoding; the early
    // exits in ApplyToChunk and the comparison in SaveModifiedChunks test for exactly that byte.
    if (layer == 0) {
        const int rest = 31 - w;
        return painted == 0 || rest == 0 ? 0 : static_cast<uint8_t>(painted << 5 | rest);
    }
    // A layer that fades to nothing clears its byte, but a stroke too faint to register leaves
    // another layer's paint alone.
    if (w == 0) {
        return painted == layer ? 0 : material;
    }
    // The byte has room for one painted layer, so a new layer replaces the old one along with its
    // weight. Layer 3 painted to weight 3 over layer 2 stores 3 << 5 | 3 = 99.
    return static_cast<uint8_t>(layer << 5 | w);
}

}  // namespace

// Checks the description and throws std::invalid_argument, naming the terrain and the field at
// fault, before anything is built from it. No voxels are filled and no meshes are made here; that
// waits for Setup.
VoxelTerrain::VoxelTerrain(const TerrainDesc& desc) : _desc(desc), _logSink(PrintToStderr) {
    auto fail = [&](const std::string& what) {
        throw std::invalid_argument("terrain '" + desc.Id + "': TerrainDesc." + what);
    };
    auto positive = [&](float v, const char* name) {
        if (!std::isfinite(v) || v <= 0) {
            fail(std::string(name) + " must be a finite number above 0 (got " + Format(v) + ")");
        }
    };
    positive(desc.ExtentX, "ExtentX");
    positive(desc.ExtentZ, "ExtentZ");
    positive(desc.Depth, "Depth");
    positive(desc.VoxelSize, "VoxelSize");
    if (!Finite(desc.Origin)) {
        fail("Origin is not finite " + Format(desc.Origin));
    }
    if (!std::isfinite(desc.SurfaceHeight) || !std::isfinite(desc.NoiseAmplitude) ||
        !std::isfinite(desc.NoiseFrequency)) {
        fail("SurfaceHeight, NoiseAmplitude and NoiseFrequency must be finite");
    }
    for (size_t i = 0; i < desc.Shapes.size(); ++i) {
        const std::string problem = ShapeProblem(desc.Shapes[i]);
        if (!problem.empty()) {
            fail("Shapes[" + std::to_string(i) + "]." + problem);
        }
    }
    // The layer number is stored in three bits of the material byte, so layers 0 to 7 are all it
    // can name.
    if (desc.TextureLayers < 1 || desc.TextureLayers > 8) {
        fail("TextureLayers must be 1..8 (got " + std::to_string(desc.TextureLayers) + ")");
    }
    // Sizes must be powers of two because voxel coordinates turn into chunk coordinates by a
    // shift. 32 is also the longest row that fits the targets buffer in ApplyToChunk, and its
    // padded row of 36 voxels still fits the 64-bit words of RecordChangedVoxels.
    if (desc.ChunkSize != 8 && desc.ChunkSize != 16 && desc.ChunkSize != 32) {
        fail("ChunkSize must be 8, 16 or 32 (got " + std::to_string(desc.ChunkSize) + ")");
    }
    if (desc.MeshThreads < 0 || desc.MeshThreads > 64) {
        fail("MeshThreads must be 0..64 (got " + std::to_string(desc.MeshThreads) + ")");
    }
    // The ratios are bounded while still floats, before VoxelsAlong casts them to int, where a
    // value out of int's range would be undefined behaviour.
    const float maxVoxels = 4096.0f;
    if (desc.ExtentX / desc.VoxelSize > maxVoxels || desc.ExtentZ / desc.VoxelSize > maxVoxels ||
        desc.Depth / desc.VoxelSize > maxVoxels) {
        fail("extent / VoxelSize exceeds 4096 voxels along an axis");
    }
    _dims = {VoxelsAlong(desc.ExtentX, desc.VoxelSize, desc.ChunkSize),
             VoxelsAlong(desc.Depth, desc.VoxelSize, desc.ChunkSize),
             VoxelsAlong(desc.ExtentZ, desc.VoxelSize, desc.ChunkSize)};
    // The product is taken in double because 4096 voxels on each axis would make 2^36, beyond a
    // 32-bit int. A field of exactly 2^30 voxels, such as 1024 on each axis, still passes.
    if (static_cast<double>(_dims.x) * _dims.y * _dims.z > double{1 << 30}) {
        fail("field of " + std::to_string(_dims.x) + "x" + std::to_string(_dims.y) + "x" +
             std::to_string(_dims.z) + " voxels is too large");
    }
    _invVoxelSize = 1.0f / desc.VoxelSize;
    // The grid and heights objects are created once and handed to the mesher; Setup refills these
    // same objects instead of replacing them. _dims must be known by now, since the authored
    // ground takes the field's height. Each worker gets its own scratch, so parallel meshing
    // shares none.
    _grid = std::make_unique<VoxelGrid>();
    _heights = std::make_unique<ColumnHeights>();
    _ground = std::make_unique<AuthoredGround>(desc, _dims.y);
    _mesher = std::make_unique<ChunkMesher>(*_grid, *_heights, desc.Origin, desc.VoxelSize);
    _pool = std::make_unique<WorkerPool>(desc.MeshThreads);
    _scratch.resize(_pool->WorkerCount());
}

VoxelTerrain::~VoxelTerrain() = default;

// An empty sink brings back the stderr one, so Log can call _logSink without testing it.
void VoxelTerrain::SetLogSink(LogSink sink) {
    _logSink = sink ? std::move(sink) : LogSink(PrintToStderr);
}

void VoxelTerrain::Log(int level, const std::string& message) const {
    _logSink(level, "terrain '" + _desc.Id + "': " + message);
}

// ---- Set-up and authored state ----

void VoxelTerrain::Setup(const std::string& persistFolder) {
    // Cleared for the length of the rebuild, so if a step throws, Validate and the queries go on
    // refusing instead of reading a half-built field. Setup may be called again; it discards
    // earlier edits along with the lists that track them.
    _setUp = false;
    _grid->Allocate(_dims, _desc.ChunkSize);
    FillAuthored();
    if (!persistFolder.empty()) {
        LoadPersisted(persistFolder);
    }
    // Heights are rebuilt after the saved chunks are in, as those change densities, and before
    // meshing, as the mesher works with the heights.
    _heights->Rebuild(*_grid);

    const int count = _grid->ChunkCount();
    _meshes.assign(count, ChunkMesh{});
    _triangleIndex.assign(count, ChunkTriangleIndex{});
    _meshStates.assign(count, ChunkMeshState{});
    _dirtyFlags.assign(count, 0);
    _dirtyList.clear();
    // Every chunk starts out flagged and listed as changed, so the first TakeChangedChunks hands
    // over the whole terrain.
    _changedFlags.assign(count, 1);
    _changedList.resize(count);
    for (int i = 0; i < count; ++i) {
        _changedList[i] = i;
    }
    MeshChunks(_changedList);
    // A low corner above the high one means no changes. Setup therefore reports all chunks as
    // changed but no changed bounds, and TakeChangedBounds returns false until a density edit.
    _changedVoxelsLo = glm::ivec3(INT32_MAX);
    _changedVoxelsHi = glm::ivec3(INT32_MIN);
    _setUp = true;
}

// Works out each ground column once and shares it among the chunks stacked over it. A worker
// writes only the columns of its own z, so the parallel passes never write the same element.
void VoxelTerrain::FillAuthored() {
    const int n = _desc.ChunkSize;
    std::vector<AuthoredColumn> columns(static_cast<size_t>(_dims.x) * _dims.z);
    _pool->ParallelFor(_dims.z, [&](int z, int) {
        for (int x = 0; x < _dims.x; ++x) {
            columns[static_cast<size_t>(z) * _dims.x + x] = _ground->At(x, z);
        }
    });
    // Authored density falls monotonically with height, so a chunk whose bottom and top layers agree
    // everywhere is uniform.
    std::vector<int> uniform(_grid->ChunkCount(), 1000);
    // 1000 lies outside int8_t's range and so marks a chunk that is not uniform. Each worker
    // writes only its own chunk's entry, and the entries are read once the pass is over.
    _pool->ParallelFor(_grid->ChunkCount(), [&](int chunk, int) {
        const glm::ivec3 base = _grid->ChunkCoord(chunk) * n;
        int value = AuthoredGround::Density(columns[static_cast<size_t>(base.z) * _dims.x + base.x], base.y);
        bool isUniform = true;
        for (int lz = 0; lz < n && isUniform; ++lz) {
            for (int lx = 0; lx < n && isUniform; ++lx) {
                const auto& column = columns[static_cast<size_t>(base.z + lz) * _dims.x + base.x + lx];
                // All columns must match the corner voxel's density at both the bottom and the top
                // layer; the loops stop at the first that does not, which is soon where the
                // surface crosses the chunk.
                isUniform = AuthoredGround::Density(column, base.y) == value &&
                            AuthoredGround::Density(column, base.y + n - 1) == value;
            }
        }
        if (isUniform) {
            uniform[chunk] = value;
            return;
        }
        int8_t* density = _grid->WritableDensity(chunk);
        for (int lz = 0; lz < n; ++lz) {
            for (int lx = 0; lx < n; ++lx) {
                const auto& column = columns[static_cast<size_t>(base.z + lz) * _dims.x + base.x + lx];
                for (int ly = 0; ly < n; ++ly) {
                    density[_grid->LocalIndex(lx, ly, lz)] = AuthoredGround::Density(column, base.y + ly);
                }
            }
        }
    });
    // Sharing waits until the parallel pass has ended, so the grid's shared blocks are handled by
    // one thread, one chunk at a time.
    for (int chunk = 0; chunk < _grid->ChunkCount(); ++chunk) {
        if (uniform[chunk] != 1000) {
            _grid->ShareDensity(chunk, static_cast<int8_t>(uniform[chunk]));
        }
    }
    _grid->ReleaseUnusedBlocks();
}

// Recomputes one chunk's authored densities into the caller's buffer, which must hold ChunkSize
// cubed bytes. They are laid out by LocalIndex, so SaveModifiedChunks can compare them byte for
// byte with the chunk's own.
void VoxelTerrain::AuthoredChunk(int chunk, int8_t* density) const {
    const int n = _desc.ChunkSize;
    const glm::ivec3 base = _grid->ChunkCoord(chunk) * n;
    for (int lz = 0; lz < n; ++lz) {
        for (int lx = 0; lx < n; ++lx) {
            const AuthoredColumn column = _ground->At(base.x + lx, base.z + lz);
            for (int ly = 0; ly < n; ++ly) {
                density[_grid->LocalIndex(lx, ly, lz)] = AuthoredGround::Density(column, base.y + ly);
            }
        }
    }
}

// ---- Modifications ----

bool VoxelTerrain::Validate(const Modification& mod, std::string* error) const {
    // The tests run in order and only the first failure is reported. Later tests lean on earlier
    // ones: Size and Point must be known to be finite before the box test, because a NaN makes
    // both of its comparisons false and would slip through.
    std::string reason;
    // The enums are compared as ints since a caller may have cast in any number. The upper limits
    // are Stalagmite and Paint, so an enumerator with a higher value is rejected until these
    // limits move.
    const int brush = static_cast<int>(mod.Brush), action = static_cast<int>(mod.Action);
    if (!_setUp) {
        reason = "the terrain is not set up (call Setup first)";
    } else if (brush < 0 || brush > static_cast<int>(BrushShape::Stalagmite)) {
        reason = "unknown brush shape " + std::to_string(brush);
    } else if (action < 0 || action > static_cast<int>(ActionType::Paint)) {
        reason = "unknown action " + std::to_string(action);
    } else if (!std::isfinite(mod.Size) || mod.Size <= 0) {
        reason = "Size must be a finite number above 0 (got " + Format(mod.Size) + ")";
    } else if (!Finite(mod.Point)) {
        reason = "Point " + Format(mod.Point) + " is not finite";
    } else if (glm::any(glm::lessThan(mod.Point, BoundsMin() - mod.Size)) ||
               glm::any(glm::greaterThan(mod.Point, BoundsMax() + mod.Size))) {
        // The box is widened because a brush centred outside can still reach in: with Size 3, a
        // point 2 units below BoundsMin is accepted.
        reason = "Point " + Format(mod.Point) + " is outside the terrain's box " + Format(BoundsMin()) +
                 ".." + Format(BoundsMax()) + " widened by Size " + Format(mod.Size);
    } else if (!std::isfinite(mod.Opacity) || mod.Opacity < 0 || mod.Opacity > 1) {
        reason = "Opacity must be within 0..1 (got " + Format(mod.Opacity) + ")";
    } else if (mod.Action == ActionType::Paint &&
               (mod.TextureIndex < 0 || mod.TextureIndex >= _desc.TextureLayers)) {
        // The layer is checked for Paint alone, and StalagmiteHeight for its own brush alone;
        // other modifications may leave them at any value.
        reason = "TextureIndex " + std::to_string(mod.TextureIndex) + " is outside the terrain's layers 0.." +
                 std::to_string(_desc.TextureLayers - 1);
    } else if (mod.Brush == BrushShape::Stalagmite &&
               (!std::isfinite(mod.StalagmiteHeight) || mod.StalagmiteHeight <= 0)) {
        reason =
            "StalagmiteHeight must be a finite number above 0 (got " + Format(mod.StalagmiteHeight) + ")";
    }
    if (reason.empty()) {
        return true;
    }
    if (error != nullptr) {
        *error = "terrain '" + _desc.Id + "': modification rejected: " + reason;
    }
    return false;
}

// Applies one modification and remeshes before returning. It does not wait for the queue, so it
// takes effect ahead of modifications enqueued earlier. A rejection goes to error if given,
// otherwise to the log, straight through the sink because Validate's text already names the
// terrain. True means accepted, even if no voxel changed.
bool VoxelTerrain::Modify(const Modification& mod, std::string* error) {
    std::string reason;
    if (!Validate(mod, &reason)) {
        if (error != nullptr) {
            *error = reason;
        } else {
            _logSink(1, reason);
        }
        return false;
    }
    Apply(mod);
    RemeshDirty();
    return true;
}

// Changes voxels, marks the affected chunks dirty and updates the heights, but meshes nothing, so
// a caller must finish with RemeshDirty. ProcessQueue relies on this to mesh once for many
// strokes. The modification must have passed Validate.
void VoxelTerrain::Apply(const Modification& mod) {
    const Brush brush = Brush::FromModification(mod, _desc.Origin, _desc.VoxelSize);
    const float reach = brush.BallRadius + kBand;
    StrokeBox box;
    // The box is inclusive at both ends and clipped to the field. A centre at 1.2 with a reach of
    // 5 gives floor(-3.8), clipped to 0, up to ceil(6.2) = 7. A stroke that misses the field ends
    // with Lo above Hi on some axis and returns below.
    box.Lo = glm::max(glm::ivec3(glm::floor(brush.BallCenter - reach)), glm::ivec3(0));
    box.Hi = glm::min(glm::ivec3(glm::ceil(brush.BallCenter + reach)), _dims - 1);
    if (brush.Shape == BrushShape::HalfSphere) {
        // The bowl's distance is at least the height above its rim plane.
        box.Hi.y = std::min(box.Hi.y, static_cast<int>(std::ceil(brush.Center.y + kBand)));
    }
    if (glm::any(glm::greaterThan(box.Lo, box.Hi))) {
        return;
    }
    // One bit for each voxel along x, rounded up to whole words: a row of 64 voxels takes one word
    // and a row of 65 takes two.
    box.Words = (box.Hi.x - box.Lo.x + 64) / 64;
    box.ChangedBits.assign(
        static_cast<size_t>(box.Hi.z - box.Lo.z + 1) * (box.Hi.y - box.Lo.y + 1) * box.Words, 0);
    // The Reset brush recomputes the authored ground of the columns within its reach as it first needs
    // them.
    const int shift = _grid->Shift();
    // Kept between strokes to reuse its memory, so it can hold columns from an earlier one. Only
    // entries whose ColumnsReady flag is set belong to this stroke.
    std::vector<AuthoredColumn>& authored = _authoredScratch;
    if (mod.Action == ActionType::Reset) {
        const size_t columns = static_cast<size_t>(box.Hi.x - box.Lo.x + 1) * (box.Hi.z - box.Lo.z + 1);
        authored.resize(columns);
        box.ColumnsReady.assign(columns, 0);
    }
    for (int cz = box.Lo.z >> shift; cz <= box.Hi.z >> shift; ++cz) {
        for (int cy = box.Lo.y >> shift; cy <= box.Hi.y >> shift; ++cy) {
            for (int cx = box.Lo.x >> shift; cx <= box.Hi.x >> shift; ++cx) {
                ApplyToChunk(_grid->ChunkIndex(cx, cy, cz), mod, brush, authored, box);
            }
        }
    }
    // Meshes and heights follow each changed chunk's own box, so a stroke that changes a few spots of a
    // large brush remeshes only around those spots. Heights are rescanned once per column of chunks.
    std::vector<std::pair<glm::ivec3, glm::ivec3>>& columns = _columnBoxesScratch;
    columns.clear();
    std::vector<int>& touched = _strokeChunksScratch;
    touched.clear();
    glm::ivec3 changedLo(INT32_MAX), changedHi(INT32_MIN);
    for (const auto& [lo, hi] : box.Changed) {
        MarkDirty(lo, hi, touched);
        changedLo = glm::min(changedLo, lo);
        changedHi = glm::max(changedHi, hi);
        // Paint leaves density alone, so it needs a new mesh but must not widen the changed bounds
        // or cause a height rescan.
        if (mod.Action == ActionType::Paint) {
            continue;
        }
        _changedVoxelsLo = glm::min(_changedVoxelsLo, lo);
        _changedVoxelsHi = glm::max(_changedVoxelsHi, hi);
        // Each box in Changed was clipped to one chunk by ApplyToChunk, so its low corner is
        // enough to tell the column of chunks.
        const int columnX = lo.x >> shift;
        const int columnZ = lo.z >> shift;
        auto same = std::find_if(columns.begin(), columns.end(), [&](const auto& c) {
            return (c.first.x >> shift) == columnX && (c.first.z >> shift) == columnZ;
        });
        if (same == columns.end()) {
            columns.emplace_back(lo, hi);
        } else {
            same->first = glm::min(same->first, lo);
            same->second = glm::max(same->second, hi);
        }
    }
    // Each chunk remeshed takes the stroke's changed voxels once.
    for (int chunk : touched) {
        // This must wait for the loop above to finish, since a chunk near a border reads changed
        // voxels of several neighbours and needs the union of all their boxes.
        RecordChangedVoxels(box, chunk, changedLo, changedHi);
    }
    for (const auto& [lo, hi] : columns) {
        _heights->Update(*_grid, lo, hi);
    }
}

void VoxelTerrain::ReadyAuthoredColumns(const Brush& brush, glm::ivec3 lo, glm::ivec3 hi,
                                        std::vector<AuthoredColumn>& authored, StrokeBox& box) const {
    // Fills the columns inside the bounding ball's horizontal circle. With a reach of 5 and dz =
    // 3, the row spans 4 voxels either side of the centre. ApplyToChunk also subtracts the height
    // offset, so its rows are never wider than this. The ready flags keep a column shared by
    // stacked chunks from being computed twice, and the index formula must stay the same as in
    // authoredAt.
    const int width = box.Hi.x - box.Lo.x + 1;
    const float reach = brush.BallRadius + kBand;
    for (int z = lo.z; z <= hi.z; ++z) {
        const float dz = z - brush.BallCenter.z, rest = reach * reach - dz * dz;
        if (rest < 0) {
            continue;
        }
        const float half = std::sqrt(rest);
        const int x0 = std::max(lo.x, static_cast<int>(std::ceil(brush.BallCenter.x - half)));
        const int x1 = std::min(hi.x, static_cast<int>(std::floor(brush.BallCenter.x + half)));
        for (int x = x0; x <= x1; ++x) {
            const size_t i = static_cast<size_t>(z - box.Lo.z) * width + x - box.Lo.x;
            if (!box.ColumnsReady[i]) {
                box.ColumnsReady[i] = 1;
                authored[i] = _ground->At(x, z);
            }
        }
    }
}

void VoxelTerrain::ApplyToChunk(int chunk, const Modification& mod, const Brush& brush,
                                std::vector<AuthoredColumn>& authored, StrokeBox& box) {
    // Clips the stroke to this chunk, leaves early where nothing can change, then walks the rows
    // along x and writes only bytes that differ. The modified box, the compaction and the entry in
    // box.Changed follow only if some byte did change.
    const int n = _desc.ChunkSize;
    const glm::ivec3 base = _grid->ChunkCoord(chunk) * n;
    glm::ivec3 lo = glm::max(box.Lo, base), hi = glm::min(box.Hi, base + n - 1);
    const int authoredWidth = box.Hi.x - box.Lo.x + 1;
    auto authoredAt = [&](int x, int z) -> const AuthoredColumn& {
        return authored[static_cast<size_t>(z - box.Lo.z) * authoredWidth + x - box.Lo.x];
    };
    const ActionType action = mod.Action;
    const int layer = mod.TextureIndex;
    const float reach = brush.BallRadius + kBand, reach2 = reach * reach;
    // The Reset brush and the top soil's paint take voxels back to their authored state, so they need
    // visit only what changed since then. Unpainted chunks take no top soil's paint, and uniform chunks
    // under the Reset brush whose authored ground over that part is the same value stay as they are
    // (authored density falls with height, so the part's bottom and top layers decide).
    if (action == ActionType::Reset || (action == ActionType::Paint && layer == 0)) {
        const VoxelChunk& c = _grid->Chunk(chunk);
        lo = glm::max(lo, c.ModifiedLo);
        hi = glm::min(hi, c.ModifiedHi);
        if (glm::any(glm::greaterThan(lo, hi))) {
            return;
        }
        if (action == ActionType::Reset) {
            // Called after the clipping, so no column is computed that the rows below will not
            // visit.
            ReadyAuthoredColumns(brush, lo, hi, authored, box);
        }
    }
    if (uint8_t m = 0;
        action == ActionType::Paint && layer == 0 && _grid->UniformMaterial(chunk, m) && m == 0) {
        return;
    }
    if (int8_t uniform = 0; action == ActionType::Reset && _grid->UniformDensity(chunk, uniform)) {
        bool same = true;
        for (int z = lo.z; z <= hi.z && same; ++z) {
            const float dz = z - brush.BallCenter.z;
            for (int x = lo.x; x <= hi.x && same; ++x) {
                const float dx = x - brush.BallCenter.x;
                // ReadyAuthoredColumns did not fill these columns either, so reading one could
                // return a leftover of an earlier stroke.
                if (dx * dx + dz * dz > reach2) {
                    continue;  // a column out of reach, which the stroke leaves alone
                }
                const AuthoredColumn& column = authoredAt(x, z);
                same = AuthoredGround::Density(column, lo.y) == uniform &&
                       AuthoredGround::Density(column, hi.y) == uniform;
            }
        }
        if (same) {
            return;
        }
    }

    // Spheres and bowls cover a run of each row wholly (half a voxel or more inside the brush), where the
    // stroke needs no distance: Reset sets the authored density, Paint paints at full coverage.
    const bool fullRuns = (brush.Shape == BrushShape::Sphere || brush.Shape == BrushShape::HalfSphere) &&
                          (action == ActionType::Reset || action == ActionType::Paint);
    // Coverage is full from half a voxel inside, and the extra 1e-3 keeps rounding from counting a
    // voxel just short of that. Radius 4 gives 3.499: a voxel 3 from the centre is taken whole,
    // one at 3.6 goes through Distance. Squaring hides the sign, hence the separate inner > 0 test
    // for tiny brushes.
    const float inner = brush.Radius - 0.5f - 1e-3f, inner2 = inner * inner;
    const int8_t* density = _grid->Chunk(chunk).Density;
    const uint8_t* material = _grid->Chunk(chunk).Material;
    // Stays null until the first byte that really changes, so a stroke that alters nothing never
    // asks the grid for a writable block. The same holds for the material.
    int8_t* writeDensity = nullptr;
    uint8_t* writeMaterial = nullptr;
    glm::ivec3 changedLo(INT32_MAX), changedHi(INT32_MIN);
    auto changedAt = [&](int x, int y, int z) __attribute__((always_inline)) {
        box.Mark(x, y, z);
        changedLo = glm::min(changedLo, glm::ivec3(x, y, z));
        changedHi = glm::max(changedHi, glm::ivec3(x, y, z));
    };
    auto paint = [&](int i, float coverage, int x, int y, int z) __attribute__((always_inline)) {
        if (layer == 0 && material[i] == 0) {
            return;  // nothing painted over the top soil
        }
        const uint8_t next = Paint(material[i], layer, mod.Opacity, mod.OpacityIsTarget, coverage);
        if (next != material[i]) {
            if (writeMaterial == nullptr) {
                // The read pointer moves along with the write pointer, so later reads in this
                // stroke see the block being written. carve does the same for density.
                material = writeMaterial = _grid->WritableMaterial(chunk);
            }
            writeMaterial[i] = next;
            changedAt(x, y, z);
        }
    };
    auto carve = [&](int i, int8_t next, int x, int y, int z) __attribute__((always_inline)) {
        if (next != density[i]) {
            if (writeDensity == nullptr) {
                density = writeDensity = _grid->WritableDensity(chunk);
            }
            writeDensity[i] = next;
            changedAt(x, y, z);
        }
    };
    // A voxel at its distance s from the brush (negative inside).
    auto stroke = [&](int i, float s, int x, int y, int z) __attribute__((always_inline)) {
        // The bounding ball can hold voxels well outside the brush itself. This far out the target
        // of a Dig or Add has saturated, and the minimum or maximum would return the old density.
        if (s >= kBand) {
            return;
        }
        if (action == ActionType::Paint) {
            // Full paint half a voxel inside the brush, fading to none half a voxel outside.
            const float coverage = std::clamp(0.5f - s, 0.0f, 1.0f);
            if (coverage > 0.0f) {
                paint(i, coverage, x, y, z);
            }
            return;
        }
        // The authored columns are filled only for Reset. Other actions pass 0, which
        // StrokeDensity does not read for them.
        const int8_t authoredDensity =
            action == ActionType::Reset ? AuthoredGround::Density(authoredAt(x, z), y) : 0;
        carve(i, StrokeDensity(action, density[i], s, mod.Opacity, authoredDensity), x, y, z);
    };
    int8_t targets[32];  // a row of authored densities
    for (int z = lo.z; z <= hi.z; ++z) {
        const float dz = z - brush.BallCenter.z;
        for (int y = lo.y; y <= hi.y; ++y) {
            // Only the part of the row within reach of the brush's bounding ball.
            const float dy = y - brush.BallCenter.y;
            const float rest = reach2 - dy * dy - dz * dz;
            if (rest < 0) {
                continue;
            }
            // Half the chord that the ball cuts from this row. With a reach of 5, dy = 3 and dz =
            // 0 it is 4, so a centre at x = 10.5 covers voxels 7 to 14.
            const float half = std::sqrt(rest);
            const int x0 = std::max(lo.x, static_cast<int>(std::ceil(brush.BallCenter.x - half)));
            const int x1 = std::min(hi.x, static_cast<int>(std::floor(brush.BallCenter.x + half)));
            // Offset so that row + x takes a field coordinate directly. It may be negative by
            // itself; only the sum is an index. Both this and the row comparison below rely on
            // neighbours along x lying next to each other in memory.
            const int row = _grid->LocalIndex(0, y - base.y, z - base.z) - base.x;
            // The row's full run [f0, f1], empty when f0 > f1.
            int f0 = x1 + 1, f1 = x1;
            const float innerRest = inner2 - dy * dy - dz * dz;
            // A bowl is cut off at its rim, so its full run also needs the row to lie half a voxel
            // or more below the centre.
            if (fullRuns && inner > 0 && innerRest >= 0 &&
                (brush.Shape == BrushShape::Sphere || dy <= -0.5f - 1e-3f)) {
                const float innerHalf = std::sqrt(innerRest);
                f0 = std::max(x0, static_cast<int>(std::ceil(brush.Center.x - innerHalf)));
                f1 = std::min(x1, static_cast<int>(std::floor(brush.Center.x + innerHalf)));
                // A short chord can fall between two voxels: a centre at 2.5 with half-width 0.3
                // gives f0 = 3 and f1 = 2. Left like that, the loop below would reach f0, step
                // back to f1 and repeat forever; moving f0 past x1 means it is never reached.
                if (f0 > f1) {
                    f0 = x1 + 1;
                    f1 = x1;
                }
            }
            // One pass along the row, the full run taken whole where it starts.
            for (int x = x0; x <= x1; ++x) {
                if (x != f0) {
                    // Digging cannot take anything from open air, nor adding give to saturated ground.
                    if ((action == ActionType::Dig && density[row + x] == -127) ||
                        (action == ActionType::Add && density[row + x] == 127)) {
                        continue;
                    }
                    stroke(row + x, brush.Distance(glm::vec3(x, y, z)), x, y, z);
                    continue;
                }
                if (action == ActionType::Paint) {
                    for (int k = f0; k <= f1; ++k) {
                        paint(row + k, 1.0f, k, y, z);
                    }
                } else {
                    // The authored row first; most rows of a Reset over untouched ground already hold it.
                    const int count = f1 - f0 + 1;
                    const AuthoredColumn* columns = &authoredAt(f0, z);
                    for (int k = 0; k < count; ++k) {
                        targets[k] = AuthoredGround::Density(columns[k], y);
                    }
                    // A row that already holds its authored densities has nothing to blend toward,
                    // whatever the opacity.
                    if (std::memcmp(targets, density + row + f0, static_cast<size_t>(count)) != 0) {
                        for (int k = 0; k < count; ++k) {
                            const int i = row + f0 + k;
                            // Any distance of -0.5 or less gives the full amount, so -1 stands for
                            // the whole run and only the opacity still scales it.
                            carve(i, StrokeDensity(action, density[i], -1.0f, mod.Opacity, targets[k]),
                                  f0 + k, y, z);
                        }
                    }
                }
                // The loop's own increment then resumes at the first voxel after the run.
                x = f1;
            }
        }
    }
    // The corners are still in their starting order, so no voxel changed and the chunk's modified
    // box stays as it was.
    if (changedLo.x > changedHi.x) {
        return;
    }
    // Compact comes after the last use of the density and material pointers taken above; they must
    // not be used past this point.
    _grid->Chunk(chunk).MarkModified(changedLo, changedHi);
    _grid->Compact(chunk);
    box.Changed.emplace_back(changedLo, changedHi);
}

namespace {

// Bits [offset, offset + 64) of a row of words (bits outside the row read as 0).
uint64_t BitsAt(const uint64_t* row, int words, int offset) {
    // Floor division again, so negative offsets work: -2 gives word -1 and shift 62, which yields
    // two zero bits followed by the row's first bits. A shift of 0 is handled apart because
    // shifting a 64-bit value by 64 is undefined.
    const int w = offset >= 0 ? offset / 64 : -((-offset + 63) / 64);
    const int s = offset - 64 * w;
    auto word = [&](int i) { return i >= 0 && i < words ? row[i] : uint64_t{0}; };
    return s == 0 ? word(w) : (word(w) >> s) | (word(w + 1) << (64 - s));
}

}  // namespace

void VoxelTerrain::MarkDirty(glm::ivec3 lo, glm::ivec3 hi, std::vector<int>& touched) {
    // A chunk's mesh reads its voxels plus two voxels below and two above (cells of the apron and the
    // central differences of their normals).
    const int n = _desc.ChunkSize;
    const glm::ivec3 chunks = _grid->ChunkDims();
    glm::ivec3 cLo(0), cHi(0);
    // With chunks of 16, a change at x = 15 reaches 13 to 17 and dirties chunks 0 and 1, while one
    // at x = 18 reaches 16 to 20 and dirties chunk 1 only. The clamps drop neighbours outside the
    // field.
    for (int a = 0; a < 3; ++a) {
        cLo[a] = std::max(FloorDiv(lo[a] - 2, n), 0);
        cHi[a] = std::min(FloorDiv(hi[a] + 2, n), chunks[a] - 1);
    }
    for (int cz = cLo.z; cz <= cHi.z; ++cz) {
        for (int cy = cLo.y; cy <= cHi.y; ++cy) {
            for (int cx = cLo.x; cx <= cHi.x; ++cx) {
                const int chunk = _grid->ChunkIndex(cx, cy, cz);
                // The box is passed on even when the chunk is already dirty, since several strokes
                // can come before one remesh. touched covers this stroke alone, whereas
                // _dirtyFlags lasts until RemeshDirty.
                _meshStates[chunk].MarkChanged(lo, hi);
                if (std::find(touched.begin(), touched.end(), chunk) == touched.end()) {
                    touched.push_back(chunk);
                }
                if (!_dirtyFlags[chunk]) {
                    _dirtyFlags[chunk] = 1;
                    _dirtyList.push_back(chunk);
                }
            }
        }
    }
}

// Merges the stroke's changed bits into one 64-bit word for each padded row, where bit i stands
// for voxel base.x + i - 2. Bits are ORed in, because a batch can change the same chunk several
// times before it is meshed.
void VoxelTerrain::RecordChangedVoxels(const StrokeBox& box, int chunk, glm::ivec3 lo, glm::ivec3 hi) {
    // The changed voxels in the chunk's padded block, which repeats the field's edge voxels.
    const int n = _desc.ChunkSize, p = n + 4;
    ChunkMeshState& state = _meshStates[chunk];
    if (state.ChangedVoxels.empty()) {
        state.ChangedVoxels.assign(static_cast<size_t>(p) * p, 0);
    }
    const uint64_t paddedMask = (uint64_t{1} << p) - 1;
    const glm::ivec3 base = _grid->ChunkCoord(chunk) * n;
    // Padded rows that can map into the changed box (two more either side for the repeated edge).
    const int pzFrom = std::max(0, lo.z - base.z), pzTo = std::min(p - 1, hi.z - base.z + 4);
    const int pyFrom = std::max(0, lo.y - base.y), pyTo = std::min(p - 1, hi.y - base.y + 4);
    for (int pz = pzFrom; pz <= pzTo; ++pz) {
        // In the lowest chunk, padded rows 0, 1 and 2 all clamp to voxel 0, so a change there has
        // to be recorded in all three.
        const int gz = std::clamp(base.z + pz - 2, 0, _dims.z - 1);
        if (gz < box.Lo.z || gz > box.Hi.z) {
            continue;
        }
        for (int py = pyFrom; py <= pyTo; ++py) {
            const int gy = std::clamp(base.y + py - 2, 0, _dims.y - 1);
            if (gy < box.Lo.y || gy > box.Hi.y) {
                continue;
            }
            const uint64_t* row = box.ChangedBits.data() + box.Row(gy, gz);
            uint64_t bits = BitsAt(row, box.Words, base.x - 2 - box.Lo.x) & paddedMask;
            // The same repetition along x: bits 0 and 1 copy bit 2, the field's first voxel.
            // Multiplying that single bit by 3 sets both or neither.
            if (base.x == 0) {
                bits = (bits & ~uint64_t{3}) | ((bits >> 2) & 1) * 3;
            }
            // At the far edge bit n + 1 is the last voxel and the two bits above it copy it; for
            // chunks of 16, bit 17 goes to bits 18 and 19.
            if (base.x + n == _dims.x) {
                bits =
                    (bits & ~(uint64_t{3} << (n + 2))) | ((bits >> (n + 1)) & 1) * (uint64_t{3} << (n + 2));
            }
            state.ChangedVoxels[static_cast<size_t>(pz) * p + py] |= bits;
        }
    }
}

// Meshes each dirty chunk once, however many strokes touched it, then moves it to the changed
// list. That list outlives this call and grows until TakeChangedChunks, so the flag test keeps a
// chunk from being listed twice.
void VoxelTerrain::RemeshDirty() {
    if (_dirtyList.empty()) {
        return;
    }
    std::sort(_dirtyList.begin(), _dirtyList.end());
    MeshChunks(_dirtyList);
    for (int chunk : _dirtyList) {
        _dirtyFlags[chunk] = 0;
        if (!_changedFlags[chunk]) {
            _changedFlags[chunk] = 1;
            _changedList.push_back(chunk);
        }
    }
    _dirtyList.clear();
}

// Chunk numbers must not repeat in the list: workers write a chunk's mesh, triangle index and
// state without a lock, and only the scratch is separate for each worker. A single chunk or a
// single worker is handled on the calling thread.
void VoxelTerrain::MeshChunks(const std::vector<int>& chunks) {
    if (_pool->WorkerCount() > 1 && chunks.size() > 1) {
        _pool->ParallelFor(static_cast<int>(chunks.size()), [&](int i, int worker) {
            const int chunk = chunks[i];
            _mesher->Mesh(chunk, _meshes[chunk], _triangleIndex[chunk], _meshStates[chunk], _scratch[worker]);
        });
        return;
    }
    for (int chunk : chunks) {
        _mesher->Mesh(chunk, _meshes[chunk], _triangleIndex[chunk], _meshStates[chunk], _scratch[0]);
    }
}

// ---- Buffered modifications ----

uint64_t VoxelTerrain::Enqueue(const Modification& mod, std::function<void()> onApplied) {
    // Nothing is validated here; a bad modification is reported once ProcessQueue reaches it.
    // Tickets rise in queue order, which IsApplied depends on.
    const uint64_t ticket = _nextTicket++;
    _queue.push_back(Pending{ticket, mod, std::move(onApplied)});
    return ticket;
}

void VoxelTerrain::ProcessQueue(int maxPerCall) {
    // A callback calling ProcessQueue again would reorder callbacks; the nested call does nothing.
    if (!_setUp || _queue.empty() || _processing) {
        return;
    }
    _processing = true;
    // Clears the flag however the function is left, including by an exception; a flag left set
    // would block every later call.
    ScopeExit done([this] { _processing = false; });
    // Zero or a negative limit takes the whole queue.
    const size_t count =
        maxPerCall <= 0 ? _queue.size() : std::min(_queue.size(), static_cast<size_t>(maxPerCall));
    // The batch leaves the queue before any work starts, so a modification enqueued by a callback
    // waits for the next call instead of extending this one.
    std::vector<Pending> batch;
    batch.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        batch.push_back(std::move(_queue.front()));
        _queue.pop_front();
    }
    std::vector<bool> applied(count, false);
    for (size_t i = 0; i < count; ++i) {
        std::string reason;
        if (Validate(batch[i].Mod, &reason)) {
            Apply(batch[i].Mod);
            applied[i] = true;
        } else {
            _logSink(2, reason + " (queued ticket " + std::to_string(batch[i].Ticket) + ")");
        }
    }
    // One remesh serves the whole batch, and it runs before the callbacks so that they see the new
    // meshes.
    RemeshDirty();
    // Set before the callbacks, so one asking about its own ticket gets true. Rejected tickets are
    // covered as well: IsApplied tells that a ticket has been dealt with, not that it changed the
    // terrain.
    _appliedThrough = batch.back().Ticket;
    for (size_t i = 0; i < count; ++i) {
        if (!applied[i] || !batch[i].OnApplied) {
            continue;
        }
        // An exception from one callback is logged and the remaining callbacks still run.
        try {
            batch[i].OnApplied();
        } catch (const std::exception& e) {
            Log(2, "callback of ticket " + std::to_string(batch[i].Ticket) + " threw: " + e.what());
        } catch (...) {
            Log(2, "callback of ticket " + std::to_string(batch[i].Ticket) + " threw");
        }
    }
}

// One number is enough because tickets are handed out in rising order and leave the queue first
// in, first out. Ticket 0 always gives false.
bool VoxelTerrain::IsApplied(uint64_t ticket) const {
    return ticket != 0 && ticket <= _appliedThrough;
}

// ---- Meshes ----

int VoxelTerrain::ChunkCount() const {
    // Counts meshes rather than grid chunks, so it is 0 before the first Setup, and Mesh then
    // returns its empty mesh for any number.
    return static_cast<int>(_meshes.size());
}

// The reference points into _meshes, whose entries are remeshed in place by later edits and
// replaced by Setup, so its contents hold only until then.
const ChunkMesh& VoxelTerrain::Mesh(int chunk) const {
    static const ChunkMesh kEmpty;
    return chunk >= 0 && chunk < ChunkCount() ? _meshes[chunk] : kEmpty;
}

// Swapping gives the caller the list and keeps the caller's old vector as storage for the next
// one. Its former contents are unrelated, hence the clear. The flags are reset so that these
// chunks can be listed again.
void VoxelTerrain::TakeChangedChunks(std::vector<int>& out) {
    std::sort(_changedList.begin(), _changedList.end());
    out.swap(_changedList);
    _changedList.clear();
    for (int chunk : out) {
        _changedFlags[chunk] = 0;
    }
}

// Gives the world box of density changes since the last call and then starts afresh; min and max
// stay untouched when there were none. The box grows by two voxels and is clipped to the field:
// with VoxelSize 0.5, changes at voxels 10 to 12 give 4 to 7 units from Origin.
bool VoxelTerrain::TakeChangedBounds(glm::vec3& min, glm::vec3& max) {
    if (_changedVoxelsLo.x > _changedVoxelsHi.x) {
        return false;
    }
    const glm::vec3 lo = glm::max(glm::vec3(_changedVoxelsLo - 2), glm::vec3(0));
    const glm::vec3 hi = glm::min(glm::vec3(_changedVoxelsHi + 2), glm::vec3(_dims - 1));
    min = _desc.Origin + lo * _desc.VoxelSize;
    max = _desc.Origin + hi * _desc.VoxelSize;
    _changedVoxelsLo = glm::ivec3(INT32_MAX);
    _changedVoxelsHi = glm::ivec3(INT32_MIN);
    return true;
}

// ---- Queries ----

glm::vec3 VoxelTerrain::BoundsMin() const {
    return _desc.Origin;
}

glm::vec3 VoxelTerrain::BoundsMax() const {
    // Voxel i sits at coordinate i, so 200 voxels span 199 steps.
    return _desc.Origin + glm::vec3(_dims - 1) * _desc.VoxelSize;
}

// Both ray casts below in one body, inlined into each.
[[gnu::always_inline]] inline bool VoxelTerrain::CastInto(glm::vec3 origin, glm::vec3 dir, float maxDistance,
                                                          RayHit& out) const {
    VoxelHit hit;
    // Only the sign of dir.y matters here, so (0, -5, 0) takes this path without being normalized.
    if (dir.x == 0.0f && dir.z == 0.0f && dir.y < 0.0f && _setUp) {
        if (!VoxelRaycaster(*_grid, *_heights)
                 .CastDown((origin - _desc.Origin) * _invVoxelSize, maxDistance * _invVoxelSize, hit)) {
            return false;
        }
    } else {
        // Written as a negated comparison so that a NaN distance is refused too.
        if (!_setUp || !Finite(origin) || !Finite(dir) || !(maxDistance >= 0) ||
            !std::isfinite(maxDistance)) {
            return false;
        }
        const float length2 = glm::dot(dir, dir);
        if (!(length2 > 1e-24f)) {
            return false;
        }
        // Cast needs a unit direction for its T to be a distance; one already within the tolerance
        // is spared the square root and the division.
        if (std::abs(length2 - 1.0f) > 1e-6f) {
            dir /= std::sqrt(length2);
        }
        if (!VoxelRaycaster(*_grid, *_heights)
                 .Cast((origin - _desc.Origin) * _invVoxelSize, dir, maxDistance * _invVoxelSize, hit)) {
            return false;
        }
    }
    // Voxels are scaled equally on all axes, so the normal carries over unchanged while lengths
    // are multiplied: T = 12 with VoxelSize 0.5 is a distance of 6.
    out.Point = _desc.Origin + hit.Point * _desc.VoxelSize;
    out.Normal = hit.Normal;
    out.Distance = hit.T * _desc.VoxelSize;
    return true;
}

std::optional<RayHit> VoxelTerrain::Raycast(glm::vec3 origin, glm::vec3 dir, float maxDistance) const {
    RayHit hit;
    if (!CastInto(origin, dir, maxDistance, hit)) {
        return std::nullopt;
    }
    return hit;
}

bool VoxelTerrain::Raycast(glm::vec3 origin, glm::vec3 dir, float maxDistance, RayHit& hit) const {
    return CastInto(origin, dir, maxDistance, hit);
}

float VoxelTerrain::SampleDensity(glm::vec3 worldPos) const {
    // Densities are returned as world lengths, positive in the ground. Points outside the field,
    // and calls before Setup, get what a saturated air voxel of -127 would give. Sample accepts
    // only points inside the box, so the bounds test must come first.
    const float air = -kBand * _desc.VoxelSize;
    if (!_setUp || !Finite(worldPos)) {
        return air;
    }
    const glm::vec3 p = (worldPos - _desc.Origin) * _invVoxelSize;
    if (glm::any(glm::lessThan(p, glm::vec3(0))) || glm::any(glm::greaterThan(p, glm::vec3(_dims - 1)))) {
        return air;
    }
    return VoxelRaycaster(*_grid, *_heights).Sample(p) * (_desc.VoxelSize / DensityPerVoxel);
}

void VoxelTerrain::QueryTriangles(glm::vec3 aabbMin, glm::vec3 aabbMax, const TriangleCallback& cb) const {
    if (!_setUp || !Finite(aabbMin) || !Finite(aabbMax) || glm::any(glm::greaterThan(aabbMin, aabbMax))) {
        return;
    }
    // Vertices of chunk c lie between voxel c * n - 1 and c * n + n.
    const int n = _desc.ChunkSize;
    const glm::ivec3 chunks = _grid->ChunkDims();
    const glm::vec3 qa = (aabbMin - _desc.Origin) * _invVoxelSize,
                    qb = (aabbMax - _desc.Origin) * _invVoxelSize;
    glm::ivec3 cLo(0), cHi(0);
    for (int a = 0; a < 3; ++a) {
        // Solves the two vertex limits above for c. With chunks of 16, a query at voxel 16 gives a
        // low of 0 and a high of floor(17 / 16) = 1, so both chunks at the border are searched.
        // Clamping happens in float, before the cast, so a huge query box cannot overflow an int;
        // a box beside the field leaves cLo above cHi and the loops do not run.
        const float lo = std::clamp(std::ceil((qa[a] - n) / n), -1.0f, static_cast<float>(chunks[a]));
        const float hi = std::clamp(std::floor((qb[a] + 1) / n), -1.0f, static_cast<float>(chunks[a]));
        cLo[a] = std::max(static_cast<int>(lo), 0);
        cHi[a] = std::min(static_cast<int>(hi), chunks[a] - 1);
    }
    // Reused for each candidate, so a callback that wants to keep the vertices must copy them.
    glm::vec3 tri[3];
    for (int cz = cLo.z; cz <= cHi.z; ++cz) {
        for (int cy = cLo.y; cy <= cHi.y; ++cy) {
            for (int cx = cLo.x; cx <= cHi.x; ++cx) {
                const int chunk = _grid->ChunkIndex(cx, cy, cz);
                const ChunkMesh& mesh = _meshes[chunk];
                if (mesh.Indices.empty() || glm::any(glm::greaterThan(mesh.BoundsMin, aabbMax)) ||
                    glm::any(glm::lessThan(mesh.BoundsMax, aabbMin))) {
                    continue;
                }
                _triangleIndex[chunk].ForEachCandidate(aabbMin, aabbMax, [&](uint32_t t) {
                    tri[0] = mesh.Positions[mesh.Indices[3 * t]];
                    tri[1] = mesh.Positions[mesh.Indices[3 * t + 1]];
                    tri[2] = mesh.Positions[mesh.Indices[3 * t + 2]];
                    // Bounds first: outside the box is a miss, inside a hit; only straddlers need the full
                    // test. Bitwise rather than short-circuit: the outcomes follow the data, not a pattern.
                    const float loX = Min3(tri[0].x, tri[1].x, tri[2].x),
                                hiX = Max3(tri[0].x, tri[1].x, tri[2].x);
                    const float loY = Min3(tri[0].y, tri[1].y, tri[2].y),
                                hiY = Max3(tri[0].y, tri[1].y, tri[2].y);
                    const float loZ = Min3(tri[0].z, tri[1].z, tri[2].z),
                                hiZ = Max3(tri[0].z, tri[1].z, tri[2].z);
                    if ((loX > aabbMax.x) | (hiX < aabbMin.x) | (loY > aabbMax.y) | (hiY < aabbMin.y) |
                        (loZ > aabbMax.z) | (hiZ < aabbMin.z)) {
                        return;
                    }
                    const bool inside = (loX >= aabbMin.x) & (hiX <= aabbMax.x) & (loY >= aabbMin.y) &
                                        (hiY <= aabbMax.y) & (loZ >= aabbMin.z) & (hiZ <= aabbMax.z);
                    if (inside || TriangleIntersectsBox(tri, aabbMin, aabbMax)) {
                        cb(tri, chunk, static_cast<int>(t));
                    }
                });
            }
        }
    }
}

// ---- Persistence ----

bool VoxelTerrain::SaveModifiedChunks(const std::string& folder) {
    // Saves whole chunks that differ from the authored ground. Modified marks only narrow down the
    // candidates; the comparison with freshly computed densities decides. Failures are logged and
    // return false.
    if (!_setUp) {
        Log(2, "cannot save: the terrain is not set up");
        return false;
    }
    if (!TerrainFile::IsValidId(_desc.Id)) {
        Log(2, "cannot save: TerrainDesc.Id '" + _desc.Id + "' cannot name a file");
        return false;
    }
    const int n = _desc.ChunkSize;
    const size_t volume = static_cast<size_t>(n) * n * n;
    std::vector<TerrainFile::Chunk> chunks;
    std::vector<int8_t> authored(volume);
    for (int i = 0; i < _grid->ChunkCount(); ++i) {
        VoxelChunk& chunk = _grid->Chunk(i);
        if (!chunk.IsModified()) {
            continue;
        }
        // A chunk painted or dug and then restored to its authored state has nothing to save.
        AuthoredChunk(i, authored.data());
        const bool authoredState =
            std::equal(authored.begin(), authored.end(), chunk.Density) &&
            std::all_of(chunk.Material, chunk.Material + volume, [](uint8_t m) { return m == 0; });
        if (authoredState) {
            // Dropping the mark lets later saves skip this chunk without recomputing its authored
            // state.
            chunk.ClearModified();
            continue;
        }
        // Densities come first and materials second, each ChunkSize cubed bytes: 4096 + 4096 for
        // chunks of 16. LoadPersisted splits the bytes at the same place, so the two must change
        // together.
        TerrainFile::Chunk saved{static_cast<uint32_t>(i), std::vector<uint8_t>(2 * volume)};
        std::copy(chunk.Density, chunk.Density + volume, reinterpret_cast<int8_t*>(saved.Voxels.data()));
        std::copy(chunk.Material, chunk.Material + volume, saved.Voxels.data() + volume);
        chunks.push_back(std::move(saved));
    }
    const TerrainFile::Header header{_dims, n, _desc.VoxelSize, _desc.Id};
    std::string error;
    if (!TerrainFile::Save(TerrainFile::PathFor(folder, _desc.Id), header, chunks, &error)) {
        Log(2, "cannot save: " + error);
        return false;
    }
    Log(0, "saved " + std::to_string(chunks.size()) + " modified chunks");
    return true;
}

// Overwrites the authored field with saved chunks and leaves heights and meshes alone, which is
// why Setup calls it before building them. A missing file returns false without a log entry, as a
// terrain that was never saved has none.
bool VoxelTerrain::LoadPersisted(const std::string& folder) {
    if (!TerrainFile::IsValidId(_desc.Id)) {
        Log(1, "not loading persisted chunks: TerrainDesc.Id '" + _desc.Id + "' cannot name a file");
        return false;
    }
    const std::string path = TerrainFile::PathFor(folder, _desc.Id);
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        return false;
    }
    const int n = _desc.ChunkSize;
    const size_t volume = static_cast<size_t>(n) * n * n;
    const TerrainFile::Header expected{_dims, n, _desc.VoxelSize, _desc.Id};
    std::vector<TerrainFile::Chunk> chunks;
    std::string error;
    // Loading is complete before the first voxel is written, so when it fails the authored field
    // stays whole.
    if (!TerrainFile::Load(path, expected, _grid->ChunkCount(), chunks, &error)) {
        Log(2, "ignoring persisted chunks: " + error);
        return false;
    }
    for (const TerrainFile::Chunk& saved : chunks) {
        const int index = static_cast<int>(saved.Index);
        int8_t* density = _grid->WritableDensity(index);
        uint8_t* material = _grid->WritableMaterial(index);
        std::copy(saved.Voxels.begin(), saved.Voxels.begin() + volume, reinterpret_cast<uint8_t*>(density));
        std::copy(saved.Voxels.begin() + volume, saved.Voxels.end(), material);
        const glm::ivec3 base = _grid->ChunkCoord(index) * n;
        // The saved bytes do not tell which voxels differ, so the whole chunk counts as modified;
        // otherwise a later Reset would clip those edits away and a later save would skip them.
        _grid->Chunk(index).MarkModified(base, base + n - 1);
        _grid->Compact(index);
    }
    Log(0, "loaded " + std::to_string(chunks.size()) + " persisted chunks");
    return true;
}

// Removes the saved files of every terrain in the folder, not just this one's, and leaves the
// field in memory as it is. Subfolders are not entered, and a missing folder counts as success.
bool VoxelTerrain::DeleteAllPersisted(const std::string& folder) {
    std::error_code ec;
    if (!std::filesystem::exists(folder, ec)) {
        return true;
    }
    bool ok = true;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        const std::string ext = TerrainFile::Extension;
        // Matches names that end in the extension with something before it, and also temporary
        // files that carry the extension followed by .tmp.
        const bool ours =
            (name.size() > ext.size() && name.compare(name.size() - ext.size(), ext.size(), ext) == 0) ||
            name.find(ext + ".tmp") != std::string::npos;
        if (ours && entry.is_regular_file(ec)) {
            // A failed delete is remembered in ok and the remaining files are still tried.
            std::error_code removeError;
            std::filesystem::remove(entry.path(), removeError);
            ok = ok && !removeError;
        }
    }
    return ok && !ec;
}

// ---- Statistics and voxel access ----

size_t VoxelTerrain::VoxelBytes() const {
    return _grid->Bytes();
}

size_t VoxelTerrain::MeshBytes() const {
    // Counts capacities rather than sizes, because a vector holds on to its memory after its
    // contents shrink.
    size_t bytes = _meshes.capacity() * sizeof(ChunkMesh) +
                   _triangleIndex.capacity() * sizeof(ChunkTriangleIndex) +
                   _meshStates.capacity() * sizeof(ChunkMeshState);
    for (size_t i = 0; i < _meshes.size(); ++i) {
        const ChunkMesh& m = _meshes[i];
        bytes +=
            (m.Positions.capacity() + m.Normals.capacity()) * sizeof(glm::vec3) +
            m.Weights.capacity() * sizeof(glm::vec4) + m.Indices.capacity() * sizeof(uint32_t) +
            _triangleIndex[i].Bytes() + _meshStates[i].VertexCells.capacity() * sizeof(uint16_t) +
            _meshStates[i].TriangleBuckets.capacity() * sizeof(uint16_t) +
            (_meshStates[i].RowIndices.capacity() + _meshStates[i].RowVertices.capacity()) * sizeof(uint32_t);
    }
    return bytes;
}

size_t VoxelTerrain::TotalBytes() const {
    size_t scratch = 0;
    for (const MeshScratch& s : _scratch) {
        scratch += s.Density.capacity() + s.Material.capacity() + s.SolidRows.capacity() * sizeof(uint64_t) +
                   (s.Stamp.capacity() + s.Vertex.capacity() + s.OldStamp.capacity() +
                    s.OldVertex.capacity() + s.OldToNew.capacity() + s.Indices.capacity() +
                    s.BucketFill.capacity() + s.RowIndices.capacity() + s.RowVertices.capacity()) *
                       sizeof(uint32_t) +
                   s.Buckets.capacity() * sizeof(uint16_t) +
                   (s.OldPositions.capacity() + s.OldNormals.capacity()) * sizeof(glm::vec3) +
                   s.OldWeights.capacity() * sizeof(glm::vec4) + s.OldCells.capacity() * sizeof(uint16_t);
    }
    return sizeof(*this) + VoxelBytes() + MeshBytes() + _heights->Bytes() + scratch + _dirtyFlags.capacity() +
           _changedFlags.capacity() + (_dirtyList.capacity() + _changedList.capacity()) * sizeof(int) +
           _queue.size() * sizeof(Pending);
}

size_t VoxelTerrain::TriangleCount() const {
    size_t count = 0;
    for (const ChunkMesh& m : _meshes) {
        count += m.Indices.size() / 3;
    }
    return count;
}

int VoxelTerrain::VoxelDensity(glm::ivec3 v) const {
    // The field test comes before the grid is read; anything outside, or read before Setup, counts
    // as full air.
    return _setUp && _grid->InField(v.x, v.y, v.z) ? _grid->Density(v.x, v.y, v.z) : -127;
}

uint8_t VoxelTerrain::VoxelMaterial(glm::ivec3 v) const {
    return _setUp && _grid->InField(v.x, v.y, v.z) ? _grid->Material(v.x, v.y, v.z) : 0;
}

float VoxelTerrain::VoxelLayerWeight(glm::ivec3 voxel, int layer) const {
    const uint8_t m = VoxelMaterial(voxel);
    const int painted = m >> 5;
    // The weights of all layers add up to 1. Byte 74 gives layer 2 about 0.32 (10 / 31), layer 0
    // about 0.68 and the others 0.
    const float weight = painted == 0 ? 0.0f : static_cast<float>(m & 31) / 31.0f;
    if (layer == 0) {
        return 1.0f - weight;
    }
    return painted == layer ? weight : 0.0f;
}

// A plain conversion with no range check, so it also works for voxels outside the field.
glm::vec3 VoxelTerrain::VoxelPosition(glm::ivec3 voxel) const {
    return _desc.Origin + glm::vec3(voxel) * _desc.VoxelSize;
}

}  // namespace engine::terrain
