/*
 * Runs the clip and source type registrations once per process, even when called repeatedly or
 * from several threads.
 */
#include <mutex>

#include "engine/audio/Audio.h"

namespace engine {

void RegisterAudioClipTypes();
void RegisterAudioSourceTypes();

void RegisterAudioTypes() {
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterAudioClipTypes();
        RegisterAudioSourceTypes();
    });
}

}  // namespace engine
