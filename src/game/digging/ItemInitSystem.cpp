/*
 * Settles the data of each item without an InitedMarker, then adds the marker, which keeps the
 * item out of the filter on later runs.
 */
#include "game/digging/ItemInitSystem.h"

#include "engine/scene/SceneObject.h"
#include "game/data/ItemData.h"
#include "game/data/StaticData.h"
#include "game/digging/DigSystem.h"

namespace game {

void ItemInitSystem::Run() {
    const StaticData& statics = *_data->StaticData;
    for (engine::ecs::Entity item : _items) {
        if (!item.Has<ItemDataComponent>()) {
            if (const engine::SceneObject* object = ObjectOf(item)) {
                for (const engine::AssetRef<ItemData>& data : statics.AllItems) {
                    if (data && data->Prefab && data->Prefab->Root().Name() == object->Name()) {
                        item.Get<ItemDataComponent>().Value = data;
                    }
                }
            }
        }
        // Covers both an item without a scene object and one whose name matched no prefab root, so
        // the item has its data component before it is marked.
        if (!item.Has<ItemDataComponent>()) {
            item.Get<ItemDataComponent>().Value = statics.TutorialItemData;
        }
        item.Get<InitedMarker>();
    }
}

}  // namespace game
