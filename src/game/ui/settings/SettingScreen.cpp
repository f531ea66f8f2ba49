/*
 * Shows the music, effects and vibration settings and reports the player's input as events.
 * ManualStart wires the widgets, and showing the screen then copies the saved switches from
 * PlayerData into the sliders, texts and vibration icon. This class does not write PlayerData
 * itself; that is up to the listeners of its events. Closing hides the screen and sets the time
 * scale to 1, unless the screen is marked to keep a pause and the game is paused.
 */
#include "game/ui/settings/SettingScreen.h"

#include "engine/runtime/Engine.h"
#include "engine/scene/Reflection.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"
#include "game/data/PlayerData.h"
#include "game/data/RuntimeData.h"
#include "game/ui/framework/ActionButton.h"

namespace game {

// Authored references are copied; events and subscriptions start empty.
SettingScreen::SettingScreen(const SettingScreen& other)
    : BaseScreen(other),
      vibrationButton(other.vibrationButton),
      vibrationOnSprite(other.vibrationOnSprite),
      vibrationOffSprite(other.vibrationOffSprite),
      vibrationStateImage(other.vibrationStateImage),
      vibrationStateText(other.vibrationStateText),
      musicButton(other.musicButton),
      musicSlider(other.musicSlider),
      musicOnSprite(other.musicOnSprite),
      musicOffSprite(other.musicOffSprite),
      musicStateImage(other.musicStateImage),
      musicStateText(other.musicStateText),
      effectsButton(other.effectsButton),
      effectsSlider(other.effectsSlider),
      effectsOnSprite(other.effectsOnSprite),
      effectsOffSprite(other.effectsOffSprite),
      effectsStateImage(other.effectsStateImage),
      effectsStateText(other.effectsStateText),
      closeButton(other.closeButton),
      closeKeepsPause(other.closeKeepsPause) {}

void SettingScreen::ManualStart() {
    // Bound to ShowScreen so that switches changed while this screen was hidden, for instance
    // through another settings screen, are picked up when it opens.
    ShowScreen.Add([this] { UpdateView(); });
    musicButton->ClickEvent.Add([this] { MusicTriggerButtonTap.Invoke(); });
    effectsButton->ClickEvent.Add([this] { EffectsTriggerButtonTap.Invoke(); });
    vibrationButton->ClickEvent.Add([this] { OnVibrationButtonClick(); });
    // This handle and the two slider handles are stored because OnDestroy needs them to detach
    // their callbacks.
    _closeHandle = closeButton->ClickEvent.Add([this] { OnCloseButtonClick(); });
    _musicSliderHandle = musicSlider->OnValueChanged.Add([this](float v) { MusicVolumeChanged.Invoke(v); });
    _effectsSliderHandle =
        effectsSlider->OnValueChanged.Add([this](float v) { EffectsVolumeChanged.Invoke(v); });
}

void SettingScreen::OnDestroy() {
    // The references are tested first because a widget may already be gone by the time the screen
    // is destroyed.
    if (musicSlider) {
        musicSlider->OnValueChanged.Remove(_musicSliderHandle);
    }
    if (effectsSlider) {
        effectsSlider->OnValueChanged.Remove(_effectsSliderHandle);
    }
    if (closeButton) {
        closeButton->ClickEvent.Remove(_closeHandle);
    }
}

void SettingScreen::UpdateView() {
    const PlayerData& player = *Data->PlayerData;
    // PlayerData's switches are read as on or off, so the sliders are set to 1 or 0 here and not
    // to a volume in between.
    musicSlider->SetValue(player.IsMusicOn ? 1.0f : 0.0f);
    effectsSlider->SetValue(player.IsEffectsOn ? 1.0f : 0.0f);
    musicStateText->SetText(player.IsMusicOn ? "On" : "Off");
    effectsStateText->SetText(player.IsEffectsOn ? "On" : "Off");
    // The saved vibration switch too, so a screen opened after a restart shows it as it was left.
    ShowVibrationState();
}

void SettingScreen::OnVibrationButtonClick() {
    // The event comes first: a listener is expected to change IsVibrationOn, and the redraw after
    // it then shows the new value. If nothing changes the flag, the icon stays as it was.
    VibrationTriggerButtonTap.Invoke();
    ShowVibrationState();
}

void SettingScreen::ShowVibrationState() {
    bool on = Data->PlayerData->IsVibrationOn;
    // The image is required, while the text is optional and skipped when it is not set.
    vibrationStateImage->SetSprite(on ? vibrationOnSprite : vibrationOffSprite);
    if (vibrationStateText) {
        vibrationStateText->SetText(on ? "On" : "Off");
    }
}

void SettingScreen::OnCloseButtonClick() {
    // The time scale is left alone when closeKeepsPause is set and the state is Pause. With the
    // flag off, or in another state, closing puts the scale back to 1.
    const bool paused = Data->RuntimeData->CurrentGameStateType == GameStateType::Pause;
    // Without an Engine service in the scene the time change is skipped, but the screen still
    // closes.
    if (auto* engine = GetScene()->GetService<engine::Engine>(); engine && !(closeKeepsPause && paused)) {
        engine->Time().SetTimeScale(1.0f);
    }
    SetShowState(false);
}

/// Registers the authored types of this file with the reflection registry.
void RegisterSettingScreenTypes() {
    engine::RegisterComponent<SettingScreen>("SettingScreen")
        .Field("vibrationButton", &SettingScreen::vibrationButton)
        .Field("vibrationOnSprite", &SettingScreen::vibrationOnSprite)
        .Field("vibrationOffSprite", &SettingScreen::vibrationOffSprite)
        .Field("vibrationStateImage", &SettingScreen::vibrationStateImage)
        .Field("vibrationStateText", &SettingScreen::vibrationStateText)
        .Field("musicButton", &SettingScreen::musicButton)
        .Field("musicSlider", &SettingScreen::musicSlider)
        .Field("musicOnSprite", &SettingScreen::musicOnSprite)
        .Field("musicOffSprite", &SettingScreen::musicOffSprite)
        .Field("musicStateImage", &SettingScreen::musicStateImage)
        .Field("musicStateText", &SettingScreen::musicStateText)
        .Field("effectsButton", &SettingScreen::effectsButton)
        .Field("effectsSlider", &SettingScreen::effectsSlider)
        .Field("effectsOnSprite", &SettingScreen::effectsOnSprite)
        .Field("effectsOffSprite", &SettingScreen::effectsOffSprite)
        .Field("effectsStateImage", &SettingScreen::effectsStateImage)
        .Field("effectsStateText", &SettingScreen::effectsStateText)
        .Field("closeButton", &SettingScreen::closeButton)
        .Field("closeKeepsPause", &SettingScreen::closeKeepsPause);
}

}  // namespace game
