#pragma once
// The engine's sound: clips decoded from WAV and Ogg Vorbis ("AudioClip" documents), AudioSource components,
// the mixer with its Music and Effects groups (volume in dB and a low-pass cutoff, exposed by name), the SDL
// output or the null device, and the AudioEngine service that ties them to the frame.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"

namespace engine {

/// Registers the audio types (clips, sources, groups) with the reflection registry, once a process.
void RegisterAudioTypes();

}  // namespace engine
