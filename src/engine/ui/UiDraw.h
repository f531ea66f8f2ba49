#pragma once
// Turns the UI's graphics into triangles: images (simple, sliced, filled) and labels, batched into as few
// texture runs as the drawing order allows.

#include <glm/vec2.hpp>

#include <memory>
#include <vector>

#include "engine/ui/UiSystem.h"

namespace engine {
class SceneObject;
class Texture;
}  // namespace engine

namespace engine::ui {

class Image;
class Label;
class SpriteLibrary;

/// Builds UI draw lists and keeps the glyph texture.
class UiDrawBuilder {
public:
    UiDrawBuilder();
    ~UiDrawBuilder();
    UiDrawBuilder(UiDrawBuilder&&) noexcept;
    UiDrawBuilder& operator=(UiDrawBuilder&&) noexcept;

    /// The triangles of the objects' graphics in order (bottom first), in window pixels y down.
    void Build(const std::vector<SceneObject*>& order, SpriteLibrary& sprites, glm::vec2 window,
               UiDrawList& out);
    /// The font atlas as a coverage texture, refreshed when the atlas changed.
    const Texture* GlyphTexture();

private:
    struct State;
    std::unique_ptr<State> _state;
};

}  // namespace engine::ui
