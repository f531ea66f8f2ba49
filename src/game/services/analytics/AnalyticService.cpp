/*
 * Adapts analytics to the interface the systems use. Booster use is passed straight on to
 * AM_Analytics, while the two LogEvent methods only build and return name and value pairs,
 * ignoring the event name.
 */
#include "game/services/analytics/AnalyticService.h"

#include "game/data/PlayerData.h"
#include "game/data/SharedData.h"
#include "game/services/analytics/AM_Analytics.h"

namespace game {

AnalyticService::AnalyticService(SharedData& data) : _data(data) {}

AnalyticService::Parameters AnalyticService::LogEventWithAllData(const std::string& /*eventName*/) const {
    const PlayerData& player = *_data.PlayerData;
    // Fails are keyed by LevelIdx, not EventLevelIdx. A level without an entry yields null, which
    // is reported as 0 below.
    const int* fails = player.NumberOfFailsPerLevel.Find(player.LevelIdx);
    return {
        {"level_number", std::to_string(player.EventLevelIdx)},
        {"map_number", std::to_string(player.LevelIdx)},
        {"number_of_fails_at_this_level", std::to_string(fails ? *fails : 0)},
    };
}

AnalyticService::Parameters AnalyticService::LogEventWithParameter(const std::string& /*eventName*/,
                                                                   const std::string& parameterName,
                                                                   int value) const {
    return {{parameterName, std::to_string(value)}};
}

void AnalyticService::ReportBoosterUsed(BoosterType type) {
    AM_Analytics::OnUseBooster(type);
}

}  // namespace game
