#pragma once
// Triangle meshes: positions, normals, UVs, colours, ground-layer weights and indices, kept in memory and
// copied to the GPU on the next draw after Upload(). Dynamic meshes (terrain chunks) are re-sent whenever
// they change; static ones are sent once.
//
// Winding: a triangle (a, b, c) faces the side that cross(b - a, c - a) points to. In the engine's
// left-handed world that is clockwise as seen from the front, which is what the renderer culls by.

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Assets.h"

namespace engine {

/// An axis-aligned box; empty until something is added.
struct Bounds {
    glm::vec3 Min{0.0f};
    glm::vec3 Max{0.0f};
    bool Valid = false;

    void Encapsulate(const glm::vec3& p);
    glm::vec3 Center() const { return (Min + Max) * 0.5f; }
    glm::vec3 Extents() const { return (Max - Min) * 0.5f; }
    /// The box around this one after a transform.
    Bounds Transformed(const glm::mat4& m) const;
};

/// The vertex channels and indices of a mesh. Missing channels are empty; a set channel has one entry per
/// position.
struct MeshData {
    std::vector<glm::vec3> Positions;
    std::vector<glm::vec3> Normals;
    std::vector<glm::vec2> UVs;
    std::vector<glm::vec4> Colors;
    /// Ground-layer weights (terrain): one vec4 per vertex, layers 0..3.
    std::vector<glm::vec4> Weights;
    std::vector<uint32_t> Indices;

    /// Smooth normals from the triangles (area weighted).
    void RecalculateNormals();
    /// Checks channel sizes and indices; false and *error when they are inconsistent.
    bool Validate(std::string* error = nullptr) const;
    Bounds ComputeBounds() const;
};

enum class MeshUsage { Static, Dynamic };

/// A mesh as an asset: the data, its bounds and its GPU copy.
class Mesh : public Asset {
public:
    explicit Mesh(MeshUsage usage = MeshUsage::Static) : _usage(usage) {}
    explicit Mesh(MeshData data, MeshUsage usage = MeshUsage::Static);
    /// A copy has the same data and a GPU copy of its own.
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh&) = delete;
    ~Mesh() override;

    void SetVertices(std::vector<glm::vec3> positions) { _data.Positions = std::move(positions); }
    void SetNormals(std::vector<glm::vec3> normals) { _data.Normals = std::move(normals); }
    void SetUVs(std::vector<glm::vec2> uvs) { _data.UVs = std::move(uvs); }
    void SetColors(std::vector<glm::vec4> colors) { _data.Colors = std::move(colors); }
    void SetWeights(std::vector<glm::vec4> weights) { _data.Weights = std::move(weights); }
    void SetIndices(std::vector<uint32_t> indices) { _data.Indices = std::move(indices); }
    void SetData(MeshData data) { _data = std::move(data); }
    /// The data, for changing in place before Upload().
    MeshData& Data() { return _data; }
    const MeshData& Data() const { return _data; }

    /// Takes the changes: recomputes the bounds and sends the data to the GPU on the next draw. Inconsistent
    /// data is refused (false, *error) and the mesh keeps drawing what it had.
    bool Upload(std::string* error = nullptr);

    const Bounds& GetBounds() const { return _bounds; }
    size_t TriangleCount() const { return _uploadedIndexCount / 3; }
    MeshUsage Usage() const { return _usage; }
    void SetUsage(MeshUsage usage) { _usage = usage; }
    /// Counts the accepted uploads.
    uint64_t Version() const { return _version; }

    /// Binds the vertex array for drawing, sending the data first when it changed; returns the index count
    /// (0 = nothing to draw). Needs a live GL context.
    int Bind() const;

private:
    MeshData _data;
    MeshUsage _usage;
    Bounds _bounds;
    uint64_t _version = 0;
    size_t _uploadedIndexCount = 0;

    bool _valid = true;  // the data as it stands passed the last Upload

    // The GPU copy (see Bind).
    mutable uint64_t _context = 0;
    mutable uint64_t _gpuVersion = 0;
    mutable unsigned _vao = 0, _vbo = 0, _ibo = 0;
    mutable size_t _vboBytes = 0, _iboBytes = 0;
    mutable int _gpuIndexCount = 0;
};

}  // namespace engine
