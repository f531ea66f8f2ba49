/*
 * Polls the platform's reachability from the frame update and keeps the result in public fields.
 * Update spaces the measurements out, while a return from the background measures directly through
 * the same Measure.
 */
#include "game/progression/InternetAccessStateService.h"

#include "engine/net/Net.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Scene.h"
#include "engine/time/Clock.h"

namespace game {

void InternetAccessStateService::Update() {
    const engine::Clock* clock = GetScene()->GetService<engine::Clock>();
    const double now = clock ? clock->UnscaledTime() : 0;
    // _nextMeasure starts at 0, so the first frame measures. Without a clock the time stays 0 and
    // no later frame does.
    if (now >= _nextMeasure) {
        Measure();
        _nextMeasure = now + 1.0;
    }
}

void InternetAccessStateService::OnApplicationPause(bool paused) {
    if (!paused) {
        // Leaves _nextMeasure alone, so the regular schedule carries on unchanged.
        Measure();
    }
}

void InternetAccessStateService::Measure() {
    isHaveInternet = engine::net::ReadNetworkReachability() != engine::net::NetworkReachability::NotReachable;
    isHaveInternetSavedState = !isHaveInternet;
}

/// Registers the authored types of this file with the reflection registry.
void RegisterInternetAccessStateServiceTypes() {
    engine::RegisterComponent<InternetAccessStateService>("InternetAccessStateService")
        .Field("isDebugInternet", &InternetAccessStateService::isDebugInternet)
        .Field("isHaveInternet", &InternetAccessStateService::isHaveInternet)
        .Field("isHaveInternetSavedState", &InternetAccessStateService::isHaveInternetSavedState);
}

}  // namespace game
