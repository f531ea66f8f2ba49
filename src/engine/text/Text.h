#pragma once
// The game's text: fonts, rich-text markup and layout into quads over a glyph atlas. CPU only: layout and the
// atlas work without GL; whoever draws uploads FontAtlas::Pixels() into a texture when Version() changed.
//
// Rich text: <color=#RRGGBB>, <color=#RRGGBBAA> or <color=red> (white, black, red, green, blue, yellow,
// orange, purple, grey/gray, cyan, magenta, clear; any letter case) ... </color>, <b> ... </b>, <size=N> (in
// the box's units) or <size=N%> (of the enclosing size) ... </size>, <sprite=N> (an inline square as tall as
// the text) and \n for new lines. Tags nest; an unclosed tag lasts to the end; a closing tag without its
// opening, an unknown tag or a broken one is shown as written. A size stays within a hundredth and a hundred
// times the label's size, however the tags nest.
//
// The atlas is a signed distance field: alpha 128 on a glyph's outline, rising inside, falling outside, so
// one rasterisation stays crisp from small UI text to headline sizes. Fragment shaders that draw text read
// the coverage through kAtlasFragmentSnippet (or CoverageFromAtlas on the CPU), never alpha directly.

#include <glm/vec2.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Image.h"
#include "engine/core/Rect.h"

namespace engine::text {

enum class FontStyle { Regular, Bold };
enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

/// How a piece of rich text is laid out in its box. A box side of 0 is a point: the text aligns around it
/// (Center on x = 0, Right ending at x = 0, and the same for vertical alignment).
struct TextSettings {
    float FontSize = 48.0f;       // em size in the box's units
    Color BaseColor{1, 1, 1, 1};  // tags replace it; their alpha is multiplied by its alpha
    FontStyle Style = FontStyle::Regular;
    HorizontalAlign Horizontal = HorizontalAlign::Center;
    VerticalAlign Vertical = VerticalAlign::Middle;
    bool Wrap = true;           // wrap words at the box width (a word longer than a line breaks)
    float LineSpacing = 1.0f;   // times the font's line height
    glm::vec2 Box{0.0f, 0.0f};  // width, height; width 0 = no wrapping, height 0 = no vertical box
    bool ShrinkToFit = false;   // lower the size (down to a third) until the text fits the box
};

/// One quad of laid-out text in the box's units: x right, y DOWN from the box's top-left corner.
struct TextQuad {
    engine::Rect Box;  // X, Y (top-left), Width, Height
    engine::Rect UV;   // in FontAtlas::Pixels(), 0..1, (X, Y) = top-left
    Color Tint;
    // >= 0: an inline <sprite=N>; Box is where it goes, UV unused; the caller draws it. Its Tint is white
    // with the label's alpha: sprites keep their own colours.
    int Sprite = -1;
};

/// The result of a layout: quads in reading order and what the text measured.
struct TextLayout {
    std::vector<TextQuad> Quads;
    glm::vec2 Size{0.0f};  // extent of the laid-out text (widest line, sum of line heights)
    int Lines = 0;
    float FontSize = 0.0f;  // the size used (after ShrinkToFit); <size=N> tags scale along with it
};

/// Pixel size the atlas rasterises every glyph at, and the distance (in those pixels) its soft edge spans on
/// each side of the outline.
inline constexpr int kAtlasGlyphPixels = 64;
inline constexpr int kAtlasDistancePixels = 6;

/// GLSL ES 3.00 to paste into a fragment shader that draws text quads (after its precision line). Call
/// TextCoverage(texture(atlas, uv).a) for the glyph's coverage at this fragment, then multiply the tint's
/// alpha by it; the edge stays about one screen pixel soft at any scale.
inline constexpr const char* kAtlasFragmentSnippet = R"(
float TextCoverage(float atlasAlpha) {
    float edgeWidth = max(0.7 * length(vec2(dFdx(atlasAlpha), dFdy(atlasAlpha))), 1.0 / 255.0);
    const float outline = 128.0 / 255.0;
    return smoothstep(outline - edgeWidth, outline + edgeWidth, atlasAlpha);
}
)";

/// The coverage the shader snippet computes, for an atlas alpha (0..255) drawn at `screenPixelsPerAtlasPixel`
/// screen pixels per atlas texel.
float CoverageFromAtlas(uint8_t atlasAlpha, float screenPixelsPerAtlasPixel);

class AtlasState;

/// The glyph atlas of the game's fonts (DejaVu Sans and DejaVu Sans Bold from the system's fonts folder),
/// rasterised on demand at a fixed pixel size with a soft edge so scaled text stays smooth. Not thread-safe:
/// lay text out from the main thread.
class FontAtlas {
public:
    /// The game's atlas, loading its fonts from FontFolder() on first use.
    static FontAtlas& Shared();
    /// Where Shared() loads DejaVuSans.ttf and DejaVuSans-Bold.ttf from; set it before the first Shared().
    static void SetFontFolder(std::string folder);
    static const std::string& FontFolder();

    /// An atlas of its own (tests, tools) over the fonts in `fontFolder`. A missing font logs one error and
    /// the layout still measures text with estimated sizes (its quads then cover nothing in the atlas).
    explicit FontAtlas(const std::string& fontFolder);
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    /// Lays rich text out in the settings' box, rasterising the glyphs it needs that the atlas lacks.
    TextLayout Layout(std::string_view richText, const TextSettings& settings);
    /// RGBA8, white glyphs with the distance field in alpha.
    const engine::Image& Pixels() const;
    /// Changes whenever Pixels() changed.
    uint64_t Version() const;
    /// Changes when the atlas is rebuilt at a bigger size (rare): UVs of layouts made before are stale then.
    uint64_t Generation() const;
    /// Whether the style's font file loaded (otherwise its sizes are estimates).
    bool HasFont(FontStyle style) const;

private:
    std::unique_ptr<AtlasState> _state;
};

/// The text a player reads: tags removed, <sprite=N> removed; malformed tags stay as written.
std::string PlainText(std::string_view richText);

}  // namespace engine::text
