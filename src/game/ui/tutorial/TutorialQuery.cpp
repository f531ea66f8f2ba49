/*
 * Reads the tutorial's state out of the running game without changing it. Both public readers
 * start from RunningEntry and walk the world's entities that carry a TutorialProvider.
 * FindTutorialHighlight picks one lifted button and works out how a player can press it.
 * DescribeTutorial puts the player's steps, the hint screens, the elements and that same highlight
 * into one Json value, which the registered automation query returns.
 */
#include "game/ui/tutorial/TutorialQuery.h"

#include "engine/core/Automation.h"
#include "engine/host/ModuleHost.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Joystick.h"
#include "game/core/EntryPoint.h"
#include "game/core/MonoProviders.h"
#include "game/core/SerializableDictionary.h"
#include "game/data/PlayerData.h"
#include "game/data/SharedData.h"
#include "game/ui/framework/ActionButton.h"
#include "game/ui/framework/GameUI.h"
#include "game/ui/framework/TutorialBaseScreen.h"
#include "game/ui/tutorial/JoystickToTutorialButton.h"

namespace game {
namespace {

// Returns the entry point only once its world and the player's data exist, so callers may
// dereference both without further checks. Before that the result is null.
EntryPoint* RunningEntry(engine::Scene& scene) {
    auto* entry = scene.FindObjectOfType<EntryPoint>();
    return entry && entry->World() && entry->data && entry->data->PlayerData ? entry : nullptr;
}

// A null object becomes an empty Json value, so a missing reference still has its key in the
// report.
engine::Json PathOf(const engine::SceneObject* object) {
    return object ? engine::Json(object->Path()) : engine::Json();
}

// Gathers the alive entities first and then drops those without a TutorialProvider. The result is
// a snapshot, in the order the world lists its entities.
std::vector<engine::ecs::Entity> Elements(engine::ecs::World& world) {
    std::vector<engine::ecs::Entity> all;
    world.GetAliveEntities(all);
    std::erase_if(all, [](engine::ecs::Entity e) { return !e.Has<TutorialProvider>(); });
    return all;
}

// The element's button when the element is lifted and its button is on show.
ActionButton* LiftedButton(const TutorialProvider& record) {
    // Lifted means that the element is a UI one and its provider carries the sorting flag, which
    // TutorialSystem sets when it highlights an element and clears when a tap finishes the step. A
    // step finished by request leaves the flag set, so a lifted element may belong to a step that
    // is already done.
    const TutorialMonoProvider* provider = record.MonoProvider.Get();
    ActionButton* button = record.Button.Get();
    if (!record.IsUiTutorial || !provider || !provider->IsSortingOverrided || !button) {
        return nullptr;
    }
    return button->GetObject().ActiveInHierarchy() ? button : nullptr;
}

}  // namespace

TutorialHighlight FindTutorialHighlight(engine::Scene& scene) {
    EntryPoint* entry = RunningEntry(scene);
    if (!entry) {
        return {};
    }
    const TutorialStep current = entry->data->PlayerData->CurrentTutorialStep;
    TutorialHighlight found;
    for (engine::ecs::Entity element : Elements(*entry->World())) {
        const TutorialProvider& record = element.Get<TutorialProvider>();
        ActionButton* button = LiftedButton(record);
        // A later lifted button replaces an earlier one until one of the current step is found,
        // which then stays. With current step B and lifted elements of steps A, B, C, the picks
        // are A, B, B. If none belongs to the current step, the last one wins.
        if (!button || (found && found.Step == current)) {
            continue;
        }
        found = {record.TutorialStep, button, nullptr, nullptr};
    }
    if (!found) {
        return found;
    }
    // The tap target stays null when the button's object has no enabled engine button. The click
    // can then still be raised another way, such as through the joystick.
    if (auto* tappable = found.Button->GetObject().GetComponent<engine::ui::Button>();
        tappable && tappable->Enabled()) {
        found.TapTarget = &found.Button->GetObject();
    }
    // Looks for a joystick that clicks this very button. If several bridges point at it, the last
    // one found is kept; a bridge without a joystick is passed over.
    for (JoystickToTutorialButton* bridge : scene.FindObjectsOfType<JoystickToTutorialButton>(true)) {
        if (bridge->tutorialButton.Get() == found.Button && bridge->joystick) {
            found.Joystick = bridge->joystick.Get();
        }
    }
    return found;
}

engine::Json DescribeTutorial(engine::Scene& scene, float timeScale) {
    EntryPoint* entry = RunningEntry(scene);
    // Here a game that has not started is an error for the caller, while FindTutorialHighlight
    // answers the same case with an empty highlight.
    if (!entry) {
        throw engine::AutomationError("the game has not started");
    }
    const PlayerData& player = *entry->data->PlayerData;
    // Created as an object so that a player with no recorded steps yields an empty object. The
    // arrays below start out explicitly for the same reason.
    engine::Json states = engine::Json::object();
    for (const auto& [step, done] : player.TutrorialStates) {
        states[DescribeKey(step)] = done;
    }

    engine::Json screens = engine::Json::array();
    engine::Json shown = engine::Json::array();
    if (const GameUI* ui = entry->ui.Get()) {
        for (const auto& [step, screen] : ui->TutorialsScreens) {
            if (!screen) {
                continue;
            }
            // A screen can count as shown while its object is inactive in the hierarchy, for
            // instance under an inactive parent, so the two are reported separately.
            screens.push_back({{"step", DescribeKey(step)},
                               {"screen", screen->GetObject().Path()},
                               {"shown", screen->ScreenIsShow()},
                               {"active", screen->GetObject().ActiveInHierarchy()}});
            if (screen->ScreenIsShow()) {
                shown.push_back(DescribeKey(step));
            }
        }
    }

    engine::Json elements = engine::Json::array();
    for (engine::ecs::Entity element : Elements(*entry->World())) {
        const TutorialProvider& record = element.Get<TutorialProvider>();
        const TutorialMonoProvider* provider = record.MonoProvider.Get();
        const engine::SceneObject* hand = record.TutorialHand.Get();
        const engine::ui::Canvas* canvas = record.UiElementCanvas.Get();
        const ActionButton* button = record.Button.Get();
        // The references may each be empty, and every one is tested before use. The saved sorting
        // order is what TutorialSystem stored when it last lifted the element, so it tells nothing
        // about an element that was never lifted.
        engine::Json out{{"entity", element.Index},
                         {"object", PathOf(provider ? &provider->GetObject() : nullptr)},
                         {"step", DescribeKey(record.TutorialStep)},
                         {"uiTutorial", record.IsUiTutorial},
                         {"stopTime", record.IsStopTime},
                         {"hand", hand ? engine::Json{{"path", hand->Path()},
                                                      {"active", hand->ActiveInHierarchy()},
                                                      {"activeSelf", hand->ActiveSelf()}}
                                       : engine::Json()},
                         {"lifted", provider && provider->IsSortingOverrided},
                         {"savedSortingOrder", record.SavedSortingOrder},
                         {"button", button ? engine::Json{{"path", button->GetObject().Path()},
                                                          {"active", button->GetObject().ActiveInHierarchy()}}
                                           : engine::Json()}};
        if (canvas) {
            out["canvas"] = {{"path", canvas->GetObject().Path()},
                             {"overrideSorting", canvas->OverrideSorting},
                             {"sortingOrder", canvas->SortingOrder}};
        } else {
            out["canvas"] = nullptr;
        }
        elements.push_back(std::move(out));
    }

    // Uses the same search that a bot or test calls, so the report and its callers agree on which
    // button is highlighted.
    const TutorialHighlight highlight = FindTutorialHighlight(scene);
    // Stays an empty value when no button is highlighted, so the "highlighted" key is present
    // either way.
    engine::Json highlighted;
    if (highlight) {
        highlighted = {{"step", DescribeKey(highlight.Step)},
                       {"button", highlight.Button->GetObject().Path()},
                       {"tap", PathOf(highlight.TapTarget)},
                       {"joystick", PathOf(highlight.Joystick ? &highlight.Joystick->GetObject() : nullptr)}};
    }
    return engine::Json{{"current", DescribeKey(player.CurrentTutorialStep)},
                        {"currentValue", static_cast<int>(player.CurrentTutorialStep)},
                        {"states", states},
                        {"shown", shown},
                        {"screens", screens},
                        {"elements", elements},
                        {"highlighted", highlighted},
                        {"timeScale", timeScale}};
}

void RegisterTutorialQuery(engine::ModuleHost& engine) {
    // The callback keeps a reference to the host, which must outlive the query. Scene and time
    // scale are read anew on each request, so a scene change needs no new registration.
    engine.GetAutomation().AddQuery(
        "tutorial",
        "get tutorial: the current step, the finished steps, the hint screens, every tutorial element and "
        "the "
        "button highlighted now, and the time scale",
        [&engine](const auto&) { return DescribeTutorial(engine.GetScene(), engine.Time().TimeScale()); });
}

}  // namespace game
