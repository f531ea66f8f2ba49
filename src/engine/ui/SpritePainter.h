#pragma once
// A small vector painter for sprites, the engine's own and the game's: shapes from signed distance
// primitives, painted as parts with a toon bevel (a light upper rim, a darker lower rim), a white outline
// around the whole icon and a soft drop shadow. Shapes are designed in a 100 × 100 box, y up.

#include <glm/vec2.hpp>

#include <initializer_list>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Image.h"

namespace engine::ui::paint {

/// One signed distance primitive (negative inside), in design units.
struct Prim {
    enum class Kind { Circle, Box, Capsule, Ring, Polygon } What = Kind::Circle;
    glm::vec2 A{0.0f}, B{0.0f};  // centre / half size, or segment ends
    float Radius = 0.0f;         // circle radius, box corner, capsule radius, ring radius, polygon rounding
    float Thickness = 0.0f;      // ring half thickness
    float Angle = 0.0f;          // box rotation, degrees counter-clockwise
    std::vector<glm::vec2> Points;
    bool Clipped = false;  // keeps only where dot(ClipNormal, p) <= ClipOffset
    glm::vec2 ClipNormal{0.0f};
    float ClipOffset = 0.0f;

    Prim& Clip(glm::vec2 normal, float offset) {
        Clipped = true;
        ClipNormal = normal;
        ClipOffset = offset;
        return *this;
    }
};

Prim Circle(glm::vec2 centre, float radius);
Prim Box(glm::vec2 centre, glm::vec2 halfSize, float corner = 0.0f, float angleDegrees = 0.0f);
Prim Capsule(glm::vec2 a, glm::vec2 b, float radius);
Prim Ring(glm::vec2 centre, float radius, float halfThickness);
Prim Polygon(std::vector<glm::vec2> points, float rounding = 0.0f);
/// A star of `points` tips between the outer and inner radius, the first tip straight up.
Prim Star(glm::vec2 centre, float outer, float inner, int points = 5, float rounding = 0.0f);

/// A union of primitives minus another union.
struct Shape {
    std::vector<Prim> Add;
    std::vector<Prim> Cut;
    Shape() = default;
    Shape(std::initializer_list<Prim> add, std::initializer_list<Prim> cut = {}) : Add(add), Cut(cut) {}
    float Distance(glm::vec2 p) const;
};

/// A coloured part of a sprite.
struct Part {
    Shape Form;
    Color Fill;
    /// Adds the light and dark rims.
    bool Bevel = true;
    /// Belongs to the silhouette the outline and shadow go around.
    bool Silhouette = true;
    /// A vertical gradient from Fill (top) to Bottom when set.
    bool Gradient = false;
    Color Bottom;
    /// Drawn only inside the first part (scenes on a badge).
    bool ClipToFirst = false;
};

/// How a sprite is finished.
struct Style {
    float Outline = 4.0f;  // white outline width in design units (0 = none)
    Color OutlineColor{1, 1, 1, 1};
    float ShadowOffset = 3.5f;  // downwards
    float ShadowBlur = 3.0f;
    float ShadowAlpha = 0.35f;
    float BevelDark = 5.0f;  // rim widths
    float BevelLight = 3.0f;
    /// Design box to pixels: the sprite's design box may be wider than tall (bars, toggles).
    glm::vec2 Design{100.0f, 100.0f};
};

/// A part of one colour with the bevel (or without it), in the silhouette.
Part Solid(Shape shape, Color fill, bool bevel = true);
/// A flat part drawn on top that does not widen the outline (eyes, stripes, highlights).
Part Detail(Shape shape, Color fill);

/// Paints parts into a picture of the given pixel size.
engine::Image Paint(int width, int height, const std::vector<Part>& parts, const Style& style = {});

/// The side of every square icon, in pixels.
constexpr int kIconSize = 128;
/// Paints a square icon in the default style.
engine::Image PaintIcon(const std::vector<Part>& parts);

/// A colour a little darker / lighter.
Color Darker(const Color& c, float amount = 0.22f);
Color Lighter(const Color& c, float amount = 0.35f);

}  // namespace engine::ui::paint
