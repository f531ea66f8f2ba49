/*
 * Turns a component's authored fields into mixer voices: one main voice for the clip and a list of
 * one-shots layered over it. The AudioEngine is looked up on each call rather than stored, and
 * without one no sound is started or changed. The volume, pitch and loop setters write the field,
 * which the next Play reads, and then update voices already started. Handles may outlive their
 * sounds, because the mixer ignores stale ones.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioEngine.h"
#include "engine/log/Log.h"
#include "engine/scene/Scene.h"

namespace engine {

// The voice handles are left out on purpose: with them, stopping the copy would cut off the
// original's sounds.
AudioSource::AudioSource(const AudioSource& other)
    : SceneComponent(other),
      Clip(other.Clip),
      Volume(other.Volume),
      Pitch(other.Pitch),
      Loop(other.Loop),
      PlayOnAwake(other.PlayOnAwake),
      Output(other.Output) {}

AudioEngine* AudioSource::Service() const {
    Scene* scene = GetScene();
    return scene ? scene->GetService<AudioEngine>() : nullptr;
}

bool AudioSource::CanPlay(const char* what) const {
    if (!IsActiveAndEnabled()) {
        Log::Warning(std::string("audio: cannot ") + what + " on the disabled AudioSource of '" +
                     GetObject().Path() + "'");
        return false;
    }
    return true;
}

void AudioSource::Play() {
    if (!CanPlay("play")) {
        return;
    }
    AudioEngine* audio = Service();
    if (!audio) {
        return;
    }
    // Runs before the clip check, so Play on a source whose clip was cleared still silences the
    // old sound.
    audio->Mixer().Stop(_voice);
    _voice = {};
    if (!Clip) {
        Log::Warning("audio: the AudioSource of '" + GetObject().Path() + "' has no clip to play");
        return;
    }
    VoiceStart start;
    start.Clip = Clip.Id();
    start.Owner = GetObject().Path();
    start.Group = Output;
    start.Volume = Volume;
    start.Pitch = Pitch;
    start.Loop = Loop;
    _voice = audio->Play(*Clip, std::move(start));
}

// The clip is tested before CanPlay, so an empty clip returns without a warning.
void AudioSource::PlayOneShot(const AssetRef<AudioClip>& clip, float volumeScale) {
    if (!clip || !CanPlay("play a one-shot")) {
        return;
    }
    AudioEngine* audio = Service();
    if (!audio) {
        return;
    }
    // Drops one-shots that have ended, so the list does not grow with each call.
    std::erase_if(_oneShots, [&](const OneShot& s) { return !audio->Mixer().IsPlaying(s.Voice); });
    VoiceStart start;
    start.Clip = clip.Id();
    start.Owner = GetObject().Path();
    start.Group = Output;
    // With Volume 0.8 and a scale of 0.5 the voice starts at 0.4; the stored scale lets a later
    // SetVolume(0.6) bring it to 0.3.
    start.Volume = Volume * volumeScale;
    start.Pitch = Pitch;
    if (VoiceHandle voice = audio->Play(*clip, std::move(start))) {
        _oneShots.push_back({voice, volumeScale});
    }
}

// Skips CanPlay, so it also works on a source that is already disabled.
void AudioSource::Stop() {
    if (AudioEngine* audio = Service()) {
        audio->Mixer().Stop(_voice);
        for (const OneShot& s : _oneShots) {
            audio->Mixer().Stop(s.Voice);
        }
    }
    _voice = {};
    _oneShots.clear();
}

bool AudioSource::IsPlaying() const {
    AudioEngine* audio = Service();
    return audio && audio->Mixer().IsPlaying(_voice);
}

void AudioSource::SetVolume(float volume) {
    Volume = volume;
    if (AudioEngine* audio = Service()) {
        audio->Mixer().SetVolume(_voice, volume);
        for (const OneShot& s : _oneShots) {
            audio->Mixer().SetVolume(s.Voice, volume * s.Scale);
        }
    }
}

void AudioSource::SetPitch(float pitch) {
    Pitch = pitch;
    if (AudioEngine* audio = Service()) {
        audio->Mixer().SetPitch(_voice, pitch);
        for (const OneShot& s : _oneShots) {
            audio->Mixer().SetPitch(s.Voice, pitch);
        }
    }
}

// One-shots are left alone: looped, they would not end by themselves.
void AudioSource::SetLoop(bool loop) {
    Loop = loop;
    if (AudioEngine* audio = Service()) {
        audio->Mixer().SetLoop(_voice, loop);
    }
}

void AudioSource::SetClip(AssetRef<AudioClip> clip) {
    if (AudioEngine* audio = Service()) {
        audio->Mixer().Stop(_voice);
    }
    _voice = {};
    Clip = std::move(clip);
}

float AudioSource::Time() const {
    AudioEngine* audio = Service();
    return audio ? static_cast<float>(audio->Mixer().Time(_voice)) : 0.0f;
}

void AudioSource::SetTime(float seconds) {
    if (AudioEngine* audio = Service()) {
        audio->Mixer().SetTime(_voice, seconds);
    }
}

// Checking the clip here keeps a source without one from logging Play's warning whenever it is
// enabled.
void AudioSource::OnEnable() {
    if (PlayOnAwake && Clip) {
        Play();
    }
}

void AudioSource::OnDisable() {
    Stop();
}

/// Registers the authored types of this file with the reflection registry.
void RegisterAudioSourceTypes() {
    RegisterEnum<AudioGroup>("AudioGroup", {{"Music", AudioGroup::Music}, {"Effects", AudioGroup::Effects}});
    RegisterComponent<AudioSource>("AudioSource")
        .Field("Clip", &AudioSource::Clip)
        .Field("Volume", &AudioSource::Volume)
        .Field("Pitch", &AudioSource::Pitch)
        .Field("Loop", &AudioSource::Loop)
        .Field("PlayOnAwake", &AudioSource::PlayOnAwake)
        .Field("Output", &AudioSource::Output);
}

}  // namespace engine
