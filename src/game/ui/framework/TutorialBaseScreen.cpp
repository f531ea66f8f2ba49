#include "game/ui/framework/TutorialBaseScreen.h"

#include "engine/scene/Reflection.h"

namespace game {

/// Registers the authored types of this file with the reflection registry.
void RegisterTutorialBaseScreenTypes() {
    engine::RegisterComponent<TutorialBaseScreen>("TutorialBaseScreen");
}

}  // namespace game
