/*
 * Switches between virtual cameras by activating one and deactivating the others, and describes
 * the result as JSON. SetCamera picks by type from a map and SetShovelCamera by index from a list;
 * both record the type and targets, activate the chosen camera and then turn off the rest.
 * SetCameraAtTime makes the switch later through a coroutine that checks a life token before it
 * touches the service. Describe lays the recorded state over the engine's own view of the cameras.
 */
#include "game/services/CameraService.h"

#include <stdexcept>
#include <string>

#include "engine/core/Automation.h"
#include "engine/host/ModuleHost.h"
#include "engine/render/Render.h"
#include "engine/scene/Scene.h"
#include "game/core/EntryPoint.h"
#include "game/core/ICoroutineRunner.h"

namespace game {
namespace {

using engine::Json;
using engine::Ref;
using engine::Transform;
using engine::camera::VirtualCamera;

// The service may be destroyed during the wait, so its reference is used only after the token
// proves it alive. The token is held weakly and the targets as Refs, so waiting keeps none of them
// in existence.
engine::Routine SetCameraAfter(CameraService& service, std::weak_ptr<engine::LifeToken> life, CameraType type,
                               Ref<Transform> follow, Ref<Transform> lookAt, float seconds) {
    co_await engine::WaitSeconds{seconds};
    if (std::shared_ptr<engine::LifeToken> alive = life.lock(); alive && alive->Alive) {
        service.SetCamera(type, follow, lookAt, true);
    }
}

template <class T>
T& Require(const Ref<T>& ref, const std::string& what) {
    // Turns an unset or destroyed reference into an exception that names the entry, before
    // anything dereferences it.
    T* target = ref.Get();
    if (!target) {
        throw engine::MissingReferenceError("CameraSceneData." + what + " is missing or has been destroyed");
    }
    return *target;
}

Json PathOf(const Transform* t) {
    return t ? Json(t->GetObject().Path()) : Json(nullptr);
}

Json Vec(const glm::vec3& v) {
    return Json::array({v.x, v.y, v.z});
}

}  // namespace

CameraService::CameraService(CameraSceneData& cameraSceneData, ICoroutineRunner& coroutineRunner)
    : _cameraSceneData(cameraSceneData), _coroutineRunner(coroutineRunner) {}

CameraService::~CameraService() {
    // Tells delayed switches still waiting that the service is gone, even if something else holds
    // the token at that moment.
    _life->Alive = false;
}

void CameraService::SetCamera(CameraType type, Ref<Transform> follow, Ref<Transform> lookAt, bool warp) {
    // 1.
    _currentCameraType = type;
    // Recorded before the lookup, so a call that throws below still changes the type and targets
    // that Describe reports.
    _currentFollowTarget = follow;
    _currentLookAtTarget = lookAt;
    // 2, 3.
    const Ref<VirtualCamera>* entry = _cameraSceneData.Cameras.Find(type);
    if (!entry) {
        throw KeyNotFoundError(std::string("CameraSceneData.Cameras has no camera for ") +
                               CameraTypeName(type));
    }
    // The new camera goes on before the others go off, so the switch has no moment with none
    // active. The returned reference is what the loops below spare.
    VirtualCamera& live = Activate(&Require(*entry, std::string("Cameras[") + CameraTypeName(type) + "]"),
                                   follow, lookAt, warp);
    // 4.
    for (const Ref<VirtualCamera>& camera : _cameraSceneData.ShovelCameras) {
        Deactivate(camera, live);
    }
    // 5.
    for (const auto& [key, camera] : _cameraSceneData.Cameras) {
        if (key != type) {
            Deactivate(camera, live);
        }
    }
}

void CameraService::SetShovelCamera(int index, Ref<Transform> follow, Ref<Transform> lookAt, bool warp) {
    // 1.
    _currentCameraType = CameraType::Level;
    _currentFollowTarget = follow;
    _currentLookAtTarget = lookAt;
    // 2, 3.
    const auto& shovelCameras = _cameraSceneData.ShovelCameras;
    // The negative test comes first because the cast would turn -1 into a huge number. With three
    // cameras, 0 to 2 are valid and 3 throws.
    if (index < 0 || static_cast<size_t>(index) >= shovelCameras.size()) {
        throw std::out_of_range("CameraSceneData.ShovelCameras has no camera for shovel level " +
                                std::to_string(index) + " (it holds " + std::to_string(shovelCameras.size()) +
                                ")");
    }
    VirtualCamera& live = Activate(
        &Require(shovelCameras[index], "ShovelCameras[" + std::to_string(index) + "]"), follow, lookAt, warp);
    // 4.
    for (const auto& [key, camera] : _cameraSceneData.Cameras) {
        Deactivate(camera, live);
    }
    // 5.
    for (const Ref<VirtualCamera>& camera : shovelCameras) {
        // The loop meets the chosen camera as well; Deactivate leaves it on because it is the one
        // to keep.
        Deactivate(camera, live);
    }
}

void CameraService::SetCameraAtTime(CameraType type, Ref<Transform> follow, Ref<Transform> lookAt,
                                    float seconds) {
    // No method here cancels a waiting switch, so when its time comes it replaces whatever camera
    // was chosen in between.
    _coroutineRunner.StartCoroutine(SetCameraAfter(*this, _life, type, follow, lookAt, seconds));
}

void CameraService::Shake() {
    engine::camera::ImpulseSource& source = Require(_cameraSceneData.ShakeSource, "ShakeSource");
    engine::Camera& camera = Require(_cameraSceneData.MainCamera, "MainCamera");
    // The length of the impulse's velocity is its amplitude: the source's authored strength.
    source.GenerateImpulse(camera.GetTransform().Forward() * source.Strength);
}

engine::Camera* CameraService::GetCamera() const {
    return _cameraSceneData.MainCamera.Get();
}

VirtualCamera* CameraService::GetCurrentVC() const {
    const Ref<VirtualCamera>* entry = _cameraSceneData.Cameras.Find(_currentCameraType);
    return entry ? entry->Get() : nullptr;
}

VirtualCamera& CameraService::Activate(VirtualCamera* camera, const Ref<Transform>& follow,
                                       const Ref<Transform>& lookAt, bool warp) {
    camera->GetObject().SetActive(true);
    // Deactivate switches off only the object, but a camera whose component is disabled would
    // still not work on an active object, so both are switched on.
    camera->SetEnabled(true);
    camera->Follow = follow;
    camera->LookAt = lookAt;
    // Runs after Follow is set, so the camera already has the target it is told about. The jump
    // passed is the offset from camera to target: a camera at (0, 5, -10) and a target at (0, 0,
    // 20) give (0, -5, 30). Without a follow target, warp has no effect.
    if (Transform* target = follow.Get(); warp && target) {
        camera->OnTargetObjectWarped(*target, target->Position() - camera->GetTransform().Position());
    }
    _liveCamera = Ref<VirtualCamera>(camera);
    return *camera;
}

void CameraService::Deactivate(const Ref<VirtualCamera>& camera, const VirtualCamera& keep) {
    // A camera listed under two entries stays live when one of them is the one being shown.
    if (VirtualCamera* c = camera.Get(); c && c != &keep) {
        c->GetObject().SetActive(false);
    }
}

Json CameraService::Describe() const {
    // The engine's view of the brain (shown camera, output pose, blend), with the game's switch on top.
    const engine::Camera* mainCamera = GetCamera();
    engine::Scene* scene = mainCamera ? mainCamera->GetScene() : nullptr;
    // Without a main camera or its scene, the engine's part is replaced by null entries, so the
    // keys are there either way.
    Json out =
        scene ? engine::camera::DescribeCameras(*scene) : Json{{"brain", nullptr}, {"active", nullptr}};
    if (!out.contains("blending")) {
        out["blending"] = false;
    }
    out["type"] = CameraTypeName(_currentCameraType);
    const VirtualCamera* live = _liveCamera.Get();
    out["camera"] = live ? Json(live->GetObject().Path()) : Json(nullptr);
    out["cameraPosition"] = live ? Vec(live->GetTransform().Position()) : Json(nullptr);
    out["cameraFollow"] = PathOf(_currentFollowTarget.Get());
    out["cameraLookAt"] = PathOf(_currentLookAtTarget.Get());

    // Collected from each camera's own IsLive, independently of _liveCamera, so the list can
    // differ from "camera". A camera listed under two entries appears twice.
    Json liveCameras = Json::array();
    auto list = [&liveCameras](const Ref<VirtualCamera>& ref) {
        if (const VirtualCamera* c = ref.Get(); c && c->IsLive()) {
            liveCameras.push_back(c->GetObject().Path());
        }
    };
    for (const auto& [key, camera] : _cameraSceneData.Cameras) {
        list(camera);
    }
    for (const Ref<VirtualCamera>& camera : _cameraSceneData.ShovelCameras) {
        list(camera);
    }
    out["live"] = std::move(liveCameras);
    return out;
}

void RegisterCameraQuery(engine::ModuleHost& engine) {
    engine.GetAutomation().AddQuery(
        "camera",
        "get camera: the live virtual camera, its position and targets, the blend, and the game's camera "
        "type",
        [&engine](const auto&) {
            // The entry point is looked up on each query, not at registration, so the answer
            // follows the current scene. Without an entry point or its camera service, the
            // engine's description is returned alone, without the game's type and targets.
            auto* entry = engine.GetScene().FindObjectOfType<EntryPoint>();
            if (const CameraService* service = entry ? entry->GetCameraService() : nullptr) {
                return service->Describe();
            }
            return engine::camera::DescribeCameras(engine.GetScene());
        });
}

}  // namespace game
