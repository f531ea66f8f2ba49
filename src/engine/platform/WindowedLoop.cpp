/*
 * Ties a window and renderer to an engine and drives its frames. Open creates the window first,
 * then the renderer, and registers a render step with the engine; Run pumps events, calls the
 * engine's frame, which draws through that step, and then presents the picture. The step and the
 * automation hook share a liveness flag with the session, which the destructor clears before the
 * renderer and window go.
 */
#include "engine/platform/WindowedLoop.h"

#include <SDL2/SDL.h>

#include <chrono>
#include <thread>

#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/render/RenderAutomation.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Engine.h"

namespace engine {
namespace {

// Seconds on the steady clock, which never runs backwards when the system time is changed. Its
// start is arbitrary, so only differences between two readings mean anything.
double Now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Sleeps until `deadline`, the last stretch spinning so frames stay even.
void SleepUntil(double deadline) {
    for (;;) {
        double left = deadline - Now();
        if (left <= 0) {
            return;
        }
        // A sleep may overrun, so it aims 1.5 ms short and the loop measures again: with 10 ms
        // left it sleeps about 8.5 ms and yields through the rest.
        if (left > 0.002) {
            std::this_thread::sleep_for(std::chrono::duration<double>(left - 0.0015));
        } else {
            std::this_thread::yield();
        }
    }
}

}  // namespace

WindowSession::WindowSession(Engine& engine, const WindowOptions& options)
    : _engine(engine), _options(options) {}

std::unique_ptr<WindowSession> WindowSession::Open(Engine& engine, const WindowOptions& options,
                                                   std::string* error) {
    std::string why;
    std::unique_ptr<WindowSession> s(new WindowSession(engine, options));
    s->_window = Window::Open(options, &why);
    if (!s->_window) {
        Log::Error("spadework cannot start its window: " + why);
        if (error) {
            *error = why;
        }
        return nullptr;
    }
    // Needs the GL context that opening the window made current. If this fails, the session is
    // destroyed with _live still null, so its destructor leaves the scene's renderer service
    // alone.
    s->_renderer = Renderer::Create(&why);
    if (!s->_renderer) {
        Log::Error("spadework cannot start its renderer: " + why);
        if (error) {
            *error = why;
        }
        return nullptr;
    }
    Renderer* r = s->_renderer.get();
    r->SetOutputSize(s->_window->DrawableSize(), s->_window->WindowSize());
    if (auto settings = engine.GetAssets().All<RenderSettings>(); !settings.empty()) {
        r->ApplySettings(*settings.front());
    }

    // Steps added to the engine outlive the session; they check this flag before touching anything.
    s->_live = std::make_shared<bool>(true);
    // Captured by value below, so the flag itself stays valid after the session is gone; the raw
    // renderer pointer is used only while it reads true.
    auto live = s->_live;
    Scene& scene = engine.GetScene();
    s->_input = &engine.GetInput();
    scene.SetService<Renderer>(r);
    engine.AddStep(FrameStep::Render, "render", [live, r, &engine] {
        if (*live) {
            r->Render(engine.GetScene());
        }
    });
    RegisterRenderAutomation(engine.GetAutomation(),
                             [live, r]() -> Renderer* { return *live ? r : nullptr; });
    return s;
}

WindowSession::~WindowSession() {
    // Nothing may reach the renderer once it goes.
    if (_live) {
        *_live = false;
        Scene& scene = _engine.GetScene();
        scene.SetService<Renderer>(nullptr);
    }
    _renderer.reset();
    _window.reset();
}

int WindowSession::Run() {
    WindowEvents events;
    events.Quit = [this] { _engine.NotifyQuit(); };
    events.Pause = [this](bool paused) { _engine.NotifyPause(paused); };

    // Without vsync on a real display, frames are held to 60 a second unless the game asks otherwise.
    const bool capWithoutVsync = !_window->IsOffscreen() && !_window->HasVsync();
    double last = Now();
    int frames = 0;
    while (!_engine.HasQuit()) {
        double frameStart = Now();
        _window->PumpEvents(*_input, events);
        if (_engine.QuitOnStopSignal()) {
            break;
        }
        _window->ApplySleepTimeout(_engine.Time().SleepTimeout());
        _renderer->SetOutputSize(_window->DrawableSize(), _window->WindowSize());
        // A fixed frame time replaces just the delta given to the engine; pacing further down
        // still follows the real clock. With real time the first delta is close to zero, as last
        // was read just before the loop.
        double delta = _options.FixedFrameTime > 0 ? _options.FixedFrameTime : frameStart - last;
        last = frameStart;
        uint64_t renderedBefore = _renderer->Stats().Frame;
        _engine.Frame(delta);
        // Swaps only if the renderer's frame counter moved during the engine's frame, so a frame
        // without drawing presents nothing.
        if (_renderer->Stats().Frame != renderedBefore) {
            _window->Swap();
        }
        ++frames;
        if (_options.Frames > 0 && frames >= _options.Frames) {
            break;
        }
        // Placed after the frame count check, so a limited run also ends while paused. Passing
        // null leaves the event queued for the next PumpEvents.
        if (_engine.IsPaused()) {
            // In the background: wake for events only, a few times a second.
            SDL_WaitEventTimeout(nullptr, 100);
            continue;
        }
        int target = _engine.Time().TargetFrameRate();
        if (target <= 0 && capWithoutVsync) {
            target = 60;
        }
        // The deadline counts from the frame's start, so work is included: at 60 a frame that took
        // 10 ms waits about 6.7 ms, and one over 16.7 ms does not wait.
        if (target > 0) {
            SleepUntil(frameStart + 1.0 / target);
        }
    }

    // Runs while the session still holds its renderer and context. A failed screenshot is logged
    // but leaves the exit code at 0.
    if (!_options.ScreenshotPath.empty()) {
        std::string error;
        if (_renderer->SaveScreenshot(_options.ScreenshotPath, &error)) {
            Log::Info("screenshot written to " + _options.ScreenshotPath);
        } else {
            Log::Error("screenshot failed: " + error);
        }
    }
    _engine.NotifyQuit();
    return 0;
}

int RunWindowed(Engine& engine, const WindowOptions& options) {
    std::unique_ptr<WindowSession> session = WindowSession::Open(engine, options);
    return session ? session->Run() : 1;
}

}  // namespace engine
