#pragma once
// The rendering camera: a perspective (or orthographic) view from its object's transform. The renderer draws
// with the enabled camera of the highest Depth. World to view follows the engine's convention (+x right,
// +y up, +z forward); GL's view space looks down -z, so the view matrix flips z.

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/ImageEffect.h"
#include "engine/scene/SceneComponent.h"

namespace engine {

class Scene;

/// A ray from an origin along a unit direction.
struct Ray {
    glm::vec3 Origin{0.0f};
    glm::vec3 Direction{0.0f, 0.0f, 1.0f};
    glm::vec3 At(float distance) const { return Origin + Direction * distance; }
};

/// A view into the scene.
class Camera : public SceneComponent {
public:
    /// Vertical field of view in degrees.
    float FieldOfView = 50.0f;
    float NearClip = 0.1f;
    float FarClip = 200.0f;
    Color ClearColor = Color::FromHex(0xBDE6F5);
    /// Priority: the enabled camera of the highest depth renders.
    float Depth = 0.0f;
    bool Orthographic = false;
    /// Half the view's height in world units when orthographic.
    float OrthographicSize = 5.0f;

    /// World to GL view space (camera looking down -z).
    glm::mat4 WorldToCameraMatrix() const;
    glm::mat4 ProjectionMatrix(float aspect) const;
    /// Projection times world-to-camera.
    glm::mat4 ViewProjectionMatrix(float aspect) const {
        return ProjectionMatrix(aspect) * WorldToCameraMatrix();
    }

    /// A world point in viewport space: x and y 0..1 from the bottom left, z the distance in front of the
    /// camera (negative behind it).
    glm::vec3 WorldToViewportPoint(const glm::vec3& world, float aspect) const;
    /// A world point in screen pixels (y down, as the pointer reports).
    glm::vec2 WorldToScreenPoint(const glm::vec3& world, glm::vec2 screenSize) const;
    /// The ray through a screen pixel (y down) from the near plane into the scene.
    Ray ScreenPointToRay(glm::vec2 screenPoint, glm::vec2 screenSize) const;

    /// Image effects in the order they run.
    void AddEffect(std::shared_ptr<ImageEffect> effect);
    void RemoveEffect(const ImageEffect* effect);
    const std::vector<std::shared_ptr<ImageEffect>>& Effects() const { return _effects; }

private:
    std::vector<std::shared_ptr<ImageEffect>> _effects;
};

/// The main camera: the one the renderer draws with, the enabled camera of the highest depth (the first of
/// them on a tie); null when there is none.
Camera* MainCamera(Scene& scene);

}  // namespace engine
