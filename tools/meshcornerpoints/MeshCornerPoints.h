#pragma once
// The four corner points of a buried item, by which the game judges it dug out: a probe straight down
// through each point must find no ground left above it or just below it. The points are spread over the
// item's model (its "merged mesh": every mesh renderer's vertices in the template's space) so that an item
// counts as uncovered only once the whole of it is free:
//
//   P1 the vertex of smallest x; P2 the vertex farthest from P1; P3 the vertex farthest from the line P1P2;
//   P4 the vertex farthest from the plane P1P2P3 (every vertex counts as 0 away when that plane is not
//   defined, the cross product being 1e-5 long or less). A tie goes to the vertex that comes first.

#include <glm/vec3.hpp>

#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {
class SceneObject;
}

namespace meshcornerpoints {

/// The game's log line for a model without a mesh.
inline constexpr const char* kNoMeshError = "MeshFilter или Mesh отсутствует!";
/// The game's log line for a model of fewer than 4 vertices.
inline constexpr const char* kTooFewVerticesError = "Недостаточно вершин в меше!";

using CornerPoints = std::array<glm::vec3, 4>;

/// P1 .. P4 of the vertices, in that order; empty (and kTooFewVerticesError in *error) for fewer than 4.
std::optional<CornerPoints> FindCornerPoints(std::span<const glm::vec3> vertices,
                                             std::string* error = nullptr);

/// The merged mesh of a model: the vertices of every mesh renderer with a mesh at or below `root`, in
/// hierarchy order (each object before its children, a mesh's vertices in their order), each through its
/// object's world matrix. Sets *hasMesh to whether any renderer had a mesh.
std::vector<glm::vec3> MergedVertices(const engine::SceneObject& root, bool* hasMesh = nullptr);

/// The corner points of a model (MergedVertices, then FindCornerPoints). On a model without a mesh or with
/// too few vertices it logs the game's error line, sets *error to it and returns nothing.
std::optional<CornerPoints> GenerateCornerPoints(const engine::SceneObject& root,
                                                 std::string* error = nullptr);

}  // namespace meshcornerpoints
