/*
 * Serves scanner requests for the first shovel found, starting two things that then run
 * independently: the sensor's picture and the Scanner entity that outlines items.
 */
#include "game/digging/ScannerBoosterSystem.h"

#include "engine/log/Log.h"
#include "engine/scene/SceneObject.h"
#include "game/data/BoosterData.h"
#include "game/data/Sounds.h"
#include "game/digging/BoosterComponents.h"
#include "game/digging/BoosterShovel.h"
#include "game/digging/SensorDetector.h"

namespace game {

void ScannerBoosterSystem::Run() {
    engine::ecs::Entity shovel = FirstShovel(_shovels);
    if (!shovel.IsAlive()) {
        return;
    }
    const ShovelProvider& parts = shovel.Get<ShovelProvider>();
    const engine::SceneObject* object = shovel.Get<GameObjectProvider>().Value.Get();
    for (engine::ecs::Entity request : _requests) {
        // Requests for other boosters are left in place, and so is a scanner request while the
        // shovel has no scene object.
        if (request.Get<UseBoosterRequest>().Type != BoosterType::Scanner || !object) {
            continue;
        }
        engine::Log::Info("ScannerBoosterSystem");
        if (parts.SensorDetector) {
            // Ignored while a reveal is still running, but a new Scanner is made below all the
            // same.
            parts.SensorDetector->StartSensor();
        }
        _audioService->Play(Sounds::ScanSound);
        Scanner& scanner = _world->NewEntity().Get<Scanner>();
        scanner.Radius = 0;
        scanner.StartPoint = object->GetTransform().Position();
        request.Del<UseBoosterRequest>();
    }
}

}  // namespace game
