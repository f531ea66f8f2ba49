/*
 * Consumes each request, marks the item it names as found and makes a new entity for the
 * experience, filling in points and position where the item has them.
 */
#include "game/digging/ItemFoundSystem.h"

#include "engine/scene/SceneObject.h"
#include "game/data/ItemData.h"
#include "game/digging/DigSystem.h"
#include "game/flow/LevelComponents.h"

namespace game {

void ItemFoundSystem::Run() {
    for (engine::ecs::Entity request : _requests) {
        engine::ecs::Entity item = request.Get<ItemFoundRequest>().Value;
        request.Del<ItemFoundRequest>();
        // The item may be gone by now. Its request has already been removed, so it is not tried
        // again.
        if (!item.IsAlive()) {
            continue;
        }
        item.Get<FoundState>();
        GetExperienceRequest& experience = _world->NewEntity().Get<GetExperienceRequest>();
        if (const auto* data = item.TryGet<ItemDataComponent>(); data && data->Value) {
            experience.Value = data->Value->Points;
        }
        if (const engine::SceneObject* object = ObjectOf(item)) {
            experience.Position = object->GetTransform().Position();
        }
    }
}

}  // namespace game
