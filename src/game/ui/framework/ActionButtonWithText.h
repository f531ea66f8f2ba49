#pragma once
// A button whose labels change colour with its interactable state.

#include <vector>

#include "engine/core/Color.h"
#include "game/ui/framework/ActionButton.h"

namespace engine::ui {
class Label;
}

namespace game {

/// An ActionButton that tints its labels: textEnabledColor while interactable, textDisabledColor otherwise.
class ActionButtonWithText : public ActionButton {
public:
    std::vector<engine::Ref<engine::ui::Label>> texts;
    engine::Color textEnabledColor = engine::Color(1, 1, 1, 1);
    engine::Color textDisabledColor = engine::Color(0.6f, 0.6f, 0.6f, 1);

    void SetInteractable(bool interactable) override;
};

}  // namespace game
