/*
 * Picks the scene's shown camera each update and turns it into one output pose. ManualUpdate
 * drives the work: it updates the live cameras, advances the blend, lets ChangeCamera react to a
 * new highest priority, then layers the impulse shake on top. Two poses are kept apart: _base is
 * the blended view without shake, from which later blends may start, and _output is what gets
 * written out. The camera list and impulses live in a registry shared through the scene, which one
 * brain creates on demand and owns until it hands it on or removes it.
 */
#include "engine/camera/CameraBrain.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/VirtualCamera.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace engine::camera {

namespace {

// A null camera, as when nothing was shown before, matches only "*".
bool Names(const std::string& pattern, const VirtualCamera* camera) {
    if (pattern == "*") {
        return true;
    }
    return camera && (pattern == camera->GetObject().Name() || pattern == camera->GetObject().Path());
}

Json PathOf(const Transform* t) {
    return t ? Json(t->GetObject().Path()) : Json(nullptr);
}

Json Vec(const glm::vec3& v) {
    return Json::array({v.x, v.y, v.z});
}

// Negative, NaN and infinite steps become 0, so a bad clock value cannot run blends backwards or
// spoil the elapsed time for good.
float Sanitised(float seconds) {
    return std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f;
}

}  // namespace

// Copies the settings and callbacks only. Registry ownership, the active camera, the running blend
// and the poses start fresh, so a copy shows its first camera without blending.
CameraBrain::CameraBrain(const CameraBrain& other)
    : SceneComponent(other),
      DefaultBlend(other.DefaultBlend),
      CustomBlends(other.CustomBlends),
      IgnoreTimeScale(other.IgnoreTimeScale),
      ImpulseGain(other.ImpulseGain),
      FieldOfViewSink(other.FieldOfViewSink),
      ActiveCameraChanged(other.ActiveCameraChanged) {}

// Does nothing when OnDestroy has already released the registry, because ownership is empty by
// then.
CameraBrain::~CameraBrain() {
    ReleaseRegistry();
}

void CameraBrain::Awake() {
    Registry();
}

void CameraBrain::OnEnable() {
    if (CameraRegistry* registry = Registry()) {
        registry->AddBrain(*this);
    }
}

void CameraBrain::OnDisable() {
    Scene* scene = GetScene();
    // Looks the service up directly, since Registry() would install a new one just to leave it.
    if (CameraRegistry* registry = scene ? scene->GetService<CameraRegistry>() : nullptr) {
        registry->RemoveBrain(*this);
    }
}

void CameraBrain::OnDestroy() {
    ReleaseRegistry();
}

// Returns the scene's registry, installing one owned by this brain if there is none. Null only
// without a scene.
CameraRegistry* CameraBrain::Registry() {
    Scene* scene = GetScene();
    if (!scene) {
        return nullptr;
    }
    if (CameraRegistry* registry = scene->GetService<CameraRegistry>()) {
        return registry;
    }
    _ownedRegistry = std::make_unique<CameraRegistry>();
    scene->SetService<CameraRegistry>(_ownedRegistry.get());
    // Cameras that went live before there was a registry count as activated in hierarchy order.
    for (VirtualCamera* camera : scene->Each<VirtualCamera>()) {
        _ownedRegistry->Activated(*camera);
    }
    for (CameraBrain* brain : scene->Each<CameraBrain>()) {
        _ownedRegistry->AddBrain(*brain);
    }
    return _ownedRegistry.get();
}

void CameraBrain::ReleaseRegistry() {
    if (!_ownedRegistry) {
        return;
    }
    for (CameraBrain* brain : _ownedRegistry->Brains()) {
        // Moving the unique_ptr leaves the registry at the same address, so the pointer held by
        // the scene stays valid.
        if (brain != this && !brain->_ownedRegistry) {
            // The scene keeps the same registry, so live cameras and shakes in progress carry on.
            brain->_ownedRegistry = std::move(_ownedRegistry);
            return;
        }
    }
    Scene* scene = GetScene();
    // Clears the service before the registry is freed, or the scene would keep a dangling pointer.
    // A registry installed by someone else is left alone.
    if (scene && scene->GetService<CameraRegistry>() == _ownedRegistry.get()) {
        scene->SetService<CameraRegistry>(nullptr);
    }
    _ownedRegistry.reset();
}

float CameraBrain::BlendProgress() const {
    if (!_blend.Running) {
        return 1.0f;
    }
    // A running blend has a Time above 0, because ChangeCamera starts none for a cut.
    return std::min(1.0f, _blend.Elapsed / _blend.Blend.Time);
}

float CameraBrain::BlendWeight() const {
    return _blend.Running ? _blend.Blend.Weight(_blend.Elapsed) : 1.0f;
}

CameraBlend CameraBrain::ResolveBlend(const VirtualCamera* from, const VirtualCamera& to) const {
    // Rank: exact pair 4, any camera to this one 3, this one to any camera 2, any to any 1.
    const CameraBlendRule* best = nullptr;
    int bestRank = 0;
    for (const CameraBlendRule& rule : CustomBlends) {
        if (!Names(rule.From, from) || !Names(rule.To, &to)) {
            continue;
        }
        bool anyFrom = rule.From == "*";
        bool anyTo = rule.To == "*";
        int rank = !anyFrom && !anyTo ? 4 : anyFrom && !anyTo ? 3 : !anyFrom ? 2 : 1;
        // Strictly greater, so the earlier of two equally specific rules wins. For a change from A
        // to B, "*" to B (3) beats A to "*" (2), wherever each stands in the list.
        if (rank > bestRank) {
            best = &rule;
            bestRank = rank;
        }
    }
    return best ? best->Blend : DefaultBlend;
}

// Makes `next` the active camera and sets up the blend towards it. The first camera ever shown
// appears at once, as there is no earlier view to blend from.
void CameraBrain::ChangeCamera(VirtualCamera* next) {
    VirtualCamera* previous = _active.Get();
    _active = Ref<VirtualCamera>(next);
    if (!next) {
        // Nothing live: the view stays where it was.
        _blend.Running = false;
    } else if (_hasOutput) {
        CameraBlend blend = ResolveBlend(previous, *next);
        if (blend.IsCut()) {
            _blend.Running = false;
        } else {
            // A blend interrupted half way starts the new one from where the view is now, frozen there.
            bool fromCamera = previous && !_blend.Running;
            _blend.FromCamera = fromCamera ? Ref<VirtualCamera>(previous) : Ref<VirtualCamera>();
            // With no previous camera, or one destroyed meanwhile, the blend also starts from the
            // frozen _base.
            _blend.From = fromCamera ? previous->State() : _base;
            _blend.Blend = blend;
            _blend.Elapsed = 0.0f;
            _blend.Running = true;
        }
    }
    // Runs after the active camera and blend are set but before this update's pose is computed, so
    // Output() still returns the last update's pose here.
    if (ActiveCameraChanged) {
        ActiveCameraChanged(previous, next);
    }
}

// Sums the shakes felt at `listener` and drops expired ones. Sampling comes before ageing, so an
// impulse is first felt at the age it arrived with.
ImpulseShake CameraBrain::AdvanceImpulses(float deltaTime, const glm::vec3& listener) {
    ImpulseShake total;
    CameraRegistry* registry = Registry();
    if (!registry) {
        return total;
    }
    // With more than one brain only the first ages the shakes, so they do not run at double speed.
    CameraBrain* first = registry->FirstBrain();
    bool ages = !first || first == this;
    std::vector<ImpulseEvent>& impulses = registry->Impulses();
    for (size_t i = 0; i < impulses.size();) {
        ImpulseEvent& impulse = impulses[i];
        if (impulse.Expired()) {
            // The next impulse slides into slot i, so the index must not advance.
            impulses.erase(impulses.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        ImpulseShake shake = impulse.Sample(listener);
        total.Position += shake.Position;
        total.EulerDegrees += shake.EulerDegrees;
        if (ages) {
            impulse.Age += deltaTime;
        }
        ++i;
    }
    // Gain scales the sum alone; at 0 the impulses still age and expire.
    total.Position *= ImpulseGain;
    total.EulerDegrees *= ImpulseGain;
    return total;
}

void CameraBrain::ManualUpdate(float scaledDelta, float unscaledDelta) {
    float deltaTime = Sanitised(IgnoreTimeScale ? unscaledDelta : scaledDelta);
    CameraRegistry* registry = Registry();
    if (!registry) {
        return;
    }
    registry->CollectLiveCameras(_liveScratch);
    for (VirtualCamera* camera : _liveScratch) {
        camera->UpdateCameraState(deltaTime);
    }

    // Runs before a new camera is chosen, so a blend started below keeps Elapsed 0 for this update
    // and moves on in the next.
    if (_blend.Running) {
        _blend.Elapsed += deltaTime;
        if (_blend.Elapsed >= _blend.Blend.Time || !_active) {
            _blend.Running = false;
        }
    }
    if (_blend.Running) {
        // Follows a source camera that is still moving. If it has been destroyed, From keeps its
        // last pose.
        if (VirtualCamera* from = _blend.FromCamera.Get()) {
            _blend.From = from->State();
        }
    }

    VirtualCamera* next = registry->HighestPriority();
    // A shown camera that was destroyed reads empty: that is a change too.
    bool lostActive = !next && _showing;
    if (next != _active.Get() || lostActive) {
        // Brings _base up to this update's poses first, since ChangeCamera freezes it as the start
        // of the new blend; last update's value would make the view hitch.
        if (_blend.Running && _active) {
            _base = Lerp(_blend.From, _active->State(), BlendWeight());
        }
        ChangeCamera(next);
    }
    _showing = next != nullptr;

    if (VirtualCamera* active = _active.Get()) {
        // With a linear 2 second blend at Elapsed 0.5, the view is a quarter of the way from From
        // to the active camera.
        _base = _blend.Running ? Lerp(_blend.From, active->State(), BlendWeight()) : active->State();
        _hasOutput = true;
    }

    // Called before the check for output, so impulses age even while no camera has been shown. The
    // listener is the unshaken position, which keeps the shake from feeding back into itself.
    ImpulseShake shake = AdvanceImpulses(deltaTime, _base.Position);
    if (!_hasOutput) {
        return;
    }
    _output = _base;
    if (ImpulseGain != 0.0f) {
        _output.Position += shake.Position;
        if (shake.EulerDegrees != glm::vec3(0.0f)) {
            // Multiplying on the right turns the view about its own axes; normalising removes
            // rounding drift.
            _output.Rotation = glm::normalize(_output.Rotation * QuatFromEuler(shake.EulerDegrees));
        }
    }
    GetTransform().SetPositionAndRotation(_output.Position, _output.Rotation);
    if (FieldOfViewSink) {
        FieldOfViewSink(_output.FieldOfView);
    } else if (auto* camera = GetObject().GetComponent<engine::Camera>()) {
        // The rendering camera on the brain's own object shows the virtual camera's lens.
        camera->FieldOfView = _output.FieldOfView;
    }
}

// Reads the stored state without changing anything, so a query between updates reports the last
// one.
Json CameraBrain::Describe() const {
    Json out;
    const VirtualCamera* active = _active.Get();
    out["active"] = active ? Json(active->GetObject().Path()) : Json(nullptr);
    out["follow"] = PathOf(active ? active->Follow.Get() : nullptr);
    out["lookAt"] = PathOf(active ? active->LookAt.Get() : nullptr);
    // Follow takes precedence over LookAt when both are set.
    const Transform* target =
        active ? (active->Follow ? active->Follow.Get() : active->LookAt.Get()) : nullptr;
    out["target"] = PathOf(target);
    out["targetPosition"] = target ? Vec(target->Position()) : Json(nullptr);
    out["position"] = Vec(_output.Position);
    out["rotation"] = Vec(EulerFromQuat(_output.Rotation));
    out["fieldOfView"] = _output.FieldOfView;
    out["blending"] = _blend.Running;
    if (_blend.Running) {
        const VirtualCamera* from = _blend.FromCamera.Get();
        out["blend"] = Json{{"from", from ? Json(from->GetObject().Path()) : Json(nullptr)},
                            {"to", active ? Json(active->GetObject().Path()) : Json(nullptr)},
                            {"style", BlendStyleName(_blend.Blend.Style)},
                            {"time", _blend.Blend.Time},
                            {"progress", BlendProgress()},
                            {"weight", BlendWeight()}};
    } else {
        out["blend"] = nullptr;
    }
    out["ignoreTimeScale"] = IgnoreTimeScale;
    Json cameras = Json::array();
    Json impulses = 0;
    Scene* scene = GetScene();
    // No registry is created for a query; without one the camera list is empty and the impulse
    // count is 0.
    if (const CameraRegistry* registry = scene ? scene->GetService<CameraRegistry>() : nullptr) {
        for (const VirtualCamera* camera : registry->LiveCameras()) {
            cameras.push_back(Json{{"path", camera->GetObject().Path()}, {"priority", camera->Priority}});
        }
        // May include impulses that have run out but wait for the next update to be erased.
        impulses = registry->Impulses().size();
    }
    out["cameras"] = std::move(cameras);
    out["impulses"] = std::move(impulses);
    return out;
}

/// Registers the authored types of this file with the reflection registry.
void RegisterCameraBrainTypes() {
    // The two callbacks are not registered, so they have to be set from code.
    RegisterComponent<CameraBrain>("CameraBrain")
        .Field("DefaultBlend", &CameraBrain::DefaultBlend)
        .Field("CustomBlends", &CameraBrain::CustomBlends)
        .Field("IgnoreTimeScale", &CameraBrain::IgnoreTimeScale)
        .Field("ImpulseGain", &CameraBrain::ImpulseGain);
}

}  // namespace engine::camera
