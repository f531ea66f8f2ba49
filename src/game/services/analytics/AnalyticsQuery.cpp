/*
 * Answers an automation query with a JSON snapshot of what the AppMetrica and Facebook services
 * have recorded. The registered handler calls DescribeAnalytics, which only reads state.
 */
#include "game/services/analytics/AnalyticsQuery.h"

#include "engine/core/Automation.h"
#include "engine/host/ModuleHost.h"
#include "engine/scene/Scene.h"
#include "engine/sdk/Sdk.h"
#include "game/services/analytics/Analytics.h"

namespace game {

engine::Json DescribeAnalytics(engine::Scene& scene) {
    auto* appMetrica = scene.GetService<engine::sdk::AppMetrica>();
    auto* facebookSdk = scene.GetService<engine::sdk::FacebookSdk>();
    // Both services are required, so one missing SDK fails the whole query instead of giving a
    // partial answer.
    if (!appMetrica || !facebookSdk) {
        throw engine::AutomationError("the engine has no analytics SDKs");
    }
    // An explicit array, so a run without events answers an empty list and not null.
    engine::Json events = engine::Json::array();
    for (const engine::sdk::ReportedEvent& e : appMetrica->ReportedEvents()) {
        events.push_back(engine::Json{{"name", e.Name}, {"json", e.Parameters}, {"frame", e.Frame}});
    }
    const engine::sdk::FacebookSdk& facebook = *facebookSdk;
    return engine::Json{{"events", events},
                        {"activated", appMetrica->IsActivated()},
                        {"activations", facebook.Activations()},
                        {"initialised", facebook.IsInitialized()},
                        {"instance", Analytics::Instance() != nullptr}};
}

void RegisterAnalyticsQuery(engine::ModuleHost& engine) {
    engine.GetAutomation().AddQuery(
        "analytics", "get analytics: the events reported to AppMetrica and the Facebook app activations",
        [&engine](const auto&) { return DescribeAnalytics(engine.GetScene()); });
}

}  // namespace game
