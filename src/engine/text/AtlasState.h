#pragma once
// The insides of FontAtlas shared by the atlas code and the layout code: the two faces, the glyph records
// and the packed atlas picture.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Image.h"
#include "engine/text/FontFace.h"
#include "engine/text/Text.h"

namespace engine::text {

/// A glyph as layout needs it, in em units, and where its distance field sits in the atlas.
struct GlyphRecord {
    float Advance = 0.0f;
    float OffsetX = 0.0f;  // quad's top-left from the pen on the baseline, y down
    float OffsetY = 0.0f;
    float Width = 0.0f;  // quad size; 0 = nothing to draw (space)
    float Height = 0.0f;
    int PixelX = 0, PixelY = 0, PixelWidth = 0, PixelHeight = 0;  // 0 size: covers nothing in the atlas
    int Face = -1;                                                // -1: sizes estimated, no font loaded
    int FontGlyph = 0;
    bool Drawn = true;  // false: its place in the atlas is kept, its distance field not made yet
};

/// Vertical metrics of a style in em units.
struct FaceMetrics {
    float Ascent = 0.93f;
    float Descent = 0.24f;
    float LineGap = 0.0f;
};

/// The faces, glyph records and packed picture behind a FontAtlas.
class AtlasState {
public:
    static constexpr uint32_t kNone = UINT32_MAX;

    explicit AtlasState(const std::string& fontFolder);

    /// The record of a code point in a style, its distance field in the atlas (rasterised on first use).
    uint32_t Glyph(FontStyle style, char32_t code);
    /// Kerning between two records of the same face (0 across faces or without a font).
    float Kerning(uint32_t left, uint32_t right);
    const FaceMetrics& Metrics(FontStyle style) const { return _metrics[static_cast<int>(style)]; }
    bool HasFont(FontStyle style) const { return _styleFace[static_cast<int>(style)] >= 0; }

    const engine::Image& Pixels() const { return _pixels; }
    uint64_t Version() const { return _version; }
    uint64_t Generation() const { return _generation; }
    const GlyphRecord& Record(uint32_t index) const { return _glyphs[index]; }

private:
    uint32_t MakeRecord(int style, char32_t code, bool draw);
    // The record of a glyph of a face; a new one gets its place in the atlas, and its distance field when
    // `draw` (otherwise only its size is measured and Draw makes it later).
    uint32_t FontGlyphRecord(int faceIndex, int fontGlyph, bool draw = true);
    // Rasterises a record kept undrawn into its place.
    void Draw(GlyphRecord& record);
    // Copies a glyph's distance field into the record's place.
    void Place(GlyphRecord& record, const GlyphBitmap& bitmap);
    uint32_t EstimatedRecord(char32_t code);
    // Finds room for a w x h block; false when even the largest atlas is full.
    bool Allocate(int width, int height, int& x, int& y);
    void Grow();

    struct Shelf {
        int Y = 0;
        int Height = 0;
        int X = 0;
    };

    FontFace _faces[2];
    int _styleFace[2] = {-1, -1};
    FaceMetrics _metrics[2];
    engine::Image _pixels;
    uint64_t _version = 1;
    uint64_t _generation = 1;
    std::vector<GlyphRecord> _glyphs;
    std::unordered_map<uint64_t, uint32_t> _byFontGlyph;  // face << 32 | font glyph
    std::unordered_map<uint64_t, uint32_t> _byCode;       // style << 32 | code point
    uint32_t _ascii[2][128];
    std::vector<Shelf> _shelves;
    int _nextShelfY = 1;
    bool _fullReported = false;
};

}  // namespace engine::text
