#pragma once
// The game's sound player: every authored sound gets one audio source on the "AudioContainer" object for the
// whole run, and rules play sounds by their names from the Sounds table. Music and effects go through the
// mixer groups of AudioData, whose volume ("AudioVolume", dB) and low-pass cutoff ("LowpassCutoff", Hz)
// follow the settings switches and sliders and the level flow's fades.

#include <string_view>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tween.h"
#include "game/data/AudioData.h"

namespace game {

class SharedData;

/// Plays the named sounds of AudioData and drives the music and effects mixer groups. A plain service,
/// created once by the entry point with the data hub and injected into the systems that declare it.
class AudioService {
public:
    /// Makes the sources' container from the empty template and gives every sound its source.
    explicit AudioService(SharedData& data);
    /// Drops the low-pass fades still running.
    ~AudioService();
    AudioService(const AudioService&) = delete;
    AudioService& operator=(const AudioService&) = delete;

    /// Plays the named sound from the start with its volume and pitch spread; warns about unknown names.
    void Play(std::string_view name);
    /// Stops the named sound; warns about unknown names.
    void Stop(std::string_view name);
    /// Stops every soundtrack.
    void StopAllSoundtracks();
    /// Stops every sound that can be played by name.
    void StopAllSounds();

    /// The music switch: -5 dB on, -80 dB off.
    void ToggleMusic(bool on);
    /// The effects switch: -5 dB on, -80 dB off.
    void ToggleEffects(bool on);
    /// The music slider, `volume` in 0..1.
    void ChangeMusicVolume(float volume);
    /// The effects slider, `volume` in 0..1.
    void ChangeEffectsVolume(float volume);

    /// The music low-pass amount: 1 open, 0 fully muffled.
    void MusicSetLowpassCutoff(float amount);
    /// The effects low-pass amount: 1 open, 0 fully muffled.
    void EffectSetLowpassCutoff(float amount);
    /// Tweens the music low-pass amount from `from` to `to` over `duration` seconds of game time.
    engine::tween::Tween FadeMusicLowpass(float from, float to, float duration);
    /// Tweens the effects low-pass amount from `from` to `to` over `duration` seconds of game time.
    engine::tween::Tween FadeEffectsLowpass(float from, float to, float duration);

    /// Plays the pick-up sound, higher the longer the pick-up streak `stack` is.
    void DoStackSound(int stack);

    /// The slider's volume in dB: -80 below 0.1, otherwise 20 log10(volume).
    static float VolumeToDecibels(float volume);
    /// The cutoff in Hz that a low-pass amount gives, shaped by BalanceData.CutOffCurve.
    float CutoffForAmount(float amount) const;
    /// The stack sound's pitch for a pick-up streak.
    static float StackPitch(int stack);

    /// The sound of that name among the ones that can be played by name, or null.
    Sound* FindSound(std::string_view name) const;
    /// The object that carries every source.
    engine::SceneObject* AudioSourcesContainer() const { return _audioSourcesContainer.Get(); }

private:
    void SetMixerFloat(engine::AudioGroup group, std::string_view parameter, float value) const;
    engine::AudioSource& AddSource(Sound& sound);
    engine::tween::Tween FadeLowpass(float from, float to, float duration,
                                     void (AudioService::*setter)(float));

    AudioData& _audioData;
    SharedData& _data;
    engine::Ref<engine::SceneObject> _audioSourcesContainer;
    engine::tween::TweenManager* _tweens;  // the scene's; null in a scene without one (no fades then)
    // Searched in order by Play and Stop; points into _audioData's lists.
    std::vector<Sound*> _allSounds;
    float _minCutoff = 0;
    float _maxCutoff = 22000;
};

}  // namespace game
