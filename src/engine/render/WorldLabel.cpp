/*
 * Lays out rich text once and turns the cached glyph boxes into world quads for the current
 * camera. BuildQuads and TextSize both go through Relayout, which returns at once while text,
 * size, style, colour and atlas generation are unchanged. Position, facing and fade are applied
 * afterwards, so moving or fading a label costs no new layout.
 */
#include "engine/render/WorldLabel.h"

#include "engine/render/QuadBasis.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Transform.h"
#include "engine/text/Text.h"

namespace engine {

const char* InlineSpriteId(int index) {
    static const char* const kIds[] = {"sprites/icons/coin", "sprites/icons/star", "sprites/icons/clock",
                                       "sprites/icons/lock"};
    // An unknown index gives an empty string, not null, so callers can build a std::string from
    // the result.
    return index >= 0 && index < 4 ? kIds[index] : "";
}

void WorldLabel::Relayout() {
    text::FontAtlas& atlas = text::FontAtlas::Shared();
    // Only the colour's alpha may change without a new layout: fades happen every frame.
    Color opaque{TextColor.r, TextColor.g, TextColor.b, 1.0f};
    if (_laidText == Text && _laidSize == FontSize && _laidBold == Bold && _laidColor == opaque &&
        _laidGeneration == atlas.Generation()) {
        return;
    }
    text::TextSettings settings;
    settings.FontSize = std::max(FontSize, 0.0f);
    settings.BaseColor = opaque;
    settings.Style = Bold ? text::FontStyle::Bold : text::FontStyle::Regular;
    settings.Horizontal = text::HorizontalAlign::Center;
    settings.Vertical = text::VerticalAlign::Middle;
    settings.Wrap = false;
    text::TextLayout layout = atlas.Layout(Text, settings);
    _glyphs.clear();
    for (const text::TextQuad& q : layout.Quads) {
        _glyphs.push_back({q.Box, q.UV, q.Tint, q.Sprite});
    }
    _size = layout.Size;
    _laidText = Text;
    // The raw FontSize is kept, not the clamped one, because the check above compares it with the
    // field. If -1 were stored as 0, each call would lay out again.
    _laidSize = FontSize;
    _laidBold = Bold;
    _laidColor = opaque;
    // Laying out may have grown the atlas; the layout's UVs belong to the generation after it.
    _laidGeneration = atlas.Generation();
}

glm::vec2 WorldLabel::TextSize() {
    Relayout();
    return _size;
}

void WorldLabel::BuildQuads(const glm::vec3& cameraRight, const glm::vec3& cameraUp,
                            std::vector<WorldTextQuad>& out) {
    Relayout();
    const Transform& t = GetTransform();
    QuadBasis basis = WorldQuadBasis(t, FaceCamera, cameraRight, cameraUp);
    glm::vec3 origin = t.Position();
    float alpha = TextColor.a;
    if (OutlineColor.a > 0.0f) {
        Color outline = OutlineColor;
        // The outline fades with the text: outline alpha 0.5 under text alpha 0.5 gives 0.25.
        outline.a *= alpha;
        for (const Glyph& g : _glyphs) {
            // Inline sprites get no outline, as their UVs do not refer to the font atlas.
            if (g.Sprite >= 0) {
                continue;
            }
            WorldTextQuad q;
            PlaneRectCorners(origin, basis, g.Box, q.Corners);
            q.UV = g.UV;
            q.Tint = outline;
            q.Outline = true;
            out.push_back(q);
        }
    }
    for (const Glyph& g : _glyphs) {
        WorldTextQuad q;
        PlaneRectCorners(origin, basis, g.Box, q.Corners);
        q.UV = g.UV;
        // The layout was made with alpha 1, so the label's fade enters here, once. A sprite keeps
        // its own colours under a white tint and takes just the fade.
        q.Tint =
            g.Sprite >= 0 ? Color{1, 1, 1, alpha} : Color{g.Tint.r, g.Tint.g, g.Tint.b, g.Tint.a * alpha};
        q.Sprite = g.Sprite;
        out.push_back(q);
    }
}

/// Registers the authored types of this file with the reflection registry.
void RegisterWorldLabelTypes() {
    RegisterComponent<WorldLabel>("WorldLabel")
        .Field("Text", &WorldLabel::Text)
        .Field("FontSize", &WorldLabel::FontSize)
        .Field("Color", &WorldLabel::TextColor)
        .Field("Bold", &WorldLabel::Bold)
        .Field("FaceCamera", &WorldLabel::FaceCamera)
        .Field("OutlineColor", &WorldLabel::OutlineColor);
}

}  // namespace engine
