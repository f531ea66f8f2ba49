#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/SceneComponent.h"

namespace engine {

class AudioEngine;

/// Plays a clip into the Music or Effects group of the scene's AudioEngine. Authored as
///     {"type": "AudioSource", "Clip": "sounds/ost", "Volume": 0.8, "Loop": true, "Output": "Music"}
/// The fields are the authored values; change a sound that is playing through the setters. With PlayOnAwake
/// the clip starts whenever the source becomes enabled; disabling or destroying the source stops it. In a
/// scene without an AudioEngine the source plays nothing.
class AudioSource : public SceneComponent {
public:
    AudioSource() = default;
    /// Copies the authored fields; the copy plays nothing until it is enabled or asked to.
    AudioSource(const AudioSource& other);

    AssetRef<AudioClip> Clip;
    float Volume = 1;
    float Pitch = 1;
    bool Loop = false;
    bool PlayOnAwake = true;
    AudioGroup Output = AudioGroup::Effects;

    /// Plays the clip from the start; when it is already playing it restarts.
    void Play();
    /// Stops the clip and the one-shots of this source.
    void Stop();
    bool IsPlaying() const;
    void SetVolume(float volume);
    /// Playback rate (also of the one-shots playing): 2 is an octave up and twice as fast.
    void SetPitch(float pitch);
    void SetLoop(bool loop);
    /// Changes the clip; a clip that was playing stops.
    void SetClip(AssetRef<AudioClip> clip);
    /// Seconds into the playing clip (0 when stopped).
    float Time() const;
    /// Jumps within the playing clip.
    void SetTime(float seconds);
    /// Plays another clip over this source's own, at Volume times `volumeScale` and the current pitch.
    void PlayOneShot(const AssetRef<AudioClip>& clip, float volumeScale = 1);

    void OnEnable() override;
    void OnDisable() override;

private:
    struct OneShot {
        VoiceHandle Voice;
        float Scale = 1;
    };
    AudioEngine* Service() const;
    bool CanPlay(const char* what) const;

    VoiceHandle _voice;
    std::vector<OneShot> _oneShots;
};

}  // namespace engine
