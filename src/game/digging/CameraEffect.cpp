/*
 * Draws materials over a camera's picture through a small pass object that the camera and this
 * component share. OnEnable chooses the camera, makes the pass once and adds it; OnDisable and
 * OnDestroy take it off again. In between, the pass forwards each picture to Render. The pass
 * points back without owning, so the destructor clears that pointer in case the camera still holds
 * the pass.
 */
#include "game/digging/CameraEffect.h"

#include <glm/matrix.hpp>

#include "engine/log/Log.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"

namespace game {

namespace {

constexpr const char* kMatrixParameter = "_ViewProjectInverse";

}  // namespace

/// What the camera runs: it hands each picture to the effect component.
class CameraEffect::Pass : public engine::ImageEffect {
public:
    explicit Pass(CameraEffect& owner) : _owner(&owner) {}
    void Render(const engine::RenderTexture& source, engine::RenderTarget& destination,
                const engine::ImageEffectContext& context) override {
        if (_owner) {
            _owner->Render(source, destination, context);
        }
    }
    void Forget() { _owner = nullptr; }

private:
    // Null once the component is gone; the pass then draws nothing.
    CameraEffect* _owner;
};

// The pass and the attachment are left out: a shared pass would hand its pictures to the original,
// so a copy starts detached and makes its own when enabled.
CameraEffect::CameraEffect(const CameraEffect& other)
    : engine::SceneComponent(other),
      material(other.material),
      additionalMaterials(other.additionalMaterials),
      cameraForDepth(other.cameraForDepth) {}

CameraEffect::~CameraEffect() {
    if (_pass) {
        _pass->Forget();
    }
}

// Projection × world-to-camera takes a world point to clip space, so the inverse lets a shader
// turn a pixel and its depth back into a world position. Without a camera the result is the
// identity.
glm::mat4 CameraEffect::ViewProjectInverse(float aspect) const {
    const engine::Camera* camera = cameraForDepth.Get();
    if (!camera) {
        camera = GetObject().GetComponent<engine::Camera>();
    }
    return camera ? glm::inverse(camera->ProjectionMatrix(aspect) * camera->WorldToCameraMatrix())
                  : glm::mat4(1.0f);
}

void CameraEffect::OnEnable() {
    if (!cameraForDepth) {
        cameraForDepth = engine::Ref<engine::Camera>(GetObject().GetComponent<engine::Camera>());
    }
    if (!cameraForDepth) {
        engine::Log::Warning("CameraEffect on '" + GetObject().Path() + "' has no camera to draw on");
        return;
    }
    // The camera's depth texture is always drawn; joining the camera's effects is all the pass needs.
    if (!_pass) {
        _pass = std::make_shared<Pass>(*this);
    }
    cameraForDepth->AddEffect(_pass);
    // Remembered separately, so that Detach takes the pass off the camera that received it even if
    // cameraForDepth has changed since.
    _attachedTo = cameraForDepth;
}

void CameraEffect::OnDisable() {
    Detach();
}

void CameraEffect::OnDestroy() {
    Detach();
}

// May run twice, on disable and again on destroy: the first call empties _attachedTo, so the
// second removes nothing.
void CameraEffect::Detach() {
    if (_attachedTo && _pass) {
        _attachedTo->RemoveEffect(_pass.get());
    }
    _attachedTo.Reset();
}

void CameraEffect::Render(const engine::RenderTexture& source, engine::RenderTarget& destination,
                          const engine::ImageEffectContext& context) {
    const glm::ivec2 size = destination.Size();
    // A 1920 × 1080 destination gives about 1.78; a height of zero gives 1 instead of a division
    // by zero.
    const float aspect = size.y > 0 ? static_cast<float>(size.x) / static_cast<float>(size.y) : 1.0f;
    const glm::mat4 inverse = ViewProjectInverse(aspect);
    if (material) {
        material->SetMatrix(kMatrixParameter, inverse);
    }
    context.Render->Blit(source, destination, material, &context);
    for (const engine::AssetRef<engine::Material>& extra : additionalMaterials) {
        if (engine::Material* m = extra.Get()) {
            m->SetMatrix(kMatrixParameter, inverse);
            context.Render->Blit(source, destination, m, &context);
        }
    }
}

/// Registers the authored types of this file with the reflection registry.
void RegisterCameraEffectTypes() {
    engine::RegisterComponent<CameraEffect>("CameraEffect")
        .Field("additionalMaterials", &CameraEffect::additionalMaterials)
        .Field("cameraForDepth", &CameraEffect::cameraForDepth);
}

}  // namespace game
