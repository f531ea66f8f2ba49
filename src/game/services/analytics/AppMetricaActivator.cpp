/*
 * Reads the API key from the settings asset, builds a configuration from it and activates the
 * AppMetrica instance passed in. Without the asset it logs an error and returns before touching
 * the SDK.
 */
#include "game/services/analytics/AppMetricaActivator.h"

#include <string>

#include "engine/log/Log.h"
#include "engine/scene/Assets.h"
#include "engine/sdk/Sdk.h"
#include "game/services/analytics/AppMetricaSettings.h"

namespace game {

void AppMetricaActivator::Activate(const engine::Assets& assets, engine::sdk::AppMetrica& appMetrica) {
    const auto* settings = assets.Find<AppMetricaSettings>(SettingsId);
    if (!settings) {
        engine::Log::Error(std::string("AppMetricaActivator: the settings '") + SettingsId +
                           "' are missing; AppMetrica stays off");
        return;
    }
    engine::sdk::AppMetricaConfig config(settings->ApiKey);
    config.FirstActivationAsUpdate = false;
    appMetrica.Activate(config);
}

}  // namespace game
