#include "game/services/analytics/AppMetricaSettings.h"

namespace game {

/// Registers the authored types of this file with the reflection registry.
void RegisterAppMetricaSettingsTypes() {
    engine::RegisterAsset<AppMetricaSettings>("AppMetricaSettings")
        .Field("ApiKey", &AppMetricaSettings::ApiKey);
}

}  // namespace game
