/*
 * Sends an activation to the Facebook SDK at start and on each resume. ActivateApp reports at once
 * if the SDK is ready; otherwise it starts initialisation, and InitCallback reports afterwards.
 */
#include "game/services/analytics/FB_Analytics.h"

#include "engine/log/Log.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Scene.h"
#include "engine/sdk/Sdk.h"

namespace game {

void FB_Analytics::Start() {
    ActivateApp();
}

void FB_Analytics::OnApplicationPause(bool paused) {
    if (!paused) {
        ActivateApp();
    }
}

void FB_Analytics::ActivateApp() {
    auto* facebook = GetScene()->GetService<engine::sdk::FacebookSdk>();
    if (!facebook) {
        return;
    }
    if (facebook->IsInitialized()) {
        facebook->ActivateApp();
    } else {
        // Captures the SDK pointer and not this component, so the callback does not depend on the
        // component still being alive.
        facebook->Init([facebook] { InitCallback(*facebook); });
    }
}

void FB_Analytics::InitCallback(engine::sdk::FacebookSdk& facebook) {
    if (facebook.IsInitialized()) {
        facebook.ActivateApp();
    } else {
        engine::Log::Warning("Failed to Initialize the Facebook SDK");
    }
}

/// Registers the authored types of this file with the reflection registry.
void RegisterFB_AnalyticsTypes() {
    engine::RegisterComponent<FB_Analytics>("FB_Analytics");
}

}  // namespace game
