/*
 * Answers a level-up request by bringing the shovel's brush, bar, label, camera and effects in
 * line with the runtime data. It only reads the level and size, so they must already be raised
 * when the request is handled. Parts that are not set are skipped one by one.
 */
#include "game/digging/ShovelLevelUpSystem.h"

#include "engine/scene/SceneObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Ui.h"
#include "game/data/BalanceData.h"
#include "game/data/RuntimeData.h"
#include "game/data/Sounds.h"
#include "game/data/StaticData.h"
#include "game/digging/DiggableBase.h"
#include "game/digging/InitShovelSystem.h"

namespace game {

namespace {

// Puts the transform's running tweens back and punches its scale by half of it.
void Punch(engine::Transform& transform, float duration) {
    if (auto* tweens = engine::tween::SceneTweens(transform.GetObject())) {
        // The reset must come before the scale is read. Otherwise a punch caught at 1.2 on its way
        // back to 1 would give a strength of 0.6 instead of 0.5, and repeated level-ups would
        // build on each other.
        tweens->ResetTweensOf(transform);
        tweens->PunchScale(transform, 0.5f * transform.LocalScale(), duration, 2, 0.5f);
    }
}

}  // namespace

void ShovelLevelUpSystem::Run() {
    RuntimeData& runtime = *_data->RuntimeData;
    for (engine::ecs::Entity request : _requests) {
        for (engine::ecs::Entity shovel : _shovels) {
            const ShovelProvider& parts = shovel.Get<ShovelProvider>();
            if (parts.Diggable) {
                parts.Diggable->ChangeBrushSize(runtime.GetShovelSize() *
                                                _data->BalanceData->SizeShovelDigCoef);
            }
            if (parts.LevelProgressBar) {
                // The bar's fill tween toward the level just left must not refill the bar.
                if (auto* tweens = engine::tween::SceneTweens(parts.LevelProgressBar->GetObject())) {
                    // This tween is looked up by the address of the bar component, not by a
                    // transform as in the punch above.
                    tweens->KillTweensOf(static_cast<const void*>(parts.LevelProgressBar.Get()));
                }
                parts.LevelProgressBar->SetFillAmount(0.0f);
            }
            if (parts.LevelText) {
                // Level 3 reads "Size 4".
                parts.LevelText->SetText(ShovelSizeText(runtime.ShovelLevel));
            }
            if (parts.ShovelCanvas) {
                Punch(parts.ShovelCanvas->GetTransform(), 0.15f);
            }
            const auto* object = shovel.TryGet<GameObjectProvider>();
            // The sound and the camera change depend on the scene object too; the bar, label and
            // upgrade effect do not.
            if (object && object->Value) {
                engine::Transform& transform = object->Value->GetTransform();
                Punch(transform, 0.5f);
                _audioService->Play(Sounds::PowerUpSound);
                engine::Ref<engine::Transform> target(&transform);
                _cameraService->SetShovelCamera(runtime.ShovelLevel, target, target, false);
            }
            if (parts.UpgradeVfxPoint) {
                // The quaternion is the identity, w first, so the effect appears unrotated at the
                // point's position.
                _vfxService->CreateVFX(_data->StaticData->PrefabData.UpgradeVfxPrefab,
                                       parts.UpgradeVfxPoint->Position(), glm::quat(1, 0, 0, 0), nullptr);
            }
            // Removed only after a shovel has been updated, so a request that finds no shovel
            // waits for a later run.
            request.Del<LevelUpRequest>();
        }
    }
}

}  // namespace game
