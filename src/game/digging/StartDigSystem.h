#pragma once
// Starts the shovel's dig animation every time the shovel has travelled DigInterval over the ground since the
// last one: the rhythm of digging follows the distance driven, not the time, and a standing shovel does not
// dig.

#include "engine/ecs/Ecs.h"
#include "game/core/Providers.h"
#include "game/digging/DiggingComponents.h"

namespace game {

class StartDigSystem : public engine::ecs::IRunSystem {
public:
    void Run() override;

private:
    engine::ecs::Filter<engine::ecs::Inc<ShovelProvider, ShovelLastDigPosition>> _shovels;
};

}  // namespace game
