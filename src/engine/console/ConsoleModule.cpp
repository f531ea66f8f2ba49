/*
 * Joins the debug console to the engine: a scene service, automation commands, a per-frame step
 * and a screen overlay. Each Events step handles the toggle key, follows the scene's current
 * renderer and, if the console is open, builds a complete ImGui frame. The renderer later calls
 * DrawOverlay, which only submits the triangles already collected. _frameBuilt links the two
 * halves, so a frame that was not built in this step is not drawn.
 */
#include "engine/console/ConsoleModule.h"

#include <glm/common.hpp>

#include <filesystem>
#include <memory>

#include "engine/console/Console.h"
#include "engine/console/ConsolePanel.h"
#include "engine/console/ImGuiBackend.h"
#include "engine/core/Automation.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/text/Text.h"
#include "engine/time/Clock.h"

namespace engine::console {
namespace {

constexpr const char* kFontFile = "DejaVuSans.ttf";  // the UI's font, from the text module's folder
// Height in window pixels. The backend multiplies it by the pixel scale, so at scale 2 glyphs are
// rasterised at 38 and drawn at half size.
constexpr float kFontPixels = 19.0f;
constexpr int kOverlayOrder = 1000;  // above the game's UI

// Must be owned by a shared_ptr before Start runs: the step and the overlay hold weak pointers
// from weak_from_this, which would be empty otherwise, and their callbacks would then do nothing.
class ConsoleModule : public std::enable_shared_from_this<ConsoleModule> {
public:
    explicit ConsoleModule(ModuleHost& engine) : _engine(engine) {}
    ~ConsoleModule();
    ConsoleModule(const ConsoleModule&) = delete;
    ConsoleModule& operator=(const ConsoleModule&) = delete;

    void Start();

private:
    void Events();
    void TrackRenderer();
    void Detach();
    void DrawOverlay(OverlayContext& overlay);
    Json Describe() const;

    ModuleHost& _engine;
    DebugConsole _console;
    std::unique_ptr<ImGuiBackend> _imgui;  // made with the first renderer; headless engines never need it
    ConsolePanel _panel;
    // Not owned. Dereference it only after TrackRenderer has checked it in the same step, or while
    // _overlayToken has not expired.
    Renderer* _renderer = nullptr;
    int _overlayId = 0;
    // Owned by the overlay's draw function only, so it expires when the renderer (and its overlays) goes:
    // the renderer may be gone before we look again, and must not be touched then.
    std::weak_ptr<void> _overlayToken;
    bool _frameBuilt = false;
};

void ConsoleModule::Start() {
    // The service points at a member of this module, which is why the destructor has to withdraw
    // it.
    _engine.GetScene().SetService<DebugConsole>(&_console);
    std::weak_ptr<ConsoleModule> self = weak_from_this();
    _engine.AddStep(FrameStep::Events, "console", [self] {
        if (auto s = self.lock()) {
            s->Events();
        }
    });
    // Unlike the step, the query and the verb capture a bare `this`, so the destructor must remove
    // both by name.
    _engine.GetAutomation().AddQuery(
        "console", "get console: whether the debug console is open, its options and their buttons on screen",
        [this](const auto&) { return Describe(); });
    _engine.GetAutomation().AddVerb("cheat", "cheat NAME: runs the debug console's option of that name",
                                    [this](const std::vector<std::string>& args) {
                                        const std::string name =
                                            Automation::Word(args, 0, "the cheat's name");
                                        if (args.size() > 1) {
                                            throw AutomationError(
                                                "cheat takes only the option's name (its options take no "
                                                "arguments), got '" +
                                                args[1] + "' after it");
                                        }
                                        std::string error;
                                        // Run fails both for an unknown name and for an action
                                        // that threw; either way the caller of the verb gets the
                                        // message as an error.
                                        if (!_console.Run(name, &error)) {
                                            throw AutomationError(error);
                                        }
                                        return Json{{"cheat", name}};
                                    });
}

ConsoleModule::~ConsoleModule() {
    Detach();
    Scene& scene = _engine.GetScene();
    // Cleared only if it is still ours, so a console that someone else has set since then stays in
    // place.
    if (scene.GetService<DebugConsole>() == &_console) {
        scene.SetService<DebugConsole>(nullptr);
    }
    _engine.GetAutomation().RemoveQuery("console");
    _engine.GetAutomation().RemoveVerb("cheat");
    // Otherwise a module destroyed while the panel held the pointer would leave it blocked for the
    // game.
    _engine.GetInput().SetPointerBlocked(false);
}

void ConsoleModule::Events() {
    Input& input = _engine.GetInput();
    if (input.GetKeyDown(Key::Backquote)) {
        _console.Toggle();
    }
    TrackRenderer();
    // Reset before the early returns below, so that skipped and paused frames do not draw old
    // triangles.
    _frameBuilt = false;
    // Also the path of headless runs, where the console can be open but has no renderer. Buttons
    // and pointer block are dropped together, so a closed panel neither reports buttons nor keeps
    // the pointer from the game.
    if (!_renderer || !_console.IsOpen()) {
        if (_imgui) {
            _imgui->SkipFrame();
        }
        _panel.Clear();
        input.SetPointerBlocked(false);
        return;
    }
    if (_engine.IsPaused()) {
        return;  // nothing renders in the background
    }
    // This frame's sizes, as the renderer will draw the overlays with them.
    glm::vec2 size = glm::max(input.WindowSize(), glm::vec2(1.0f));
    // Drawable pixels per window pixel: an output 1920 high over a window 960 high gives 2. The
    // minimum size of 1 above keeps a zero-height window from dividing by zero.
    float scale = static_cast<float>(_renderer->OutputSize().y) / size.y;
    // TrackRenderer has made _imgui whenever _renderer is set, so it is not null here. NewFrame
    // also makes our context current, which Build relies on, and EndFrame must follow to collect
    // the triangles. Unscaled time keeps the panel responsive when an option slows the game's
    // clock.
    _imgui->NewFrame(input, size, scale, _engine.Time().UnscaledDeltaTime());
    input.SetPointerBlocked(_imgui->WantsPointer());
    std::optional<Option> clicked = _panel.Build(_console, &_renderer->Stats());
    _imgui->EndFrame();
    _frameBuilt = true;
    // After the frame, so an action may change the console (close it, remove options) freely.
    if (clicked) {
        // `clicked` holds its own copy of the option, so the action may remove the original while
        // it runs. A throw is logged by RunOption and does not leave this step.
        DebugConsole::RunOption(*clicked);
    }
}

void ConsoleModule::TrackRenderer() {
    Renderer* current = _engine.GetScene().GetService<Renderer>();
    // Comparing addresses is not enough, since a new renderer may be allocated where the old one
    // was; the expired token tells them apart.
    if (current && current == _renderer && !_overlayToken.expired()) {
        return;
    }
    Detach();
    if (!current) {
        return;
    }
    if (!_imgui) {
        std::filesystem::path font = std::filesystem::path(text::FontAtlas::FontFolder()) / kFontFile;
        _imgui = std::make_unique<ImGuiBackend>(FontChoice{font.string(), kFontPixels});
        // ApplyStyle changes whichever context is current, so ours is made current for this block
        // and the previous one restored after it.
        CurrentContext scope(_imgui->Context());
        ConsolePanel::ApplyStyle();
    }
    _renderer = current;
    // Once this function returns, the overlay's lambda holds the last strong reference, so the
    // token lives exactly as long as the overlay does.
    auto token = std::make_shared<char>(0);
    _overlayToken = token;
    std::weak_ptr<ConsoleModule> self = weak_from_this();
    _overlayId = current->AddOverlay("console", kOverlayOrder, [self, token](OverlayContext& overlay) {
        if (auto s = self.lock()) {
            s->DrawOverlay(overlay);
        }
    });
}

void ConsoleModule::Detach() {
    // An expired token means the overlay is already gone, perhaps with its renderer, so the
    // pointer is dropped without being used. Calling this with nothing attached is harmless.
    if (_renderer && !_overlayToken.expired()) {
        _renderer->RemoveOverlay(_overlayId);
    }
    _renderer = nullptr;
    _overlayId = 0;
    _overlayToken.reset();
    _frameBuilt = false;
    _panel.Clear();
}

void ConsoleModule::DrawOverlay(OverlayContext& overlay) {
    // The open flag is checked again because the option clicked in this frame may have closed the
    // console after the triangles were built.
    if (_frameBuilt && _console.IsOpen()) {
        _imgui->Draw(overlay);
    }
}

Json ConsoleModule::Describe() const {
    Json options = Json::array();
    for (const Option& option : _console.Options()) {
        Json o = {{"name", option.Name},
                  {"category", option.Category},
                  {"priority", option.SortPriority},
                  {"id", option.Id}};
        // Options whose button is not on screen, as under a collapsed header, get no "button"
        // entry, so a script can tell that they cannot be clicked.
        for (const OptionButton& b : _panel.Buttons()) {
            if (b.OptionId == option.Id) {
                o["button"] = {{"x", b.Bounds.X},
                               {"y", b.Bounds.Y},
                               {"width", b.Bounds.Width},
                               {"height", b.Bounds.Height}};
            }
        }
        options.push_back(std::move(o));
    }
    return Json{{"open", _console.IsOpen()}, {"drawn", _frameBuilt}, {"options", std::move(options)}};
}

}  // namespace
}  // namespace engine::console

namespace engine {

Module ConsoleModule() {
    return {"console", [](ModuleHost& host) -> std::shared_ptr<void> {
                auto module = std::make_shared<console::ConsoleModule>(host);
                // Start is separate from the constructor because weak_from_this works only once
                // make_shared has finished. The returned shared_ptr<void> still runs the module's
                // own destructor.
                module->Start();
                return module;
            }};
}

}  // namespace engine
