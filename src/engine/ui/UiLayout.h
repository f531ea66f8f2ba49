#pragma once
// Layout helpers shared by the UI's sources.

#include <glm/vec2.hpp>

namespace engine {
class Scene;
}

namespace engine::ui {

/// The window size the UI of a scene lays out for (540 × 960 without input).
glm::vec2 WindowSizeOf(const Scene* scene);

}  // namespace engine::ui
