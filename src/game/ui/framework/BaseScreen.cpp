/*
 * Adds events and a shown flag to the element's show and hide.
 */
#include "game/ui/framework/BaseScreen.h"

namespace game {

void BaseScreen::SetShowState(bool state) {
    if (state) {
        Show();
        // Subscribers run before the flag changes, so ScreenIsShow still returns the old value
        // inside them.
        ShowScreen.Invoke();
        _screenIsShow = true;
    } else {
        Hide();
        HideScreen.Invoke();
        _screenIsShow = false;
    }
}

void BaseScreen::Init() {
    _screenIsShow = false;
    ManualStart();
}

void BaseScreen::OnShowScreen() {
    ShowScreen.Invoke();
}

void BaseScreen::OnHideScreen() {
    HideScreen.Invoke();
}

}  // namespace game
