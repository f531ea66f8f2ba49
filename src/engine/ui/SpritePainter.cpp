/*
 * Turns lists of coloured shapes into pixel pictures. The builder functions fill in plain Prim
 * records, a Shape joins and cuts them, and Paint works in two passes: it samples a signed
 * distance field for each part, then composites shadow, outline and parts pixel by pixel from
 * those fields. Distances are negative inside. Design space has y up while picture rows run down,
 * and Paint does the flip. Nothing is kept between calls.
 */
#include "engine/ui/SpritePainter.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::ui::paint {

Prim Circle(glm::vec2 centre, float radius) {
    Prim p;
    p.What = Prim::Kind::Circle;
    p.A = centre;
    p.Radius = radius;
    return p;
}

Prim Box(glm::vec2 centre, glm::vec2 halfSize, float corner, float angleDegrees) {
    Prim p;
    p.What = Prim::Kind::Box;
    p.A = centre;
    p.B = halfSize;
    // Caps the corner at the shorter half side, since the box shrunk by its corner in PrimDistance
    // must not turn negative: half size 10 by 4 with corner 6 gets 4.
    p.Radius = std::min(corner, std::min(halfSize.x, halfSize.y));
    p.Angle = angleDegrees;
    return p;
}

Prim Capsule(glm::vec2 a, glm::vec2 b, float radius) {
    Prim p;
    p.What = Prim::Kind::Capsule;
    p.A = a;
    p.B = b;
    p.Radius = radius;
    return p;
}

Prim Ring(glm::vec2 centre, float radius, float halfThickness) {
    Prim p;
    p.What = Prim::Kind::Ring;
    p.A = centre;
    p.Radius = radius;
    p.Thickness = halfThickness;
    return p;
}

Prim Polygon(std::vector<glm::vec2> points, float rounding) {
    Prim p;
    p.What = Prim::Kind::Polygon;
    p.Points = std::move(points);
    p.Radius = rounding;
    return p;
}

Prim Star(glm::vec2 centre, float outer, float inner, int points, float rounding) {
    std::vector<glm::vec2> pts;
    for (int i = 0; i < points * 2; ++i) {
        // Tips and notches alternate, so five points give ten vertices 36 degrees apart, starting
        // at 90 degrees.
        float a = glm::radians(90.0f) +
                  static_cast<float>(i) * std::numbers::pi_v<float> / static_cast<float>(points);
        float r = (i % 2 == 0) ? outer : inner;
        pts.push_back(centre + glm::vec2(std::cos(a), std::sin(a)) * r);
    }
    return Polygon(std::move(pts), rounding);
}

namespace {

// Takes the nearest squared distance over the edges, with one square root at the end, and finds
// the sign by counting edge crossings, so either winding works. The list must hold a point, and
// neighbouring points must differ because the squared edge length is a divisor.
float PolygonDistance(const std::vector<glm::vec2>& v, glm::vec2 p) {
    size_t n = v.size();
    float d = glm::dot(p - v[0], p - v[0]);
    bool inside = false;
    for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
        glm::vec2 e = v[j] - v[i];
        glm::vec2 w = p - v[i];
        glm::vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y;
        bool c3 = e.x * w.y > e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) {
            inside = !inside;
        }
    }
    return (inside ? -1.0f : 1.0f) * std::sqrt(d);
}

float PrimDistance(const Prim& s, glm::vec2 p) {
    float d = 0.0f;
    switch (s.What) {
        case Prim::Kind::Circle:
            d = glm::length(p - s.A) - s.Radius;
            break;
        case Prim::Kind::Box: {
            glm::vec2 q = p - s.A;
            if (s.Angle != 0.0f) {
                // Turns the point back instead of turning the box, so the rest can treat the box
                // as axis aligned.
                float a = glm::radians(-s.Angle);
                q = {q.x * std::cos(a) - q.y * std::sin(a), q.x * std::sin(a) + q.y * std::cos(a)};
            }
            // Measures against the box shrunk by its corner radius, then takes the radius off.
            // With half size (10, 5), corner 2 and a point 13 to the right, e is (5, -3) and the
            // distance is 5 - 2 = 3.
            glm::vec2 e = glm::abs(q) - s.B + glm::vec2(s.Radius);
            d = glm::length(glm::max(e, glm::vec2(0.0f))) + std::min(std::max(e.x, e.y), 0.0f) - s.Radius;
            break;
        }
        case Prim::Kind::Capsule: {
            glm::vec2 pa = p - s.A, ba = s.B - s.A;
            // The clamp keeps the nearest point on the segment; the small floor keeps two equal
            // ends from dividing by zero, which leaves a circle.
            float h = std::clamp(glm::dot(pa, ba) / std::max(glm::dot(ba, ba), 1e-6f), 0.0f, 1.0f);
            d = glm::length(pa - ba * h) - s.Radius;
            break;
        }
        case Prim::Kind::Ring:
            d = std::abs(glm::length(p - s.A) - s.Radius) - s.Thickness;
            break;
        case Prim::Kind::Polygon:
            d = PolygonDistance(s.Points, p) - s.Radius;
            break;
    }
    if (s.Clipped) {
        // Intersects with a half plane. The second term is a true distance only for a normal of
        // length one; another length sharpens or blurs the clipped edge.
        d = std::max(d, glm::dot(s.ClipNormal, p) - s.ClipOffset);
    }
    return d;
}

// Gives a soft edge one pixel wide: distance 0 covers half, half a pixel inside covers fully, half
// a pixel outside covers nothing.
float Coverage(float d, float pixel) {
    return std::clamp(0.5f - d / pixel, 0.0f, 1.0f);
}

// Collects layers from back to front with colour already multiplied by alpha, so the result must
// be divided by alpha before it is stored.
struct Premul {
    float r = 0, g = 0, b = 0, a = 0;
    void Over(const Color& c, float coverage) {
        float ca = c.a * coverage;
        r = c.r * ca + r * (1 - ca);
        g = c.g * ca + g * (1 - ca);
        b = c.b * ca + b * (1 - ca);
        a = ca + a * (1 - ca);
    }
};

// A distance field of one shape over the picture, evaluated only near the shape's bounds.
struct Field {
    int W = 0, H = 0;
    std::vector<float> D;
    // Clamping lets the shifted shadow and rim lookups run past the picture, where they read its
    // border row.
    float At(int x, int y) const {
        x = std::clamp(x, 0, W - 1);
        y = std::clamp(y, 0, H - 1);
        return D[size_t(y) * W + x];
    }
};

// Widens lo and hi rather than setting them, so successive calls gather a union. Clipping is
// ignored, which can only make the area too large.
void Bounds(const Prim& s, glm::vec2& lo, glm::vec2& hi) {
    glm::vec2 a, b;
    switch (s.What) {
        case Prim::Kind::Circle:
            a = s.A - s.Radius;
            b = s.A + s.Radius;
            break;
        case Prim::Kind::Box: {
            float r = glm::length(s.B);
            a = s.A - r;
            b = s.A + r;
            break;
        }
        case Prim::Kind::Capsule:
            a = glm::min(s.A, s.B) - s.Radius;
            b = glm::max(s.A, s.B) + s.Radius;
            break;
        case Prim::Kind::Ring:
            a = s.A - (s.Radius + s.Thickness);
            b = s.A + (s.Radius + s.Thickness);
            break;
        case Prim::Kind::Polygon:
            a = b = s.Points.empty() ? glm::vec2(0.0f) : s.Points[0];
            for (auto& q : s.Points) {
                a = glm::min(a, q);
                b = glm::max(b, q);
            }
            a -= s.Radius;
            b += s.Radius;
            break;
    }
    lo = glm::min(lo, a);
    hi = glm::max(hi, b);
}

}  // namespace

float Shape::Distance(glm::vec2 p) const {
    float d = 1e9f;
    for (const auto& s : Add) {
        d = std::min(d, PrimDistance(s, p));
    }
    for (const auto& s : Cut) {
        d = std::max(d, -PrimDistance(s, p));
    }
    return d;
}

Color Darker(const Color& c, float amount) {
    // Blue is scaled by a further 0.95, so white at 0.22 gives 0.78, 0.78, 0.741.
    return {c.r * (1 - amount), c.g * (1 - amount), c.b * (1 - amount) * 0.95f + 0.0f, c.a};
}

Color Lighter(const Color& c, float amount) {
    return {c.r + (1 - c.r) * amount, c.g + (1 - c.g) * amount, c.b + (1 - c.b) * amount, c.a};
}

Part Solid(Shape shape, Color fill, bool bevel) {
    Part p;
    p.Form = std::move(shape);
    p.Fill = fill;
    p.Bevel = bevel;
    return p;
}

Part Detail(Shape shape, Color fill) {
    Part p = Solid(std::move(shape), fill, false);
    p.Silhouette = false;
    return p;
}

engine::Image PaintIcon(const std::vector<Part>& parts) {
    return Paint(kIconSize, kIconSize, parts);
}

engine::Image Paint(int width, int height, const std::vector<Part>& parts, const Style& style) {
    const glm::vec2 unitsPerPixel(style.Design.x / width, style.Design.y / height);
    const float pixel = std::max(unitsPerPixel.x, unitsPerPixel.y);
    // How far the finish reaches beyond a part's edge. Cells further out stay at 1e9 and read as
    // far outside, so an effect that reaches further must be added here.
    const float margin = style.Outline + style.ShadowOffset + style.ShadowBlur + style.BevelDark + 2 * pixel;
    auto design = [&](int x, int y) {
        return glm::vec2((x + 0.5f) * unitsPerPixel.x, style.Design.y - (y + 0.5f) * unitsPerPixel.y);
    };

    // One distance field per part, and their union for the silhouette.
    std::vector<Field> fields(parts.size());
    Field silhouette{width, height, std::vector<float>(size_t(width) * height, 1e9f)};
    for (size_t i = 0; i < parts.size(); ++i) {
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (const auto& s : parts[i].Form.Add) {
            Bounds(s, lo, hi);
        }
        lo -= margin;
        hi += margin;
        Field& f = fields[i];
        f = {width, height, std::vector<float>(size_t(width) * height, 1e9f)};
        int x0 = std::max(0, static_cast<int>(std::floor(lo.x / unitsPerPixel.x)));
        int x1 = std::min(width - 1, static_cast<int>(std::ceil(hi.x / unitsPerPixel.x)));
        // The top row comes from the highest y: with the default design box at 128 pixels, hi.y of
        // 90 gives 10 / 0.78125 = 12.8, so row 12.
        int y0 = std::max(0, static_cast<int>(std::floor((style.Design.y - hi.y) / unitsPerPixel.y)));
        int y1 = std::min(height - 1, static_cast<int>(std::ceil((style.Design.y - lo.y) / unitsPerPixel.y)));
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                float d = parts[i].Form.Distance(design(x, y));
                f.D[size_t(y) * width + x] = d;
                if (parts[i].Silhouette) {
                    float& s = silhouette.D[size_t(y) * width + x];
                    s = std::min(s, d);
                }
            }
        }
    }

    engine::Image out(width, height);
    const int shadowDy = static_cast<int>(std::round(style.ShadowOffset / unitsPerPixel.y));
    // At least one row, so the rim shows even in very small pictures. At 128 pixels the default 5
    // units become 6 rows.
    const int darkDy = std::max(1, static_cast<int>(std::round(style.BevelDark / unitsPerPixel.y)));
    const int lightDy = std::max(1, static_cast<int>(std::round(style.BevelLight / unitsPerPixel.y)));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Premul c;
            // Reading higher up moves the shadow down, and taking off the outline width makes the
            // outlined shape cast it.
            float outer = silhouette.At(x, y - shadowDy) - style.Outline;
            if (style.ShadowAlpha > 0 && outer < style.ShadowBlur) {
                float t = std::clamp(0.5f - outer / (2 * style.ShadowBlur), 0.0f, 1.0f);
                c.Over({0.05f, 0.05f, 0.15f, style.ShadowAlpha}, t * t * (3 - 2 * t));
            }
            if (style.Outline > 0) {
                // Fills the whole widened silhouette, not just a band; the parts painted next
                // cover its middle.
                float cover = Coverage(silhouette.At(x, y) - style.Outline, pixel);
                if (cover > 0) {
                    c.Over(style.OutlineColor, cover);
                }
            }
            for (size_t i = 0; i < parts.size(); ++i) {
                const Part& part = parts[i];
                float d = fields[i].At(x, y);
                float cover = Coverage(d, pixel);
                if (part.ClipToFirst && i > 0) {
                    cover *= Coverage(fields[0].At(x, y), pixel);
                }
                if (cover <= 0) {
                    continue;
                }
                Color fill = part.Fill;
                if (part.Gradient) {
                    // The gradient spans the picture's height, not the part's, so a short part
                    // shows only a slice of it.
                    fill = Lerp(part.Fill, part.Bottom, static_cast<float>(y) / std::max(1, height - 1));
                }
                if (part.Bevel) {
                    // Rims: the part's edge just below (dark) or just above (light) this pixel.
                    float below = Coverage(fields[i].At(x, y + darkDy), pixel);
                    float above = Coverage(fields[i].At(x, y - lightDy), pixel);
                    fill = Lerp(fill, Darker(part.Fill), 1.0f - below);
                    // The factor below lets the dark rim win where a part is too thin for both.
                    fill = Lerp(fill, Lighter(part.Fill), (1.0f - above) * below);
                }
                c.Over(fill, cover);
            }
            // Skips pixels nothing covered, which also avoids dividing by a zero alpha.
            if (c.a > 0) {
                out.Set(x, y, ToBytes(engine::Color{c.r / c.a, c.g / c.a, c.b / c.a, c.a}));
            }
        }
    }
    return out;
}

}  // namespace engine::ui::paint
