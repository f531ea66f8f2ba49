/*
 * Puts Sound and AudioData into the reflection registry, pairing each authored member with the
 * name it goes by there. AudioData is registered as an asset, Sound as the record that its lists
 * and its single stack sound are made of.
 */
#include "game/data/AudioData.h"

namespace game {

/// Registers the authored types of this file with the reflection registry.
void RegisterAudioDataTypes() {
    // The source member has no entry because it exists only at run time.
    engine::RegisterRecord<Sound>("Sound")
        .Field("name", &Sound::name)
        .Field("clip", &Sound::clip)
        .Field("volume", &Sound::volume)
        .Field("volumeVariance", &Sound::volumeVariance)
        .Field("pitch", &Sound::pitch)
        .Field("pitchVariance", &Sound::pitchVariance)
        .Field("loop", &Sound::loop)
        .Field("mixer", &Sound::mixer);
    engine::RegisterAsset<AudioData>("AudioData")
        .Field("musicMixer", &AudioData::musicMixer)
        .Field("effectsMixer", &AudioData::effectsMixer)
        .Field("sounds", &AudioData::sounds)
        .Field("soundtrackSounds", &AudioData::soundtrackSounds)
        .Field("uiSounds", &AudioData::uiSounds)
        .Field("shootingLevelSounds", &AudioData::shootingLevelSounds)
        .Field("battleSounds", &AudioData::battleSounds)
        .Field("stackSound", &AudioData::stackSound);
}

}  // namespace game
