#pragma once
// Turns the UI's graphics into triangles: images (simple, sliced, filled) and labels, batched into as few
// texture runs as the drawing order allows; in window pixels for the screen overlay, in the scene's world
// for world-space canvases.

#include <glm/vec2.hpp>

#include <memory>
#include <optional>
#include <vector>

#include "engine/render/Shader.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Graphic.h"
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
    /// The masks above clip it to this rect, in UI world space (window pixels, y up); screen canvases only.
    std::optional<UiRect> Clip;
    /// Wholly outside its clip: neither drawn nor hit.
    bool Culled = false;
};

/// Calls `visit(Graphic&)` for each running (active and enabled) graphic of the object in component order,
/// as a loop over GetComponents<Graphic>() would, without the list that allocates; stops when it returns
/// false.
template <class Visit>
void ForEachRunningGraphic(const SceneObject& object, Visit&& visit) {
    for (const auto& component : object.Components()) {
        auto* g = dynamic_cast<Graphic*>(component.get());
        if (g && g->IsActiveAndEnabled() && !visit(*g)) {
            return;
        }
    }
}

/// Elements [First, First + Count) of a list in drawing order: one world canvas's, its root first.
struct UiElementSpan {
    size_t First = 0;
    size_t Count = 0;
};

/// The shader world canvases draw with ("ui/world", registered with the UI's types): the quad batch's
/// vertex stage; sprites drawn as the overlay draws them, glyphs (their UVs moved 2 along x) read from the
/// font atlas's distance field, so text stays crisp at any distance.
ShaderSource WorldCanvasShader();
/// Registers WorldCanvasShader() with the renderer's shaders, once a process.
void RegisterWorldCanvasShader();

/// Builds UI draw lists and keeps the glyph textures.
class UiDrawBuilder {
public:
    UiDrawBuilder();
    ~UiDrawBuilder();
    UiDrawBuilder(UiDrawBuilder&&) noexcept;
    UiDrawBuilder& operator=(UiDrawBuilder&&) noexcept;

    /// The triangles of the elements' graphics in order (bottom first), in window pixels y down.
    void Build(const std::vector<UiElement>& order, SpriteLibrary& sprites, glm::vec2 window,
               UiDrawList& out);
    /// The triangles of world canvases, in the scene's world: the canvases one after the other in the
    /// spans' order, each one's graphics bottom first, runs never shared between canvases. Glyph UVs are
    /// moved 2 along x, for WorldCanvasShader().
    void BuildWorld(const std::vector<UiElement>& order, const std::vector<UiElementSpan>& canvases,
                    SpriteLibrary& sprites, UiDrawList& out);
    /// The font atlas as a coverage texture, refreshed when the atlas changed.
    const Texture* GlyphTexture();
    /// The font atlas's distance field as it is, for world canvases' glyphs; refreshed when it changed.
    const Texture* GlyphFieldTexture();

private:
    struct State;
    std::unique_ptr<State> _state;
};

}  // namespace engine::ui
