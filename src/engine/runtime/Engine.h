#pragma once
// The engine: owns the scene, the clocks, the routine scheduler, the tweens, physics, audio, the asset
// database and the attached modules, and runs one frame at a time in a fixed order that the game relies on:
//
//   1. platform events and posted actions (UI taps, pause, quit notifications), then the results of finished
//      HTTP requests (their callbacks run here, on the main thread)
//   2. fixed steps, as many as scaled time asks: scene FixedUpdate, then the physics step and its contacts
//   3. scene Update (the game's entry point runs its update group here)
//   4. routines and task continuations resume (next frame, wait seconds, wait until)
//   5. animation controllers advance and fire events, then tweens advance, then what follows them (particles)
//   6. scene LateUpdate, then the after-frame steps (virtual cameras, terrain meshes)
//   7. render, image effects, UI
//   8. end-of-frame waits resume, then objects destroyed during the frame are removed
//
// While the application is paused (in the background) frames only run posted actions; nothing advances.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Automation.h"
#include "engine/ecs/Ecs.h"
#include "engine/host/ModuleHost.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/net/Net.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Scene.h"
#include "engine/sdk/Sdk.h"
#include "engine/time/Clock.h"
#include "engine/time/Routine.h"
#include "engine/time/RoutineScheduler.h"
#include "engine/tween/Tween.h"

namespace engine {

class Engine : public ModuleHost, public SceneListener {
public:
    struct Settings {
        /// The folder LoadContent reads (see Storage::FindContentFolder); none by default.
        std::string ContentFolder;
        bool Headless = true;
        /// Default timeouts of HTTP requests.
        net::HttpSettings Http;
        /// Where the analytics SDK stand-ins keep their events (no data folder: in memory only).
        sdk::SdkSettings Sdk;
    };

    Engine();
    explicit Engine(Settings settings);
    ~Engine() override;
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Clock& Time() override { return _clock; }
    RoutineScheduler& Routines() { return _routines; }
    Scene& GetScene() override { return *_scene; }
    Assets& GetAssets() override { return *_assets; }
    tween::TweenManager& Tweens() { return _tweens; }
    PhysicsWorld& Physics() { return *_physics; }
    AudioEngine& Audio() { return *_audio; }
    /// Keys and the pointer; the window feeds them, scripts inject them, in every run.
    engine::Input& GetInput() override { return _input; }
    Automation& GetAutomation() override { return _automation; }
    /// HTTP requests; their callbacks run at the start of each running frame.
    net::HttpClient& Http() { return *_http; }
    sdk::AppMetrica& GetAppMetrica() { return _sdks->GetAppMetrica(); }
    sdk::FacebookSdk& GetFacebookSdk() { return _sdks->GetFacebookSdk(); }
    sdk::Sdks& GetSdks() { return *_sdks; }
    MemoryLogSink& LogMemory() { return *_logMemory; }
    const Settings& GetSettings() const { return _settings; }

    /// Loads every document of the content folder (and applies its physics settings); throws ContentError on
    /// bad content or when there is no content folder.
    void LoadContent();

    /// Runs one frame with the given real time step.
    void Frame(double unscaledDelta);
    uint64_t FrameCount() const { return _frames; }

    /// Adds work to a step of the frame; steps run in the order they were added.
    void AddStep(FrameStep step, std::string name, std::function<void()> work) override;
    /// Runs an action at the start of the next frame (step 1), e.g. a tap from the platform layer.
    void Post(std::function<void()> action);

    /// The application went to the background (true) or came back (false): OnApplicationPause on every
    /// running component. Repeated notifications of the same state are ignored. Returns the hooks that
    /// failed (each also logged), as Scene::SendApplicationPause words them.
    std::vector<std::string> NotifyPause(bool paused);
    bool IsPaused() const override { return _paused; }
    bool IsHeadless() const override { return _settings.Headless; }
    /// The application quits: OnApplicationQuit on every running component, then the scene is torn down.
    /// Returns the hooks that failed, as NotifyPause does.
    std::vector<std::string> NotifyQuit();
    bool HasQuit() const { return _quit; }
    /// When SIGINT or SIGTERM has come (see StopSignal), logs it and quits as NotifyQuit does. Every frame
    /// starts with this; front ends call it where they wait outside a frame. True once the engine has quit.
    bool QuitOnStopSignal();

    /// Attaches a module (the renderer, the UI, the game ...). Within a frame step, the work of a module
    /// attached earlier runs first. What the attach returns lives until the scene has been torn down.
    void Attach(const Module& module);
    /// The attached module object of that name, or null.
    void* FindModule(std::string_view name) const;

    /// Lists a system group for "get schedule" (the game's entry point adds its three groups).
    void AddSchedule(const ecs::Systems& group);
    void RemoveSchedule(const ecs::Systems& group);

private:
    void OnComponentStopped(SceneComponent& component) override;
    void RunSteps(FrameStep step);
    void RegisterAutomation();

    Settings _settings;
    Clock _clock;
    RoutineScheduler _routines;
    tween::TweenManager _tweens;
    engine::Input _input;
    // The SDKs post through the HTTP client, so they are made after it and go before it.
    std::unique_ptr<net::HttpClient> _http;
    std::unique_ptr<sdk::Sdks> _sdks;
    std::unique_ptr<Assets> _assets;
    std::unique_ptr<PhysicsWorld> _physics;
    std::unique_ptr<AudioEngine> _audio;
    std::unique_ptr<Scene> _scene;
    Automation _automation;
    std::shared_ptr<MemoryLogSink> _logMemory;
    struct Step {
        FrameStep When;
        std::string Name;
        std::function<void()> Work;
    };
    std::vector<Step> _steps;
    std::vector<std::function<void()>> _posted;
    std::vector<const ecs::Systems*> _schedules;
    std::vector<std::pair<std::string, std::shared_ptr<void>>> _modules;
    uint64_t _frames = 0;
    uint64_t _logRead = 0;
    bool _paused = false;
    bool _quit = false;
};

}  // namespace engine
