/*
 * Hooks the UI into the engine as a module: one object holds the UI system for the host's scene,
 * draws through whichever renderer the scene currently offers, and answers script verbs. The
 * Events step feeds input to the system and then looks for a renderer; the Render step looks
 * again. Renderer callbacks and frame steps reach the object by raw pointer, verbs by weak
 * pointer. Types and the world canvas shader are registered before the object is built.
 */
#include "engine/ui/UiModule.h"

#include <fmt/format.h>

#include <cmath>
#include <mutex>

#include "engine/core/Automation.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiDraw.h"

namespace engine::ui {

namespace {

struct UiModule {
    explicit UiModule(ModuleHost& host) : Owner(host), System(host.GetScene(), &host.GetInput()) {}
    // The callbacks given to the renderer capture this, so they are withdrawn before the members
    // go. Attached is dereferenced only if the scene still offers that same renderer.
    ~UiModule() {
        if (Attached && Owner.GetScene().GetService<Renderer>() == Attached) {
            Attached->RemoveOverlay(OverlayId);
            Attached->RemoveWorldPass(WorldPassId);
            Attached->SetSpriteResolver(nullptr);
        }
    }

    // Adds the overlay (screen canvases) and the world pass (world canvases) to a renderer that appeared (a
    // window session opened) and lets its world images and world labels find their sprites in the library.
    void WatchRenderer() {
        Renderer* renderer = Owner.GetScene().GetService<Renderer>();
        // Runs in two steps of a frame, so an unchanged renderer (or still none) must return here,
        // or the overlay and pass would be added again.
        if (renderer == Attached) {
            return;
        }
        Attached = renderer;
        // Ids mean something only to the renderer that issued them; without a renderer they stay
        // 0.
        OverlayId = WorldPassId = 0;
        if (renderer) {
            OverlayId = renderer->AddOverlay("ui", 100, [this](OverlayContext& ctx) {
                System.BuildDrawList(List);
                System.Submit(List, ctx.Batch);
            });
            WorldPassId = renderer->AddWorldPass(
                "ui world canvases", 400, [this](WorldPassContext& ctx) { System.DrawWorldCanvases(ctx); });
            renderer->SetSpriteResolver([this](std::string_view id, SpriteFrame& out) {
                const Sprite* sprite = System.Sprites().Find(id);
                if (!sprite) {
                    return false;
                }
                // A pointer to the library's page texture, not a copy.
                out.Page = &System.Sprites().PageTexture(sprite->Page);
                out.UV = sprite->UV;
                return true;
            });
        }
    }

    ModuleHost& Owner;
    UiSystem System;
    UiDrawList List;
    // Not owned; the renderer that issued the two ids below, or null.
    Renderer* Attached = nullptr;
    int OverlayId = 0;
    int WorldPassId = 0;
};

// The verbs may outlive the module (a script after quit): they hold it weakly.
UiSystem& Live(const std::weak_ptr<UiModule>& module) {
    // The lock ends on return, so the reference does not keep the module alive: verbs fetch it
    // anew on each call and never store it.
    auto m = module.lock();
    if (!m) {
        throw AutomationError("the UI has shut down");
    }
    return m->System;
}

// A stick direction as a script gives it: scaled onto the unit disc in double precision first, so that huge
// values (1e308) keep their direction instead of overflowing a float.
glm::vec2 ClampToUnitDisc(double x, double y) {
    const double length = std::hypot(x, y);
    // Only longer vectors are scaled, so (0, 0) is never divided: (3, 4) has length 5 and becomes
    // (0.6, 0.8), while (0.3, 0.4) stays as it is.
    if (length > 1.0) {
        x /= length;
        y /= length;
    }
    return {static_cast<float>(x), static_cast<float>(y)};
}

void RegisterVerbs(ModuleHost& engine, const std::weak_ptr<UiModule>& module) {
    Automation& automation = engine.GetAutomation();
    automation.AddVerb("tap",
                       "tap PATH: taps a UI element through the pointer (refused when hidden, covered ...)",
                       [&engine, module](const std::vector<std::string>& args) {
                           UiSystem& ui = Live(module);
                           std::string path = Automation::Word(args, 0, "the path of the object to tap");
                           SceneObject* object = engine.GetScene().Find(path);
                           if (!object) {
                               throw AutomationError(fmt::format("tap {}: no such object", path));
                           }
                           std::string why;
                           if (!ui.Tap(*object, &why)) {
                               throw AutomationError(fmt::format("tap {}: {}", path, why));
                           }
                           return Json{{"tapped", path}};
                       });
    automation.AddVerb("stick", "stick X Y: holds the first active joystick in a direction until release",
                       [module](const std::vector<std::string>& args) {
                           UiSystem& ui = Live(module);
                           const double x = Automation::Number(args, 0, "the stick's x");
                           const double y = Automation::Number(args, 1, "the stick's y");
                           const glm::vec2 direction = ClampToUnitDisc(x, y);
                           Joystick* stick = ui.FirstJoystick();
                           if (!stick) {
                               throw AutomationError("stick: no active joystick");
                           }
                           stick->Hold(direction);
                           // Answers with what the joystick reports after Hold, not with the
                           // script's input.
                           glm::vec2 d = stick->Direction();
                           return Json{{"direction", {d.x, d.y}}};
                       });
    automation.AddVerb("release", "release: lets go of the joystick held by stick",
                       [module](const std::vector<std::string>&) {
                           UiSystem& ui = Live(module);
                           Joystick* stick = ui.FirstJoystick();
                           // Read before Release, so the answer tells whether the stick was held
                           // until now; having no joystick answers false instead of throwing.
                           bool held = stick && stick->IsHeld();
                           if (stick) {
                               stick->Release();
                           }
                           return Json{{"released", held}};
                       });
}

}  // namespace

void RegisterComponentsTypes();

}  // namespace engine::ui

namespace engine {

void RegisterUiTypes() {
    static std::once_flag once;
    std::call_once(once, [] {
        ui::RegisterComponentsTypes();
        ui::RegisterWorldCanvasShader();
    });
}

Module UiModule() {
    // A shared_ptr<void> made from a shared_ptr keeps the original deleter, so ~UiModule still
    // runs when the last owner lets go.
    return {"ui", [](ModuleHost& host) -> std::shared_ptr<void> {
                RegisterUiTypes();
                auto module = std::make_shared<ui::UiModule>(host);
                // The steps capture a plain pointer so that they do not own the module; they must
                // not run after it is destroyed.
                ui::UiModule* m = module.get();
                host.AddStep(FrameStep::Events, "ui input", [m] {
                    m->System.ProcessInput();
                    m->WatchRenderer();
                });
                // Catches a renderer that appeared or changed since the Events step of the same
                // frame.
                host.AddStep(FrameStep::Render, "ui overlay", [m] { m->WatchRenderer(); });
                ui::RegisterVerbs(host, module);
                return module;
            }};
}

}  // namespace engine
