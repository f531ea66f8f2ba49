#include "game/progression/CalculateCurrencySystem.h"

#include "game/data/PlayerData.h"
#include "game/progression/ProgressionEvents.h"

namespace game {

void CalculateCurrencySystem::Run() {
    PlayerData& player = *_data->PlayerData;
    for (engine::ecs::Entity entity : _addRequests) {
        const double value = entity.Get<AddCurrencyRequest>().Value;
        player.Currency += value;
        _world->NewEntity().Add<EarnCurrencyEvent>().Value = value;
        entity.Del<AddCurrencyRequest>();
    }
    // After every addition of the frame, so a payment and a purchase in one frame can meet.
    for (engine::ecs::Entity entity : _subtractRequests) {
        const double value = entity.Get<SubtractCurrencyRequest>().Value;
        const double left = player.Currency - value;
        player.Currency = left > 0 ? left : 0;
        // The event carries what was asked for, not what could be taken.
        _world->NewEntity().Add<SpendCurrncyEvent>().Value = value;
        entity.Del<SubtractCurrencyRequest>();
    }
}

}  // namespace game
