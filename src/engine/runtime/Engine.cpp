/*
 * Owns the game's services and runs its main loop. The constructor builds the services and gives
 * the scene pointers to them, and AddStep files work that RunSteps calls at set points of Frame.
 * Frame carries one tick from input and posted actions through HTTP callbacks, fixed steps,
 * updates and tweens to rendering and the release of destroyed objects. Frame, the Notify methods
 * and the automation verbs share _paused and _quit; the verbs drive the same Frame by command.
 * Quitting is final: once _quit is set, Frame returns at its start.
 */
#include "engine/runtime/Engine.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <mutex>
#include <tuple>

#include "engine/runtime/StopSignal.h"

namespace engine {

namespace {

// Keys are named in content by their script names ("P", "Escape").
void RegisterInputTypes() {
    static std::once_flag once;
    // The registry is shared by the whole process, so a second Engine must not add the enum again.
    std::call_once(once, [] {
        std::vector<std::pair<std::string, Key>> keys;
        // Relies on the Key values running without gaps from 0 up to Count.
        for (int k = 0; k < static_cast<int>(Key::Count); ++k) {
            keys.emplace_back(std::string(KeyName(static_cast<Key>(k))), static_cast<Key>(k));
        }
        RegisterEnum<Key>("Key", std::move(keys));
    });
}

}  // namespace

Engine::Engine() : Engine(Settings{}) {}

void Engine::Attach(const Module& module) {
    // The module's state is kept under its name in order of attachment; teardown goes through the
    // list from the back.
    _modules.emplace_back(module.Name, module.Attach(*this));
}

// Returns an untyped pointer that the engine still owns, so the caller must know the type behind
// the name. If two modules share a name, the one attached first is found; an unknown name gives
// null.
void* Engine::FindModule(std::string_view name) const {
    for (const auto& [n, module] : _modules) {
        if (n == name) {
            return module.get();
        }
    }
    return nullptr;
}

// Members are initialised in the order of their declaration, whatever this list says: _settings
// has to be declared before _http, and _http before _sdks, which is built from it. The lambda
// reads _frames at the time of each call, not its value at construction.
Engine::Engine(Settings settings)
    : _settings(std::move(settings)),
      _http(std::make_unique<net::HttpClient>(_settings.Http)),
      _sdks(std::make_unique<sdk::Sdks>(_settings.Sdk, *_http, [this] { return _frames; })),
      _assets(std::make_unique<Assets>()),
      _physics(std::make_unique<PhysicsWorld>()),
      _audio(std::make_unique<AudioEngine>()),
      _scene(std::make_unique<Scene>()),
      _logMemory(std::make_shared<MemoryLogSink>()) {
    // The types of the engine's own services; attached modules register theirs.
    RegisterPhysicsTypes();
    RegisterAudioTypes();
    tween::RegisterTweenTypes();
    RegisterInputTypes();
    _routines.SetClock(&_clock);
    Log::AddSink(_logMemory);
    _scene->SetListener(this);
    _physics->Attach(*_scene);
    // The scene gets plain pointers and the engine keeps ownership, which is why the destructor
    // empties the scene before it lets the services go.
    _scene->SetService<Engine>(this);
    _scene->SetService<Clock>(&_clock);
    _scene->SetService<RoutineScheduler>(&_routines);
    _scene->SetService<Assets>(_assets.get());
    _scene->SetService<tween::TweenManager>(&_tweens);
    _scene->SetService<AudioEngine>(_audio.get());
    _scene->SetService<Input>(&_input);
    _scene->SetService<PhysicsWorld>(_physics.get());
    _scene->SetService<net::HttpClient>(_http.get());
    _scene->SetService<sdk::AppMetrica>(&_sdks->GetAppMetrica());
    _scene->SetService<sdk::FacebookSdk>(&_sdks->GetFacebookSdk());
    _audio->Start(_settings.Headless);
    RegisterAutomation();
    RegisterInputAutomation(_automation, _input);
}

Engine::~Engine() {
    // Components see the engine's services during their OnDestroy. The physics world lets go of its bodies
    // first, so objects leaving one by one do not report contact exits to each other.
    _physics->Clear();
    _scene->Clear();
    // Popped one by one from the back, so a module goes before those attached ahead of it.
    // Clearing the vector would not promise that order.
    while (!_modules.empty()) {
        _modules.pop_back();
    }
    _scene.reset();
    _physics.reset();
    _audio->Shutdown();
    // The events still queued reach the outbox file; requests still under way are cut.
    _sdks.reset();
    // Goes after the SDKs, which were constructed with a reference to this client.
    _http.reset();
    Log::RemoveSink(_logMemory.get());
    _tweens.KillAll();
}

void Engine::LoadContent() {
    // An empty folder setting is an error at this point, not at construction, so an engine that
    // does not load content can do without one.
    if (_settings.ContentFolder.empty()) {
        throw ContentError("no content folder was given (the program found none beside it or above it)");
    }
    _assets->LoadFolder(_settings.ContentFolder);
    // The content's physics settings (gravity, which layers collide) hold for the whole run.
    if (auto physics = _assets->All<PhysicsSettings>(); !physics.empty()) {
        // If the content holds several settings assets, the first one counts; with none, the
        // physics world stays as it was.
        _physics->ApplySettings(*physics.front());
    }
}

void Engine::AddStep(FrameStep step, std::string name, std::function<void()> work) {
    // Steps with the same FrameStep run in the order they were added.
    _steps.push_back({step, std::move(name), std::move(work)});
}

void Engine::Post(std::function<void()> action) {
    // The action runs at the start of the next Frame. The list has no lock, so Post belongs on the
    // thread that runs the frames.
    _posted.push_back(std::move(action));
}

// Runs the work registered for one point of the frame. A std::exception is logged with the step's
// name and the remaining steps still run. The work must not call AddStep, since growing _steps
// would invalidate this loop.
void Engine::RunSteps(FrameStep step) {
    for (auto& s : _steps) {
        if (s.When != step) {
            continue;
        }
        try {
            s.Work();
        } catch (const std::exception& e) {
            Log::Error("Exception in engine step '" + s.Name + "': " + e.what());
        }
    }
}

void Engine::Frame(double unscaledDelta) {
    if (QuitOnStopSignal()) {
        return;
    }
    // 1. Platform events and posted actions. The input's new edges come first, so posted taps see them.
    _input.BeginFrame();
    // The list is moved out before it runs, so an action that posts another one neither disturbs
    // the loop nor extends it: the new action waits for the next frame.
    std::vector<std::function<void()>> posted = std::move(_posted);
    _posted.clear();
    for (auto& action : posted) {
        try {
            action();
        } catch (const std::exception& e) {
            Log::Error(std::string("Exception in a posted action: ") + e.what());
        }
    }
    RunSteps(FrameStep::Events);
    // Checked after the posted actions and event steps, so those go on running during a pause and
    // can end it. The frame count, the clock and the game stand still meanwhile.
    if (_paused || _quit) {
        return;
    }
    ++_frames;
    Log::SetFrame(_frames);
    _clock.BeginFrame(unscaledDelta);
    // Finished HTTP requests: their callbacks see this frame's clock.
    _http->Poll();

    // 2. Fixed steps.
    while (_clock.NextFixedStep()) {
        // The order within a fixed step matters: components act on their bodies first, the world
        // then advances, and the contacts of that advance are reported before the AfterFixedUpdate
        // steps. The loop may run several times in one frame, or not at all.
        _scene->RunFixedUpdate();
        _physics->Step(_clock.FixedDeltaTime());
        _physics->DispatchContacts();
        RunSteps(FrameStep::AfterFixedUpdate);
    }
    // 3. Per-frame step.
    _scene->RunUpdate();
    // 4. Routines and tasks.
    _routines.ResumeFrame(_clock);
    // 5. Animation and tweens.
    RunSteps(FrameStep::Animate);
    // Tweens get both deltas, so they can follow the time scale or ignore it. Audio gets the
    // unscaled one, so slowing the game does not slow it.
    _tweens.Update(_clock.DeltaTime(), _clock.UnscaledDeltaTime());
    _audio->Update(_clock.UnscaledDeltaTime());
    RunSteps(FrameStep::AfterTweens);
    // 6. After-frame step.
    _scene->RunLateUpdate();
    RunSteps(FrameStep::AfterLateUpdate);
    // 7. Render.
    RunSteps(FrameStep::Render);
    // 8. End of frame.
    _routines.ResumeEndOfFrame();
    RunSteps(FrameStep::EndOfFrame);
    // Comes last, after the frame's routines and steps have had their turn.
    _scene->FlushDestroyed();
}

// Returns the failures of the scene's pause hooks, empty when they went well. Repeating the
// current state, or calling after the quit, does nothing and runs no hook. The flag changes before
// the hooks run, so they already see the new state.
std::vector<std::string> Engine::NotifyPause(bool paused) {
    if (_paused == paused || _quit) {
        return {};
    }
    _paused = paused;
    _audio->SetPaused(paused);
    return _scene->SendApplicationPause(paused);
}

bool Engine::QuitOnStopSignal() {
    if (!_quit) {
        // A result of 0 means that no signal has arrived.
        if (const int signal = StopSignal::Received()) {
            Log::Info(std::string(StopSignal::Name(signal)) +
                      " received: the game quits as when its window is closed, and saves");
            NotifyQuit();
        }
    }
    // Also true when the game has quit in another way, so Frame needs just this one check.
    return _quit;
}

std::vector<std::string> Engine::NotifyQuit() {
    if (_quit) {
        return {};
    }
    // The quit hooks come first, while objects, modules and services are still there for them to
    // save with. Only then are requests cut and the scene and modules emptied. A later call
    // returns no failures and does nothing.
    std::vector<std::string> failures = _scene->SendApplicationQuit();
    _quit = true;
    // No frame runs after this one: nothing would take the results, and a slow server must not hold up
    // the exit.
    _http->CancelAll();
    _physics->Clear();
    _scene->Clear();
    // Same order as in the destructor, whose own loop then finds the list empty.
    while (!_modules.empty()) {
        _modules.pop_back();
    }
    return failures;
}

void Engine::AddSchedule(const ecs::Systems& group) {
    // Keeps the address, not a copy, so a group must be taken off with RemoveSchedule before it is
    // destroyed. Here the list serves the schedule query; the engine does not run the groups from
    // it.
    _schedules.push_back(&group);
}

void Engine::RemoveSchedule(const ecs::Systems& group) {
    std::erase(_schedules, &group);
}

void Engine::OnComponentStopped(SceneComponent& component) {
    // Stops the routines started for this component, so that none resumes on behalf of an owner
    // that has stopped.
    _routines.StopAll(&component);
}

namespace {

// One command runs at most an hour of play; a longer run is several commands (and a count past that is more
// likely a slip than a wish).
constexpr double kMostSeconds = 3600.0;
// 3600 s at 60 frames a second makes 216000 frames.
constexpr double kMostFrames = kMostSeconds * 60.0;

// A pause or quit whose hooks failed (the game's save among them) still happened: the answer is an error that
// says so, with the state it left and each failure.
void RefuseOnHookFailures(const std::string& happened, const std::vector<std::string>& failures, Json state) {
    // Without failures this returns and the verb gives its normal answer. It must be called after
    // the change has been made, since its message says that it happened.
    if (failures.empty()) {
        return;
    }
    std::string what = happened + ", but what had to happen then failed (the progress may not be saved): ";
    for (size_t i = 0; i < failures.size(); ++i) {
        what += (i ? "; " : "") + failures[i];
    }
    state["failures"] = failures;
    throw AutomationError(what, std::move(state));
}

}  // namespace

void Engine::RegisterAutomation() {
    // A fixed step makes a command give the game the same deltas on a fast or slow machine. Being
    // constexpr, it can be used in the lambdas without a capture.
    constexpr double kStep = 1.0 / 60.0;
    _automation.AddVerb("frames", "frames N: runs N frames of 1/60 s (up to an hour's worth)",
                        [this](const auto& args) {
                            double n = Automation::Number(args, 0, "the number of frames");
                            // Written as a negated range so that NaN, which fails both
                            // comparisons, is refused too. The floor test refuses fractions such
                            // as 2.5.
                            if (!(n >= 0 && n <= kMostFrames) || n != std::floor(n)) {
                                throw AutomationError(
                                    fmt::format("the number of frames must be a whole number from 0 to {} "
                                                "(an hour of frames), got '{}'",
                                                kMostFrames, args[0]));
                            }
                            // Stops early if the game quits on the way. During a pause the calls
                            // still count towards N, but Frame returns early, so the frame number
                            // in the answer does not move.
                            for (int i = 0; i < static_cast<int>(n) && !_quit; ++i) {
                                Frame(kStep);
                            }
                            return Json{{"frame", _frames}, {"time", _clock.Time()}};
                        });
    _automation.AddVerb(
        "seconds",
        "seconds S: runs frames of 1/60 s until S seconds of real time have passed (up to an hour)",
        [this](const auto& args) {
            double s = Automation::Number(args, 0, "the number of seconds");
            if (!(s >= 0 && s <= kMostSeconds)) {
                throw AutomationError(fmt::format(
                    "the number of seconds must be from 0 to {} (an hour), got '{}'", kMostSeconds, args[0]));
            }
            // Rounds up to whole frames: 0.01 s is 0.6 frames and runs one. The small subtraction
            // absorbs floating-point error: 4.15 * 60 comes out just above 249 and would otherwise
            // run 250 frames.
            int n = static_cast<int>(std::ceil(s * 60.0 - 1e-9));
            for (int i = 0; i < n && !_quit; ++i) {
                Frame(kStep);
            }
            return Json{{"frame", _frames}, {"time", _clock.Time()}};
        });
    _automation.AddVerb("pause", "pause: the application goes to the background", [this](const auto&) {
        const std::vector<std::string> failures = NotifyPause(true);
        RefuseOnHookFailures("the application went to the background", failures, {{"paused", _paused}});
        return Json{{"paused", _paused}};
    });
    _automation.AddVerb("resume", "resume: the application comes back", [this](const auto&) {
        const std::vector<std::string> failures = NotifyPause(false);
        RefuseOnHookFailures("the application came back", failures, {{"paused", _paused}});
        return Json{{"paused", _paused}};
    });
    _automation.AddVerb(
        "focus", "focus [true|false]: the window gains (default) or loses focus", [this](const auto& args) {
            bool focused = true;
            if (!args.empty()) {
                if (args[0] == "true" || args[0] == "on" || args[0] == "1") {
                    focused = true;
                } else if (args[0] == "false" || args[0] == "off" || args[0] == "0") {
                    focused = false;
                } else {
                    throw AutomationError("focus takes true or false, got '" + args[0] + "'");
                }
            }
            // Losing focus is treated as a pause, so focus shares its state with the pause and
            // resume verbs: after pause, "focus true" resumes the game.
            const std::vector<std::string> failures = NotifyPause(!focused);
            RefuseOnHookFailures(
                focused ? "the application came back" : "the application went to the background", failures,
                {{"focused", focused}, {"paused", _paused}});
            return Json{{"focused", focused}, {"paused", _paused}};
        });
    _automation.AddVerb("quit", "quit: the application quits", [this](const auto&) {
        const std::vector<std::string> failures = NotifyQuit();
        RefuseOnHookFailures("the application quit", failures, {{"quit", true}});
        return Json{{"quit", true}};
    });
    _automation.AddQuery("time", "get time: the clocks", [this](const auto&) {
        return Json{{"frame", _frames},
                    {"time", _clock.Time()},
                    {"unscaledTime", _clock.UnscaledTime()},
                    {"deltaTime", _clock.DeltaTime()},
                    {"unscaledDeltaTime", _clock.UnscaledDeltaTime()},
                    {"timeScale", _clock.TimeScale()},
                    {"fixedDeltaTime", _clock.FixedDeltaTime()},
                    {"targetFrameRate", _clock.TargetFrameRate()},
                    {"sleepTimeout", _clock.SleepTimeout()},
                    {"paused", _paused}};
    });
    _automation.AddQuery("entities", "get entities: every live entity with its components", [](const auto&) {
        Json out = Json::array();
        // Goes through the live worlds of the whole process, whether or not this engine uses them.
        for (ecs::World* world : ecs::World::LiveWorlds()) {
            std::vector<ecs::Entity> entities;
            world->GetAliveEntities(entities);
            for (const ecs::Entity& e : entities) {
                out.push_back(Json{{"world", e.WorldId},
                                   {"index", e.Index},
                                   {"generation", e.Generation},
                                   {"components", world->ComponentNames(e)}});
            }
        }
        return Json{{"count", out.size()}, {"entities", out}};
    });
    _automation.AddQuery("audio", "get audio: playing sounds and the mixer groups",
                         [this](const auto&) { return _audio->Describe(); });
    _automation.AddQuery("schedule", "get schedule: every system group and system in run order",
                         [this](const auto&) {
                             Json groups = Json::array();
                             for (const ecs::Systems* group : _schedules) {
                                 Json systems = Json::array();
                                 // The tree of systems comes as a flat list in run order; the
                                 // depth of an entry tells how far it is nested.
                                 for (const auto& entry : group->Describe()) {
                                     systems.push_back(Json{{"depth", entry.Depth},
                                                            {"name", entry.Name},
                                                            {"group", entry.IsGroup},
                                                            {"init", entry.HasInit},
                                                            {"run", entry.HasRun}});
                                 }
                                 groups.push_back(Json{{"name", group->Name()}, {"systems", systems}});
                             }
                             return Json{{"groups", groups}};
                         });
    _automation.AddQuery(
        "log", "get log [all]: log lines since the last 'get log' (or every kept line)",
        [this](const auto& args) {
            std::vector<LogRecord> lines;
            bool all = !args.empty() && args[0] == "all";
            // Read returns the position to go on from. Reading with "all" starts at 0 but moves
            // that position too, so the next plain query gives just the lines logged after it.
            _logRead = _logMemory->Read(all ? 0 : _logRead, lines);
            Json out = Json::array();
            for (const auto& l : lines) {
                // Indexed by the level's number, so the names must stay in the order of the enum.
                static const char* kLevels[] = {"info", "warning", "error"};
                out.push_back(Json{
                    {"level", kLevels[static_cast<int>(l.Level)]}, {"frame", l.Frame}, {"text", l.Text}});
            }
            return Json{{"lines", out}};
        });
}

}  // namespace engine
