#pragma once
// The game's sounds and its two mixer groups (music, effects). Rules play sounds by the names of the Sounds
// table; the audio service gives every sound one source for the whole run.

#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/scene/Object.h"
#include "game/data/BaseDataSO.h"

namespace game {

/// One named sound: its clip, base volume and pitch with the width of their random spread, the loop flag
/// and the mixer group it plays into ("Music" or "Effects").
struct Sound {
    std::string name;
    engine::AssetRef<engine::AudioClip> clip;
    float volume = 0.75f;
    float volumeVariance = 0.1f;
    float pitch = 1;
    float pitchVariance = 0.1f;
    bool loop = false;
    engine::AudioGroup mixer = engine::AudioGroup::Effects;
    /// Made by the audio service at start; not authored.
    engine::Ref<engine::AudioSource> source;
};

/// The mixer groups and the sound lists. Only `sounds`, `soundtrackSounds`, `uiSounds` and
/// `shootingLevelSounds` can be played by name; `stackSound` is the rising pick-up sound.
class AudioData : public BaseDataSO {
public:
    engine::AudioGroup musicMixer = engine::AudioGroup::Music;
    engine::AudioGroup effectsMixer = engine::AudioGroup::Effects;
    std::vector<Sound> sounds;
    std::vector<Sound> soundtrackSounds;
    std::vector<Sound> uiSounds;
    std::vector<Sound> shootingLevelSounds;
    std::vector<Sound> battleSounds;
    Sound stackSound;
};

}  // namespace game
