#pragma once
// The settings screen: music, sound effects and vibration switches with the two volume sliders. The game has
// two of them, one opened from the main menu and one that belongs to the pause view.

#include <string>

#include "engine/core/Event.h"
#include "engine/scene/Object.h"
#include "game/ui/framework/BaseScreen.h"

namespace engine::ui {
class Image;
class Label;
class Slider;
}  // namespace engine::ui

namespace game {

class ActionButton;

/// Settings: each toggle button raises its event for the screen's system; the sliders raise the volume
/// events; UpdateView puts sliders, texts and the vibration image to the player's switches.
class SettingScreen : public BaseScreen {
public:
    engine::Ref<ActionButton> vibrationButton;
    std::string vibrationOnSprite;
    std::string vibrationOffSprite;
    engine::Ref<engine::ui::Image> vibrationStateImage;
    /// "On" or "Off" next to the vibration button; follows the image.
    engine::Ref<engine::ui::Label> vibrationStateText;

    engine::Ref<ActionButton> musicButton;
    engine::Ref<engine::ui::Slider> musicSlider;
    // Laid out on the screen; the game does not write them.
    std::string musicOnSprite;
    std::string musicOffSprite;
    engine::Ref<engine::ui::Image> musicStateImage;
    engine::Ref<engine::ui::Label> musicStateText;

    engine::Ref<ActionButton> effectsButton;
    engine::Ref<engine::ui::Slider> effectsSlider;
    // Laid out on the screen; the game does not write them.
    std::string effectsOnSprite;
    std::string effectsOffSprite;
    engine::Ref<engine::ui::Image> effectsStateImage;
    engine::Ref<engine::ui::Label> effectsStateText;

    engine::Ref<ActionButton> closeButton;
    /// The pause view's settings: closing them while the game is paused leaves it paused, for the pause
    /// view's continue button to resume. Otherwise closing sets the time scale to 1.
    bool closeKeepsPause = false;

    engine::Event<> VibrationTriggerButtonTap;
    engine::Event<> EffectsTriggerButtonTap;
    engine::Event<> MusicTriggerButtonTap;
    engine::Event<float> MusicVolumeChanged;
    engine::Event<float> EffectsVolumeChanged;

    SettingScreen() = default;
    SettingScreen(const SettingScreen& other);
    ~SettingScreen() override = default;

    void ManualStart() override;
    void OnDestroy() override;
    /// Sliders to 1 or 0 and texts to "On" or "Off" by the music and effects switches; the vibration image
    /// and its label by the vibration switch.
    void UpdateView();

private:
    void OnVibrationButtonClick();
    /// The vibration image and its "On" / "Off" label to the player's switch.
    void ShowVibrationState();
    void OnCloseButtonClick();

    engine::EventHandle _musicSliderHandle = 0;
    engine::EventHandle _effectsSliderHandle = 0;
    engine::EventHandle _closeHandle = 0;
};

}  // namespace game
