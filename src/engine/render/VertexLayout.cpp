/*
 * Works out which channels a mesh really has, packs them into one interleaved float buffer and
 * describes that buffer to GL. For fixes the offsets and stride, Interleave writes by them and
 * Apply passes the same numbers to the attribute pointers, so one layout has to serve both steps.
 * Slots the mesh lacks are disabled and read the constants from SetDefaultAttributes.
 */
#include "engine/render/VertexLayout.h"

#include "engine/render/Gl.h"

namespace engine {

// Floats per slot, indexed by VertexAttribute; the order must match that enum and the widths must
// match what Interleave writes.
static constexpr int kComponents[kAttributeCount] = {3, 3, 2, 4, 4};

VertexLayout VertexLayout::For(const MeshData& data) {
    VertexLayout l;
    size_t n = data.Positions.size();
    l.Has[kAttributePosition] = true;
    // A channel counts only with exactly one entry per position. A partly filled one is treated as
    // absent, which lets Interleave index it without checks.
    l.Has[kAttributeNormal] = n > 0 && data.Normals.size() == n;
    l.Has[kAttributeUV] = n > 0 && data.UVs.size() == n;
    l.Has[kAttributeColor] = n > 0 && data.Colors.size() == n;
    l.Has[kAttributeWeights] = n > 0 && data.Weights.size() == n;
    for (int a = 0; a < static_cast<int>(kAttributeCount); ++a) {
        if (l.Has[a]) {
            // Each channel starts where the previous ones end: positions, normals and weights get
            // offsets 0, 3 and 6 and a stride of 10.
            l.Offset[a] = l.Stride;
            l.Stride += kComponents[a];
        }
    }
    return l;
}

// Takes the mesh data the layout was made for, since Has alone decides which arrays are read.
std::vector<float> VertexLayout::Interleave(const MeshData& data) const {
    size_t n = data.Positions.size();
    std::vector<float> out(n * static_cast<size_t>(Stride));
    float* v = out.data();
    for (size_t i = 0; i < n; ++i, v += Stride) {
        const glm::vec3& p = data.Positions[i];
        // Position needs no offset: it is always present and comes first.
        v[0] = p.x, v[1] = p.y, v[2] = p.z;
        if (Has[kAttributeNormal]) {
            const glm::vec3& q = data.Normals[i];
            float* o = v + Offset[kAttributeNormal];
            o[0] = q.x, o[1] = q.y, o[2] = q.z;
        }
        if (Has[kAttributeUV]) {
            float* o = v + Offset[kAttributeUV];
            o[0] = data.UVs[i].x, o[1] = data.UVs[i].y;
        }
        if (Has[kAttributeColor]) {
            const glm::vec4& c = data.Colors[i];
            float* o = v + Offset[kAttributeColor];
            o[0] = c.x, o[1] = c.y, o[2] = c.z, o[3] = c.w;
        }
        if (Has[kAttributeWeights]) {
            const glm::vec4& w = data.Weights[i];
            float* o = v + Offset[kAttributeWeights];
            o[0] = w.x, o[1] = w.y, o[2] = w.z, o[3] = w.w;
        }
    }
    return out;
}

void VertexLayout::Apply() const {
    GLsizei stride = Stride * static_cast<GLsizei>(sizeof(float));
    for (unsigned a = 0; a < kAttributeCount; ++a) {
        if (Has[a]) {
            glEnableVertexAttribArray(a);
            // GL counts in bytes, so an offset of 6 floats becomes 24 and a stride of 10 becomes
            // 40. With a buffer bound, the pointer argument is an offset into it.
            glVertexAttribPointer(
                a, kComponents[a], GL_FLOAT, GL_FALSE, stride,
                reinterpret_cast<const void*>(static_cast<uintptr_t>(Offset[a]) * sizeof(float)));
        } else {
            // The vertex array may still have this slot enabled from an earlier layout.
            glDisableVertexAttribArray(a);
        }
    }
}

void SetDefaultAttributes() {
    // These values belong to the context and not to a vertex array, so one call serves every mesh
    // until they are set again.
    glVertexAttrib4f(kAttributeNormal, 0, 1, 0, 0);
    glVertexAttrib4f(kAttributeUV, 0, 0, 0, 1);
    glVertexAttrib4f(kAttributeColor, 1, 1, 1, 1);
    glVertexAttrib4f(kAttributeWeights, 1, 0, 0, 0);
}

}  // namespace engine
