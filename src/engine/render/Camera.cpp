/*
 * Computes the camera's matrices and converts points between world, viewport and screen. The view
 * and projection matrices are the base: the world-to-screen path multiplies by them and divides by
 * w, and picking inverts their product to get a ray. Callers pass the aspect or screen size on
 * each call, as the camera stores neither. The file also holds the camera's effect list, the
 * choice of the main camera and the reflection of its fields.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

#include "engine/scene/Reflection.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

namespace engine {

glm::mat4 Camera::WorldToCameraMatrix() const {
    const Transform& t = GetTransform();
    // The inverse of the camera's placement without scale, then z turned around so +z forward becomes -z.
    glm::mat4 inverseRotation = glm::mat4_cast(glm::inverse(t.Rotation()));
    glm::mat4 view = inverseRotation * glm::translate(glm::mat4(1.0f), -t.Position());
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * view;
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
    aspect = aspect > 0 ? aspect : 1.0f;
    // Keeps the planes apart, since equal ones would divide by zero in the projection: near 0.1
    // with far 0.05 gives a far plane of 0.101.
    float nearClip = std::max(NearClip, 1e-4f);
    float farClip = std::max(FarClip, nearClip + 1e-3f);
    if (Orthographic) {
        float h = OrthographicSize;
        return glm::ortho(-h * aspect, h * aspect, -h, h, nearClip, farClip);
    }
    return glm::perspective(glm::radians(std::clamp(FieldOfView, 1.0f, 179.0f)), aspect, nearClip, farClip);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world, float aspect) const {
    glm::vec4 view = WorldToCameraMatrix() * glm::vec4(world, 1.0f);
    glm::vec4 clip = ProjectionMatrix(aspect) * view;
    // Avoids dividing by zero for a point level with the camera. Behind a perspective camera w is
    // negative and x and y come out mirrored, so callers should check the sign of the returned z.
    float w = std::abs(clip.w) > 1e-8f ? clip.w : 1e-8f;
    glm::vec2 ndc = glm::vec2(clip) / w;
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, -view.z};
}

glm::vec2 Camera::WorldToScreenPoint(const glm::vec3& world, glm::vec2 screenSize) const {
    float aspect = screenSize.y > 0 ? screenSize.x / screenSize.y : 1.0f;
    glm::vec3 v = WorldToViewportPoint(world, aspect);
    return {v.x * screenSize.x, (1.0f - v.y) * screenSize.y};
}

Ray Camera::ScreenPointToRay(glm::vec2 screenPoint, glm::vec2 screenSize) const {
    float aspect = screenSize.y > 0 ? screenSize.x / screenSize.y : 1.0f;
    // Pixels to -1..1 with y turned up: on a 540 by 960 screen, (270, 240) becomes (0, 0.5).
    glm::vec2 ndc(screenPoint.x / std::max(screenSize.x, 1.0f) * 2.0f - 1.0f,
                  1.0f - screenPoint.y / std::max(screenSize.y, 1.0f) * 2.0f);
    glm::mat4 inverse = glm::inverse(ViewProjectionMatrix(aspect));
    // Unprojecting one point on the near plane and one on the far plane works for both
    // projections; orthographic rays come out parallel.
    glm::vec4 nearPoint = inverse * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 farPoint = inverse * glm::vec4(ndc, 1.0f, 1.0f);
    glm::vec3 a = glm::vec3(nearPoint) / nearPoint.w;
    glm::vec3 b = glm::vec3(farPoint) / farPoint.w;
    return {a, glm::normalize(b - a)};
}

void Camera::AddEffect(std::shared_ptr<ImageEffect> effect) {
    if (effect) {
        _effects.push_back(std::move(effect));
    }
}

void Camera::RemoveEffect(const ImageEffect* effect) {
    // Removes every entry of this effect, as AddEffect does not reject duplicates.
    std::erase_if(_effects, [effect](const auto& e) { return e.get() == effect; });
}

Camera* MainCamera(Scene& scene) {
    Camera* main = nullptr;
    for (Camera* c : scene.Each<Camera>()) {
        // Strictly greater, so an equal depth does not displace the camera found earlier.
        if (!main || c->Depth > main->Depth) {
            main = c;
        }
    }
    return main;
}

/// Registers the authored types of this file with the reflection registry.
void RegisterCameraTypes() {
    RegisterComponent<Camera>("Camera")
        .Field("FieldOfView", &Camera::FieldOfView)
        .Field("NearClip", &Camera::NearClip)
        .Field("FarClip", &Camera::FarClip)
        .Field("ClearColor", &Camera::ClearColor)
        .Field("Depth", &Camera::Depth)
        .Field("Orthographic", &Camera::Orthographic)
        .Field("OrthographicSize", &Camera::OrthographicSize);
}

}  // namespace engine
