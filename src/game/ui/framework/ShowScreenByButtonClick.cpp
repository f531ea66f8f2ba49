/*
 * Connects a button's click to showing a screen; without a button nothing is connected.
 */
#include "game/ui/framework/ShowScreenByButtonClick.h"

#include "engine/scene/Reflection.h"
#include "game/ui/framework/ActionButton.h"
#include "game/ui/framework/BaseScreen.h"

namespace game {

void ShowScreenByButtonClick::Awake() {
    if (!button) {
        return;
    }
    // The handler captures this copy instead of the component, so it does not need the component
    // to stay alive. Changing the field after Awake has no effect on it.
    engine::Ref<BaseScreen> target = screen;
    button->ClickEvent.Add([target] {
        if (target) {
            target->SetShowState(true);
        }
    });
}

/// Registers the authored types of this file with the reflection registry.
void RegisterShowScreenByButtonClickTypes() {
    engine::RegisterComponent<ShowScreenByButtonClick>("ShowScreenByButtonClick")
        .Field("button", &ShowScreenByButtonClick::button)
        .Field("screen", &ShowScreenByButtonClick::screen);
}

}  // namespace game
