#pragma once
// The desktop window and its OpenGL ES 3.0 context (SDL2), or the same context without a display when
// offscreen (SDL's offscreen driver over EGL, for screenshots in tests and CI). Portrait 540×960 by
// default, resizable and high-DPI aware; F11 toggles full screen.

#include <glm/vec2.hpp>

#include <functional>
#include <memory>
#include <string>

struct SDL_Window;

namespace engine {

class Input;

/// How to open the window and run the windowed loop.
struct WindowOptions {
    std::string Title = "Spadework";
    /// Window size in window units (the drawable may have more pixels on a high-DPI screen).
    int Width = 540;
    int Height = 960;
    /// Render without a display through SDL's offscreen driver.
    bool Offscreen = false;
    bool Resizable = true;
    bool Fullscreen = false;
    bool Vsync = true;
    /// Stop after this many frames (0 = run until the window closes).
    int Frames = 0;
    /// Advance each frame by this many seconds instead of the real time (0 = real time); makes offscreen
    /// runs repeatable.
    double FixedFrameTime = 0;
    /// Written after the last frame when set.
    std::string ScreenshotPath;
};

/// What the window reports while it pumps its events.
struct WindowEvents {
    std::function<void()> Quit;
    /// True when the application goes to the background (focus lost, minimised), false when it returns.
    std::function<void(bool paused)> Pause;
};

/// An SDL window with a current GL ES 3.0 context.
class Window {
public:
    /// Whether a window can be opened: false and *why when there is no display (and no offscreen request),
    /// so the application can run headless instead.
    static bool CanOpen(const WindowOptions& options, std::string* why = nullptr);
    /// Opens the window and makes its context current; null and *error when either cannot be made.
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string* error = nullptr);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Pixels of the drawable (the GL framebuffer).
    glm::ivec2 DrawableSize() const;
    /// Size in window units, which mouse positions use.
    glm::vec2 WindowSize() const;
    bool IsOffscreen() const { return _offscreen; }
    /// Whether swaps wait for the display's refresh.
    bool HasVsync() const { return _vsync; }

    void SetFullscreen(bool fullscreen);
    bool IsFullscreen() const { return _fullscreen; }
    /// Applies the clock's sleep setting: -1 keeps the screen awake, anything else lets the system decide.
    void ApplySleepTimeout(int sleepTimeout);

    /// Handles the pending platform events: keys and the mouse go to `input`, lifecycle changes to `events`.
    void PumpEvents(Input& input, const WindowEvents& events);
    /// Presents the frame.
    void Swap();

private:
    Window() = default;

    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    bool _offscreen = false;
    bool _vsync = false;
    bool _fullscreen = false;
    int _sleepTimeout = -3;  // none applied yet
};

}  // namespace engine
