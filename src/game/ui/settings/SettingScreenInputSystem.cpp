/*
 * Carries the settings screen's events over to the player's data and the audio service. Init
 * subscribes one handler per event. Each handler stores the new value in PlayerData first, passes
 * it on to the audio service if it concerns sound, then has the screen redraw and plays the click.
 * The redraw has to come after the store, because UpdateView shows the switches as the player's
 * data holds them.
 */
#include "game/ui/settings/SettingScreenInputSystem.h"

#include "game/data/PlayerData.h"
#include "game/data/Sounds.h"
#include "game/ui/settings/SettingScreen.h"

namespace game {

// Init and the handlers reach the screen through this virtual call, so an override moves them all
// to another screen. GameUI.SettingScreen must be set by the time Init runs.
SettingScreen& SettingScreenInputSystem::Screen() {
    return *_gameUI->SettingScreen;
}

void SettingScreenInputSystem::Init() {
    SettingScreen& screen = Screen();
    _subscriptions.push_back(screen.VibrationTriggerButtonTap.Subscribe([this] { OnVibrationTrigger(); }));
    _subscriptions.push_back(screen.EffectsTriggerButtonTap.Subscribe([this] { OnEffectsTrigger(); }));
    _subscriptions.push_back(screen.MusicTriggerButtonTap.Subscribe([this] { OnMusicTrigger(); }));
    _subscriptions.push_back(
        screen.MusicVolumeChanged.Subscribe([this](float v) { OnMusicVolumeChanged(v); }));
    _subscriptions.push_back(
        screen.EffectsVolumeChanged.Subscribe([this](float v) { OnEffectsVolumeChanged(v); }));
}

void SettingScreenInputSystem::OnVibrationTrigger() {
    PlayerData& player = *_data->PlayerData;
    player.IsVibrationOn = !player.IsVibrationOn;
    Screen().UpdateView();
    _audioService->Play(Sounds::UiClickSound);
}

void SettingScreenInputSystem::OnEffectsTrigger() {
    PlayerData& player = *_data->PlayerData;
    player.IsEffectsOn = !player.IsEffectsOn;
    // The service learns the new state before the click is requested, so the click is played under
    // the new setting.
    _audioService->ToggleEffects(player.IsEffectsOn);
    Screen().UpdateView();
    _audioService->Play(Sounds::UiClickSound);
}

void SettingScreenInputSystem::OnMusicTrigger() {
    PlayerData& player = *_data->PlayerData;
    player.IsMusicOn = !player.IsMusicOn;
    _audioService->ToggleMusic(player.IsMusicOn);
    Screen().UpdateView();
    _audioService->Play(Sounds::UiClickSound);
}

void SettingScreenInputSystem::OnMusicVolumeChanged(float volume) {
    _data->PlayerData->MusicVolume = volume;
    _audioService->ChangeMusicVolume(volume);
    Screen().UpdateView();
    _audioService->Play(Sounds::UiClickSound);
}

void SettingScreenInputSystem::OnEffectsVolumeChanged(float volume) {
    _data->PlayerData->EffectsVolume = volume;
    _audioService->ChangeEffectsVolume(volume);
    Screen().UpdateView();
    _audioService->Play(Sounds::UiClickSound);
}

}  // namespace game
