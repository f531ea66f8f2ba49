#pragma once
// The completion screen's system. Both of its buttons pay the completed level's reward (coins through an
// AddCurrencyRequest, boosters straight into the player's stock), report the level as a CompleteLevel
// TaskEvent for the missions, and advance the player to the next level;
// the next-level button then builds that level behind the loading cover, the main-menu button tears the
// level down and returns to the menu.

#include <vector>

#include "engine/core/Event.h"
#include "engine/ecs/Ecs.h"
#include "game/core/SerializableDictionary.h"
#include "game/data/BoosterData.h"
#include "game/data/SharedData.h"
#include "game/services/AudioService.h"
#include "game/services/CameraService.h"
#include "game/ui/framework/GameUI.h"

namespace game {

class LevelCompleteScreenSystem : public engine::ecs::IInitSystem {
public:
    /// The level to play after `levelIdx`: the next one, or past the last a random level from 1 to the
    /// last (game::Random), drawn again while it is `lastLevelIdx`. A list of two levels has only level 1
    /// to offer and gives it even when it was just played; a list of one gives level 0.
    static int NextLevelIdx(int levelIdx, int levelCount, int lastLevelIdx);

    void Init() override;

private:
    /// What the completed level pays, read before the player advances.
    struct Reward {
        double Coins = 0;
        SerializableDictionary<BoosterType, int> Boosters;
    };

    void OnGetRewardAndGoToNextLevel();
    void OnHideScreenAndGoToMainMenu();

    Reward CompletedLevelReward() const;
    /// LevelIdx to the next level, EventLevelIdx one more, the shovel's level-up mark cleared.
    void AdvanceToNextLevel();
    /// The reward's boosters into the stock; a booster rewarded for the first time is unlocked by it.
    void CreditBoosters(const Reward& reward);

    engine::ecs::Inject<engine::ecs::World> _world;
    engine::ecs::Inject<GameUI> _gameUI;
    engine::ecs::Inject<SharedData> _data;
    engine::ecs::Inject<AudioService> _audioService;
    engine::ecs::Inject<CameraService> _cameraService;
    // Its screen's events; they end when the system goes.
    std::vector<engine::Subscription> _subscriptions;
};

}  // namespace game
