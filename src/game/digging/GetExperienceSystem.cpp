/*
 * Pays each experience request out to the shovel: adds the points to the runtime data, then
 * updates the floating text, bar and label, and last checks for a level-up. The order matters: the
 * display uses the level before the raise, and the bar's goal is worked out before the threshold
 * is subtracted. Growing the shovel is left to whoever handles LevelUpRequest.
 */
#include "game/digging/GetExperienceSystem.h"

#include <fmt/format.h>

#include "engine/scene/SceneObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Ui.h"
#include "game/data/RuntimeData.h"
#include "game/data/StaticData.h"
#include "game/digging/InitShovelSystem.h"

namespace game {

namespace {
// The shovel's last level.
constexpr int kLastShovelLevel = 9;
constexpr float kBarSeconds = 0.5f;
// How far above the found item its "+N" shows: low enough that the close digging cameras see it rise.
constexpr float kTextHeight = 2.0f;
}  // namespace

void GetExperienceSystem::Run() {
    RuntimeData& runtime = *_data->RuntimeData;
    for (engine::ecs::Entity request : _requests) {
        for (engine::ecs::Entity shovel : _shovels) {
            const GetExperienceRequest experience = request.Get<GetExperienceRequest>();
            runtime.ShovelExp += static_cast<float>(experience.Value);
            _worldTextService->CreateWorldTextWithFadeAndSettings(
                _data->StaticData->PrefabData.WorldUiPrefab, fmt::format("+{}", experience.Value),
                experience.Position + glm::vec3(0, kTextHeight, 0), glm::quat(1, 0, 0, 0), nullptr);
            const ShovelProvider& parts = shovel.Get<ShovelProvider>();
            const int threshold = runtime.ExperienceToLevel(runtime.ShovelLevel);
            if (parts.LevelProgressBar) {
                engine::ui::Image& bar = *parts.LevelProgressBar;
                if (auto* tweens = engine::tween::SceneTweens(bar.GetObject())) {
                    // With 13 points and a threshold of 10 the goal is 1.3, capped below to 1 so
                    // the bar just fills; a threshold of zero gives a full bar instead of a
                    // division by zero.
                    const float goal =
                        threshold > 0 ? runtime.ShovelExp / static_cast<float>(threshold) : 1.0f;
                    tweens
                        ->To<float>([&bar] { return bar.FillAmount; },
                                    [&bar](float v) { bar.SetFillAmount(v); }, std::min(goal, 1.0f),
                                    kBarSeconds)
                        .SetTarget(&bar)
                        .SetLink(bar);
                }
            }
            if (parts.LevelText) {
                parts.LevelText->SetText(ShovelSizeText(runtime.ShovelLevel));
            }
            if (parts.ShovelCanvas) {
                engine::Transform& canvas = parts.ShovelCanvas->GetTransform();
                if (auto* tweens = engine::tween::SceneTweens(canvas.GetObject())) {
                    // Earlier tweens on the canvas are reset first, so finds in quick succession
                    // do not pile punches on each other.
                    tweens->ResetTweensOf(canvas);
                    tweens->PunchScale(canvas, glm::vec3(0.5f), 0.15f, 2, 0.5f);
                }
            }
            // Levels up to 8 can rise, which makes 9 the last. With 13 points against 10, 3 carry
            // over; at level 9 points keep adding up and none are taken off.
            if (runtime.ShovelExp >= static_cast<float>(threshold) &&
                runtime.ShovelLevel <= kLastShovelLevel - 1) {
                runtime.ShovelExp -= static_cast<float>(threshold);
                runtime.ShovelLevel += 1;
                _world->NewEntity().Get<LevelUpRequest>();
            }
            request.Del<GetExperienceRequest>();
        }
    }
}

}  // namespace game
