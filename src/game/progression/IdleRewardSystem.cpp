#include "game/progression/IdleRewardSystem.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/log/Log.h"
#include "game/data/PlayerData.h"
#include "game/data/StaticData.h"
#include "game/progression/IdleReward.h"
#include "game/ui/menu/IdleRewardScreen.h"

namespace game {

void IdleRewardSystem::Init() {
    _isNetTimeGot = false;
    _secondUpdate = _timeManagerService->SecondUpdate.Subscribe([this] { OnSecondUpdate(); });
}

void IdleRewardSystem::OnSecondUpdate() {
    PlayerData& player = *_data->PlayerData;
    if (_isNetTimeGot) {
        player.IdleRewardSeconds += 1;
        ApplyCap();
        if (IdleRewardScreen* screen = _gameUI->IdleRewardScreen.Get()) {
            screen->UpdateTimer(player.IdleRewardSeconds);
        }
        return;
    }
    if (!_timeManagerService->IsNetTimeGot) {
        return;
    }
    // The time away: from the key the save brought in (the clock refreshes it only after this tick) to now.
    const auto away = _timeManagerService->GetTime(player.IdleRewardTimeKey);
    const int64_t offline = std::chrono::duration_cast<std::chrono::seconds>(away).count();
    engine::Log::Info(fmt::format("TTT {}", offline));
    // Years away (an ancient key) would overflow the counter before the cap brings it down.
    player.IdleRewardSeconds = static_cast<int>(
        std::min<int64_t>(player.IdleRewardSeconds + offline, std::numeric_limits<int>::max()));
    ApplyCap();
    _isNetTimeGot = true;
}

void IdleRewardSystem::ApplyCap() {
    PlayerData& player = *_data->PlayerData;
    const int cap = IdleRewardCap(IdleRewardAt(*_data->StaticData->IdleRewardsData, player.IdleRewardLevel));
    if (player.IdleRewardSeconds > cap) {
        player.IdleRewardSeconds = cap;
    }
}

}  // namespace game
