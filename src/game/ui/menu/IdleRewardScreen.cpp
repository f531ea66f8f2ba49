/*
 * Registers the idle-reward screen by name, with BaseScreen as its base for reflection.
 */
#include "game/ui/menu/IdleRewardScreen.h"

#include "engine/scene/Reflection.h"

namespace game {
namespace {

const bool kRegistered = [] {
    engine::RegisterComponent<IdleRewardScreen>("IdleRewardScreen").Base<BaseScreen>();
    return true;
}();

}  // namespace
}  // namespace game
