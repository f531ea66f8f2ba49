/*
 * Mixes playing clips into interleaved stereo floats, with the work split between a main-thread
 * side and a rendering side. Calls such as Play, Stop and SetVolume change _slots and queue a
 * command; Render takes the queue, applies it to _voices, sums each voice into its group's bus,
 * then filters, scales and limits the result. News travels back through the atomics in _published
 * and _appliedSerial. The rendering side holds raw pointers only: slots and _releaseAfter own the
 * buffers and rings, and RetireFinished drops them once the rendering side is done with them.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioStream.h"

namespace engine {
namespace {

constexpr const char* kVolumeParameter = "AudioVolume";
constexpr const char* kCutoffParameter = "LowpassCutoff";
// The lower bound is above zero, so the play head always moves forward; the upper one is three
// octaves up.
constexpr float kMinPitch = 0.01f;
constexpr float kMaxPitch = 8.0f;
// Voice gain moves at most this much per frame: a full-scale change takes 5 ms, so starts of fades, volume
// changes and stops never click.
constexpr float kVoiceGainStep = 1.0f / 240.0f;
// Group volume follows its target with a 5 ms time constant, the cutoff (in octaves) with 20 ms.
const float kGroupGainSmoothing = 1.0f - std::exp(-1.0f / (0.005f * AudioMixer::kSampleRate));
constexpr int kCutoffUpdateFrames = 16;
// Applied once per 16 frames, so the exponent counts 16 frames, not one: 1 - exp(-16/960) is about
// 0.0165 at 48 kHz.
const float kCutoffSmoothing = 1.0f - std::exp(-kCutoffUpdateFrames / (0.02f * AudioMixer::kSampleRate));

// 4-point, third-order Hermite through x0 (t = 0) and x1 (t = 1).
inline float Hermite(float xm1, float x0, float x1, float x2, float t) {
    // The slopes at x0 and x1 are half the difference of their neighbours, so adjoining segments
    // meet without a kink. At t = 1 the result is a - b + c + x0 = x0 - v = x1.
    float c = (x1 - xm1) * 0.5f;
    float v = x0 - x1;
    float w = c + v;
    float a = w + v + (x2 - x0) * 0.5f;
    float b = w + a;
    return ((a * t - b) * t + c) * t + x0;
}

// Generation and playing flag share one word, so a reader can't pair the flag of one voice with
// the generation of another. Generation 5 is 11 while playing and 10 when finished.
uint64_t PackState(uint32_t generation, bool playing) {
    return (static_cast<uint64_t>(generation) << 1) | (playing ? 1u : 0u);
}

}  // namespace

std::string_view AudioGroupName(AudioGroup group) {
    return group == AudioGroup::Music ? "Music" : "Effects";
}

std::optional<AudioGroup> FindAudioGroup(std::string_view name) {
    if (name == "Music") {
        return AudioGroup::Music;
    }
    if (name == "Effects") {
        return AudioGroup::Effects;
    }
    return std::nullopt;
}

float DecibelsToGain(float decibels) {
    // Written as a negation so that NaN, too, gives silence. The bottom of the range is a true
    // zero, not a very small gain.
    if (!(decibels > AudioMixer::kMinVolumeDb)) {
        return 0.0f;
    }
    return std::pow(10.0f, decibels / 20.0f);
}

AudioMixer::AudioMixer() {
    // The two vectors swap places in ApplyCommands, so both need the room; up to 256 waiting
    // commands fit without an allocation under the lock.
    _pending.reserve(256);
    _applying.reserve(256);
    _bus.assign(kAudioGroupCount * kBlock * kChannels, 0.0f);
    _master.assign(kBlock * kChannels, 0.0f);
    // ProcessGroup sets the filter only when the cutoff differs from its target, so the first
    // coefficients must be set here.
    for (GroupState& g : _groups) {
        g.Filter.SetCutoff(g.Cutoff, kSampleRate);
    }
}

AudioMixer::~AudioMixer() = default;

// ---------------------------------------------------------------------------------------------------------
// Main thread

void AudioMixer::Push(const Command& command) {
    // Command and serial change under one lock, so the serial ApplyCommands reads covers exactly
    // the commands it takes.
    std::lock_guard lock(_commandLock);
    _pending.push_back(command);
    _pendingSerial = ++_serial;
}

// Null for a handle whose slot is free, was reused or has been asked to stop. A stopped voice thus
// ignores later calls at once, though it still sounds until its fade ends.
const AudioMixer::Slot* AudioMixer::LiveSlot(VoiceHandle voice) const {
    if (voice.Slot >= _slots.size()) {
        return nullptr;
    }
    const Slot& s = _slots[voice.Slot];
    if (!s.Busy || s.Generation != voice.Generation || s.StopRequested) {
        return nullptr;
    }
    return &s;
}

VoiceHandle AudioMixer::Play(VoiceStart start) {
    if (!start.Buffer || start.Buffer->Frames == 0) {
        return {};
    }
    int index = -1;
    for (size_t i = 0; i < _slots.size(); ++i) {
        if (!_slots[i].Busy) {
            index = static_cast<int>(i);
            break;
        }
    }
    // With no free slot the oldest voice that doesn't loop gives way: of start orders 7 (looping),
    // 9 and 12, the one with 9 is taken. Looping voices are never taken, so when all loop the play
    // fails.
    if (index < 0) {
        for (size_t i = 0; i < _slots.size(); ++i) {
            const Slot& s = _slots[i];
            if (!s.Loop && (index < 0 || s.StartOrder < _slots[index].StartOrder)) {
                index = static_cast<int>(i);
            }
        }
        if (index < 0) {
            return {};
        }
        // The start command below replaces the stolen voice; its buffer lives until that command is applied.
        _releaseAfter.emplace_back(_serial + 1, std::move(_slots[index].Buffer));
        // Both entries carry _serial + 1, the number the Push at the end of this method will give
        // the start command. No other command may be pushed in between, or the memory could go
        // while the old voice still reads it.
        if (_slots[index].Ring) {
            _releaseAfter.emplace_back(_serial + 1, std::move(_slots[index].Ring));
        }
    }
    Slot& s = _slots[index];
    s.Busy = true;
    s.StopRequested = false;
    // Old handles to this slot stop matching here, and the published state, still of the older
    // generation, reads as "not started yet".
    ++s.Generation;
    s.StartOrder = ++_startCounter;
    s.Buffer = std::move(start.Buffer);
    s.Clip = std::move(start.Clip);
    s.Owner = std::move(start.Owner);
    s.Group = start.Group;
    s.Volume = std::max(0.0f, start.Volume);
    s.Pitch = std::clamp(start.Pitch, kMinPitch, kMaxPitch);
    s.Loop = start.Loop;
    double length = static_cast<double>(s.Buffer->Frames);
    // Buffers run at the mixer's rate, so seconds convert straight to frames: 0.5 s is frame 24000
    // at 48 kHz, or 11999 in a clip of 12000. The check for empty buffers above keeps the upper
    // bound from falling below zero.
    double position = std::clamp(start.StartTime * kSampleRate, 0.0, length - 1.0);
    s.StartTime = position / kSampleRate;
    // The ring is filled before the command is pushed, so the voice finds its first frames when it
    // starts.
    s.Ring = s.Buffer->Stream ? OpenRing(s, position) : nullptr;

    Command c;
    c.Kind = CommandKind::Start;
    c.Slot = static_cast<uint32_t>(index);
    c.Generation = s.Generation;
    c.Buffer = s.Buffer.get();
    c.Ring = s.Ring.get();
    c.Group = s.Group;
    c.Value = s.Volume;
    c.Pitch = s.Pitch;
    c.Loop = s.Loop;
    c.Position = position;
    Push(c);
    return {static_cast<uint32_t>(index), s.Generation};
}

void AudioMixer::Stop(VoiceHandle voice) {
    if (!LiveSlot(voice)) {
        return;
    }
    // The slot stays busy through the fade; RetireFinished frees it after the rendering side
    // reports the end.
    _slots[voice.Slot].StopRequested = true;
    Command c;
    c.Kind = CommandKind::Stop;
    c.Slot = voice.Slot;
    c.Generation = voice.Generation;
    Push(c);
}

void AudioMixer::StopAll() {
    for (Slot& s : _slots) {
        s.StopRequested = s.StopRequested || s.Busy;
    }
    // One command serves all voices. A Play called after this is queued behind it and is not
    // stopped.
    Command c;
    c.Kind = CommandKind::StopAll;
    Push(c);
}

void AudioMixer::SetVolume(VoiceHandle voice, float volume) {
    if (!LiveSlot(voice)) {
        return;
    }
    Slot& s = _slots[voice.Slot];
    // Volume has no upper limit here. At zero the voice runs on silently and keeps its slot; only
    // a stop ends it on a zero gain.
    s.Volume = std::max(0.0f, volume);
    Command c;
    c.Kind = CommandKind::Volume;
    c.Slot = voice.Slot;
    c.Generation = voice.Generation;
    c.Value = s.Volume;
    Push(c);
}

void AudioMixer::SetPitch(VoiceHandle voice, float pitch) {
    if (!LiveSlot(voice)) {
        return;
    }
    Slot& s = _slots[voice.Slot];
    s.Pitch = std::clamp(pitch, kMinPitch, kMaxPitch);
    Command c;
    c.Kind = CommandKind::Pitch;
    c.Slot = voice.Slot;
    c.Generation = voice.Generation;
    c.Pitch = s.Pitch;
    Push(c);
}

void AudioMixer::SetLoop(VoiceHandle voice, bool loop) {
    if (!LiveSlot(voice)) {
        return;
    }
    // The slot's copy matters as well: Play reads it when it looks for a voice to replace.
    _slots[voice.Slot].Loop = loop;
    Command c;
    c.Kind = CommandKind::Loop;
    c.Slot = voice.Slot;
    c.Generation = voice.Generation;
    c.Loop = loop;
    Push(c);
}

void AudioMixer::SetTime(VoiceHandle voice, double seconds) {
    const Slot* s = LiveSlot(voice);
    if (!s) {
        return;
    }
    Command c;
    c.Kind = CommandKind::Seek;
    c.Slot = voice.Slot;
    c.Generation = voice.Generation;
    c.Position = std::clamp(seconds * kSampleRate, 0.0, static_cast<double>(s->Buffer->Frames) - 1.0);
    if (s->Ring) {
        // A streaming voice jumps to a ring filled from the new place; the old one lives until the jump.
        Slot& slot = _slots[voice.Slot];
        // The serial is that of the Push below, as in Play, so nothing may be pushed before it.
        _releaseAfter.emplace_back(_serial + 1, std::move(slot.Ring));
        slot.Ring = OpenRing(slot, c.Position);
        c.Ring = slot.Ring.get();
    }
    Push(c);
}

std::shared_ptr<StreamRing> AudioMixer::OpenRing(const Slot& slot, double position) const {
    // The ring starts a frame early: interpolation reads the frame before the play head.
    auto ring = std::make_shared<StreamRing>(slot.Buffer->Stream, static_cast<int64_t>(position) - 1);
    ring->Fill();
    return ring;
}

void AudioMixer::FeedStreams() {
    for (Slot& s : _slots) {
        // Voices that are fading out are still busy, so their rings are filled too.
        if (s.Busy && s.Ring) {
            s.Ring->Fill();
        }
    }
}

bool AudioMixer::IsPlaying(VoiceHandle voice) const {
    if (!LiveSlot(voice)) {
        return false;
    }
    // The acquire pairs with the release in Publish. For a handle of generation 5, a published 8
    // (generation 4, finished) means the start is still queued.
    uint64_t state = _published[voice.Slot].State.load(std::memory_order_acquire);
    if ((state >> 1) != voice.Generation) {
        return true;  // the start has not reached the audio thread yet
    }
    return (state & 1) != 0;
}

double AudioMixer::Time(VoiceHandle voice) const {
    if (!IsPlaying(voice)) {
        return 0.0;
    }
    const Published& p = _published[voice.Slot];
    // Until the start is applied, the published position belongs to the slot's previous voice.
    // Afterwards it moves once per Render call, and a seek shows only after the next one.
    if ((p.State.load(std::memory_order_acquire) >> 1) != voice.Generation) {
        return _slots[voice.Slot].StartTime;
    }
    return p.Position.load(std::memory_order_relaxed) / kSampleRate;
}

bool AudioMixer::SetFloat(std::string_view group, std::string_view name, float value) {
    std::optional<AudioGroup> g = FindAudioGroup(group);
    // NaN passes through std::clamp unchanged and would then stay in the smoothed gain or cutoff,
    // so it is refused here. Other values out of range are clamped and count as set.
    if (!g || std::isnan(value)) {
        return false;
    }
    GroupParams& p = _params[static_cast<int>(*g)];
    Command c;
    c.Group = *g;
    if (name == kVolumeParameter) {
        p.VolumeDb = std::clamp(value, kMinVolumeDb, kMaxVolumeDb);
        c.Kind = CommandKind::GroupVolume;
        c.Value = p.VolumeDb;
    } else if (name == kCutoffParameter) {
        p.Cutoff = std::clamp(value, kMinCutoff, kMaxCutoff);
        c.Kind = CommandKind::GroupCutoff;
        c.Value = p.Cutoff;
    } else {
        return false;
    }
    Push(c);
    return true;
}

bool AudioMixer::GetFloat(std::string_view group, std::string_view name, float* value) const {
    std::optional<AudioGroup> g = FindAudioGroup(group);
    if (!g || !value) {
        return false;
    }
    // Gives the value last set, not the smoothed one heard at the moment. On failure the output is
    // left as it was.
    const GroupParams& p = _params[static_cast<int>(*g)];
    if (name == kVolumeParameter) {
        *value = p.VolumeDb;
    } else if (name == kCutoffParameter) {
        *value = p.Cutoff;
    } else {
        return false;
    }
    return true;
}

void AudioMixer::RetireFinished() {
    // A buffer tied to serial 42 goes once the applied serial is 42 or more: the command that
    // replaced its pointer in the voice has run by then.
    uint64_t applied = _appliedSerial.load(std::memory_order_acquire);
    std::erase_if(_releaseAfter, [applied](const auto& entry) { return entry.first <= applied; });
    for (size_t i = 0; i < _slots.size(); ++i) {
        Slot& s = _slots[i];
        if (!s.Busy) {
            continue;
        }
        uint64_t state = _published[i].State.load(std::memory_order_acquire);
        // The match must include the generation: a reused slot whose start is still queued shows
        // its previous voice as finished and must not be freed.
        if (state == PackState(s.Generation, false)) {
            s.Busy = false;
            s.StopRequested = false;
            s.Buffer.reset();
            s.Ring.reset();
            s.Clip.clear();
            s.Owner.clear();
        }
    }
}

std::vector<VoiceInfo> AudioMixer::PlayingVoices() const {
    std::vector<VoiceInfo> out;
    for (size_t i = 0; i < _slots.size(); ++i) {
        const Slot& s = _slots[i];
        VoiceHandle h{static_cast<uint32_t>(i), s.Generation};
        if (IsPlaying(h)) {
            out.push_back({s.Clip, s.Owner, s.Group, s.Volume, s.Pitch, s.Loop, Time(h)});
        }
    }
    return out;
}

int AudioMixer::PlayingCount() const {
    int n = 0;
    for (size_t i = 0; i < _slots.size(); ++i) {
        n += IsPlaying({static_cast<uint32_t>(i), _slots[i].Generation}) ? 1 : 0;
    }
    return n;
}

// ---------------------------------------------------------------------------------------------------------
// Audio thread

void AudioMixer::ApplyCommands() {
    uint64_t serial = 0;
    {
        // The lock covers just the swap, so the main thread never waits for commands to be
        // applied.
        std::lock_guard lock(_commandLock);
        _applying.swap(_pending);
        serial = _pendingSerial;
    }
    for (const Command& c : _applying) {
        Apply(c);
    }
    _applying.clear();
    // Stored after the last command has run; earlier, RetireFinished could free memory a voice
    // still points to.
    _appliedSerial.store(serial, std::memory_order_release);
}

void AudioMixer::Apply(const Command& c) {
    // Group commands and StopAll name no slot, so they are handled before c.Slot is used as an
    // index.
    if (c.Kind == CommandKind::GroupVolume) {
        _groups[static_cast<int>(c.Group)].TargetGain = DecibelsToGain(c.Value);
        return;
    }
    if (c.Kind == CommandKind::GroupCutoff) {
        _groups[static_cast<int>(c.Group)].TargetCutoff = c.Value;
        return;
    }
    if (c.Kind == CommandKind::StopAll) {
        for (Voice& v : _voices) {
            v.Stopping = v.Stopping || v.Active;
            v.TargetGain = v.Active ? 0.0f : v.TargetGain;
        }
        return;
    }
    Voice& v = _voices[c.Slot];
    // Replaces whatever the voice was playing, without a fade. Gain starts at its target, so the
    // clip's first samples are heard at full volume.
    if (c.Kind == CommandKind::Start) {
        v.Buffer = c.Buffer;
        v.Ring = c.Ring;
        v.LapStart = 0;
        v.Generation = c.Generation;
        v.Group = c.Group;
        v.Active = true;
        v.Stopping = false;
        v.Loop = c.Loop;
        v.Pitch = c.Pitch;
        v.Gain = c.Value;
        v.TargetGain = c.Value;
        v.Position = c.Position;
        Publish(c.Slot);
        return;
    }
    // A one-shot can run out before the main thread knows, so commands for a voice that has ended
    // are dropped.
    if (!v.Active || v.Generation != c.Generation) {
        return;
    }
    switch (c.Kind) {
        case CommandKind::Stop:
            v.Stopping = true;
            v.TargetGain = 0;
            break;
        case CommandKind::Volume:
            // Lifting the target of a stopping voice would keep its gain from reaching zero, and
            // the voice would not end.
            if (!v.Stopping) {
                v.TargetGain = c.Value;
            }
            break;
        case CommandKind::Pitch:
            v.Pitch = c.Pitch;
            break;
        case CommandKind::Loop:
            v.Loop = c.Loop;
            break;
        case CommandKind::Seek:
            v.Position = c.Position;
            // A new ring counts its frames from the clip's start again, so the lap offset goes
            // back to zero with it.
            if (c.Ring) {
                v.Ring = c.Ring;
                v.LapStart = 0;
            }
            break;
        default:
            break;
    }
}

void AudioMixer::Publish(uint32_t slot) {
    const Voice& v = _voices[slot];
    // Position goes first and the state's release store second, so a reader that sees the new
    // state sees a position at least as recent.
    _published[slot].Position.store(v.Position, std::memory_order_relaxed);
    _published[slot].State.store(PackState(v.Generation, v.Active), std::memory_order_release);
}

void AudioMixer::MixVoice(Voice& v, float* bus, size_t frames) {
    // Adds one active voice to its group's bus, which the caller has cleared. Position, gain and
    // lap are worked on as locals and written back at the end, also when the voice ends partway.
    const AudioBuffer& b = *v.Buffer;
    const size_t length = b.Frames;
    const float* data = b.Samples.data();
    const bool stereo = b.Channels == 2;
    const double end = static_cast<double>(length);
    double pos = v.Position;
    float gain = v.Gain;
    const float target = v.TargetGain;
    const bool loop = v.Loop;
    const double step = v.Pitch;
    StreamRing* ring = v.Ring;
    int64_t lapStart = v.LapStart;
    uint64_t missing = 0;

    // Frame k of the clip, wrapped for loops and silent outside a one-shot. A streamed clip's frames come
    // from the voice's ring, numbered from the lap's start so that a loop runs on into the next lap; false
    // when the ring has not been filled that far.
    auto frame = [&](long long k, float& l, float& r) {
        // Interpolation reads one frame before the play head and two after it, so k can lie
        // outside the clip. In memory, -1 of 100 frames stays -1 after % and becomes 99 by the
        // addition; in a ring, lapStart + k already is the last lap's end.
        if (k < 0 || k >= static_cast<long long>(length)) {
            if (!loop) {
                l = r = 0;
                return true;
            }
            if (!ring) {
                k %= static_cast<long long>(length);
                k += k < 0 ? static_cast<long long>(length) : 0;
            }
        }
        const float* f = ring ? ring->Frame(lapStart + k) : data + k * (stereo ? 2 : 1);
        if (!f) {
            l = r = 0;
            return false;
        }
        l = f[0];
        r = stereo ? f[1] : l;
        return true;
    };

    for (size_t i = 0; i < frames; ++i) {
        if (pos >= end) {
            if (!loop) {
                v.Active = false;
                break;
            }
            // At pitch 8 a short clip can pass several laps in a step: with 3 frames and position
            // 10, the position becomes 1 and lapStart grows by 9, so their sum still names the
            // same ring frame.
            double wrapped = std::fmod(pos, end);
            lapStart += std::llround((pos - wrapped) / end) * static_cast<int64_t>(length);
            pos = wrapped;
        }
        if (gain != target) {
            // The last step is just the remainder, so a fade to zero ends on exactly zero. From 1
            // to 0.5 takes 120 frames.
            gain += std::clamp(target - gain, -kVoiceGainStep, kVoiceGainStep);
        }
        if (v.Stopping && gain <= 0.0f) {
            v.Active = false;
            break;
        }
        long long k = static_cast<long long>(pos);
        float t = static_cast<float>(pos - static_cast<double>(k));
        float l0, r0;
        // Only the frame at the play head is counted, so an output frame counts once however many
        // neighbours are absent. The play head moves on regardless, and the sound keeps its time.
        missing += frame(k, l0, r0) ? 0 : 1;
        float l = l0;
        float r = r0;
        // On a whole position the sample is used as it is, so a clip at pitch 1 started on a whole
        // frame is not altered by interpolation.
        if (t > 0.0f) {
            float lm, rm, l1, r1, l2, r2;
            frame(k - 1, lm, rm);
            frame(k + 1, l1, r1);
            frame(k + 2, l2, r2);
            l = Hermite(lm, l0, l1, l2, t);
            r = stereo ? Hermite(rm, r0, r1, r2, t) : l;
        }
        bus[2 * i] += l * gain;
        bus[2 * i + 1] += r * gain;
        pos += step;
    }
    v.Position = pos;
    v.Gain = gain;
    if (ring) {
        v.LapStart = lapStart;
        // One frame less than the play head, because the next call may interpolate from the frame
        // before it.
        ring->Release(lapStart + static_cast<int64_t>(pos) - 1);
        if (missing > 0) {
            _streamUnderruns.fetch_add(missing, std::memory_order_relaxed);
        }
    }
}

void AudioMixer::ProcessGroup(GroupState& g, const float* bus, float* master, size_t frames) {
    for (size_t i = 0; i < frames; ++i) {
        if (i % kCutoffUpdateFrames == 0 && g.Cutoff != g.TargetCutoff) {
            float ratio = g.TargetCutoff / g.Cutoff;
            // Moves by a share of the distance in octaves: from 1000 towards 4000 Hz the first
            // step multiplies by 4^0.0165, giving about 1023 Hz. Within 0.1 % it takes the target,
            // which ends the updates.
            g.Cutoff = std::fabs(ratio - 1.0f) < 1e-3f ? g.TargetCutoff
                                                       : g.Cutoff * std::pow(ratio, kCutoffSmoothing);
            g.Filter.SetCutoff(g.Cutoff, kSampleRate);
        }
        if (g.Gain != g.TargetGain) {
            float d = g.TargetGain - g.Gain;
            // Each frame closes about 0.4 % of the gap, leaving some 37 % after 240 frames. The
            // snap ends an approach that would otherwise only creep closer.
            g.Gain = std::fabs(d) < 1e-6f ? g.TargetGain : g.Gain + d * kGroupGainSmoothing;
        }
        master[2 * i] += g.Filter.Process(0, bus[2 * i]) * g.Gain;
        master[2 * i + 1] += g.Filter.Process(1, bus[2 * i + 1]) * g.Gain;
    }
    g.Filter.Flush();
}

void AudioMixer::Render(size_t frames, float* out) {
    // Commands take effect once per call, so one pushed during a render waits for the next.
    ApplyCommands();
    while (frames > 0) {
        // The buses hold one block, so longer requests are split. Gains, filters and positions
        // carry over from one block to the next.
        size_t n = std::min(frames, kBlock);
        std::fill(_bus.begin(), _bus.end(), 0.0f);
        std::fill(_master.begin(), _master.end(), 0.0f);
        for (Voice& v : _voices) {
            if (v.Active) {
                MixVoice(v, _bus.data() + static_cast<size_t>(v.Group) * kBlock * kChannels, n);
            }
        }
        // Groups run even with no active voice, so gain and cutoff still move to their targets and
        // the filters play out what they hold.
        for (int g = 0; g < kAudioGroupCount; ++g) {
            ProcessGroup(_groups[g], _bus.data() + g * kBlock * kChannels, _master.data(), n);
        }
        for (size_t i = 0; i < n; ++i) {
            float l = _master[2 * i];
            float r = _master[2 * i + 1];
            _limiter.Process(l, r);
            out[2 * i] = l;
            out[2 * i + 1] = r;
        }
        out += n * kChannels;
        frames -= n;
    }
    // Voices that ended in this call become visible to RetireFinished here, after their last
    // samples are mixed and their buffers are no longer read.
    for (uint32_t i = 0; i < kMaxVoices; ++i) {
        Publish(i);
    }
}

}  // namespace engine
