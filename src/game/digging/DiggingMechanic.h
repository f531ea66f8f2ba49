#pragma once
// A small stand-alone toy beside the terrain digging: a press of the pointer on the scene dents a mesh. Each
// press casts a ray from the main camera through the pointer; where it hits, the vertices of the mesh within
// digRadius of the hit are pushed along their local z, the more the nearer they are, and take targetColor.
// It works on its own copy of the mesh, so other users of the mesh asset are left alone, and it never
// touches the terrain-digging kit.

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneComponent.h"

namespace game {

/// Dents its mesh where a pointer press hits the scene.
class DiggingMechanic : public engine::SceneComponent {
public:
    DiggingMechanic() = default;
    /// Copies the settings; the copy takes a mesh of its own when it is created.
    DiggingMechanic(const DiggingMechanic& other)
        : SceneComponent(other),
          meshFilter(other.meshFilter),
          digRadius(other.digRadius),
          digDepth(other.digDepth),
          targetColor(other.targetColor) {}

    /// The renderer whose mesh is dented (it then draws this component's copy).
    engine::Ref<engine::MeshRenderer> meshFilter;
    float digRadius = 1.0f;
    float digDepth = 0.5f;
    engine::Color targetColor{1, 0, 0, 1};

    /// Takes a copy of the renderer's mesh, its vertices (an untouched and a working copy) and its colours
    /// (all white when it has none).
    void Awake() override;
    /// On a press of the pointer, the ray from the main camera through it; on a hit, DigAtPoint.
    void Update() override;
    /// Gives the renderer its mesh back.
    void OnDestroy() override;

    /// Logs "DigAtPoint" and dents the mesh around a world point: every vertex closer than digRadius, at
    /// distance d, moves (1 - d / digRadius) × digDepth along its local z and takes targetColor; then the
    /// vertices and colours go back to the mesh and its normals are recalculated.
    void DigAtPoint(const glm::vec3& point);

    /// This component's copy of the mesh (null before Awake or without a mesh).
    const engine::Mesh* GetMesh() const { return _mesh.get(); }
    /// The vertices as the mesh had them when copied.
    const std::vector<glm::vec3>& OriginalVertices() const { return _originalVertices; }

private:
    std::unique_ptr<engine::Mesh> _mesh;
    std::vector<glm::vec3> _originalVertices;
    std::vector<glm::vec3> _modifiedVertices;
    std::vector<glm::vec4> _colors;
};

}  // namespace game
