#pragma once
// What the UI draws: images (sprites, nine-sliced, filled) and labels (rich text).

#include <string>

#include "engine/core/Color.h"
#include "engine/core/ColorTarget.h"
#include "engine/scene/SceneComponent.h"

namespace engine::ui {

/// Base of everything drawn on a canvas; colour curves tint it.
class Graphic : public SceneComponent, public IColorTarget {
public:
    engine::Color Color{1, 1, 1, 1};
    /// Catches taps (and hides what lies below from them).
    bool RaycastTarget = true;

    engine::Color GetAnimatedColor() const override { return Color; }
    void SetAnimatedColor(const engine::Color& color) override { Color = color; }

    /// The tint a Button lays over the colour (white = none).
    void SetTint(const engine::Color& tint) { _tint = tint; }
    const engine::Color& Tint() const { return _tint; }
    /// Colour times tint times the CanvasGroup alphas above: what is drawn.
    engine::Color EffectiveColor() const;
    /// Would draw something: active, enabled and not fully transparent.
    bool IsVisible() const;

private:
    engine::Color _tint{1, 1, 1, 1};
};

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

/// A sprite or plain rectangle (content name "Image"). Filled images show FillAmount of the sprite:
/// horizontal fills start at the left (origin 0) or right (1), vertical ones at the bottom (0) or top (1),
/// radial ones at the bottom (0), right (1), top (2) or left (3) and turn clockwise or not.
class Image : public Graphic {
public:
    /// A sprite id ("sprites/icons/coin"); empty = a plain rectangle.
    std::string Sprite;
    ImageType Type = ImageType::Simple;
    ui::FillMethod FillMethod = ui::FillMethod::Horizontal;
    int FillOrigin = 0;
    bool FillClockwise = true;
    float FillAmount = 1.0f;
    bool PreserveAspect = false;

    void SetSprite(std::string id) { Sprite = std::move(id); }
    /// Sets the fill, clamped to 0..1.
    void SetFillAmount(float amount);
};

enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

/// Rich text in its rect (content name "Label"): <color=#RRGGBB>, <color=red>, <b>, <size=N>, <sprite=N>
/// (0 coin, 1 star, 2 clock, 3 lock) and line breaks. Malformed markup shows as text.
class Label : public Graphic {
public:
    std::string Text;
    /// Em size in canvas units.
    float FontSize = 48.0f;
    bool Bold = false;
    TextAlignment Alignment = TextAlignment::MiddleCenter;
    bool Wrap = true;
    /// Shrinks the text until it fits the rect.
    bool AutoSize = false;
    float LineSpacing = 1.0f;
    /// Alpha 0 = no outline.
    engine::Color OutlineColor{0, 0, 0, 0};
    /// Outline thickness in canvas units.
    float OutlineWidth = 0.0f;

    void SetText(std::string text) { Text = std::move(text); }
    const std::string& GetText() const { return Text; }
    /// The text a player reads: tags removed.
    std::string PlainText() const;
};

}  // namespace engine::ui
