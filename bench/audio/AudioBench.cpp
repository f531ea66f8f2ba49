// Cost of the audio engine's hot paths: one device callback's mix with many voices (pitched or not, with
// the group filters sweeping), counting heap allocations per callback (the mix must make none), and the
// load-time work of decoding and resampling a clip.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "AllocationCounter.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioDecoder.h"
#include "engine/audio/Resampler.h"

namespace {

constexpr size_t kCallbackFrames = 512;

std::vector<float> Sine(double hz, double seconds, int rate, int channels) {
    auto frames = static_cast<size_t>(seconds * rate);
    std::vector<float> s(frames * channels);
    for (size_t i = 0; i < frames; ++i) {
        for (int c = 0; c < channels; ++c) {
            s[i * channels + c] = 0.1f * static_cast<float>(std::sin(2 * std::numbers::pi * hz * i / rate));
        }
    }
    return s;
}

// One device callback (512 frames, about 10.7 ms of sound) with `voices` looping voices playing.
void MixCallback(benchmark::State& state) {
    const int voices = static_cast<int>(state.range(0));
    const bool pitched = state.range(1) != 0;
    engine::AudioClip clip;
    clip.SetSamples(Sine(220, 2.0, 48000, 1), 1, 48000);
    engine::AudioMixer mixer;
    for (int i = 0; i < voices; ++i) {
        engine::VoiceStart start;
        start.Buffer = clip.Buffer();
        start.Loop = true;
        start.Pitch = pitched ? 0.9f + 0.003f * i : 1.0f;
        start.Group = i % 4 == 0 ? engine::AudioGroup::Music : engine::AudioGroup::Effects;
        mixer.Play(start);
    }
    std::vector<float> out(kCallbackFrames * 2);
    mixer.RenderOffline(kCallbackFrames, out.data());
    long long allocations = g_allocations.load();
    float cutoff = 200;
    for (auto _ : state) {
        // The pause-menu sweep: the cutoff moves every callback, so the filters recompute as they would.
        cutoff = cutoff > 20000 ? 200 : cutoff * 1.05f;
        mixer.SetFloat("Effects", "LowpassCutoff", cutoff);
        mixer.RenderOffline(kCallbackFrames, out.data());
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["allocs/callback"] =
        static_cast<double>(g_allocations.load() - allocations) / static_cast<double>(state.iterations());
    // Seconds of sound mixed per second of CPU: how many times faster than the device needs it.
    state.counters["audio seconds"] =
        benchmark::Counter(kCallbackFrames / 48000.0, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(MixCallback)->ArgsProduct({{1, 16, 64}, {0, 1}})->ArgNames({"voices", "pitched"});

// Load time: one second of stereo at the common file rates, to the mixer rate.
void ResampleSecond(benchmark::State& state) {
    const int rate = static_cast<int>(state.range(0));
    std::vector<float> in = Sine(440, 1.0, rate, 2);
    for (auto _ : state) {
        std::vector<float> out = engine::Resample(in, 2, rate, 48000, false);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(ResampleSecond)->Arg(22050)->Arg(32000)->Arg(44100)->Unit(benchmark::kMillisecond);

// Load time of a 16-bit WAV of ten seconds, mono, 32 kHz (the size of a long effect): parse, convert,
// resample.
void LoadWavClip(benchmark::State& state) {
    std::vector<float> s = Sine(440, 10.0, 32000, 1);
    std::vector<uint8_t> wav = {'R',  'I',  'F', 'F', 0, 0, 0,  0, 'W', 'A', 'V',  'E',  'f', 'm',
                                't',  ' ',  16,  0,   0, 0, 1,  0, 1,   0,   0x00, 0x7D, 0,   0,
                                0x00, 0xFA, 0,   0,   2, 0, 16, 0, 'd', 'a', 't',  'a'};
    auto size = static_cast<uint32_t>(s.size() * 2);
    for (int i = 0; i < 4; ++i) {
        wav.push_back(static_cast<uint8_t>(size >> (8 * i)));
    }
    for (float v : s) {
        auto q = static_cast<int16_t>(std::lround(v * 32767));
        wav.push_back(static_cast<uint8_t>(q & 0xFF));
        wav.push_back(static_cast<uint8_t>((q >> 8) & 0xFF));
    }
    for (auto _ : state) {
        engine::AudioClip clip;
        clip.Decode(wav, "bench.wav");
        benchmark::DoNotOptimize(clip.Buffer().get());
    }
}
BENCHMARK(LoadWavClip)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
