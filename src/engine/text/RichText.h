#pragma once
// The game's rich-text markup split into styled runs. Layout walks the runs; PlainText joins their text.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"

namespace engine::text {

/// A stretch of text in one style, or one inline sprite (Sprite >= 0, Text empty). Text points into the
/// markup that was parsed.
struct RichRun {
    std::string_view Text;
    Color Tint;
    bool Bold = false;
    float Scale = 1.0f;  // times the layout's font size
    int Sprite = -1;
};

/// The smallest and largest scale a <size> tag gives, nested tags included: a hundredth to a hundred times
/// the layout's font size. Sizes beyond them are taken as the nearest one, so text stays measurable.
inline constexpr float kMinRichTextScale = 0.01f;
inline constexpr float kMaxRichTextScale = 100.0f;

/// Splits markup into runs. `baseSize` turns <size=N> into a scale (N / baseSize); <size=N%> scales the
/// enclosing size. Malformed tags become part of the text; never throws.
std::vector<RichRun> ParseRichText(std::string_view markup, const Color& baseColor, bool baseBold,
                                   float baseSize);

/// A named colour of the markup (white, red, ...), false for an unknown name.
bool NamedColor(std::string_view name, Color& out);

}  // namespace engine::text
