/*
 * Ties one mixer to one output device and turns clips into mixer voices. Update carries the frame:
 * streams are fed before the device renders, and finished voices are freed after it, so a null
 * device renders from filled rings and its finished voices go in the same frame. The pause flag is
 * kept here as well as in the device, so a device opened by a later Start takes it over.
 */
#include "engine/audio/AudioEngine.h"

#include "engine/audio/AudioDevice.h"
#include "engine/log/Log.h"

namespace engine {

AudioEngine::AudioEngine() : _device(std::make_unique<NullAudioDevice>(_mixer)) {}

AudioEngine::~AudioEngine() {
    // The device goes first: an SDL callback may be running on the mixer.
    _device.reset();
}

void AudioEngine::Start(bool headless) {
    // The old device goes before the new one opens, so two outputs never pull from the one mixer.
    _device.reset();
    _device = OpenAudioDevice(_mixer, headless);
    _device->SetPaused(_paused);
}

void AudioEngine::Shutdown() {
    _mixer.StopAll();
    // A new null device is unpaused whatever _paused says, so the advance below does render. Its
    // 0.02 s are 960 frames at 48 kHz; a voice at volume 1 fades out in 240.
    _device = std::make_unique<NullAudioDevice>(_mixer);
    // Let the stop fades finish so every voice is freed.
    _device->Advance(0.02);
    _mixer.RetireFinished();
}

void AudioEngine::Update(double unscaledDelta) {
    _mixer.FeedStreams();
    _device->Advance(unscaledDelta);
    _mixer.RetireFinished();
    // The mixer's counter is a running total, so only the growth is logged: 148 now after 100
    // reported gives 48.
    if (uint64_t underruns = _mixer.StreamUnderruns(); underruns > _reportedUnderruns) {
        Log::Warning("audio: a streamed sound played " + std::to_string(underruns - _reportedUnderruns) +
                     " frames of silence: the frames before this one took longer than its read-ahead holds");
        _reportedUnderruns = underruns;
    }
}

void AudioEngine::SetPaused(bool paused) {
    _paused = paused;
    _device->SetPaused(paused);
}

std::string AudioEngine::DeviceName() const {
    return _device->Name();
}

bool AudioEngine::IsSilent() const {
    return _device->IsNull();
}

VoiceHandle AudioEngine::Play(const AudioClip& clip, VoiceStart start) {
    if (!clip.Buffer()) {
        Log::Warning("audio: the clip '" + clip.Name() + "' holds no sound");
        return {};
    }
    start.Buffer = clip.Buffer();
    if (start.Clip.empty()) {
        start.Clip = clip.Name();
    }
    VoiceHandle voice = _mixer.Play(std::move(start));
    if (!voice && !_warnedFull) {
        _warnedFull = true;
        Log::Warning("audio: all " + std::to_string(AudioMixer::kMaxVoices) +
                     " voices hold looping sounds; '" + clip.Name() + "' (and later sounds) not played");
    }
    // Stays set while plays keep failing and clears with the next voice that starts, so each full
    // spell logs one warning.
    _warnedFull = _warnedFull && !voice;
    return voice;
}

VoiceHandle AudioEngine::PlayOneShot(const AudioClip& clip, AudioGroup group, float volume, float pitch,
                                     std::string owner) {
    VoiceStart start;
    start.Group = group;
    start.Volume = volume;
    start.Pitch = pitch;
    start.Owner = std::move(owner);
    return Play(clip, std::move(start));
}

Json AudioEngine::Describe() const {
    Json sources = Json::array();
    for (const VoiceInfo& v : _mixer.PlayingVoices()) {
        sources.push_back(Json{{"clip", v.Clip},
                               {"object", v.Owner},
                               {"group", AudioGroupName(v.Group)},
                               {"volume", v.Volume},
                               {"pitch", v.Pitch},
                               {"loop", v.Loop},
                               {"time", v.Time}});
    }
    Json groups = Json::object();
    for (AudioGroup g : {AudioGroup::Music, AudioGroup::Effects}) {
        std::string name(AudioGroupName(g));
        float volume = 0;
        float cutoff = 0;
        _mixer.GetFloat(name, "AudioVolume", &volume);
        _mixer.GetFloat(name, "LowpassCutoff", &cutoff);
        groups[name] = Json{{"AudioVolume", volume}, {"LowpassCutoff", cutoff}};
    }
    // The count comes from the list built above, so the two agree even if a voice ends meanwhile.
    return Json{{"device", DeviceName()},    {"silent", IsSilent()}, {"paused", _paused},
                {"playing", sources.size()}, {"sources", sources},   {"groups", groups}};
}

}  // namespace engine
