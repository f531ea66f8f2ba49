#pragma once
// The base of every screen: show and hide events around the element's show and hide, the data hub, and the
// set-up hook GameUI.Init calls once.

#include "engine/core/Event.h"
#include "game/data/SharedData.h"
#include "game/ui/framework/UIElement.h"

namespace game {

/// A screen: SetShowState(true) shows it and raises ShowScreen (screens refresh their view there), false
/// hides it and raises HideScreen. ManualStart is where a screen wires its buttons.
class BaseScreen : public UIElement {
public:
    /// Raised after the screen starts hiding.
    engine::Event<> HideScreen;
    /// Raised after the screen is shown.
    engine::Event<> ShowScreen;
    /// Read access to configuration, progress and per-run state; set by GameUI.Init.
    engine::Ref<SharedData> Data;

    BaseScreen() = default;
    BaseScreen(const BaseScreen& other) : UIElement(other) {}
    ~BaseScreen() override = default;

    void SetShowState(bool state) override;
    /// Set-up hook called once by GameUI.Init; the base does nothing.
    virtual void ManualStart() {}

    /// Marks the screen hidden, then runs ManualStart.
    void Init();
    bool ScreenIsShow() const { return _screenIsShow; }
    bool IsScreenShow() const { return _screenIsShow; }
    /// Raise ShowScreen / HideScreen without changing visibility.
    void OnShowScreen();
    void OnHideScreen();

private:
    bool _screenIsShow = false;
};

}  // namespace game
