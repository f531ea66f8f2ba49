/*
 * Reshapes a privately owned mesh on the CPU. Awake makes the copy and points the renderer at it,
 * Update turns a pointer press into a hit point, and DigAtPoint edits the working arrays and sends
 * them to the mesh. Dents add up, since those arrays are not reset between presses.
 */
#include "game/digging/DiggingMechanic.h"

#include <glm/geometric.hpp>

#include <limits>

#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Scene.h"

namespace game {

void DiggingMechanic::Awake() {
    engine::MeshRenderer* renderer = meshFilter.Get();
    const engine::Mesh* source = renderer ? renderer->GetMesh() : nullptr;
    if (!source) {
        return;
    }
    _mesh = std::make_unique<engine::Mesh>(*source);
    _mesh->SetUsage(engine::MeshUsage::Dynamic);
    _originalVertices = _mesh->Data().Positions;
    _modifiedVertices = _originalVertices;
    _colors = _mesh->Data().Colors;
    // DigAtPoint indexes colours by vertex number, so there must be exactly one colour per vertex.
    if (_colors.size() != _modifiedVertices.size()) {
        _colors.assign(_modifiedVertices.size(), glm::vec4(1.0f));
        _mesh->SetColors(_colors);
        _mesh->Upload();
    }
    renderer->SetMesh(_mesh.get());
}

void DiggingMechanic::Update() {
    engine::Scene* scene = GetScene();
    engine::Input* input = scene ? scene->GetService<engine::Input>() : nullptr;
    if (!input || !input->PointerDown() || input->PointerBlocked()) {
        return;
    }
    engine::Camera* camera = engine::MainCamera(*scene);
    engine::PhysicsWorld* physics = scene->GetService<engine::PhysicsWorld>();
    if (!camera || !physics) {
        return;
    }
    engine::Ray ray = camera->ScreenPointToRay(input->PointerPosition(), input->WindowSize());
    engine::RaycastHit hit;
    // The ray can hit other colliders on the default layers too; the radius test in DigAtPoint
    // decides whether a vertex moves.
    if (physics->Raycast(ray.Origin, ray.Direction, std::numeric_limits<float>::infinity(),
                         engine::Physics::DefaultRaycastLayers, hit)) {
        DigAtPoint(hit.Point);
    }
}

void DiggingMechanic::OnDestroy() {
    // The renderer was given a bare pointer to a mesh this component owns, so it is cleared here;
    // a different mesh set since then is left alone.
    if (engine::MeshRenderer* renderer = meshFilter.Get(); renderer && renderer->GetMesh() == _mesh.get()) {
        renderer->SetMesh(nullptr);
    }
}

void DiggingMechanic::DigAtPoint(const glm::vec3& point) {
    engine::Log::Info("DigAtPoint");
    engine::MeshRenderer* renderer = meshFilter.Get();
    if (!_mesh || !renderer || digRadius <= 0.0f) {
        return;
    }
    const glm::mat4& toWorld = renderer->GetTransform().LocalToWorldMatrix();
    for (size_t i = 0; i < _modifiedVertices.size(); ++i) {
        // Distance is taken in world space but the shift is applied in local space, so digRadius
        // is in world units while digDepth follows the object's scale.
        float d = glm::distance(glm::vec3(toWorld * glm::vec4(_modifiedVertices[i], 1.0f)), point);
        if (d < digRadius) {
            // With digRadius 1 and digDepth 0.5, a vertex 0.25 away moves by 0.75 * 0.5 = 0.375.
            _modifiedVertices[i].z += (1.0f - d / digRadius) * digDepth;
            _colors[i] = targetColor.ToVec4();
        }
    }
    _mesh->SetVertices(_modifiedVertices);
    _mesh->SetColors(_colors);
    _mesh->Data().RecalculateNormals();
    _mesh->Upload();
}

/// Registers the authored types of this file with the reflection registry.
void RegisterDiggingMechanicTypes() {
    engine::RegisterComponent<DiggingMechanic>("DiggingMechanic")
        .Field("meshFilter", &DiggingMechanic::meshFilter)
        .Field("digRadius", &DiggingMechanic::digRadius)
        .Field("digDepth", &DiggingMechanic::digDepth)
        .Field("targetColor", &DiggingMechanic::targetColor);
}

}  // namespace game
