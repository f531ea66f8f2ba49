#pragma once
// Whether the device has a network, measured as the game runs. Nothing in the game reads it: the network
// clock asks its server once at start whatever this says.

#include "engine/scene/SceneComponent.h"

namespace game {

/// A scene object's component. Every frame it takes the device's network state (a carrier-data or a
/// local-area network counts), at most once a second of real time, since reading it is a system call; and
/// again at once on return from the background.
class InternetAccessStateService : public engine::SceneComponent {
public:
    /// Editor-set; not read.
    bool isDebugInternet = false;
    bool isHaveInternet = false;
    bool isHaveInternetSavedState = false;

    bool IsHaveNetTimeAndInternet() const { return isHaveInternet; }

    void Update() override;
    void OnApplicationPause(bool paused) override;

private:
    void Measure();

    double _nextMeasure = 0;
};

}  // namespace game
