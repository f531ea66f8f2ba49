#pragma once
// Hides an item's scan outline again once its ScanTime countdown has run out.

#include "engine/ecs/Ecs.h"
#include "game/core/Providers.h"
#include "game/core/Timer.h"
#include "game/flow/LevelComponents.h"

namespace game {

class ScanTimeSystem : public engine::ecs::IRunSystem {
public:
    void Run() override;

private:
    engine::ecs::Filter<engine::ecs::Inc<ItemProvider, InitedMarker, TimerDoneEvent<ScanTimer>>> _faded;
};

}  // namespace game
