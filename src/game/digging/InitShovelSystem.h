#pragma once
// Sets a freshly spawned shovel up, once: its configuration, where its digging starts counting from, its
// brush at the size of the shovel level, its bar and "Size" label, its scanner sensor (given the camera's
// reveal effect), and the joystick's control of it.

#include "engine/ecs/Ecs.h"
#include "game/core/Providers.h"
#include "game/data/SharedData.h"
#include "game/flow/LevelComponents.h"

namespace game {

class InitShovelSystem : public engine::ecs::IRunSystem {
public:
    void Run() override;

private:
    engine::ecs::Inject<SharedData> _data;
    engine::ecs::Filter<engine::ecs::Inc<PlayerTagProvider>, engine::ecs::Exc<InitedMarker>> _shovels;
};

/// "Size N" for a shovel level (levels count from 0, sizes from 1).
std::string ShovelSizeText(int shovelLevel);

}  // namespace game
