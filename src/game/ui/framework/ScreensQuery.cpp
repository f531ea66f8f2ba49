/*
 * Builds a JSON snapshot of the user interface and offers it as an automation query. The query
 * looks up the GameUI on each call, then walks its screens and collects the labels, images and
 * buttons below each one, keyed by their path under the screen. Nothing is cached or changed, so
 * the answer reflects the moment of the call.
 */
#include "game/ui/framework/ScreensQuery.h"

#include "engine/core/Automation.h"
#include "engine/host/ModuleHost.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/ui/framework/BaseScreen.h"
#include "game/ui/framework/GameUI.h"
#include "game/ui/framework/LoadingScreen.h"

namespace game {
namespace {

// Walks from the object up to the root and puts each parent's name in front. For a label "Text" in
// "Panel" on a screen the path grows from "Text" to "Panel/Text" and stops before the screen's own
// name. A component on the root itself gets an empty path.
std::string PathBelow(const engine::SceneObject& object, const engine::SceneObject& root) {
    std::string path;
    for (const engine::Transform* t = &object.GetTransform(); t && &t->GetObject() != &root;
         t = t->Parent()) {
        path = path.empty() ? t->GetObject().Name() : t->GetObject().Name() + "/" + path;
    }
    return path;
}

// Whether the object would be drawn once its screen shows: it and every parent below the screen are
// active; the screen's own flag is left out.
bool ActiveBelow(const engine::SceneObject& object, const engine::SceneObject& root) {
    for (const engine::Transform* t = &object.GetTransform(); t && &t->GetObject() != &root;
         t = t->Parent()) {
        if (!t->GetObject().ActiveSelf()) {
            return false;
        }
    }
    return true;
}

}  // namespace

engine::Json DescribeScreens(const GameUI& ui) {
    engine::Json screens = engine::Json::array();
    for (const engine::Ref<BaseScreen>& ref : ui.Screens()) {
        const BaseScreen* screen = ref.Get();
        // A reference whose screen is gone gives null and is left out, so the array can be shorter
        // than Screens().
        if (!screen) {
            continue;
        }
        const engine::SceneObject& object = screen->GetObject();
        engine::Json texts = engine::Json::object();
        for (const engine::ui::Label* label : object.GetComponentsInChildren<engine::ui::Label>(true)) {
            texts[PathBelow(label->GetObject(), object)] = label->PlainText();
        }
        engine::Json images = engine::Json::object();
        for (const engine::ui::Image* image : object.GetComponentsInChildren<engine::ui::Image>(true)) {
            // This flag ignores whether the screen itself is active: an enabled image on a hidden
            // screen still reports true if its parents below the screen are active. Read it
            // together with the screen's own "active" flag to learn what is visible now.
            images[PathBelow(image->GetObject(), object)] =
                engine::Json{{"active", image->Enabled() && ActiveBelow(image->GetObject(), object)},
                             {"sprite", image->Sprite}};
        }
        engine::Json buttons = engine::Json::object();
        for (const engine::ui::Button* button : object.GetComponentsInChildren<engine::ui::Button>(true)) {
            buttons[PathBelow(button->GetObject(), object)] =
                engine::Json{{"active", button->Enabled() && ActiveBelow(button->GetObject(), object)},
                             {"interactable", button->IsInteractable()}};
        }
        screens.push_back(engine::Json{{"name", object.Name()},
                                       {"shown", screen->ScreenIsShow()},
                                       {"active", object.ActiveInHierarchy()},
                                       {"texts", texts},
                                       {"images", images},
                                       {"buttons", buttons}});
    }
    // LoadingScreen does not derive from BaseScreen, so it cannot be in Screens() and is reported
    // separately. An unset reference reports false.
    const LoadingScreen* loading = ui.LoadingScreen.Get();
    return engine::Json{
        {"screens", screens},
        {"loading", engine::Json{{"active", loading && loading->GetObject().ActiveInHierarchy()}}}};
}

void RegisterScreensQuery(engine::ModuleHost& engine) {
    engine.GetAutomation().AddQuery(
        "screens",
        "get screens: every screen with its shown and active flags, its texts, images and buttons, and the "
        "loading screen",
        [&engine](const auto&) {
            // Looked up on each call rather than once at registration, so the query can be
            // registered before a GameUI exists. The handler holds the host by reference, so the
            // host must outlive it.
            const GameUI* ui = engine.GetScene().FindObjectOfType<GameUI>(true);
            if (!ui) {
                throw engine::AutomationError("the scene has no GameUI");
            }
            return DescribeScreens(*ui);
        });
}

}  // namespace game
