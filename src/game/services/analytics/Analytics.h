#pragma once
// The process-wide analytics object. It comes from the analytics template before the first scene loads and
// lives for the whole run; a later copy of the template (a scene reload) removes its own object. The static
// reports of AM_Analytics reach the AppMetrica SDK through it.

#include "game/core/DontDestroySingleton.h"

namespace engine::sdk {
class AppMetrica;
}

namespace game {

/// The first copy to wake becomes the instance; any other destroys its object.
class Analytics : public DontDestroySingleton<Analytics> {
public:
    /// The AppMetrica SDK of the instance's engine, or null when there is no instance.
    static engine::sdk::AppMetrica* AppMetricaSdk();
};

}  // namespace game
