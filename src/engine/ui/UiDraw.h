#pragma once
// Turns the UI's graphics into triangles: images (simple, sliced, filled) and labels, batched into as few
// texture runs as the drawing order allows.

#include <glm/vec2.hpp>

#include <memory>
#include <vector>

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {
class SceneObject;
class Texture;
}  // namespace engine

namespace engine::ui {

class Image;
class Label;
class SpriteLibrary;

/// One element in drawing order with what the layout pass found for it: its rect and the canvas groups'
/// say above it, so drawing and hit tests need not climb the tree again.
struct UiElement {
    SceneObject* Object = nullptr;
    /// The element's RectTransform, if it has one.
    RectTransform* Layout = nullptr;
    /// The element's rect in its own units (what ElementRect answers).
    UiRect Rect;
    /// The product of the enabled CanvasGroup alphas on it and above.
    float Alpha = 1.0f;
    bool Interactable = true;
    bool BlocksRaycasts = true;
    bool HasGraphic = false;
    /// The first joystick on it.
    Joystick* Stick = nullptr;
};

/// Builds UI draw lists and keeps the glyph texture.
class UiDrawBuilder {
public:
    UiDrawBuilder();
    ~UiDrawBuilder();
    UiDrawBuilder(UiDrawBuilder&&) noexcept;
    UiDrawBuilder& operator=(UiDrawBuilder&&) noexcept;

    /// The triangles of the elements' graphics in order (bottom first), in window pixels y down.
    void Build(const std::vector<UiElement>& order, SpriteLibrary& sprites, glm::vec2 window,
               UiDrawList& out);
    /// The font atlas as a coverage texture, refreshed when the atlas changed.
    const Texture* GlyphTexture();

private:
    struct State;
    std::unique_ptr<State> _state;
};

}  // namespace engine::ui
