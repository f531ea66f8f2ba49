#include "game/progression/NetworkTimeSettings.h"

#include "engine/scene/Reflection.h"

namespace game {

NetworkTimeSettings FindNetworkTimeSettings(const engine::Assets& assets) {
    auto all = assets.All<NetworkTimeSettings>();
    return all.empty() ? NetworkTimeSettings{} : *all.front();
}

/// Registers the authored types of this file with the reflection registry.
void RegisterNetworkTimeSettingsTypes() {
    engine::RegisterAsset<NetworkTimeSettings>("NetworkTimeSettings")
        .Field("Url", &NetworkTimeSettings::Url)
        .Field("ConnectTimeout", &NetworkTimeSettings::ConnectTimeout)
        .Field("Timeout", &NetworkTimeSettings::Timeout);
}

}  // namespace game
