#pragma once
// The kinds of buried items: what a level can ask the player to dig out, how big they are and what they pay.

#include <string>

#include "engine/scene/Assets.h"
#include "game/data/BaseDataSO.h"
#include "game/data/ContentRefs.h"

namespace game {

/// The size group of an item kind; levels draw random items per group.
enum class ItemsGroupType : int { Small = 0, Medium = 1, Big = 2 };

/// One buried item kind.
class ItemData : public BaseDataSO {
public:
    /// The asset's own name in lower case.
    std::string Id;
    /// The item's template; its root name identifies the item in a level.
    TemplateRef Prefab;
    std::string ItemName;
    std::string ItemDescription;
    /// The level from which random draws may pick this item.
    int OpenLevel = 0;
    ItemsGroupType Group = ItemsGroupType::Small;
    /// Experience paid when the item is found.
    int Points = 0;
    /// The icon that flies to the item counter.
    SpriteRef ItemSprite;

    /// Levels, the item counters and the bot tell item kinds apart by Id: two kinds with one Id raise
    /// engine::ContentError naming the file of the later one (in id order) and its field.
    static void CheckUniqueIds(const engine::Assets& assets);
};

}  // namespace game
