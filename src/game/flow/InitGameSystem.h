#pragma once
// The game's start-up system: in its initialisation step it shows the main menu, starts the menu music,
// writes the money texts, points the menu camera and asks for the state Init. The first frame applies that
// request.

#include "engine/ecs/Ecs.h"
#include "game/data/SharedData.h"
#include "game/services/AudioService.h"
#include "game/services/CameraService.h"
#include "game/ui/framework/GameUI.h"

namespace game {

class InitGameSystem : public engine::ecs::IInitSystem {
public:
    void Init() override;

private:
    engine::ecs::Inject<engine::ecs::World> _world;
    engine::ecs::Inject<SharedData> _data;
    engine::ecs::Inject<GameUI> _gameUI;
    engine::ecs::Inject<AudioService> _audioService;
    engine::ecs::Inject<CameraService> _cameraService;
};

}  // namespace game
