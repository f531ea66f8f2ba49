#pragma once
// The voxel core of the terrain-digging kit: a chunked signed-density field that the shovel carves stroke by
// stroke, meshed per dirty chunk, ray cast straight from the voxels and served to physics as triangles.
//
// Conventions used throughout the module:
// - Voxel i sits at world position Origin + i * VoxelSize; the field covers [BoundsMin(), BoundsMax()].
// - Density is a truncated signed distance stored as int8: positive = ground, negative = air (zero is never
//   stored), the surface is the zero crossing of the trilinear interpolation. DensityPerVoxel units make one
//   voxel of distance, so values saturate at +-127, about 3.2 voxels from the surface; a stroke reaches that
//   far beyond its brush.
// - Material byte: the top 3 bits are a painted texture layer (0..7), the low 5 bits its weight (0..31) over
//   the authored base layer 0. A voxel carries one painted layer; painting another layer replaces it.
// - Surface extraction is surface nets: one vertex per cell that the surface crosses, so sharp edges (a
// bowl's
//   rim) come out rounded by up to about two thirds of a voxel, and ground thinner than a voxel may show
//   holes. Ray casts answer from the voxels themselves and agree with the mesh at its vertices.

#include <glm/glm.hpp>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine::terrain {

class VoxelGrid;
class ColumnHeights;
class AuthoredGround;
class ChunkMesher;
class ChunkTriangleIndex;
class WorkerPool;
struct MeshScratch;
struct ChunkMeshState;
struct AuthoredColumn;
struct Brush;

/// The kinds of authored shape feature; see TerrainShape for the fields each one reads.
enum class TerrainShapeKind { Hill, Ridge, Plateau, Slope, Ramp };

/// One authored shape feature of the ground: a height added to the flat surface over part of the field (or
/// all of it). Positions are x/z in world units from the field's min corner (the terrain object's position);
/// heights are world units, negative ones sink the ground instead. Every kind is smooth, so the surface
/// meshes without steps:
/// - Hill: a round bump of Height over a disc of Radius about Center, highest at the centre and flattening
///   into the ground at the rim; a negative Height makes a round pit or crater.
/// - Ridge: a bank of Height along the line From-To, Width across at its foot, with rounded ends; a negative
///   Height makes a ditch.
/// - Plateau: a flat top of Height with a soft edge Edge wide, centred on the circle of Radius about Center
///   (the top is flat out to Radius - Edge / 2 and meets the ground at Radius + Edge / 2); a negative Height
///   makes a flat-bottomed basin.
/// - Slope: tilts the whole field: 0 along the line through From square to From-To, rising evenly by Height
///   at To and on beyond it.
/// - Ramp: a smooth step: 0 up to the line through From, Height from the line through To on (both square to
///   From-To), an S-curve in between; a bank between a low and a high part of the level.
struct TerrainShape {
    TerrainShapeKind Kind = TerrainShapeKind::Hill;
    glm::vec2 Center{0};  // Hill, Plateau (x, z)
    glm::vec2 From{0};    // Ridge, Slope, Ramp (x, z)
    glm::vec2 To{0};      // Ridge, Slope, Ramp (x, z)
    float Radius = 2;     // Hill, Plateau
    float Width = 2;      // Ridge
    float Edge = 1;       // Plateau
    float Height = 1;     // every kind
};

/// What a terrain is made of: the box of ground, its voxel resolution and its authored surface.
struct TerrainDesc {
    glm::vec3 Origin{0};  // world position of the field's min corner; no rotation or scale
    float ExtentX = 32, ExtentZ = 32;
    float Depth = 8;  // the field spans y in [Origin.y, Origin.y + Depth]
    float VoxelSize = 0.25f;
    float SurfaceHeight = 6;       // flat authored surface above Origin.y
    float NoiseAmplitude = 0;      // authored height noise in world units, deterministic from NoiseSeed
    float NoiseFrequency = 0.15f;  // per world unit
    uint32_t NoiseSeed = 1;
    /// Shape features added to SurfaceHeight and the noise. The sum is kept at least one voxel above the
    /// field's floor and one voxel under its top (Depth rounded up to whole chunks), so the surface never
    /// leaves the field.
    std::vector<TerrainShape> Shapes;
    int TextureLayers = 4;  // 1..8; layer 0 is the authored base
    int ChunkSize = 16;     // voxels per chunk edge: 8, 16 or 32 (16 balances stroke cost and chunk count)
    int MeshThreads = 0;    // extra worker threads for meshing; 0 meshes on the calling thread only
    std::string Id;         // names the terrain's persisted file ("level_3")
};

/// Brush shapes; Modification::Size is the radius in world units.
/// HalfSphere is the bowl under the point (y <= Point.y); RoundedCube has half-edge Size and corner radius
/// Size / 4; Stalagmite is a cone of base radius Size and height StalagmiteHeight * StalagmiteHeightUnit.
enum class BrushShape { Sphere, HalfSphere, RoundedCube, Stalagmite };

/// What a brush does: carve ground, add ground, restore the authored ground, or paint a texture layer.
enum class ActionType { Dig, Add, Reset, Paint };

/// One brush stroke. Opacity scales Dig/Add/Reset strength (1 = full) and is the paint amount for Paint:
/// a target weight when OpacityIsTarget, otherwise an increment.
struct Modification {
    glm::vec3 Point{0};
    BrushShape Brush = BrushShape::HalfSphere;
    ActionType Action = ActionType::Dig;
    int TextureIndex = 0;
    float Opacity = 1;
    float Size = 1;
    float StalagmiteHeight = 8;
    bool StalagmiteUpsideDown = false;
    bool OpacityIsTarget = false;
};

/// The triangles of one chunk in world space. Weights are per-vertex texture weights over layers 0..3;
/// painted layers 4..7 are folded into the fourth weight.
struct ChunkMesh {
    std::vector<glm::vec3> Positions, Normals;
    std::vector<glm::vec4> Weights;
    std::vector<uint32_t> Indices;
    uint32_t Version = 0;  // bumped every time the chunk is remeshed
    glm::vec3 BoundsMin{0}, BoundsMax{0};
};

/// A ray's first contact with the ground.
struct RayHit {
    glm::vec3 Point, Normal;
    float Distance;
};

/// A diggable patch of ground. All calls are made from one thread (the engine's main thread); meshing may fan
/// out to worker threads internally with identical results.
class VoxelTerrain {
public:
    using LogSink = std::function<void(int level, const std::string& message)>;
    using TriangleCallback = std::function<void(const glm::vec3* tri, int chunk, int triIndex)>;

    /// Density units per voxel of signed distance.
    static constexpr float DensityPerVoxel = 40.0f;
    /// World units per unit of Modification::StalagmiteHeight (the default 8 makes a 2-unit spike).
    static constexpr float StalagmiteHeightUnit = 0.25f;

    /// Checks the desc (throws std::invalid_argument naming the bad field); nothing is built until Setup.
    explicit VoxelTerrain(const TerrainDesc& desc);
    ~VoxelTerrain();
    VoxelTerrain(const VoxelTerrain&) = delete;
    VoxelTerrain& operator=(const VoxelTerrain&) = delete;

    /// Builds the authored field, loads this terrain's persisted chunks from the folder when one is given,
    /// and meshes every chunk. Calling it again starts over from the authored state.
    void Setup(const std::string& persistFolder = {});
    bool IsSetUp() const { return _setUp; }

    /// Applies a stroke now and remeshes what it touched; false (with the reason in *error) leaves all as
    /// was. The point may lie up to Size outside the field's box so strokes at the edge still reach in.
    bool Modify(const Modification& mod, std::string* error = nullptr);
    /// Whether Modify would take the stroke; false with the reason in *error (when given).
    bool Validate(const Modification& mod, std::string* error) const;
    /// Queues a stroke for ProcessQueue; returns its ticket (tickets start at 1).
    uint64_t Enqueue(const Modification& mod, std::function<void()> onApplied = {});
    /// Applies up to maxPerCall queued strokes in order (all of them when maxPerCall <= 0), remeshes once,
    /// then calls their callbacks in order. Rejected strokes are logged, count as applied and get no
    /// callback; a callback that throws is logged and the others still run. Does nothing before Setup, or
    /// when called from inside a callback. A Modify goes ahead of anything still queued.
    void ProcessQueue(int maxPerCall = 16);
    /// True once the ticket's stroke has been applied (or rejected).
    bool IsApplied(uint64_t ticket) const;
    size_t PendingCount() const { return _queue.size(); }

    int ChunkCount() const;
    /// The chunk's current mesh (an empty mesh for an unknown index); valid until the next Setup.
    const ChunkMesh& Mesh(int chunk) const;
    /// Moves the chunks remeshed since the last call into out (sorted, each once).
    void TakeChangedChunks(std::vector<int>& out);
    /// The world box whose triangles strokes may have changed since the last call (or since Setup): the
    /// voxels whose density changed, widened by the two voxels over which their cells' vertices and quad
    /// splits follow them. False, leaving min and max alone, when no density changed (painting changes no
    /// triangle).
    bool TakeChangedBounds(glm::vec3& min, glm::vec3& max);

    /// First ground contact along the ray within maxDistance; dir need not be normalised. A ray starting
    /// inside ground hits at distance 0, with the density gradient as normal. Outside the field's box there
    /// is no ground; a ray entering the box where ground is solid hits the box face, with the face as normal.
    std::optional<RayHit> Raycast(glm::vec3 origin, glm::vec3 dir, float maxDistance) const;
    /// Raycast into a hit of the caller's (left as it was on a miss): the physics queries' path.
    bool Raycast(glm::vec3 origin, glm::vec3 dir, float maxDistance, RayHit& hit) const;
    /// Trilinear signed distance in world units (positive inside ground); outside the box it reads as air.
    float SampleDensity(glm::vec3 worldPos) const;
    bool IsSolid(glm::vec3 worldPos) const { return SampleDensity(worldPos) > 0.0f; }

    /// Calls cb once for every mesh triangle that intersects the box, straight from the chunk meshes; tri
    /// points at the triangle's three corners for the call, triIndex counts triangles in the chunk's Indices.
    void QueryTriangles(glm::vec3 aabbMin, glm::vec3 aabbMax, const TriangleCallback& cb) const;
    glm::vec3 BoundsMin() const;
    glm::vec3 BoundsMax() const;

    /// Writes every chunk that differs from its authored state to folder/<Id>.terrain (temp file + rename).
    bool SaveModifiedChunks(const std::string& folder);
    /// Deletes every persisted terrain file in the folder; true when none is left.
    static bool DeleteAllPersisted(const std::string& folder);

    /// Where info (0), warning (1) and error (2) lines go; the default prints to stderr.
    void SetLogSink(LogSink sink);

    /// Bytes of voxel storage, including the shared blocks behind uniform chunks.
    size_t VoxelBytes() const;
    /// Bytes held by chunk meshes and their triangle buckets.
    size_t MeshBytes() const;
    /// Everything the terrain holds: voxels, meshes, column heights and bookkeeping.
    size_t TotalBytes() const;
    size_t TriangleCount() const;

    const TerrainDesc& Desc() const { return _desc; }
    /// Field size in voxels (whole chunks).
    glm::ivec3 VoxelDims() const { return _dims; }
    /// Raw stored density of a voxel (air for an index outside the field).
    int VoxelDensity(glm::ivec3 voxel) const;
    /// Raw material byte of a voxel (0 outside the field).
    uint8_t VoxelMaterial(glm::ivec3 voxel) const;
    /// Weight (0..1) of a texture layer in a voxel's material.
    float VoxelLayerWeight(glm::ivec3 voxel, int layer) const;
    /// World position of a voxel's sample point.
    glm::vec3 VoxelPosition(glm::ivec3 voxel) const;

private:
    struct Pending {
        uint64_t Ticket;
        Modification Mod;
        std::function<void()> OnApplied;
    };

    struct StrokeBox {
        glm::ivec3 Lo{0}, Hi{0};                                 // voxels the stroke may reach
        std::vector<std::pair<glm::ivec3, glm::ivec3>> Changed;  // per changed chunk, the voxels it changed
        std::vector<uint8_t>
            ColumnsReady;  // Reset: per column of the box, whether its authored column is known
        /// Which voxels it changed: per row (y, z) of the box, Words words of bits, bit x - Lo.x.
        std::vector<uint64_t> ChangedBits;
        int Words = 0;
        size_t Row(int y, int z) const {
            return (static_cast<size_t>(z - Lo.z) * (Hi.y - Lo.y + 1) + (y - Lo.y)) * Words;
        }
        void Mark(int x, int y, int z) {
            const int b = x - Lo.x;
            ChangedBits[Row(y, z) + (b >> 6)] |= uint64_t{1} << (b & 63);
        }
    };

    bool CastInto(glm::vec3 origin, glm::vec3 dir, float maxDistance, RayHit& hit) const;
    void Apply(const Modification& mod);
    void ApplyToChunk(int chunk, const Modification& mod, const Brush& brush,
                      std::vector<AuthoredColumn>& authored, StrokeBox& box);
    /// Computes the authored columns over [lo, hi] within the brush's reach that the stroke has not yet.
    void ReadyAuthoredColumns(const Brush& brush, glm::ivec3 lo, glm::ivec3 hi,
                              std::vector<AuthoredColumn>& authored, StrokeBox& box) const;
    void FillAuthored();
    void AuthoredChunk(int chunk, int8_t* density) const;
    /// Marks for remeshing the chunks whose meshes read voxels in [lo, hi], adding them to touched once.
    void MarkDirty(glm::ivec3 lo, glm::ivec3 hi, std::vector<int>& touched);
    /// Adds the stroke's changed voxels within [lo, hi] (and the field edge's repeats) to the chunk's record.
    void RecordChangedVoxels(const StrokeBox& box, int chunk, glm::ivec3 lo, glm::ivec3 hi);
    void RemeshDirty();
    void MeshChunks(const std::vector<int>& chunks);
    void Log(int level, const std::string& message) const;
    bool LoadPersisted(const std::string& folder);

    TerrainDesc _desc;
    glm::ivec3 _dims{0};
    float _invVoxelSize = 1;
    bool _setUp = false;

    std::unique_ptr<VoxelGrid> _grid;
    std::unique_ptr<ColumnHeights> _heights;
    std::unique_ptr<AuthoredGround> _ground;
    std::unique_ptr<ChunkMesher> _mesher;
    std::unique_ptr<WorkerPool> _pool;
    std::vector<MeshScratch> _scratch;
    std::vector<ChunkMesh> _meshes;
    std::vector<ChunkTriangleIndex> _triangleIndex;
    std::vector<ChunkMeshState> _meshStates;

    std::vector<uint8_t> _dirtyFlags;
    std::vector<int> _dirtyList;
    std::vector<uint8_t> _changedFlags;
    std::vector<int> _changedList;
    glm::ivec3 _changedVoxelsLo{INT32_MAX}, _changedVoxelsHi{INT32_MIN};  // since TakeChangedBounds
    std::vector<AuthoredColumn> _authoredScratch;                         // the Reset brush's columns
    std::vector<std::pair<glm::ivec3, glm::ivec3>>
        _columnBoxesScratch;                // a stroke's changes per chunk column
    std::vector<int> _strokeChunksScratch;  // the chunks a stroke marks for remeshing

    std::deque<Pending> _queue;
    uint64_t _nextTicket = 1;
    uint64_t _appliedThrough = 0;
    bool _processing = false;

    LogSink _logSink;
};

}  // namespace engine::terrain
