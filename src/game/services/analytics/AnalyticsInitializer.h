#pragma once
// Start-up hook, run once before the first scene loads: brings the analytics object into the scene.

namespace engine {
class Assets;
class Scene;
}  // namespace engine

namespace game {

class AnalyticsInitializer {
public:
    /// The analytics template: the Analytics, AM_Analytics and FB_Analytics components on one object.
    static constexpr const char* TemplateId = "templates/Managers/[Analytics]";

    /// Creates one copy of the analytics template in `scene`. A missing template is an authoring error: it
    /// is logged and the game runs without analytics.
    static void Init(const engine::Assets& assets, engine::Scene& scene);
};

}  // namespace game
