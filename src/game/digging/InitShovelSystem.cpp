/*
 * Prepares every shovel its filter yields: attaches the shared shovel data, records the starting
 * position and sets up brush, bar, label and sensor, skipping parts that are absent. Movement
 * control is switched on per shovel set up, so an empty filter leaves it as it was.
 */
#include "game/digging/InitShovelSystem.h"

#include <fmt/format.h>

#include "engine/scene/SceneObject.h"
#include "engine/ui/Ui.h"
#include "game/data/BalanceData.h"
#include "game/data/RuntimeData.h"
#include "game/data/SceneData.h"
#include "game/data/StaticData.h"
#include "game/digging/DiggableBase.h"
#include "game/digging/DiggingComponents.h"
#include "game/digging/SensorDetector.h"

namespace game {

// Levels count from zero but are shown from one: level 0 reads "Size 1" and level 9 "Size 10".
std::string ShovelSizeText(int shovelLevel) {
    return fmt::format("Size {}", shovelLevel + 1);
}

void InitShovelSystem::Run() {
    RuntimeData& runtime = *_data->RuntimeData;
    for (engine::ecs::Entity shovel : _shovels) {
        runtime.CurrentShovelData = _data->StaticData->ShovelData;
        shovel.Get<ShovelDataComponent>().Value = _data->StaticData->ShovelData;
        if (const auto* object = shovel.TryGet<GameObjectProvider>(); object && object->Value) {
            shovel.Get<ShovelLastDigPosition>().Value = object->Value->GetTransform().Position();
        }
        if (const auto* parts = shovel.TryGet<ShovelProvider>()) {
            if (parts->Diggable) {
                parts->Diggable->ChangeBrushSize(runtime.GetShovelSize() *
                                                 _data->BalanceData->SizeShovelDigCoef);
            }
            if (parts->LevelProgressBar) {
                parts->LevelProgressBar->SetFillAmount(0.0f);
            }
            if (parts->LevelText) {
                parts->LevelText->SetText(ShovelSizeText(runtime.ShovelLevel));
            }
            if (parts->SensorDetector) {
                parts->SensorDetector->Init(_data->SceneData->CameraEffect.Get());
            }
        }
        runtime.IsPlayerMovementControlled = true;
        // Get adds the marker when it is missing; it comes last, once the setup above is done.
        shovel.Get<InitedMarker>();
    }
}

}  // namespace game
