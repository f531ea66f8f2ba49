/*
 * Handles both ends of the booster in one pass: the first loop switches it on, the second switches
 * it off. They are linked only by the countdown entity made in the first loop, whose done event
 * the second one waits for.
 */
#include "game/digging/SpeedUpShovelBoosterSystem.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "game/data/Animations.h"
#include "game/data/BoosterData.h"
#include "game/data/Sounds.h"
#include "game/data/StaticData.h"
#include "game/digging/BoosterShovel.h"

namespace game {

void SpeedUpShovelBoosterSystem::Run() {
    engine::ecs::Entity shovel = FirstShovel(_shovels);
    // Without a living shovel the requests keep their component and are taken up in a later run.
    if (!shovel.IsAlive()) {
        return;
    }
    const ShovelProvider& parts = shovel.Get<ShovelProvider>();
    engine::anim::Animator* animator = shovel.Get<AnimatorProvider>().Value.Get();
    for (engine::ecs::Entity request : _requests) {
        if (request.Get<UseBoosterRequest>().Type != BoosterType::SpeedUp) {
            continue;
        }
        const BoosterData& booster = *_data->StaticData->BoosterByType.At(BoosterType::SpeedUp);
        if (animator) {
            // The factor is set, not multiplied in: with a Value of 2, a second request during the
            // boost leaves the pace at 2, not 4.
            animator->SetFloat(Animations::DigMultiplier, booster.Value);
        }
        if (parts.WindlinesVfx) {
            parts.WindlinesVfx->Play();
        }
        if (parts.UpgradeVfxPoint) {
            _vfxService->CreateVFX(_data->StaticData->PrefabData.SpeedUpUpgradeVfxPrefab,
                                   parts.UpgradeVfxPoint->Position(), glm::quat(1, 0, 0, 0), nullptr);
        }
        // The countdown gets an entity of its own, so it does not hang on the request, which loses
        // its component next.
        _world->NewEntity().Get<Timer<EndSpeedUpShovelBoosterTimer>>().Value = booster.WorkingTime;
        request.Del<UseBoosterRequest>();
    }
    for ([[maybe_unused]] engine::ecs::Entity ended : _ended) {
        if (animator) {
            animator->SetFloat(Animations::DigMultiplier, 1.0f);
        }
        if (parts.WindlinesVfx) {
            parts.WindlinesVfx->Stop();
        }
        _audioService->Play(Sounds::DisablePowerUpSound);
    }
}

}  // namespace game
