/*
 * Brings scene objects, hint images and camera views into line with one mode. Awake picks the mode
 * and hands it to Apply, which switches the object lists, then the image colours, then the
 * cameras, and in Release also clears the fixed level in the shared static data. GetNormalFOV
 * works the other way round and records the camera views that Apply later starts from.
 */
#include "game/debug/AppModeController.h"

#include <utility>
#include <vector>

#include "engine/log/Log.h"
#include "engine/scene/Reflection.h"
#include "engine/ui/Ui.h"
#include "game/data/SharedData.h"
#include "game/data/StaticData.h"

namespace game {
namespace {

// Hint images are a little see-through in the shipped layout and gone in recordings.
constexpr engine::Color kHintImageColor{1, 1, 1, 0.75f};
// Alpha 0 hides the image while its object stays active.
constexpr engine::Color kRecordingImageColor{1, 1, 1, 0};
// Narrow cameras (close-ups) keep their view in recordings.
constexpr float kWideCameraFov = 5;

void SetActive(const std::vector<engine::Ref<engine::SceneObject>>& objects, bool active) {
    for (const auto& object : objects) {
        if (engine::SceneObject* o = object.Get()) {
            o->SetActive(active);
        }
    }
}

}  // namespace

void AppModeController::Awake() {
    Apply(BuildMode::RequestedAppMode().value_or(AppMode));
}

void AppModeController::Apply(game::AppMode mode) {
    // A short list is reported but does not stop the layout: the camera loop below ends at the
    // shorter of the two lists.
    if (NormalFOV.size() < Cameras.size()) {
        engine::Log::Error(
            "AppModeController: NormalFOV needs an entry for every camera; the cameras without one "
            "keep their view");
    }
    // Every list but the mode's own goes off first, so an object in two lists ends as the mode wants it.
    const std::pair<std::vector<engine::Ref<engine::SceneObject>>*, game::AppMode> lists[] = {
        {&ForRelease, game::AppMode::Release},
        {&ForDebug, game::AppMode::Debug},
        {&ForRecording, game::AppMode::Creative},
    };
    for (const auto& [objects, owner] : lists) {
        if (owner != mode) {
            SetActive(*objects, false);
        }
    }
    for (const auto& [objects, owner] : lists) {
        if (owner == mode) {
            SetActive(*objects, true);
        }
    }
    const bool creative = mode == game::AppMode::Creative;
    for (const auto& image : ForRecordingImages) {
        if (engine::ui::Image* i = image.Get()) {
            i->Color = creative ? kRecordingImageColor : kHintImageColor;
        }
    }
    for (size_t i = 0; i < Cameras.size() && i < NormalFOV.size(); ++i) {
        engine::camera::VirtualCamera* camera = Cameras[i].Get();
        if (!camera) {
            continue;
        }
        if (!creative) {
            camera->FieldOfView = NormalFOV[i];
        } else if (camera->FieldOfView > kWideCameraFov) {
            // The test looks at the camera's current view, but the new value starts from
            // NormalFOV, so applying Creative twice does not widen twice. With a normal view of 40
            // and a change of 10, both passes give 50. A camera at 5 or below is left alone.
            camera->FieldOfView = NormalFOV[i] + CreativeCameraChangeValue;
        }
    }
    // No fixed level in shipped builds.
    if (mode == game::AppMode::Release && Data && Data->StaticData) {
        // This depends on the mode, not the build kind, so a development build run in Release
        // loses its fixed level as well. Applying another mode later does not bring the old value
        // back.
        Data->StaticData->AlwaysLoadWorldId = -1;
    }
}

// Call it while the cameras have their normal views; after Creative has been applied it would
// record the widened ones. An empty camera slot keeps its old entry, or 0 if the resize has just
// added it.
void AppModeController::GetNormalFOV() {
    NormalFOV.resize(Cameras.size());
    for (size_t i = 0; i < Cameras.size(); ++i) {
        if (engine::camera::VirtualCamera* camera = Cameras[i].Get()) {
            NormalFOV[i] = camera->FieldOfView;
        }
    }
}

/// Registers the authored types of this file with the reflection registry.
void RegisterAppModeControllerTypes() {
    engine::RegisterComponent<AppModeController>("AppModeController")
        .Field("AppMode", &AppModeController::AppMode)
        .Field("Data", &AppModeController::Data)
        .Field("CreativeCameraChangeValue", &AppModeController::CreativeCameraChangeValue)
        .Field("Cameras", &AppModeController::Cameras)
        .Field("NormalFOV", &AppModeController::NormalFOV)
        .Field("ForRelease", &AppModeController::ForRelease)
        .Field("ForRecording", &AppModeController::ForRecording)
        .Field("ForRecordingImages", &AppModeController::ForRecordingImages)
        .Field("ForDebug", &AppModeController::ForDebug);
}

}  // namespace game
