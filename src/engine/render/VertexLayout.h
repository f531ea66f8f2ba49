#pragma once
// The vertex attribute slots every scene shader reads, and the interleaved buffer layout of a mesh's
// channels. Channels a mesh lacks read the generic defaults set by SetDefaultAttributes().

#include <vector>

#include "engine/render/Mesh.h"

namespace engine {

/// Attribute locations shared by the meshes and the shaders (`layout(location = N)`).
enum VertexAttribute : unsigned {
    kAttributePosition = 0,
    kAttributeNormal = 1,
    kAttributeUV = 2,
    kAttributeColor = 3,
    kAttributeWeights = 4,
    kAttributeCount = 5,
};

/// Which channels a mesh has and where they sit in one interleaved vertex.
struct VertexLayout {
    bool Has[kAttributeCount] = {};
    int Offset[kAttributeCount] = {};  // in floats
    int Stride = 0;                    // in floats

    static VertexLayout For(const MeshData& data);
    std::vector<float> Interleave(const MeshData& data) const;
    /// Points the bound vertex array's attributes at the bound buffer.
    void Apply() const;
};

/// Values of attributes a mesh lacks: normal up, UV 0, colour white, weights all on layer 0.
void SetDefaultAttributes();

}  // namespace engine
