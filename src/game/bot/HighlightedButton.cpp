/*
 * Walks the scene's canvases in turn and returns the first pressable button found beneath a lifted
 * one, keeping no state between calls.
 */
#include "game/bot/HighlightedButton.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Ui.h"
#include "game/ui/framework/ActionButton.h"

namespace game {

namespace {

// Equal orders do not count: under a root at 5, a nested canvas at 5 is not lifted, at 6 it is.
bool IsLifted(const engine::ui::Canvas& canvas) {
    return !canvas.IsRootCanvas() && !canvas.IsWorldSpace() && canvas.OverrideSorting &&
           canvas.SortingOrder > canvas.RootCanvas().SortingOrder;
}

}  // namespace

ActionButton* FindHighlightedButton(engine::Scene& scene) {
    for (engine::ui::Canvas* canvas : scene.Each<engine::ui::Canvas>()) {
        if (!IsLifted(*canvas)) {
            continue;
        }
        for (ActionButton* button : canvas->GetObject().GetComponentsInChildren<ActionButton>(false)) {
            const auto* canvasButton = button->GetObject().GetComponent<engine::ui::Button>();
            // A button whose object lacks the UI Button is passed over.
            if (button->IsActiveAndEnabled() && canvasButton && canvasButton->IsInteractable()) {
                return button;
            }
        }
    }
    return nullptr;
}

}  // namespace game
