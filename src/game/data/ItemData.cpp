#include "game/data/ItemData.h"

namespace game {

/// Registers the authored types of this file with the reflection registry.
void RegisterItemDataTypes() {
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
