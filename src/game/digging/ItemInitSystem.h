#pragma once
// Gives every new buried item what it is, once: an item spawned by the level knows already; one that stands
// in a scene or a template as it is takes the catalogue item whose template bears its object's name (the last
// match wins), and one that matches none becomes the tutorial item.

#include "engine/ecs/Ecs.h"
#include "game/core/Providers.h"
#include "game/data/SharedData.h"
#include "game/flow/LevelComponents.h"

namespace game {

class ItemInitSystem : public engine::ecs::IRunSystem {
public:
    void Run() override;

private:
    engine::ecs::Inject<SharedData> _data;
    engine::ecs::Filter<engine::ecs::Inc<ItemProvider>, engine::ecs::Exc<InitedMarker>> _items;
};

}  // namespace game
