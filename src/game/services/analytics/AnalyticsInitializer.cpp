/*
 * Looks up the analytics template by its id and instantiates it into the given scene, or logs an
 * error and returns when it is not found.
 */
#include "game/services/analytics/AnalyticsInitializer.h"

#include <string>

#include "engine/log/Log.h"
#include "engine/scene/Assets.h"

namespace game {

void AnalyticsInitializer::Init(const engine::Assets& assets, engine::Scene& scene) {
    const auto* analytics = assets.Find<engine::Template>(TemplateId);
    if (!analytics) {
        engine::Log::Error(std::string("AnalyticsInitializer: the template '") + TemplateId +
                           "' is missing; the game runs without analytics");
        return;
    }
    analytics->Instantiate(scene);
}

}  // namespace game
