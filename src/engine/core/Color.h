#pragma once
// An RGBA colour with float channels in 0..1, as authored in content ("#RRGGBB", "#RRGGBBAA" or [r, g, b,
// a]).

#include <glm/vec4.hpp>

#include <optional>
#include <string_view>

namespace engine {

struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    /// From 0xRRGGBB or 0xRRGGBBAA (hasAlpha).
    static constexpr Color FromHex(unsigned hex, bool hasAlpha = false) {
        if (hasAlpha) {
            return {((hex >> 24) & 0xFF) / 255.0f, ((hex >> 16) & 0xFF) / 255.0f,
                    ((hex >> 8) & 0xFF) / 255.0f, (hex & 0xFF) / 255.0f};
        }
        return {((hex >> 16) & 0xFF) / 255.0f, ((hex >> 8) & 0xFF) / 255.0f, (hex & 0xFF) / 255.0f, 1.0f};
    }
    glm::vec4 ToVec4() const { return {r, g, b, a}; }
    static Color FromVec4(const glm::vec4& v) { return {v.x, v.y, v.z, v.w}; }
    bool operator==(const Color&) const = default;
};

/// Reads "#RRGGBB" or "#RRGGBBAA" (the leading # required); false, and `out` untouched, for anything else.
bool ParseHexColor(std::string_view text, Color& out);

/// The colour of a name, in any letter case: white, black, red, green, blue, yellow, orange, purple,
/// grey/gray, cyan, magenta and clear (transparent black). Content and rich-text markup both read these.
std::optional<Color> ParseNamedColor(std::string_view name);

/// Channel-wise product (a tint over a colour).
constexpr Color Multiply(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

/// Channel-wise linear interpolation.
constexpr Color Lerp(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace engine
