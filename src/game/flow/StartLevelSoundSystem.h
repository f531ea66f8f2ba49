#pragma once
// Takes the level's world-sound request; no sound starts here (the gameplay music starts once the terrain is
// ready).

#include "engine/ecs/Ecs.h"
#include "game/core/Timer.h"
#include "game/flow/LevelComponents.h"

namespace game {

class StartLevelSoundSystem : public engine::ecs::IRunSystem {
public:
    void Run() override;

private:
    engine::ecs::Filter<engine::ecs::Inc<StartWorldSoundRequest>, engine::ecs::Exc<Timer<DelayTimer>>>
        _requests;
};

}  // namespace game
