// A running level's frames, headless, with the autoplay bot holding the joystick and digging: the game as a
// player plays it, from a fresh save with seed 1 and every shipped level in turn. Only frames in which a
// level runs and the bot digs are sampled (the set-ups, the result screens and the menu are played through
// untimed).
//
//     bench_level --benchmark_filter='Digging|Autoplay' [benchmark flags]
//
// BM_DiggingLogicFrame: the game logic of a frame, the entry point's update and late update plus its latest
//   fixed step, timed by stopwatch components right before and right after it in the scene's order. The
//   terrain's stroke cost (applied by the terrain kit's own late update) is not in it. Reports
//   `logic_p50_ms`, `logic_p99_ms`. Goal: p50 <= 0.1 ms, p99 <= 0.3 ms.
// BM_DiggingFrame: the whole simulated frame (engine.Frame: input, logic, the physics step, the terrain's
//   strokes and remeshing, tweens, cameras; no rendering). Reports `frame_p50_ms`, `frame_p99_ms`.
//   Goal: p50 <= 0.3 ms, p99 <= 1 ms.
// BM_AutoplayHeadless: the headless run as it goes, 600 frames an iteration whatever shows (level set-ups and
//   result screens included), and the digging frames alone. Reports `fps` and `digging_fps`. Goal: >= 3000.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <vector>

#include "BenchStats.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneComponent.h"
#include "engine/scene/SceneObject.h"
#include "engine/storage/Storage.h"
#include "game/GameBoot.h"
#include "game/bot/AutoplayModule.h"
#include "game/bot/Autoplayer.h"
#include "game/core/EntryPoint.h"
#include "game/core/Random.h"
#include "game/data/RuntimeData.h"
#include "game/data/SharedData.h"
#include "support/GameModules.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kFrame = 1.0 / 60.0;
// Frames allowed between two digging frames (a level's set-up, the result screens) before the run counts as
// stalled.
constexpr int kStallFrames = 3600;

double Milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// What the stopwatches read: when the hook before the entry point's began, and how long the entry point's
// last update, late update and fixed step took.
struct HookTimes {
    Clock::time_point Started;
    double Fixed = 0;
    double Update = 0;
    double Late = 0;
};

// A stopwatch in the scene's order: the "start" one runs right before the entry point, the "stop" one right
// after it, in each of the three hooks.
class Stopwatch : public engine::SceneComponent {
public:
    Stopwatch(HookTimes& times, bool start) : _times(times), _start(start) {}
    void FixedUpdate() override { Mark(_times.Fixed); }
    void Update() override { Mark(_times.Update); }
    void LateUpdate() override { Mark(_times.Late); }

private:
    void Mark(double& spent) {
        const Clock::time_point now = Clock::now();
        if (_start) {
            _times.Started = now;
        } else {
            spent = Milliseconds(now - _times.Started);
        }
    }
    HookTimes& _times;
    bool _start;
};

// The game with the bot on, from a fresh save with seed 1, booted headless in a data folder of its own.
class BotGame {
public:
    BotGame() {
        _folder = std::filesystem::temp_directory_path() / "spadework-bench-level-frame";
        std::filesystem::remove_all(_folder);
        engine::Storage::SetDataFolder(_folder.string());
        game::Random::InitState(1);
        _engine = std::make_unique<game::testing_support::GameEngine>();
        static_cast<engine::Engine&>(*_engine).Attach(game::AutoplayModule());
        _engine->LoadContent();
        game::StartGame(*_engine);
        _bot = game::Autoplayer::Of(_engine->GetScene());
        _bot->SetEnabled(true);
        _entry = _engine->GetScene().FindObjectOfType<game::EntryPoint>();
        if (!_bot || !_entry) {
            throw std::runtime_error("the game did not boot with its entry point and the bot");
        }
    }
    ~BotGame() {
        _engine->NotifyQuit();
        _engine.reset();
        std::filesystem::remove_all(_folder);
    }

    engine::Engine& Engine() { return *_engine; }

    /// The last frame ran a level that the bot was digging in.
    bool Digging() const {
        const game::RuntimeData& runtime = *_entry->data->RuntimeData;
        return runtime.CurrentGameStateType == game::GameStateType::Level && runtime.IsReadyToDig &&
               _bot->Action() == game::BotAction::Dig && _bot->Holding();
    }

    /// Plays frames untimed until the next one will be a digging frame; false when the run stalls.
    bool ToDigging() {
        for (int i = 0; !Digging(); ++i) {
            if (i == kStallFrames) {
                return false;
            }
            _engine->Frame(kFrame);
        }
        return true;
    }

    /// Puts stopwatches right before and right after the entry point in the scene's order.
    void BracketEntryPoint(HookTimes& times) {
        engine::Scene& scene = _engine->GetScene();
        engine::SceneObject& entryObject = _entry->GetObject();
        if (entryObject.GetComponents<engine::SceneComponent>().size() != 1) {
            throw std::runtime_error("the entry point's object holds more than the entry point");
        }
        // The last object before the entry point's that has components: a component added to it runs right
        // before the entry point.
        engine::SceneObject* before = nullptr;
        for (engine::SceneComponent* c : scene.FindObjectsOfType<engine::SceneComponent>()) {
            if (&c->GetObject() == &entryObject) {
                break;
            }
            before = &c->GetObject();
        }
        if (!before) {
            throw std::runtime_error("nothing runs before the entry point");
        }
        before->AddComponent<Stopwatch>(times, true);
        entryObject.AddComponent<Stopwatch>(times, false);
    }

private:
    std::filesystem::path _folder;
    std::unique_ptr<game::testing_support::GameEngine> _engine;
    game::Autoplayer* _bot = nullptr;
    game::EntryPoint* _entry = nullptr;
};

void BM_DiggingLogicFrame(benchmark::State& state) {
    BotGame game;
    HookTimes times;
    game.BracketEntryPoint(times);
    std::vector<double> samples;
    for (auto _ : state) {
        if (!game.ToDigging()) {
            state.SkipWithError("the bot stopped digging");
            return;
        }
        times.Update = times.Late = 0;
        game.Engine().Frame(kFrame);
        const double spent = times.Update + times.Late + times.Fixed;
        samples.push_back(spent);
        state.SetIterationTime(spent / 1e3);
    }
    bench::ReportPercentiles(state, samples, "logic_p50_ms", "logic_p99_ms");
}
BENCHMARK(BM_DiggingLogicFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(3000);

void BM_DiggingFrame(benchmark::State& state) {
    BotGame game;
    std::vector<double> samples;
    for (auto _ : state) {
        if (!game.ToDigging()) {
            state.SkipWithError("the bot stopped digging");
            return;
        }
        const Clock::time_point start = Clock::now();
        game.Engine().Frame(kFrame);
        const double spent = Milliseconds(Clock::now() - start);
        samples.push_back(spent);
        state.SetIterationTime(spent / 1e3);
    }
    bench::ReportPercentiles(state, samples, "frame_p50_ms", "frame_p99_ms");
}
BENCHMARK(BM_DiggingFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(3000);

void BM_AutoplayHeadless(benchmark::State& state) {
    constexpr int kFramesPerIteration = 600;
    BotGame game;
    double seconds = 0, diggingSeconds = 0;
    long frames = 0, diggingFrames = 0;
    for (auto _ : state) {
        double spent = 0;
        for (int i = 0; i < kFramesPerIteration; ++i) {
            const bool digging = game.Digging();
            const Clock::time_point start = Clock::now();
            game.Engine().Frame(kFrame);
            const double frame = std::chrono::duration<double>(Clock::now() - start).count();
            spent += frame;
            if (digging) {
                diggingSeconds += frame;
                ++diggingFrames;
            }
        }
        seconds += spent;
        frames += kFramesPerIteration;
        state.SetIterationTime(spent);
    }
    state.counters["fps"] = seconds > 0 ? static_cast<double>(frames) / seconds : 0;
    state.counters["digging_fps"] =
        diggingSeconds > 0 ? static_cast<double>(diggingFrames) / diggingSeconds : 0;
    state.counters["digging_share"] = frames > 0 ? static_cast<double>(diggingFrames) / frames : 0;
}
BENCHMARK(BM_AutoplayHeadless)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
