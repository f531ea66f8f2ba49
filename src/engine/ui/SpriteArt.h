#pragma once
// The recipes of the game's built-in sprites.

#include <glm/vec4.hpp>

#include <string>
#include <vector>

#include "engine/core/Image.h"

namespace engine::ui {

/// A generated sprite picture with its nine-slice borders (left, bottom, right, top; zero = not sliced).
struct GeneratedSprite {
    std::string Id;
    engine::Image Picture;
    glm::vec4 Border{0.0f};
};

/// Draws every built-in sprite.
std::vector<GeneratedSprite> GenerateBuiltinSprites();

}  // namespace engine::ui
