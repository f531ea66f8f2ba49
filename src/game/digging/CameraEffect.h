#pragma once
// The scanner's reveal on screen: an image effect on the rendering camera that draws, from the scene's depth,
// the ring sweeping over the ground from the shovel and the glow inside it. The sensor on the shovel gives it
// its material and switches it on for a sweep; while it is off the camera draws no pass for it at all.

#include <memory>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/Material.h"
#include "engine/scene/Object.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/SceneComponent.h"

namespace game {

/// A per-camera image effect: after the camera has rendered, `material` (then each of `additionalMaterials`)
/// draws the picture through "_ViewProjectInverse", the inverse of the camera's projection × world-to-camera.
class CameraEffect : public engine::SceneComponent {
public:
    CameraEffect() = default;
    CameraEffect(const CameraEffect& other);
    ~CameraEffect() override;

    /// The main effect material; the sensor sets it.
    engine::Material* material = nullptr;
    /// Further materials drawn after it, each from the source picture into the destination.
    std::vector<engine::AssetRef<engine::Material>> additionalMaterials;
    /// The camera whose picture and depth it reads; its own object's camera when empty.
    engine::Ref<engine::Camera> cameraForDepth;

    /// The inverse of (projection × world-to-camera) of the camera for a picture of that aspect.
    glm::mat4 ViewProjectInverse(float aspect) const;
    /// Whether the camera carries the effect's pass now.
    bool IsAttached() const { return _attachedTo != nullptr; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    class Pass;
    void Render(const engine::RenderTexture& source, engine::RenderTarget& destination,
                const engine::ImageEffectContext& context);
    void Detach();

    std::shared_ptr<Pass> _pass;
    engine::Ref<engine::Camera> _attachedTo;
};

}  // namespace game
