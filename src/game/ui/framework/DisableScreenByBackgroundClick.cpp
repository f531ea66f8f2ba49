/*
 * Links a button's click to hiding a screen, once, on Awake.
 */
#include "game/ui/framework/DisableScreenByBackgroundClick.h"

#include "engine/scene/Reflection.h"
#include "game/ui/framework/ActionButton.h"
#include "game/ui/framework/BaseScreen.h"

namespace game {

void DisableScreenByBackgroundClick::Awake() {
    if (!button) {
        return;
    }
    // The handler holds its own reference instead of this component, so it doesn't depend on the
    // component's lifetime; assigning another screen later has no effect on it.
    engine::Ref<BaseScreen> target = screen;
    button->ClickEvent.Add([target] {
        if (target) {
            target->SetShowState(false);
        }
    });
}

/// Registers the authored types of this file with the reflection registry.
void RegisterDisableScreenByBackgroundClickTypes() {
    engine::RegisterComponent<DisableScreenByBackgroundClick>("DisableScreenByBackgroundClick")
        .Field("button", &DisableScreenByBackgroundClick::button)
        .Field("screen", &DisableScreenByBackgroundClick::screen);
}

}  // namespace game
