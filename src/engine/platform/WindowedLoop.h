#pragma once
// The windowed game: a window session attaches a window, its renderer and the input state to an engine, and
// its main loop pumps the platform events into the input state each frame, runs the engine's frame with the
// real time that passed and presents it, honouring vsync, the clock's target frame rate and its
// screen-sleep setting. Lifecycle goes to the engine: focus lost or minimised pauses, focus back resumes,
// closing the window or a stop signal quits (SIGINT or SIGTERM, once the program has installed
// StopSignal). Closing the session takes everything down in order (the renderer before its GL context).

#include <memory>
#include <string>

#include "engine/platform/Window.h"

namespace engine {

class Engine;
class Input;
class Renderer;

/// A window and its renderer attached to an engine: while it is open, the engine's render step draws the
/// scene and "get render" / "screenshot" answer.
class WindowSession {
public:
    /// Opens the window and the renderer and attaches them; null (and *error, also logged) when the window,
    /// its GL context or the renderer cannot be made.
    static std::unique_ptr<WindowSession> Open(Engine& engine, const WindowOptions& options,
                                               std::string* error = nullptr);
    ~WindowSession();
    WindowSession(const WindowSession&) = delete;
    WindowSession& operator=(const WindowSession&) = delete;

    /// Runs frames until the engine quits, the window closes, a stop signal arrives or the frame count of
    /// the options runs out; writes the screenshot of the options then. Returns the exit code.
    int Run();

    Window& GetWindow() { return *_window; }
    Renderer& GetRenderer() { return *_renderer; }
    Input& GetInput() { return *_input; }

private:
    WindowSession(Engine& engine, const WindowOptions& options);

    Engine& _engine;
    WindowOptions _options;
    std::unique_ptr<Window> _window;
    std::unique_ptr<Renderer> _renderer;
    Input* _input = nullptr;
    std::shared_ptr<bool> _live;
};

/// Runs the game in a window until it quits; returns the process exit code (1 when the window or its GL
/// context cannot be made, with the reason logged).
int RunWindowed(Engine& engine, const WindowOptions& options);

}  // namespace engine
