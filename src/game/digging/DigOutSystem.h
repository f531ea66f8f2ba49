#pragma once
// The dig animation's carve, and the test of what is dug out. While digging is possible and a shovel exists:
// each carve makes the diggable dig under the shovel, with a puff of dust and a spray of soil; every
// CheckItemsDigOutInterval the buried objects near the shovel are tested, and one is dug out when no ground
// is left over (or just under) any of its corner points. A dug-out item jumps out of the ground; one the
// level asks for then sends its icon flying to its counter, where its arrival lowers the count and asks for
// the goal check, the others shrink away. Decor pops out by physics.

#include <glm/vec3.hpp>

#include "engine/ecs/Ecs.h"
#include "engine/time/Clock.h"
#include "game/core/PrefabFactory.h"
#include "game/core/Providers.h"
#include "game/data/SharedData.h"
#include "game/digging/DiggingComponents.h"
#include "game/flow/LevelComponents.h"
#include "game/services/AudioService.h"
#include "game/services/CameraService.h"
#include "game/services/VfxService.h"
#include "game/services/VibrationService.h"
#include "game/ui/framework/GameUI.h"

namespace game {

class ItemData;

class DigOutSystem : public engine::ecs::IRunSystem {
public:
    void Run() override;

    /// No ground from 7 above to 2 below the point (on the ground's layers).
    bool IsObjectDugOut(const glm::vec3& point) const;

private:
    engine::SceneObject* FirstShovel();
    void DigItems();
    void DigDecor();
    void DigOut(engine::ecs::Entity item, engine::SceneObject& object);
    void SpawnItemIcon(const glm::vec3& position, ItemData& item);
    void Arrive(engine::ecs::Entity icon, ItemData& item);

    engine::ecs::Inject<SharedData> _data;
    engine::ecs::Inject<engine::ecs::World> _world;
    engine::ecs::Inject<GameUI> _gameUI;
    engine::ecs::Inject<VfxService> _vfxService;
    engine::ecs::Inject<PrefabFactory> _prefabFactory;
    engine::ecs::Inject<VibrationService> _vibrationService;
    engine::ecs::Inject<AudioService> _audioService;
    engine::ecs::Inject<CameraService> _cameraService;
    engine::ecs::Inject<engine::Clock> _clock;
    engine::ecs::Filter<engine::ecs::Inc<DigOutRequest>> _requests;
    engine::ecs::Filter<engine::ecs::Inc<ExplosionRequest>> _explosions;
    engine::ecs::Filter<engine::ecs::Inc<ShovelProvider>> _shovels;
    engine::ecs::Filter<engine::ecs::Inc<ItemProvider, ItemDataComponent>, engine::ecs::Exc<FoundState>>
        _items;
    engine::ecs::Filter<engine::ecs::Inc<DecorProvider>, engine::ecs::Exc<FoundState>> _decor;

    /// Seconds since the last test, and since the last icon flight started.
    float _timer = 0;
    float _resetTimer = 0;
};

}  // namespace game
