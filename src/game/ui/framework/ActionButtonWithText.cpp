/*
 * Extends the interactable switch to the button's labels, recolouring each one after the base
 * class has updated the engine button.
 */
#include "game/ui/framework/ActionButtonWithText.h"

#include "engine/scene/Reflection.h"
#include "engine/ui/Graphic.h"

namespace game {

// Colours change only in this call, so labels keep their authored colours until it first runs.
// Empty entries in the list are skipped.
void ActionButtonWithText::SetInteractable(bool interactable) {
    ActionButton::SetInteractable(interactable);
    for (const engine::Ref<engine::ui::Label>& text : texts) {
        if (text) {
            text->Color = interactable ? textEnabledColor : textDisabledColor;
        }
    }
}

/// Registers the authored types of this file with the reflection registry.
void RegisterActionButtonWithTextTypes() {
    engine::RegisterComponent<ActionButtonWithText>("ActionButtonWithText")
        .Field("texts", &ActionButtonWithText::texts)
        .Field("textEnabledColor", &ActionButtonWithText::textEnabledColor)
        .Field("textDisabledColor", &ActionButtonWithText::textDisabledColor);
}

}  // namespace game
