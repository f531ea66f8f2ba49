#pragma once
// The automation query "get analytics": what the analytics SDKs were told during the run.

#include "engine/scene/Reflection.h"

namespace engine {
class ModuleHost;
class Scene;
}  // namespace engine

namespace game {

/// The AppMetrica events reported (name, JSON parameters, frame), whether AppMetrica is activated, the
/// Facebook SDK's app activations and whether it is initialised, and whether the analytics object exists.
engine::Json DescribeAnalytics(engine::Scene& scene);

/// Registers "get analytics" on the engine's automation.
void RegisterAnalyticsQuery(engine::ModuleHost& engine);

}  // namespace game
