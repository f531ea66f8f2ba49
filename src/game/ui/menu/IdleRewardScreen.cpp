#include "game/ui/menu/IdleRewardScreen.h"

#include "engine/scene/Reflection.h"

namespace game {

/// Registers the authored types of this file with the reflection registry.
void RegisterIdleRewardScreenTypes() {
    engine::RegisterComponent<IdleRewardScreen>("IdleRewardScreen").Base<BaseScreen>();
}

}  // namespace game
