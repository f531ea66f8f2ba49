/*
 * Finds the item by identity among the level's needed items, lowers its count and hands the new
 * count to the panel and the caller.
 */
#include "game/digging/ItemArrival.h"

#include "game/data/ItemData.h"
#include "game/data/RuntimeData.h"
#include "game/flow/LevelComponents.h"
#include "game/services/AudioService.h"
#include "game/ui/framework/GameUI.h"
#include "game/ui/gameplay/GameScreen.h"

namespace game {

std::optional<int> ArriveAtCounter(RuntimeData& runtime, GameUI& ui, engine::ecs::World& world,
                                   AudioService* audio, ItemData& item) {
    std::optional<int> missing;
    for (auto& [needed, count] : runtime.LevelNeededItems) {
        if (needed.Get() == &item) {
            count -= 1;
            missing = count;
            ui.GameScreen->ObjectFound(item, count);
            break;
        }
    }
    // The goal check is requested and the sound played even when the item is not on the needed
    // list.
    world.NewEntity().Get<CheckLevelProgressRequest>();
    if (audio) {
        audio->DoStackSound(runtime.StackItemSoundCounter);
    }
    return missing;
}

}  // namespace game
