#include "game/services/analytics/AnalyticsQuery.h"

#include "engine/core/Engine.h"
#include "game/services/analytics/Analytics.h"

namespace game {

engine::Json DescribeAnalytics(engine::Engine& engine) {
    engine::Json events = engine::Json::array();
    for (const engine::sdk::ReportedEvent& e : engine.GetAppMetrica().ReportedEvents()) {
        events.push_back(engine::Json{{"name", e.Name}, {"json", e.Parameters}, {"frame", e.Frame}});
    }
    const engine::sdk::FacebookSdk& facebook = engine.GetFacebookSdk();
    return engine::Json{{"events", events},
                        {"activated", engine.GetAppMetrica().IsActivated()},
                        {"activations", facebook.Activations()},
                        {"initialised", facebook.IsInitialized()},
                        {"instance", Analytics::Instance() != nullptr}};
}

void RegisterAnalyticsQuery(engine::Engine& engine) {
    engine.GetAutomation().AddQuery(
        "analytics", "get analytics: the events reported to AppMetrica and the Facebook app activations",
        [&engine](const auto&) { return DescribeAnalytics(engine); });
}

}  // namespace game
