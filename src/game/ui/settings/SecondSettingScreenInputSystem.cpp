/*
 * Points the inherited settings handlers at the second settings screen instead.
 */
#include "game/ui/settings/SecondSettingScreenInputSystem.h"

#include "game/ui/settings/SettingScreen.h"

namespace game {

SettingScreen& SecondSettingScreenInputSystem::Screen() {
    return *_gameUI->SecondSettingScreen;
}

}  // namespace game
