#pragma once
// Layout helpers shared by the UI's sources.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {
class Scene;
}

namespace engine::ui {

/// The window size the UI of a scene lays out for (540 × 960 without input).
glm::vec2 WindowSizeOf(const Scene* scene);

/// UI world space (window pixels, y up, origin bottom-left, z 0) of a window point (pixels, y down).
inline glm::vec3 WindowToUi(const Scene* scene, glm::vec2 windowPixelsYDown) {
    return {windowPixelsYDown.x, WindowSizeOf(scene).y - windowPixelsYDown.y, 0.0f};
}
/// Window pixels (y down) of a UI world point.
inline glm::vec2 UiToWindow(const Scene* scene, glm::vec2 uiWorld) {
    return {uiWorld.x, WindowSizeOf(scene).y - uiWorld.y};
}

}  // namespace engine::ui
