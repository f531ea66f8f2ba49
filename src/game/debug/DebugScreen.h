#pragma once
// The development overlay: a small panel with a camera button that only clicks, a button that cycles the
// shovel's look, and a button that opens the debug console.

#include "engine/core/Event.h"
#include "engine/scene/Object.h"
#include "game/ui/framework/BaseScreen.h"

namespace game {

class ActionButton;

/// The debug screen. Its buttons raise its events (the console button opens the console itself); its view
/// refresh does nothing.
class DebugScreen : public BaseScreen {
public:
    engine::Ref<ActionButton> changeCameraButton;
    engine::Ref<ActionButton> changeControlButton;
    engine::Ref<ActionButton> openConsoleButton;

    engine::Event<> ChangeCameraButtonClick;
    engine::Event<> ChangeControlButtonClick;

    void ManualStart() override;

private:
    void OnChangeCameraButtonClick();
    void OnChangeControlButtonClick();
    void OnOpenConsoleButtonClick();
};

}  // namespace game
