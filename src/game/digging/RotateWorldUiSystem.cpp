/*
 * Reads the camera's rotation once per run and applies it to the panels and canvases that are set.
 */
#include "game/digging/RotateWorldUiSystem.h"

#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"

namespace game {

namespace {

void Face(engine::SceneObject* panel, const glm::quat& camera) {
    if (panel) {
        engine::Transform& t = panel->GetTransform();
        // The target lies one unit along the camera's own forward axis, so panels stay parallel to
        // each other wherever they stand. Passing the camera's up as well makes them follow its
        // roll.
        t.LookAt(t.Position() + camera * glm::vec3(0, 0, 1), camera * glm::vec3(0, 1, 0));
    }
}

}  // namespace

void RotateWorldUiSystem::Run() {
    const engine::Camera* camera = _cameraService->GetCamera();
    if (!camera) {
        return;
    }
    const glm::quat r = camera->GetTransform().Rotation();
    for (engine::ecs::Entity text : _texts) {
        Face(text.Get<WorldUiTextProvider>().MainPanel.Get(), r);
    }
    for (engine::ecs::Entity canvas : _canvases) {
        Face(canvas.Get<StateCanvasProvider>().Canvas.Get(), r);
    }
}

}  // namespace game
