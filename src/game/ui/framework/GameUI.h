#pragma once
// The root of the game's screens: references to every screen, set up once by Init, plus the debug switches
// that hide all screens and all world-space labels at once.

#include <vector>

#include "engine/scene/Object.h"
#include "engine/scene/SceneComponent.h"
#include "engine/scene/SceneObject.h"
#include "game/core/SerializableDictionary.h"
#include "game/data/TutorialStep.h"

namespace engine::ui {
class Canvas;
}

namespace game {

class SharedData;
class BaseScreen;
class TutorialBaseScreen;
class LoadingScreen;
class GameScreen;
class SettingScreen;
class LevelCompleteScreen;
class LevelFailedScreen;
class PauseScreen;
class MainMenuScreen;
class IdleRewardScreen;
class MissionScreen;
class OneStickControlScreen;
class DebugScreen;

/// One per scene. Game rules and screen systems reach screens only through these references.
class GameUI : public engine::SceneComponent {
public:
    engine::Ref<game::GameScreen> GameScreen;
    engine::Ref<game::SettingScreen> SettingScreen;
    /// The settings view that belongs to the pause view.
    engine::Ref<game::SettingScreen> SecondSettingScreen;
    engine::Ref<game::LevelCompleteScreen> LevelCompleteScreen;
    engine::Ref<game::LevelFailedScreen> LevelFailedScreen;
    engine::Ref<game::LoadingScreen> LoadingScreen;
    engine::Ref<game::PauseScreen> PauseScreen;
    engine::Ref<game::MainMenuScreen> MainMenuScreen;
    engine::Ref<game::IdleRewardScreen> IdleRewardScreen;
    engine::Ref<game::MissionScreen> MissionScreen;
    engine::Ref<game::OneStickControlScreen> OneStickControlScreen;
    engine::Ref<game::DebugScreen> DebugScreen;
    /// Parent of the flying item icons.
    engine::Ref<engine::ui::Canvas> MainCanvas;
    /// The hint screen of each tutorial step.
    SerializableDictionary<TutorialStep, engine::Ref<TutorialBaseScreen>> TutorialsScreens;

    GameUI();
    GameUI(const GameUI& other);
    ~GameUI() override;

    /// Sets up every screen under this object (inactive ones too) once and leaves each one hidden.
    void Init(SharedData& data);
    /// Shows / hides the step's hint screen; a step without one is ignored.
    void ShowTutorialScreen(TutorialStep step);
    void HideTutorialScreen(TutorialStep step);
    /// Debug: switches every screen object off or on at once, without animations or events.
    void TriggerShowStateAllScreen();
    void AddScreenToWorldUiScreens(engine::SceneObject& screen);
    void RemoveScreenToWorldUiScreens(engine::SceneObject& screen);
    /// Debug: switches every world-space label object off or on at once.
    void TriggerShowStateAllWorldUiScreen();
    const std::vector<engine::Ref<engine::SceneObject>>& WorldUiScreens() const { return _worldUiScreens; }

    /// Every screen found by Init, in scene order.
    const std::vector<engine::Ref<BaseScreen>>& Screens() const { return _screens; }
    bool IsUiEnabled() const { return _isUiEnabled; }
    bool IsWorldUiEnabled() const { return _isWorldUiEnabled; }

private:
    std::vector<engine::Ref<BaseScreen>> _screens;
    std::vector<engine::Ref<engine::SceneObject>> _worldUiScreens;
    bool _isUiEnabled = false;
    bool _isWorldUiEnabled = false;
};

}  // namespace game
