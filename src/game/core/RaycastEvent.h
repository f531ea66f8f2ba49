#pragma once
// A ray hit reported by a ray-casting object. Nothing in this game casts with it; the fixed-update group
// still deletes it after each run.

#include <glm/vec3.hpp>

namespace game {

struct RaycastEvent {
    glm::vec3 Point{0.0f};
    glm::vec3 Normal{0.0f};
    float Distance = 0;
};

}  // namespace game
