#pragma once
// One TrueType font file read through stb_truetype: metrics in em units, glyph lookup, kerning and
// distance-field rasterisation at the atlas's pixel size.

#include <stb/stb_truetype.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine::text {

/// A glyph's distance field at the atlas's pixel size; Pixels empty for a glyph with no outline (space).
struct GlyphBitmap {
    std::vector<uint8_t> Pixels;  // one alpha byte per pixel, rows from the top
    int Width = 0;
    int Height = 0;
    int OffsetX = 0;  // top-left of the bitmap from the pen on the baseline, y down
    int OffsetY = 0;
};

/// A loaded font; everything is in em units (1 = the font size) unless named pixels.
class FontFace {
public:
    /// Reads the file; false (and *error) when it is missing or not a font.
    bool Load(const std::string& path, std::string* error);
    bool Loaded() const { return _loaded; }

    float Ascent() const { return _ascent; }
    float Descent() const { return _descent; }  // positive, below the baseline
    float LineGap() const { return _lineGap; }

    /// The font's glyph for a code point: 0 (the font's missing glyph) when it has none.
    int GlyphIndex(char32_t code) const;
    float Advance(int glyph) const;
    /// Extra advance between two glyphs from the font's kerning (usually negative).
    float Kerning(int left, int right);
    /// The glyph's distance field at `pixelsPerEm`, `distancePixels` of soft edge on each side.
    GlyphBitmap Rasterise(int glyph, int pixelsPerEm, int distancePixels) const;
    /// The size and offset Rasterise gives the glyph, without its pixels (quick: no distance field).
    GlyphBitmap Measure(int glyph, int pixelsPerEm, int distancePixels) const;

private:
    std::vector<unsigned char> _data;
    stbtt_fontinfo _info{};
    bool _loaded = false;
    float _unitsToEm = 0.0f;
    float _ascent = 0.0f;
    float _descent = 0.0f;
    float _lineGap = 0.0f;
    std::unordered_map<uint64_t, float> _kerning;
};

}  // namespace engine::text
