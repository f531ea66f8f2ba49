/*
 * Turns game moments into analytics events. Each On... method picks an event name and one key and
 * value as text, then hands them to ReportEvent, which builds the JSON, sends it to AppMetrica if
 * the SDK can be reached, and logs it either way. No state is kept between calls.
 */
#include "game/services/analytics/AM_Analytics.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/log/Log.h"
#include "engine/scene/Reflection.h"
#include "engine/sdk/Sdk.h"
#include "game/services/analytics/Analytics.h"

namespace game {
namespace {

/// The registered name of an enum value ("Dynamite"), or its number when it has none.
template <class E>
std::string EnumName(E value) {
    // An unregistered enum type and an unlisted value both fall through to the number.
    if (const auto* info = engine::TypeRegistry::Instance().FindEnum(typeid(E))) {
        for (const auto& [name, v] : info->Values) {
            if (v == static_cast<long long>(value)) {
                return name;
            }
        }
    }
    return std::to_string(static_cast<long long>(value));
}

}  // namespace

void AM_Analytics::OnLevelComplete(int level) {
    // The stored index is zero-based, so index 4 is reported as {"5":"None"}.
    ReportEvent("level_complete", std::to_string(level + 1), "None");
}

void AM_Analytics::OnLevelFailed(int level) {
    ReportEvent("level_failed", std::to_string(level + 1), "None");
}

void AM_Analytics::OnUseBooster(BoosterType type) {
    ReportEvent("use_booster", EnumName(type), "None");
}

void AM_Analytics::OnUpgrade(UpgradeType type, int level) {
    ReportEvent("upgrade", EnumName(type), std::to_string(level));
}

void AM_Analytics::Log(const std::string& key, const std::string& value) {
    engine::Log::Info("<color=green>[Analytics] >> " + key + " : " + value + "</color>");
}

int AM_Analytics::RoundTime(float start, float end) {
    // From 0 to 42, 4.2 rounds up to 5 and gives 50. The sign goes last, so 42 to 0 rounds -4.2 to
    // -4 and gives 40.
    return std::abs(static_cast<int>(std::ceil((end - start) / 10.0f)) * 10);
}

void AM_Analytics::ReportEvent(const std::string& name, const std::string& key, const std::string& value) {
    std::map<std::string, std::string> parameters{{key, value}};
    std::string json = nlohmann::json(parameters).dump();
    // Null before the analytics object exists; the event is then only logged.
    if (engine::sdk::AppMetrica* appMetrica = Analytics::AppMetricaSdk()) {
        appMetrica->ReportEvent(name, json);
    }
    Log(name, json);
}

/// Registers the authored types of this file with the reflection registry.
void RegisterAM_AnalyticsTypes() {
    engine::RegisterComponent<AM_Analytics>("AM_Analytics");
}

}  // namespace game
