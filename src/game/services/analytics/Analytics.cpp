#include "game/services/analytics/Analytics.h"

#include "engine/scene/Reflection.h"
#include "engine/sdk/Sdk.h"

namespace game {

engine::sdk::AppMetrica* Analytics::AppMetricaSdk() {
    Analytics* instance = Instance();
    if (!instance || !instance->GetScene()) {
        return nullptr;
    }
    return instance->GetScene()->GetService<engine::sdk::AppMetrica>();
}

/// Registers the authored types of this file with the reflection registry.
void RegisterAnalyticsTypes() {
    engine::RegisterComponent<Analytics>("Analytics");
}

}  // namespace game
