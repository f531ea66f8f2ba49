#pragma once
// Text in the world: damage numbers over the ground, item names, "+5" pop-ups. Rich text as the UI labels
// take it (<color=...>, <b>, <size=N>, <sprite=N>, \n), laid out with the game's font atlas in world units
// and centred on the object. Facing the camera by default; otherwise it lies in the object's x-y plane,
// read from the object's -z side.

#include <glm/vec3.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/ColorTarget.h"
#include "engine/render/QuadBatch.h"
#include "engine/scene/SceneComponent.h"

namespace engine {

/// One quad of a world label: its world corners (top left, top right, bottom right, bottom left).
struct WorldTextQuad {
    glm::vec3 Corners[4];
    /// In the font atlas (unused for sprites).
    Rect UV;
    Color Tint;
    /// >= 0: an inline sprite (0 coin, 1 star, 2 clock, 3 lock) drawn in place of a glyph.
    int Sprite = -1;
    /// The glyph's outline, drawn under the glyphs.
    bool Outline = false;
};

/// A piece of world-space text.
class WorldLabel : public SceneComponent, public IColorTarget {
public:
    /// Rich text.
    std::string Text;
    /// The em size in world units.
    float FontSize = 0.5f;
    /// The base colour (tags replace it); its alpha fades the whole label.
    Color TextColor{1, 1, 1, 1};
    bool Bold = false;
    bool FaceCamera = true;
    /// Alpha 0: no outline.
    Color OutlineColor{0, 0, 0, 0};

    void SetText(std::string text) { Text = std::move(text); }
    const std::string& GetText() const { return Text; }

    /// The label's quads in the world for a camera with these right and up directions, outlines first.
    void BuildQuads(const glm::vec3& cameraRight, const glm::vec3& cameraUp, std::vector<WorldTextQuad>& out);
    /// The laid-out text's size in world units (before the object's scale).
    glm::vec2 TextSize();

    Color GetAnimatedColor() const override { return TextColor; }
    void SetAnimatedColor(const Color& color) override { TextColor = color; }

private:
    struct Glyph {
        Rect Box;
        Rect UV;
        Color Tint;
        int Sprite;
    };
    void Relayout();

    // The layout of the last text, size, style and colour, redone when any of them or the atlas changes.
    std::vector<Glyph> _glyphs;
    glm::vec2 _size{0.0f};
    std::string _laidText;
    float _laidSize = -1;
    bool _laidBold = false;
    Color _laidColor{-1, -1, -1, -1};
    uint64_t _laidGeneration = ~0ull;
};

/// The sprite id of an inline <sprite=N> in labels ("" for an unknown index).
const char* InlineSpriteId(int index);

}  // namespace engine
