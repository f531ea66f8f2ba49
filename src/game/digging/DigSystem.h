#pragma once
// The dig animation's scrape, while digging is possible: the dig sound, and every buried object the shovel
// touches jolts (away from it sideways, toward it up and down) with a light buzz. Scrapes wait while the
// ground is not ready.

#include <glm/vec3.hpp>

#include "engine/ecs/Ecs.h"
#include "game/core/Providers.h"
#include "game/data/SharedData.h"
#include "game/digging/DiggingComponents.h"
#include "game/flow/LevelComponents.h"
#include "game/services/AudioService.h"
#include "game/services/VibrationService.h"

namespace game {

class DigSystem : public engine::ecs::IRunSystem {
public:
    void Run() override;

private:
    void DigItems(const glm::vec3& shovel);
    void DigDecor(const glm::vec3& shovel);
    void Touch(engine::Transform& object, const glm::vec3& shovel);

    engine::ecs::Inject<SharedData> _data;
    engine::ecs::Inject<VibrationService> _vibrationService;
    engine::ecs::Inject<AudioService> _audioService;
    engine::ecs::Filter<engine::ecs::Inc<DigRequest>> _requests;
    engine::ecs::Filter<engine::ecs::Inc<ShovelProvider>> _shovels;
    engine::ecs::Filter<engine::ecs::Inc<ItemProvider, ItemDataComponent>, engine::ecs::Exc<FoundState>>
        _items;
    engine::ecs::Filter<engine::ecs::Inc<DecorProvider>, engine::ecs::Exc<FoundState>> _decor;
};

/// The entity's scene object, or null when it has none.
engine::SceneObject* ObjectOf(engine::ecs::Entity entity);

}  // namespace game
