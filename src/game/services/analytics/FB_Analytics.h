#pragma once
// Reports app activations to the Facebook SDK: when the analytics object starts, and again each time the
// application comes back to the foreground. The SDK is initialised first when it is not yet; a failed
// initialisation is logged and tried again at the next return.

#include "engine/scene/SceneComponent.h"

namespace engine::sdk {
class FacebookSdk;
}

namespace game {

/// Sits on the analytics object.
class FB_Analytics : public engine::SceneComponent {
public:
    void Start() override;
    /// The engine reports the window's focus coming back as the end of a pause.
    void OnApplicationPause(bool paused) override;

private:
    /// Reports an activation, initialising the SDK first when needed.
    void ActivateApp();
    /// After an initialisation: reports the activation, or logs that the SDK could not start.
    static void InitCallback(engine::sdk::FacebookSdk& facebook);
};

}  // namespace game
