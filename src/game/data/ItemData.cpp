/*
 * Registers the item kinds with the reflection registry and checks that no two loaded kinds share
 * an Id, stopping at the first clash.
 */
#include "game/data/ItemData.h"

#include <map>

namespace game {

void ItemData::CheckUniqueIds(const engine::Assets& assets) {
    std::map<std::string, const ItemData*> byId;
    for (const ItemData* item : assets.All<ItemData>()) {
        // emplace leaves an existing entry alone, so on a clash earlier still points to the first
        // item with this Id and the message can name both files. Two items with empty Ids clash as
        // well.
        auto [earlier, added] = byId.emplace(item->Id, item);
        if (!added) {
            engine::ReadContext ctx;
            ctx.File = item->File();
            ctx.FieldPath = "Id";
            ctx.Fail("the item Id '" + item->Id + "' is also the Id of the item in " +
                     earlier->second->File() + "; every item kind needs an Id of its own");
        }
    }
}

/// Registers the authored types of this file with the reflection registry.
void RegisterItemDataTypes() {
    // ItemData::Group has this type, and its enum is registered ahead of the asset.
    engine::RegisterEnum<ItemsGroupType>(
        "ItemsGroupType",
        {{"Small", ItemsGroupType::Small}, {"Medium", ItemsGroupType::Medium}, {"Big", ItemsGroupType::Big}});
    engine::RegisterAsset<ItemData>("ItemData")
        .Field("Id", &ItemData::Id)
        .Field("Prefab", &ItemData::Prefab)
        .Field("ItemName", &ItemData::ItemName)
        .Field("ItemDescription", &ItemData::ItemDescription)
        .Field("OpenLevel", &ItemData::OpenLevel)
        .Field("Group", &ItemData::Group)
        .Field("Points", &ItemData::Points)
        .Field("ItemSprite", &ItemData::ItemSprite);
}

}  // namespace game
