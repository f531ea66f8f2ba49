/*
 * Links a button to a screen at Awake, so that a click hides the screen; without a button nothing
 * is subscribed.
 */
#include "game/ui/framework/DisableScreenByBackgroundClick.h"

#include "engine/scene/Reflection.h"
#include "game/ui/framework/ActionButton.h"
#include "game/ui/framework/BaseScreen.h"

namespace game {
namespace {

const bool kRegistered = [] {
    engine::RegisterComponent<DisableScreenByBackgroundClick>("DisableScreenByBackgroundClick")
        .Field("button", &DisableScreenByBackgroundClick::button)
        .Field("screen", &DisableScreenByBackgroundClick::screen);
    return true;
}();

}  // namespace

void DisableScreenByBackgroundClick::Awake() {
    if (!button) {
        return;
    }
    // The handler captures its own copy of the reference, so it does not reach into this
    // component, and later changes to the field do not affect it.
    engine::Ref<BaseScreen> target = screen;
    button->ClickEvent.Add([target] {
        if (target) {
            target->SetShowState(false);
        }
    });
}

}  // namespace game
