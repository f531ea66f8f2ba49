#include "game/services/analytics/Analytics.h"

#include "engine/scene/Reflection.h"
#include "engine/sdk/Sdk.h"

namespace game {
namespace {

const bool kRegistered = [] {
    engine::RegisterComponent<Analytics>("Analytics");
    return true;
}();

}  // namespace

engine::sdk::AppMetrica* Analytics::AppMetricaSdk() {
    Analytics* instance = Instance();
    if (!instance || !instance->GetScene()) {
        return nullptr;
    }
    return instance->GetScene()->GetService<engine::sdk::AppMetrica>();
}

}  // namespace game
