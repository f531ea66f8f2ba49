#include "game/services/analytics/AppMetricaSettings.h"

namespace game {
namespace {

const bool kRegistered = [] {
    engine::RegisterAsset<AppMetricaSettings>("AppMetricaSettings")
        .Field("ApiKey", &AppMetricaSettings::ApiKey);
    return true;
}();

}  // namespace
}  // namespace game
