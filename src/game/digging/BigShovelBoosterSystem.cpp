/*
 * Handles both ends of the big-shovel booster on the first shovel: a use request enlarges the
 * brush and creates a countdown entity, and a finished countdown restores the brush. Requests for
 * other boosters are passed over and stay on their entities. Without a living shovel the run ends
 * at once, leaving the requests in place.
 */
#include "game/digging/BigShovelBoosterSystem.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/scene/SceneObject.h"
#include "game/data/BoosterData.h"
#include "game/data/Sounds.h"
#include "game/data/StaticData.h"
#include "game/digging/BoosterShovel.h"
#include "game/digging/DiggableBase.h"

namespace game {

void BigShovelBoosterSystem::Run() {
    engine::ecs::Entity shovel = FirstShovel(_shovels);
    if (!shovel.IsAlive()) {
        return;
    }
    const ShovelProvider& parts = shovel.Get<ShovelProvider>();
    engine::SceneObject* object = shovel.Get<GameObjectProvider>().Value.Get();
    for (engine::ecs::Entity request : _requests) {
        if (request.Get<UseBoosterRequest>().Type != BoosterType::BigShovel) {
            continue;
        }
        const BoosterData& booster = *_data->StaticData->BoosterByType.At(BoosterType::BigShovel);
        _audioService->Play(Sounds::BuffSound);
        if (parts.Diggable) {
            parts.Diggable->BigBrushSize(booster.Value);
        }
        if (parts.UpgradeVfxPoint) {
            _vfxService->CreateVFX(_data->StaticData->PrefabData.UpgradeVfxPrefab,
                                   parts.UpgradeVfxPoint->Position(), glm::quat(1, 0, 0, 0), nullptr);
        }
        // The countdown gets an entity of its own, so a second use starts a second countdown
        // instead of resetting the first.
        _world->NewEntity().Get<Timer<EndBigShovelBoosterTimer>>().Value = booster.WorkingTime;
        if (object) {
            PunchShovelScale(object->GetTransform(), 0.5f);
        }
        // Left on the entity, the request would be applied again on the next run.
        request.Del<UseBoosterRequest>();
    }
    for ([[maybe_unused]] engine::ecs::Entity ended : _ended) {
        _audioService->Play(Sounds::DisablePowerUpSound);
        if (parts.Diggable) {
            parts.Diggable->RestoreBrushSize();
        }
        if (object) {
            PunchShovelScale(object->GetTransform(), -0.5f);
        }
    }
}

}  // namespace game
