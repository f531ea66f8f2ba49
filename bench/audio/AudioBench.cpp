// Cost of the audio engine's hot paths: one device callback's mix with many voices (pitched or not, with
// the group filters sweeping), counting heap allocations per callback (the mix must make none), the
// load-time work of decoding (and, at another rate than the mixer's, resampling) a clip, and a frame of
// music streamed from its file against the same music held in memory.

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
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

// A 16-bit PCM WAV file in memory.
std::vector<uint8_t> Wav(const std::vector<float>& samples, int channels, int rate) {
    std::vector<uint8_t> wav;
    auto put = [&wav](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            wav.push_back(static_cast<uint8_t>(v >> (8 * i)));
        }
    };
    auto tag = [&wav](const char* t) {
        for (int i = 0; i < 4; ++i) {
            wav.push_back(static_cast<uint8_t>(t[i]));
        }
    };
    const auto size = static_cast<uint32_t>(samples.size() * 2);
    tag("RIFF");
    put(36 + size, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(1, 2);
    put(static_cast<uint32_t>(channels), 2);
    put(static_cast<uint32_t>(rate), 4);
    put(static_cast<uint32_t>(rate * channels * 2), 4);
    put(static_cast<uint32_t>(channels * 2), 2);
    put(16, 2);
    tag("data");
    put(size, 4);
    for (float v : samples) {
        put(static_cast<uint16_t>(static_cast<int16_t>(std::lround(v * 32767))), 2);
    }
    return wav;
}

// Load time of a 16-bit WAV of ten seconds, mono (the size of a long effect): parse and convert, and
// resample when it is not at the mixer's 48 kHz.
void LoadWavClip(benchmark::State& state) {
    const int rate = static_cast<int>(state.range(0));
    std::vector<uint8_t> wav = Wav(Sine(440, 10.0, rate, 1), 1, rate);
    for (auto _ : state) {
        engine::AudioClip clip;
        clip.Decode(wav, "bench.wav");
        benchmark::DoNotOptimize(clip.Buffer().get());
    }
}
BENCHMARK(LoadWavClip)->Arg(32000)->Arg(48000)->ArgName("rate")->Unit(benchmark::kMillisecond);

// One 60 Hz frame of a looping stereo music track: the reading ahead (for a streamed clip) and the mix of
// 800 frames, with the track streamed from its file or held in memory.
void MusicFrame(benchmark::State& state) {
    const bool streamed = state.range(0) != 0;
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "spadework-bench-music.wav";
    {
        std::vector<uint8_t> wav = Wav(Sine(220, 20.0, 48000, 2), 2, 48000);
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
    }
    engine::AudioClip clip;
    clip.LoadFile(file.string(), true, streamed);
    engine::AudioMixer mixer;
    engine::VoiceStart start;
    start.Buffer = clip.Buffer();
    start.Loop = true;
    start.Group = engine::AudioGroup::Music;
    mixer.Play(start);
    std::vector<float> out(800 * 2);
    for (auto _ : state) {
        mixer.FeedStreams();
        mixer.RenderOffline(800, out.data());
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["underruns"] = static_cast<double>(mixer.StreamUnderruns());
    std::filesystem::remove(file);
}
BENCHMARK(MusicFrame)->Arg(0)->Arg(1)->ArgName("streamed")->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
