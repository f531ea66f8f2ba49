#pragma once
// The game's sounds and its two mixers (music, effects). Rules play sounds by the names of the Sounds table.

#include <string>
#include <vector>

#include "engine/scene/Object.h"
#include "game/data/BaseDataSO.h"
#include "game/data/ContentRefs.h"

namespace engine {
// Brought by the audio module; a Sound owns one source for the whole run.
class AudioSource;
}  // namespace engine

namespace game {

/// One named sound with its clip, volume and pitch spread, and its output group.
struct Sound {
    std::string name;
    AudioClipRef clip;
    float volume = 0.75f;
    float volumeVariance = 0.1f;
    float pitch = 1;
    float pitchVariance = 0.1f;
    bool loop = false;
    AudioMixerRef mixer;
    /// Made by the audio service at start; not authored.
    engine::Ref<engine::AudioSource> source;
};

/// Mixers and sound lists.
class AudioData : public BaseDataSO {
public:
    AudioMixerRef musicMixer;
    AudioMixerRef effectsMixer;
    std::vector<Sound> sounds;
    std::vector<Sound> soundtrackSounds;
    std::vector<Sound> uiSounds;
    std::vector<Sound> shootingLevelSounds;
    std::vector<Sound> battleSounds;
    /// The rising pick-up sound.
    Sound stackSound;
};

}  // namespace game
