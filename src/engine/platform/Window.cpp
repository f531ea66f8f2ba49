/*
 * Opens an SDL window with a GL ES 3.0 context, feeds SDL's events to the input state and the
 * lifecycle callbacks, and presents frames. CanOpen starts the video subsystem only to probe it
 * and stops it again; Open starts it for the life of the window, and the destructor gives that one
 * start back. After Open, a frame is PumpEvents, then drawing, then Swap.
 */
#include "engine/platform/Window.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <cstring>

#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/platform/KeyMap.h"

namespace engine {
namespace {

// SDL keeps only its latest message, so this has to be read before another SDL call can replace
// it. An empty message becomes "unknown error".
std::string SdlError() {
    const char* e = SDL_GetError();
    return e && *e ? e : "unknown error";
}

// SDL_VIDEODRIVER=offscreen has to be in place before the video subsystem starts.
void RequestOffscreen() {
    // The final 1 overwrites a value already in the environment, so the offscreen option wins over
    // the user's SDL_VIDEODRIVER.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
}

// Null counts as not displayless, so the results of getenv and SDL_GetCurrentVideoDriver can be
// passed in unchecked.
bool DriverIsDisplayless(const char* driver) {
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

}  // namespace

bool Window::CanOpen(const WindowOptions& options, std::string* why) {
    auto no = [why](std::string what) {
        if (why) {
            *why = std::move(what);
        }
        return false;
    };
    if (options.Offscreen) {
        RequestOffscreen();
    } else {
#if defined(__linux__)
        // The environment is examined before SDL starts so that the reason can name the variable
        // at fault. An empty DISPLAY or WAYLAND_DISPLAY counts as unset.
        const char* driver = std::getenv("SDL_VIDEODRIVER");
        const char* display = std::getenv("DISPLAY");
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        if (driver && std::strcmp(driver, "x11") == 0 && (!display || !*display)) {
            return no(
                "no display: SDL_VIDEODRIVER is x11 but DISPLAY is not set (use --offscreen to render "
                "without one)");
        }
        if (DriverIsDisplayless(driver)) {
            return no(std::string("no display: SDL_VIDEODRIVER is ") + driver +
                      " (use --offscreen to render without one)");
        }
        // Applies only when no driver is named. With SDL_VIDEODRIVER=wayland and neither display
        // variable set, for example, this check is skipped and SDL's own start below decides.
        if (!driver && (!display || !*display) && (!wayland || !*wayland)) {
            return no(
                "no display: neither DISPLAY nor WAYLAND_DISPLAY is set (use --offscreen to render without "
                "one)");
        }
#endif
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return no("the video system does not start: " + SdlError());
    }
    // The current driver is known only while the subsystem runs, so its name is copied before the
    // quit. SDL can fall back to a driver that shows nothing, which counts as no display unless
    // offscreen was asked for.
    const char* chosen = SDL_GetCurrentVideoDriver();
    bool displayless = DriverIsDisplayless(chosen);
    std::string chosenName = chosen ? chosen : "none";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (displayless && !options.Offscreen) {
        return no("no display: SDL could only start its " + chosenName +
                  " driver (use --offscreen to render without one)");
    }
    return true;
}

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string* error) {
    auto fail = [error](std::string what) -> std::unique_ptr<Window> {
        Log::Error(what);
        if (error) {
            *error = std::move(what);
        }
        return nullptr;
    };
    if (options.Offscreen) {
        RequestOffscreen();
    }
    // Makes touches arrive as left mouse events too, which is why PumpEvents has no touch cases.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return fail("cannot start the video system: " + SdlError());
    }
    // The constructor is private, so make_unique cannot be used. From here on a failed return also
    // runs the destructor, which skips whatever is still null.
    std::unique_ptr<Window> w(new Window());
    w->_offscreen = options.Offscreen;

    // The attributes must be set before SDL_CreateWindow, because the window's pixel format is
    // chosen from them.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.Resizable) {
        flags |= SDL_WINDOW_RESIZABLE;
    }
    if (options.Fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    w->_window = SDL_CreateWindow(options.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  std::max(options.Width, 1), std::max(options.Height, 1), flags);
    if (!w->_window) {
        // The destructor stops the subsystem only when there is a window, so this path has to
        // balance the start itself.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return fail("cannot open the window: " + SdlError());
    }
    w->_fullscreen = options.Fullscreen;
    w->_context = SDL_GL_CreateContext(w->_window);
    if (!w->_context) {
        // Copied before the cleanup calls, which could replace SDL's message.
        std::string why = SdlError();
        SDL_DestroyWindow(w->_window);
        // With the pointer cleared, the destructor neither destroys the window again nor stops the
        // subsystem a second time.
        w->_window = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return fail("cannot create an OpenGL ES 3.0 context: " + why);
    }
    SDL_GL_MakeCurrent(w->_window, w->_context);
    // True only when vsync was requested and the driver accepted it; WindowSession::Run relies on
    // this to decide whether it must limit the frame rate itself.
    w->_vsync = options.Vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!options.Vsync) {
        SDL_GL_SetSwapInterval(0);
    }
    return w;
}

// Goes in reverse order of creation: the context is released and deleted while its window still
// exists, then the window goes, then the video subsystem.
Window::~Window() {
    if (_context) {
        SDL_GL_MakeCurrent(_window, nullptr);
        SDL_GL_DeleteContext(_context);
    }
    if (_window) {
        SDL_DestroyWindow(_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

// Both sizes are held to at least 1, so a window with no area cannot cause a division by zero in
// an aspect ratio.
glm::ivec2 Window::DrawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(_window, &w, &h);
    return {std::max(w, 1), std::max(h, 1)};
}

glm::vec2 Window::WindowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(_window, &w, &h);
    return {static_cast<float>(std::max(w, 1)), static_cast<float>(std::max(h, 1))};
}

void Window::SetFullscreen(bool fullscreen) {
    // The flag changes only when SDL succeeds, so the next F11 toggles from the state the window
    // is really in.
    if (SDL_SetWindowFullscreen(_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) {
        _fullscreen = fullscreen;
    } else {
        Log::Warning("cannot switch full screen: " + SdlError());
    }
}

void Window::ApplySleepTimeout(int sleepTimeout) {
    // Run calls this every frame, so an unchanged setting returns early. The initial -3 lets a
    // first -1 through.
    if (sleepTimeout == _sleepTimeout) {
        return;
    }
    _sleepTimeout = sleepTimeout;
    if (sleepTimeout == -1) {
        SDL_DisableScreenSaver();
    } else {
        SDL_EnableScreenSaver();
    }
}

void Window::PumpEvents(Input& input, const WindowEvents& events) {
    // Minimising can report both a lost focus and a minimise, so the Pause callback may get the
    // same value several times in a row.
    auto pause = [&events, &input](bool paused) {
        if (paused) {
            // Key and button ups sent while the window is away never arrive.
            input.ReleaseAll();
        }
        if (events.Pause) {
            events.Pause(paused);
        }
    };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                if (events.Quit) {
                    events.Quit();
                }
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                pause(true);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                pause(false);
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                    case SDL_WINDOWEVENT_MINIMIZED:
                        pause(true);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                    case SDL_WINDOWEVENT_RESTORED:
                        pause(false);
                        break;
                    case SDL_WINDOWEVENT_CLOSE:
                        if (events.Quit) {
                            events.Quit();
                        }
                        break;
                    default:
                        break;
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // Repeats from a held key are dropped, so the input state sees one down and one up
                // for each press.
                if (e.key.repeat) {
                    break;
                }
                bool down = e.type == SDL_KEYDOWN;
                // Acts on the press alone; reacting to the release as well would switch straight
                // back. The key still reaches the game below.
                if (down && e.key.keysym.scancode == SDL_SCANCODE_F11) {
                    SetFullscreen(!_fullscreen);
                }
                input.InjectKey(KeyFromScancode(e.key.keysym.scancode), down);
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT) {
                    input.InjectPointer({static_cast<float>(e.button.x), static_cast<float>(e.button.y)},
                                        e.type == SDL_MOUSEBUTTONDOWN);
                }
                break;
            case SDL_MOUSEMOTION:
                input.InjectPointerMove({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
                break;
            default:
                break;
        }
    }
    // Read after the queue is drained, so a resize counts in the same frame without a case of its
    // own. Window units match the mouse positions injected above.
    input.SetWindowSize(WindowSize());
}

void Window::Swap() {
    SDL_GL_SwapWindow(_window);
}

}  // namespace engine
