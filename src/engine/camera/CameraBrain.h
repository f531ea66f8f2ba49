#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/camera/CameraBlend.h"
#include "engine/camera/CameraPose.h"
#include "engine/camera/CameraRegistry.h"
#include "engine/scene/Object.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/SceneComponent.h"

namespace engine::camera {

class VirtualCamera;

/// The director of a scene's virtual cameras, on (or next to) the rendering camera object. Each update it
/// moves the live virtual cameras, shows the one with the highest priority (of equal ones, the most recently
/// activated), blends from the previous one when that changes, adds the shake of the impulses in progress,
/// and puts the result on its own transform and into the field-of-view sink. One per scene.
///
/// It runs in the after-frame step (AdvanceCameras), on scaled time unless IgnoreTimeScale is set.
class CameraBrain : public SceneComponent {
public:
    /// The blend used for any change no custom rule covers.
    CameraBlend DefaultBlend;
    /// Blends for particular changes. The most specific rule wins: exact from and to, then any camera to
    /// this one, then this one to any camera, then any to any.
    std::vector<CameraBlendRule> CustomBlends;
    /// Run on real time, so blends, damping and shakes keep going while the game is paused (menus).
    bool IgnoreTimeScale = false;
    /// How strongly impulses shake this view (0 = not at all).
    float ImpulseGain = 1.0f;

    /// Receives the output field of view each update; when unset, a rendering Camera on the brain's object
    /// takes it.
    std::function<void(float)> FieldOfViewSink;
    /// Told when the shown camera changes (either side may be null).
    std::function<void(VirtualCamera* from, VirtualCamera* to)> ActiveCameraChanged;

    CameraBrain() = default;
    CameraBrain(const CameraBrain& other);
    ~CameraBrain() override;

    /// The camera being shown (the destination while blending), or null.
    VirtualCamera* ActiveCamera() const { return _active.Get(); }
    /// True while a blend between two cameras is under way.
    bool IsBlending() const { return _blend.Running; }
    /// Share of the blend time that has passed (0..1); 1 when not blending.
    float BlendProgress() const;
    /// The eased weight of the destination in the blend (0..1); 1 when not blending.
    float BlendWeight() const;
    /// The camera a blend started from, or null when it started mid-blend or the camera is gone.
    VirtualCamera* BlendSource() const { return _blend.Running ? _blend.FromCamera.Get() : nullptr; }
    /// The blend in progress (meaningful while IsBlending()).
    const CameraBlend& CurrentBlend() const { return _blend.Blend; }

    /// The pose shown after the last update, shake included.
    const CameraPose& Output() const { return _output; }
    glm::vec3 OutputPosition() const { return _output.Position; }
    glm::quat OutputRotation() const { return _output.Rotation; }
    float OutputFieldOfView() const { return _output.FieldOfView; }
    /// True once the brain has shown a camera.
    bool HasOutput() const { return _hasOutput; }

    /// The blend for a change from `from` to `to` (from may be null).
    CameraBlend ResolveBlend(const VirtualCamera* from, const VirtualCamera& to) const;

    /// One update: picks the camera, advances the blend and the impulses by the brain's time
    /// (`scaledDelta`, or `unscaledDelta` when ignoring the time scale) and writes the output.
    void ManualUpdate(float scaledDelta, float unscaledDelta);

    /// The state for the automation query "get camera": the shown camera's path and target, the output
    /// pose, the blend and the live cameras.
    Json Describe() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Blend {
        bool Running = false;
        // Read every update while it exists; empty when the blend started from a frozen pose.
        Ref<VirtualCamera> FromCamera;
        CameraPose From;
        CameraBlend Blend;
        float Elapsed = 0.0f;
    };

    CameraRegistry* Registry();
    void ChangeCamera(VirtualCamera* next);
    ImpulseShake AdvanceImpulses(float deltaTime, const glm::vec3& listener);
    void ReleaseRegistry();

    // Set when this brain installed the scene's registry; handed on to another brain when this one goes.
    std::unique_ptr<CameraRegistry> _ownedRegistry;
    Ref<VirtualCamera> _active;
    Blend _blend;
    CameraPose _base;
    CameraPose _output;
    bool _hasOutput = false;
    // A camera was shown last update (tells a destroyed active camera from never having had one).
    bool _showing = false;
    std::vector<VirtualCamera*> _liveScratch;
};

}  // namespace engine::camera
