/*
 * Keeps mesh data in memory and mirrors it to GL buffers lazily. Upload makes no GL calls: it
 * validates the data, refreshes the bounds and raises _version. Bind later compares that number
 * with _gpuVersion and sends the data only when they differ. The GL names belong to the context
 * recorded in _context, so a new context makes Bind build everything again.
 */
#include "engine/render/Mesh.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cstring>

#include "engine/render/Gl.h"
#include "engine/render/VertexLayout.h"

namespace engine {

void Bounds::Encapsulate(const glm::vec3& p) {
    if (!Valid) {
        Min = Max = p;
        Valid = true;
        return;
    }
    Min = glm::min(Min, p);
    Max = glm::max(Max, p);
}

Bounds Bounds::Transformed(const glm::mat4& m) const {
    Bounds out;
    if (!Valid) {
        return out;
    }
    // Any corner can become an extreme once rotated, so all eight are moved. Bits 0, 1 and 2 of i
    // choose Max over Min for x, y and z: i = 5 gives (Max.x, Min.y, Max.z).
    for (int i = 0; i < 8; ++i) {
        glm::vec3 corner((i & 1) ? Max.x : Min.x, (i & 2) ? Max.y : Min.y, (i & 4) ? Max.z : Min.z);
        out.Encapsulate(glm::vec3(m * glm::vec4(corner, 1.0f)));
    }
    return out;
}

void MeshData::RecalculateNormals() {
    Normals.assign(Positions.size(), glm::vec3(0.0f));
    for (size_t i = 0; i + 2 < Indices.size(); i += 3) {
        uint32_t a = Indices[i], b = Indices[i + 1], c = Indices[i + 2];
        // The mesh loader calls this before Upload has validated the indices, so triangles that
        // point outside the positions are skipped here.
        if (a >= Positions.size() || b >= Positions.size() || c >= Positions.size()) {
            continue;
        }
        // The cross product is left unnormalised: its length is twice the triangle's area, which
        // gives larger triangles more weight in the sum.
        glm::vec3 n = glm::cross(Positions[b] - Positions[a], Positions[c] - Positions[a]);
        Normals[a] += n;
        Normals[b] += n;
        Normals[c] += n;
    }
    for (auto& n : Normals) {
        float len = glm::length(n);
        // Vertices without a usable triangle have a sum near zero and get an upward normal instead
        // of a division by zero.
        n = len > 1e-12f ? n / len : glm::vec3(0, 1, 0);
    }
}

bool MeshData::Validate(std::string* error) const {
    auto fail = [error](std::string what) {
        if (error) {
            *error = std::move(what);
        }
        return false;
    };
    size_t n = Positions.size();
    // Returns an empty string when the channel is absent or matches the positions, otherwise the
    // message to report.
    auto channel = [&](size_t size, const char* name) {
        return size == 0 || size == n ? std::string()
                                      : std::string(name) + " has " + std::to_string(size) + " entries for " +
                                            std::to_string(n) + " positions";
    };
    for (auto what : {channel(Normals.size(), "Normals"), channel(UVs.size(), "UVs"),
                      channel(Colors.size(), "Colors"), channel(Weights.size(), "Weights")}) {
        if (!what.empty()) {
            return fail(what);
        }
    }
    if (Indices.size() % 3 != 0) {
        return fail("the index count " + std::to_string(Indices.size()) + " is not a multiple of 3");
    }
    for (size_t i = 0; i < Indices.size(); ++i) {
        if (Indices[i] >= n) {
            return fail("index " + std::to_string(i) + " is " + std::to_string(Indices[i]) +
                        " but there are only " + std::to_string(n) + " positions");
        }
    }
    return true;
}

Bounds MeshData::ComputeBounds() const {
    Bounds b;
    for (const auto& p : Positions) {
        b.Encapsulate(p);
    }
    return b;
}

Mesh::Mesh(MeshData data, MeshUsage usage) : _data(std::move(data)), _usage(usage) {
    Upload();
}

// The GL names and the version are deliberately not copied: two meshes sharing buffers would both
// delete them. Upload then starts the copy's own version count.
Mesh::Mesh(const Mesh& other) : Asset(other), _data(other._data), _usage(other._usage) {
    Upload();
}

Mesh::~Mesh() {
    // GL names mean something only in the context that made them; in a later one the same numbers
    // may belong to other objects.
    if (_context != 0 && _context == gl::CurrentContext()) {
        glDeleteVertexArrays(1, &_vao);
        glDeleteBuffers(1, &_vbo);
        glDeleteBuffers(1, &_ibo);
    }
}

bool Mesh::Upload(std::string* error) {
    if (!_data.Validate(error)) {
        // Bounds, triangle count and version stay as they were, and _valid stops Bind from sending
        // the refused data.
        _valid = false;
        return false;
    }
    _valid = true;
    _bounds = _data.ComputeBounds();
    _uploadedIndexCount = _data.Indices.size();
    ++_version;
    return true;
}

int Mesh::Bind() const {
    uint64_t context = gl::CurrentContext();
    if (context == 0) {
        return 0;
    }
    if (_context != context) {
        _vao = _vbo = _ibo = 0;  // made in a context that is gone
        _vboBytes = _iboBytes = 0;
        // Accepted uploads are numbered from 1, so 0 forces a resend. If the current data was
        // refused, nothing is sent and the count stays 0.
        _gpuVersion = 0;
        _gpuIndexCount = 0;
        _context = context;
    }
    if (_vao == 0) {
        glGenVertexArrays(1, &_vao);
        glGenBuffers(1, &_vbo);
        glGenBuffers(1, &_ibo);
    }
    // The vertex array records the index buffer binding, so it must be bound before the buffers
    // are set up. With unchanged data, this one call is enough to draw.
    glBindVertexArray(_vao);
    if (_gpuVersion != _version && _valid) {
        VertexLayout layout = VertexLayout::For(_data);
        std::vector<float> interleaved = layout.Interleave(_data);
        size_t vboBytes = interleaved.size() * sizeof(float);
        size_t iboBytes = _data.Indices.size() * sizeof(uint32_t);
        GLenum usage = _usage == MeshUsage::Dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
        glBindBuffer(GL_ARRAY_BUFFER, _vbo);
        // An equal byte size lets the existing storage be overwritten; otherwise it is allocated
        // anew.
        if (vboBytes == _vboBytes && vboBytes > 0) {
            glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vboBytes), interleaved.data());
        } else {
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vboBytes), interleaved.data(), usage);
            _vboBytes = vboBytes;
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);
        if (iboBytes == _iboBytes && iboBytes > 0) {
            glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(iboBytes),
                            _data.Indices.data());
        } else {
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(iboBytes), _data.Indices.data(),
                         usage);
            _iboBytes = iboBytes;
        }
        // The layout is derived from the data at each send, so the attributes are set again even
        // when the storage was reused.
        layout.Apply();
        _gpuIndexCount = static_cast<int>(_data.Indices.size());
        _gpuVersion = _version;
    }
    return _gpuIndexCount;
}

}  // namespace engine
