/*
 * Stores a reference to the given hub in the asset.
 */
#include "game/data/BaseDataSO.h"

#include "game/data/SharedData.h"

namespace game {

void BaseDataSO::InjectData(game::SharedData& hub) {
    SharedData = engine::Ref<game::SharedData>(&hub);
}

}  // namespace game
