#pragma once
// Start-up hook, run once before the first scene loads: activates AppMetrica with the game's API key.

namespace engine {
class Assets;
}
namespace engine::sdk {
class AppMetrica;
}

namespace game {

class AppMetricaActivator {
public:
    /// The AppMetricaSettings asset that holds the API key.
    static constexpr const char* SettingsId = "data/analytics/app_metrica";

    /// Activates `appMetrica` with the authored API key; the first launch counts as a new install, not as an
    /// update. Missing settings are an authoring error: logged, and AppMetrica stays off.
    static void Activate(const engine::Assets& assets, engine::sdk::AppMetrica& appMetrica);
};

}  // namespace game
