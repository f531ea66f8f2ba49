#pragma once
// Development cheats: keys read every frame and the same cheats as named actions of the debug console.
//
// Keys (pressed this frame, tested in this order; several may fire in one frame): Shift+R resets the player
// data, 1 pauses or resumes, 2 and 3 run the game at 3x and 5x, U hides or shows every screen, T finishes
// every tutorial step, I moves to the next mission, L to the next level, M gives money, J maxes every upgrade
// and finishes the tutorials.

#include "engine/ecs/Ecs.h"
#include "engine/input/Input.h"
#include "engine/time/Clock.h"
#include "game/data/SharedData.h"
#include "game/debug/DebugService.h"
#include "game/ui/framework/GameUI.h"

namespace game {

/// Registers the cheats on the debug console at initialisation and handles the cheat keys every run.
class CheatSystem : public engine::ecs::IInitSystem, public engine::ecs::IRunSystem {
public:
    /// The money one CheatGetMoney gives.
    static constexpr double kCheatMoney = 100000;
    /// Player levels one CheatGetHeroLevel gives.
    static constexpr int kCheatHeroLevels = 10;

    CheatSystem() = default;

    void Init() override;
    void Run() override;

    // The cheats, as the console runs them.
    void CheatGetMoney();
    void CheatGetHeroLevel();
    void CheatNextLevel();
    void CheatHideUi();
    void CheatResetPlayerData();
    void CompleteAllTutorials();
    void SetTimeScale(float scale);
    void MaxUpgrades();
    void ObnulenieMoney();
    void NextMission();
    /// Key 1: time scale 0 when it is (about) 1, else 1.
    void TogglePause();

private:
    void AddOption(const char* name, void (CheatSystem::*cheat)());

    engine::ecs::Inject<engine::ecs::World> _world;
    engine::ecs::Inject<SharedData> _data;
    engine::ecs::Inject<DebugService> _debugService;
    engine::ecs::Inject<GameUI> _gameUi;
    engine::ecs::Inject<engine::Clock> _clock;
    engine::ecs::Inject<engine::Input> _input;
};

}  // namespace game
