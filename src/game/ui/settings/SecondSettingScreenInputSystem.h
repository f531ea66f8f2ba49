#pragma once
// The screen system of the settings screen that belongs to the pause view; the same handlers as the main
// menu's settings, for the other instance.

#include "game/ui/settings/SettingScreenInputSystem.h"

namespace game {

/// Serves GameUI.SecondSettingScreen.
class SecondSettingScreenInputSystem : public SettingScreenInputSystem {
protected:
    SettingScreen& Screen() override;
};

}  // namespace game
