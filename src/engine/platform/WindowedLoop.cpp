#include "engine/platform/WindowedLoop.h"

#include <SDL2/SDL.h>

#include <chrono>
#include <csignal>
#include <memory>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/render/RenderAutomation.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

volatile std::sig_atomic_t g_stop = 0;

void OnStopSignal(int) {
    g_stop = 1;
}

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
        if (left > 0.002) {
            std::this_thread::sleep_for(std::chrono::duration<double>(left - 0.0015));
        } else {
            std::this_thread::yield();
        }
    }
}

}  // namespace

int RunWindowed(Engine& engine, const WindowOptions& options) {
    std::string error;
    std::unique_ptr<Window> window = Window::Open(options, &error);
    if (!window) {
        Log::Error("spadework cannot start its window: " + error);
        return 1;
    }
    std::unique_ptr<Renderer> renderer = Renderer::Create(&error);
    if (!renderer) {
        Log::Error("spadework cannot start its renderer: " + error);
        return 1;
    }
    Scene& scene = engine.GetScene();
    if (auto settings = engine.GetAssets().All<RenderSettings>(); !settings.empty()) {
        renderer->ApplySettings(*settings.front());
    }

    // The engine's input state when it has one; otherwise one that lives as long as this loop.
    std::unique_ptr<Input> ownInput;
    Input* input = scene.GetService<Input>();
    // Steps added to the engine outlive this function; they check the slot before touching anything.
    auto live = std::make_shared<bool>(true);
    if (!input) {
        ownInput = std::make_unique<Input>();
        input = ownInput.get();
        scene.SetService<Input>(input);
        RegisterInputAutomation(engine.GetAutomation(), *input);
        engine.AddStep(FrameStep::Events, "input", [live, input] {
            if (*live) {
                input->BeginFrame();
            }
        });
    }
    Renderer* r = renderer.get();
    scene.SetService<Renderer>(r);
    engine.AddStep(FrameStep::Render, "render", [live, r, &engine] {
        if (*live) {
            r->Render(engine.GetScene());
        }
    });
    RegisterRenderAutomation(engine.GetAutomation(),
                             [live, r]() -> Renderer* { return *live ? r : nullptr; });

    g_stop = 0;
    auto previousInt = std::signal(SIGINT, OnStopSignal);
    auto previousTerm = std::signal(SIGTERM, OnStopSignal);

    WindowEvents events;
    events.Quit = [&engine] { engine.NotifyQuit(); };
    events.Pause = [&engine](bool paused) { engine.NotifyPause(paused); };

    // Without vsync on a real display, frames are held to 60 a second unless the game asks otherwise.
    const bool capWithoutVsync = !window->IsOffscreen() && !window->HasVsync();
    double last = Now();
    int frames = 0;
    while (!engine.HasQuit()) {
        double frameStart = Now();
        window->PumpEvents(*input, events);
        if (g_stop) {
            engine.NotifyQuit();
            break;
        }
        if (engine.HasQuit()) {
            break;
        }
        window->ApplySleepTimeout(engine.Time().SleepTimeout());
        r->SetOutputSize(window->DrawableSize(), window->WindowSize());
        double delta = options.FixedFrameTime > 0 ? options.FixedFrameTime : frameStart - last;
        last = frameStart;
        uint64_t renderedBefore = r->Stats().Frame;
        engine.Frame(delta);
        if (r->Stats().Frame != renderedBefore) {
            window->Swap();
        }
        ++frames;
        if (options.Frames > 0 && frames >= options.Frames) {
            break;
        }
        if (engine.IsPaused()) {
            // In the background: wake for events only, a few times a second.
            SDL_WaitEventTimeout(nullptr, 100);
            continue;
        }
        int target = engine.Time().TargetFrameRate();
        if (target <= 0 && capWithoutVsync) {
            target = 60;
        }
        if (target > 0) {
            SleepUntil(frameStart + 1.0 / target);
        }
    }

    if (!options.ScreenshotPath.empty()) {
        if (r->SaveScreenshot(options.ScreenshotPath, &error)) {
            Log::Info("screenshot written to " + options.ScreenshotPath);
        } else {
            Log::Error("screenshot failed: " + error);
        }
    }
    engine.NotifyQuit();
    std::signal(SIGINT, previousInt);
    std::signal(SIGTERM, previousTerm);

    // Teardown: nothing may reach the renderer or this loop's input once they go.
    *live = false;
    scene.SetService<Renderer>(nullptr);
    if (ownInput) {
        scene.SetService<Input>(nullptr);
    }
    renderer.reset();
    window.reset();
    return 0;
}

}  // namespace engine
