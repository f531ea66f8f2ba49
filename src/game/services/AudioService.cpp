/*
 * Builds one audio source per authored sound on a shared container and plays them by name, while
 * volume and low-pass settings go to the mixer groups. The constructor stores each new source in
 * its Sound, and the play and stop methods reach it through that reference, skipping one that is
 * gone. Volume and cutoff changes, including each step of a fade, end in SetMixerFloat. The
 * service keeps pointers into AudioData's lists, so those lists must not be resized while it
 * lives.
 */
#include "game/services/AudioService.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/log/Log.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Scene.h"
#include "game/core/Random.h"
#include "game/data/BalanceData.h"
#include "game/data/SharedData.h"
#include "game/data/StaticData.h"

namespace game {
namespace {

constexpr const char* kAudioVolume = "AudioVolume";
constexpr const char* kLowpassCutoff = "LowpassCutoff";
constexpr float kSwitchOnDb = -5.0f;
constexpr float kSilentDb = -80.0f;

void WarnNotFound(std::string_view name) {
    engine::Log::Warning("Sound: " + std::string(name) + " not found!");
}

}  // namespace

// The scene, the audio data and the empty prefab must be in place already, as they are used here
// without a check; only the tween manager may be missing.
AudioService::AudioService(SharedData& data)
    : _audioData(*data.AudioData),
      _data(data),
      _tweens(data.GetScene()->GetService<engine::tween::TweenManager>()) {
    // 1.
    const engine::Template& empty = *data.StaticData->PrefabData.EmptyPrefab;
    engine::SceneObject& container = empty.Instantiate(*data.GetScene());
    container.SetName("AudioContainer");
    _audioSourcesContainer = &container;
    // 2.
    for (std::vector<Sound>* list : {&_audioData.sounds, &_audioData.soundtrackSounds, &_audioData.uiSounds,
                                     &_audioData.shootingLevelSounds}) {
        for (Sound& sound : *list) {
            _allSounds.push_back(&sound);
        }
    }
    // 3.
    for (Sound* sound : _allSounds) {
        AddSource(*sound);
    }
    // The stack sound gets a source but stays out of _allSounds, so Play, Stop and StopAllSounds
    // do not reach it; DoStackSound does.
    AddSource(_audioData.stackSound);
}

AudioService::~AudioService() {
    if (_tweens) {
        // Running fades call setters through a captured this. FadeLowpass marks them with this as
        // target, which is how they are found here.
        _tweens->KillTweensOf(this);
    }
}

engine::AudioSource& AudioService::AddSource(Sound& sound) {
    auto& source = _audioSourcesContainer->AddComponent<engine::AudioSource>();
    // Sounds start only when a rule asks, never because the container was switched on.
    source.PlayOnAwake = false;
    source.SetClip(sound.clip);
    source.SetLoop(sound.loop);
    source.Output = sound.mixer;
    sound.source = &source;
    return source;
}

Sound* AudioService::FindSound(std::string_view name) const {
    // The first match wins, in the order the constructor added the lists: a name in both sounds
    // and soundtrackSounds gives the one from sounds. Letter case counts.
    auto it =
        std::find_if(_allSounds.begin(), _allSounds.end(), [&](const Sound* s) { return s->name == name; });
    return it == _allSounds.end() ? nullptr : *it;
}

void AudioService::Play(std::string_view name) {
    Sound* sound = FindSound(name);
    if (!sound) {
        WarnNotFound(name);
        return;
    }
    engine::AudioSource* source = sound->source.Get();
    if (!source) {
        return;
    }
    // The variance is the full width of the spread, half to each side, drawn anew for each play. A
    // volume of 0.8 with a variance of 0.2 ends between 0.72 and 0.88.
    float r1 = Random::Range(-sound->volumeVariance / 2, sound->volumeVariance / 2);
    float r2 = Random::Range(-sound->pitchVariance / 2, sound->pitchVariance / 2);
    source->SetVolume(sound->volume * (1 + r1));
    source->SetPitch(sound->pitch * (1 + r2));
    source->Play();
}

void AudioService::Stop(std::string_view name) {
    Sound* sound = FindSound(name);
    if (!sound) {
        WarnNotFound(name);
        return;
    }
    if (engine::AudioSource* source = sound->source.Get()) {
        source->Stop();
    }
}

void AudioService::StopAllSoundtracks() {
    for (Sound& sound : _audioData.soundtrackSounds) {
        if (engine::AudioSource* source = sound.source.Get()) {
            source->Stop();
        }
    }
}

void AudioService::StopAllSounds() {
    for (Sound* sound : _allSounds) {
        if (engine::AudioSource* source = sound->source.Get()) {
            source->Stop();
        }
    }
}

void AudioService::ToggleMusic(bool on) {
    // The switch and the slider write the same mixer parameter, so the last call wins: switching
    // on sets -5 dB whatever the slider had set before.
    SetMixerFloat(_audioData.musicMixer, kAudioVolume, on ? kSwitchOnDb : kSilentDb);
}

void AudioService::ToggleEffects(bool on) {
    SetMixerFloat(_audioData.effectsMixer, kAudioVolume, on ? kSwitchOnDb : kSilentDb);
}

void AudioService::ChangeMusicVolume(float volume) {
    SetMixerFloat(_audioData.musicMixer, kAudioVolume, VolumeToDecibels(volume));
}

void AudioService::ChangeEffectsVolume(float volume) {
    SetMixerFloat(_audioData.effectsMixer, kAudioVolume, VolumeToDecibels(volume));
}

float AudioService::VolumeToDecibels(float volume) {
    // The cut-off also keeps log10 away from 0, where it is minus infinity. 1 gives 0 dB, 0.5
    // about -6 dB and 0.1 gives -20 dB; anything lower drops straight to -80 dB.
    return volume < 0.1f ? kSilentDb : 20.0f * std::log10(volume);
}

float AudioService::CutoffForAmount(float amount) const {
    float t = std::clamp(amount, 0.0f, 1.0f);
    // The curve's value scales the linear result. With the limits 0 and 22000, an amount of 0.5
    // gives 11000 Hz times the curve at 0.5; if the curve returns 0.5 there, that is 5500 Hz.
    return (_minCutoff + (_maxCutoff - _minCutoff) * t) * _data.BalanceData->CutOffCurve.Evaluate(t);
}

void AudioService::MusicSetLowpassCutoff(float amount) {
    SetMixerFloat(_audioData.musicMixer, kLowpassCutoff, CutoffForAmount(amount));
}

void AudioService::EffectSetLowpassCutoff(float amount) {
    SetMixerFloat(_audioData.effectsMixer, kLowpassCutoff, CutoffForAmount(amount));
}

engine::tween::Tween AudioService::FadeMusicLowpass(float from, float to, float duration) {
    return FadeLowpass(from, to, duration, &AudioService::MusicSetLowpassCutoff);
}

engine::tween::Tween AudioService::FadeEffectsLowpass(float from, float to, float duration) {
    return FadeLowpass(from, to, duration, &AudioService::EffectSetLowpassCutoff);
}

engine::tween::Tween AudioService::FadeLowpass(float from, float to, float duration,
                                               void (AudioService::*setter)(float)) {
    // Without a tween manager the end value is applied at once and the caller gets an empty tween.
    if (!_tweens) {
        (this->*setter)(to);
        return {};
    }
    // The getter returns `from`, so the fade starts there and not at the mixer's present value. It
    // runs over the amount, not over hertz, so each step passes through the cutoff curve.
    return _tweens
        ->To<float>([from] { return from; }, [this, setter](float amount) { (this->*setter)(amount); }, to,
                    duration)
        .SetTarget(this);
}

float AudioService::StackPitch(int stack) {
    // The pitch rises by 0.125 per pick-up: 0 gives 0.5, 10 gives 1.75, and from 20 on it stays at
    // 3. A negative streak counts as 0.
    return 0.5f + 2.5f * std::clamp(static_cast<float>(stack) * 0.05f, 0.0f, 1.0f);
}

void AudioService::DoStackSound(int stack) {
    engine::AudioSource* source = _audioData.stackSound.source.Get();
    if (!source) {
        return;
    }
    source->SetPitch(StackPitch(stack));
    source->Play();
}

void AudioService::SetMixerFloat(engine::AudioGroup group, std::string_view parameter, float value) const {
    // The scene and its audio engine are looked up on each call; when either is missing, the value
    // is dropped silently.
    engine::Scene* scene = _data.GetScene();
    engine::AudioEngine* audio = scene ? scene->GetService<engine::AudioEngine>() : nullptr;
    if (audio) {
        audio->Mixer().SetFloat(engine::AudioGroupName(group), parameter, value);
    }
}

}  // namespace game
