/*
 * Grows each Scanner entity's radius and, in the same pass, outlines the items inside it and
 * restarts their countdowns, until the scan outgrows its limit and is destroyed.
 */
#include "game/digging/ScanSystem.h"

#include <glm/geometric.hpp>

#include "engine/render/Outline.h"
#include "engine/scene/SceneObject.h"
#include "game/core/Timer.h"
#include "game/data/BalanceData.h"
#include "game/data/BoosterData.h"
#include "game/data/StaticData.h"
#include "game/digging/DigSystem.h"

namespace game {

void ScanSystem::Run() {
    const float stopRadius = _data->StaticData->BoosterByType.At(BoosterType::Scanner)->Value;
    const BalanceData& balance = *_data->BalanceData;
    for (engine::ecs::Entity entity : _scanners) {
        Scanner& scanner = entity.Get<Scanner>();
        // Tested before growing, so the last sweep can pass the limit: with a limit of 2 and steps
        // of 1 the radii are 1, 2 and 3, and the next run destroys the scan.
        if (scanner.Radius > stopRadius) {
            entity.Destroy();
            continue;
        }
        scanner.Radius += balance.ScannerSpeed * _clock->DeltaTime();
        for (engine::ecs::Entity item : _items) {
            const engine::SceneObject* object = ObjectOf(item);
            // Heights count in this distance, unlike in the ring on screen, which is measured
            // across the ground.
            if (!object ||
                glm::distance(object->GetTransform().Position(), scanner.StartPoint) >= scanner.Radius) {
                continue;
            }
            item.Get<Timer<ScanTimer>>().Value = balance.ScanTime;
            if (engine::Outline* outline = item.Get<ItemProvider>().Outline.Get()) {
                outline->SetEnabled(true);
            }
        }
    }
}

}  // namespace game
