#pragma once
// What can dig the ground under the shovel: the brush-size rules and the strokes it sends to the terrain kit.
// The shovel carries one (ShovelProvider.Diggable); the dig systems and the boosters call it.

#include <functional>

#include <glm/vec3.hpp>

#include "engine/scene/SceneComponent.h"

namespace game {

class DiggableBase : public engine::SceneComponent {
public:
    /// Called by the terrain kit when a buffered stroke has been applied; empty in this game.
    std::function<void()> DigOut;

    /// Digs once under the diggable, as soon as it can.
    virtual void Dig() = 0;
    /// Sets the base brush size from a shovel size.
    virtual void ChangeBrushSize(float newBrushSize) = 0;
    /// Enlarges the brush by a factor (the big-shovel booster).
    virtual void BigBrushSize(float scale) = 0;
    /// Ends the enlargement.
    virtual void RestoreBrushSize() = 0;
    /// The brush size in force.
    virtual float GetBrushSize() const = 0;
    /// Carves a blast crater of the given size at a point (the dynamite booster).
    virtual void Boom(const glm::vec3& position, float scale) = 0;
};

}  // namespace game
