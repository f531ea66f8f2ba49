#pragma once
// Turns a dug-out item into a found one, once: it leaves the digging, and its points go to the shovel as
// experience, shown where the item has got to one frame into its jump.

#include "engine/ecs/Ecs.h"
#include "game/data/SharedData.h"
#include "game/digging/DiggingComponents.h"

namespace game {

class ItemFoundSystem : public engine::ecs::IRunSystem {
public:
    void Run() override;

private:
    engine::ecs::Inject<SharedData> _data;
    engine::ecs::Inject<engine::ecs::World> _world;
    engine::ecs::Filter<engine::ecs::Inc<ItemFoundRequest>> _requests;
};

}  // namespace game
