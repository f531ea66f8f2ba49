/*
 * Picks four widely spread vertices of a model by repeated farthest-vertex searches.
 * GenerateCornerPoints gathers world-space vertices from the object tree and hands them to
 * FindCornerPoints, where each search after the first measures from points already found, so their
 * order is fixed. Failure comes back as an empty optional with the reason as text.
 */
#include "meshcornerpoints/MeshCornerPoints.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <functional>

#include "engine/log/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"

namespace meshcornerpoints {
namespace {

// The index of the vertex of greatest score; the first one on a tie.
size_t Farthest(std::span<const glm::vec3> vertices, const std::function<float(const glm::vec3&)>& score) {
    size_t best = 0;
    float bestScore = score(vertices[0]);
    for (size_t i = 1; i < vertices.size(); ++i) {
        float s = score(vertices[i]);
        if (s > bestScore) {
            best = i;
            bestScore = s;
        }
    }
    return best;
}

void Collect(const engine::SceneObject& object, std::vector<glm::vec3>& out, bool& hasMesh) {
    for (const auto& component : object.Components()) {
        auto* renderer = dynamic_cast<const engine::MeshRenderer*>(component.get());
        const engine::Mesh* mesh = renderer ? renderer->GetMesh() : nullptr;
        if (!mesh) {
            continue;
        }
        // Set even for a mesh without vertices, so a model of empty meshes ends in
        // kTooFewVerticesError, not kNoMeshError.
        hasMesh = true;
        const glm::mat4& toWorld = object.GetTransform().LocalToWorldMatrix();
        for (const glm::vec3& p : mesh->Data().Positions) {
            out.push_back(glm::vec3(toWorld * glm::vec4(p, 1.0f)));
        }
    }
    for (const engine::Transform* child : object.GetTransform().Children()) {
        Collect(child->GetObject(), out, hasMesh);
    }
}

}  // namespace

std::optional<CornerPoints> FindCornerPoints(std::span<const glm::vec3> vertices, std::string* error) {
    if (vertices.size() < 4) {
        if (error) {
            *error = kTooFewVerticesError;
        }
        return std::nullopt;
    }
    // Farthest seeks a maximum, so negating x finds the smallest. Example: (0,0,0), (4,0,0),
    // (0,3,0), (0,0,2) give P1 (0,0,0), the first of three with x 0, P2 (4,0,0) at distance 4, P3
    // (0,3,0) at 3 from the line and P4 (0,0,2) at 2 from the plane.
    const glm::vec3 p1 = vertices[Farthest(vertices, [](const glm::vec3& v) { return -v.x; })];
    const glm::vec3 p2 =
        vertices[Farthest(vertices, [&](const glm::vec3& v) { return glm::distance(v, p1); })];

    const glm::vec3 axis = p2 - p1;
    const float axisLength = glm::length(axis);
    // If all vertices coincide the axis has no length; scoring 0 then avoids a division by zero
    // and makes P3 the first vertex.
    const glm::vec3 p3 = vertices[Farthest(vertices, [&](const glm::vec3& v) {
        return axisLength > 0.0f ? glm::length(glm::cross(axis, v - p1)) / axisLength : 0.0f;
    })];

    const glm::vec3 normal = glm::cross(axis, p3 - p1);
    const float normalLength = glm::length(normal);
    // The absolute value lets a vertex on either side of the plane win. When all scores are 0, P4
    // is vertices[0] and may repeat an earlier point.
    const glm::vec3 p4 = vertices[Farthest(vertices, [&](const glm::vec3& v) {
        return normalLength > 1e-5f ? std::abs(glm::dot(v - p1, normal / normalLength)) : 0.0f;
    })];
    return CornerPoints{p1, p2, p3, p4};
}

std::vector<glm::vec3> MergedVertices(const engine::SceneObject& root, bool* hasMesh) {
    std::vector<glm::vec3> out;
    bool any = false;
    Collect(root, out, any);
    if (hasMesh) {
        *hasMesh = any;
    }
    return out;
}

std::optional<CornerPoints> GenerateCornerPoints(const engine::SceneObject& root, std::string* error) {
    bool hasMesh = false;
    std::vector<glm::vec3> vertices = MergedVertices(root, &hasMesh);
    // Kept locally so that the reason is logged even when the caller passes no error string.
    std::string why;
    std::optional<CornerPoints> points;
    if (!hasMesh) {
        why = kNoMeshError;
    } else {
        points = FindCornerPoints(vertices, &why);
    }
    if (!points) {
        engine::Log::Error(why);
        if (error) {
            *error = why;
        }
    }
    return points;
}

}  // namespace meshcornerpoints
