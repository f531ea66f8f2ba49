#pragma once
// Turns the floating world texts and status canvases to face the same way as the camera, every frame.

#include "engine/ecs/Ecs.h"
#include "game/core/Providers.h"
#include "game/data/SharedData.h"
#include "game/services/CameraService.h"

namespace game {

class RotateWorldUiSystem : public engine::ecs::IRunSystem {
public:
    void Run() override;

private:
    engine::ecs::Inject<SharedData> _data;
    engine::ecs::Inject<CameraService> _cameraService;
    engine::ecs::Filter<engine::ecs::Inc<WorldUiTextProvider>> _texts;
    engine::ecs::Filter<engine::ecs::Inc<StateCanvasProvider>> _canvases;
};

}  // namespace game
