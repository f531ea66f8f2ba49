/*
 * Plugs the virtual cameras into the host: it registers their types, advances the brains each
 * frame and answers the camera query.
 */
#include "engine/camera/CameraModule.h"

#include <memory>
#include <mutex>

#include "engine/camera/Cameras.h"
#include "engine/core/Automation.h"
#include "engine/time/Clock.h"

namespace engine {

namespace camera {
void RegisterVirtualCameraTypes();
void RegisterCameraBrainTypes();
void RegisterCameraBlendTypes();
void RegisterImpulseSourceTypes();
}  // namespace camera

void RegisterCameraModuleTypes() {
    // Repeated or concurrent calls register the types once; later callers wait until the first has
    // finished.
    static std::once_flag once;
    std::call_once(once, [] {
        camera::RegisterCameraBlendTypes();
        camera::RegisterVirtualCameraTypes();
        camera::RegisterCameraBrainTypes();
        camera::RegisterImpulseSourceTypes();
    });
}

Module CameraModule() {
    return {"camera", [](ModuleHost& host) -> std::shared_ptr<void> {
                RegisterCameraModuleTypes();
                // Both times are passed on because each brain chooses between them through
                // IgnoreTimeScale. The step and the query hold the host by reference, so it must
                // outlive them.
                host.AddStep(FrameStep::AfterLateUpdate, "cameras", [&host] {
                    camera::AdvanceCameras(host.GetScene(), host.Time().DeltaTime(),
                                           host.Time().UnscaledDeltaTime());
                });
                host.GetAutomation().AddQuery(
                    "camera", "get camera: the active virtual camera, its position and target",
                    [&host](const auto&) { return camera::DescribeCameras(host.GetScene()); });
                // The module keeps no state of its own; this is just a non-null placeholder.
                return std::make_shared<int>(0);
            }};
}

}  // namespace engine
