/*
 * Packs glyph distance fields from up to two fonts into the alpha of one growing picture and finds
 * the record that says where each glyph sits. A request goes from style and code point to a font
 * glyph, then to a record; a new record takes a block on a shelf, and its field is written at once
 * or on first use. Version rises when the pixels change, Generation when the picture's size does.
 * FontAtlas is a thin owner around this state.
 */
#include <algorithm>
#include <cmath>

#include "engine/log/Log.h"
#include "engine/text/AtlasState.h"
#include "engine/text/Text.h"

namespace engine::text {

namespace {

constexpr int kStartWidth = 1024;
constexpr int kStartHeight = 1024;
constexpr int kMaxSide = 4096;
constexpr int kGutter = 1;  // blank texels between glyphs so filtering never bleeds one into the next

// Indexed by face number, which matches the style that tries the file first.
const char* const kFaceFiles[2] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"};

std::string& FolderSetting() {
    static std::string folder = "/usr/share/fonts/truetype/dejavu";
    return folder;
}

bool IsBlank(char32_t code) {
    return code == ' ' || code == '\t' || code == 0xA0 || code < 0x20;
}

}  // namespace

// The order matters: faces load, then styles pick their face, and only then are glyphs made, since
// MakeRecord reads _styleFace.
AtlasState::AtlasState(const std::string& fontFolder)
    : _pixels(kStartWidth, kStartHeight, Color{1, 1, 1, 0}) {
    // kNone marks a code without a record; 0 to 31 and 127 stay so until Glyph is asked for them.
    std::fill(&_ascii[0][0], &_ascii[0][0] + 2 * 128, kNone);
    std::string problems;
    for (int face = 0; face < 2; ++face) {
        std::string path = fontFolder;
        if (!path.empty() && path.back() != '/') {
            path += '/';
        }
        path += kFaceFiles[face];
        std::string error;
        if (!_faces[face].Load(path, &error)) {
            problems += (problems.empty() ? "" : "; ") + error;
        }
    }
    if (!problems.empty()) {
        const bool none = !_faces[0].Loaded() && !_faces[1].Loaded();
        engine::Log::Error("Text: " + problems +
                           (none ? " (text is measured with estimated sizes and draws nothing)"
                                 : " (the other style's font stands in)"));
    }
    // A style without its own file borrows the other one's.
    for (int style = 0; style < 2; ++style) {
        const int other = 1 - style;
        _styleFace[style] = _faces[style].Loaded() ? style : (_faces[other].Loaded() ? other : -1);
        if (_styleFace[style] >= 0) {
            const FontFace& face = _faces[_styleFace[style]];
            _metrics[style] = FaceMetrics{face.Ascent(), face.Descent(), face.LineGap()};
        }
    }
    // Glyph 0 of each face goes in first, so it has its place before the atlas can fill up and
    // FontGlyphRecord has to fall back on it.
    for (int face = 0; face < 2; ++face) {
        if (_faces[face].Loaded()) {
            FontGlyphRecord(face, 0);
        }
    }
    // The printable ASCII characters get their places in the atlas now, in this order, so the atlas is laid
    // out the same whichever text comes first; each is rasterised when text first uses it (a screen needs a
    // few dozen of them).
    for (int style = 0; style < 2; ++style) {
        for (char32_t code = 32; code <= 126; ++code) {
            _ascii[style][code] = MakeRecord(style, code, false);
        }
    }
}

// The returned index stays valid because records are only appended. A call may rasterise or grow
// the picture, so Version and Generation can rise here; read them after asking for the glyphs.
uint32_t AtlasState::Glyph(FontStyle style, char32_t code) {
    const int s = static_cast<int>(style);
    if (code < 128) {
        uint32_t& slot = _ascii[s][code];
        if (slot == kNone) {
            slot = MakeRecord(s, code, true);
        }
        if (!_glyphs[slot].Drawn) {
            Draw(_glyphs[slot]);
        }
        return slot;
    }
    // The style in the upper half keeps equal codes apart: 0xE9 in style 1 gives 0x1000000E9.
    const uint64_t key = (static_cast<uint64_t>(s) << 32) | code;
    const auto found = _byCode.find(key);
    if (found != _byCode.end()) {
        return found->second;
    }
    // Made with draw true, so the cached path above needs no Drawn check.
    const uint32_t record = MakeRecord(s, code, true);
    _byCode.emplace(key, record);
    return record;
}

uint32_t AtlasState::EstimatedRecord(char32_t code) {
    GlyphRecord record;
    record.Advance = IsBlank(code) ? 0.32f : 0.6f;
    if (!IsBlank(code)) {
        record.OffsetX = 0.05f;
        record.OffsetY = -0.72f;
        record.Width = 0.5f;
        record.Height = 0.72f;
    }
    _glyphs.push_back(record);
    return static_cast<uint32_t>(_glyphs.size() - 1);
}

uint32_t AtlasState::MakeRecord(int style, char32_t code, bool draw) {
    const int faceIndex = _styleFace[style];
    if (faceIndex < 0) {
        return EstimatedRecord(code);
    }
    // Code points the font lacks share its missing glyph (index 0).
    return FontGlyphRecord(faceIndex, _faces[faceIndex].GlyphIndex(code), draw);
}

// Keeps one record per face and font glyph, so codes or styles that lead to the same glyph share
// one place. A record that was only measured is drawn when a later caller asks for it with draw
// true.
uint32_t AtlasState::FontGlyphRecord(int faceIndex, int fontGlyph, bool draw) {
    const uint64_t key = (static_cast<uint64_t>(faceIndex) << 32) | static_cast<uint32_t>(fontGlyph);
    const auto found = _byFontGlyph.find(key);
    if (found != _byFontGlyph.end()) {
        if (draw && !_glyphs[found->second].Drawn) {
            Draw(_glyphs[found->second]);
        }
        return found->second;
    }

    FontFace& face = _faces[faceIndex];
    GlyphRecord record;
    record.Face = faceIndex;
    record.FontGlyph = fontGlyph;
    record.Advance = face.Advance(fontGlyph);
    GlyphBitmap bitmap = draw ? face.Rasterise(fontGlyph, kAtlasGlyphPixels, kAtlasDistancePixels)
                              : face.Measure(fontGlyph, kAtlasGlyphPixels, kAtlasDistancePixels);
    // A glyph without an outline takes no block: it keeps its advance, a zero-sized quad and Drawn
    // true.
    if (bitmap.Width > 0 && bitmap.Height > 0) {
        int x = 0, y = 0;
        if (!Allocate(bitmap.Width, bitmap.Height, x, y)) {
            if (!_fullReported) {
                engine::Log::Warning(
                    "Text: the glyph atlas is full; new characters draw as the missing glyph");
                _fullReported = true;
            }
            // The missing glyph is rasterised with the first characters, so it is always there.
            const uint32_t missing = fontGlyph != 0 ? FontGlyphRecord(faceIndex, 0) : EstimatedRecord('?');
            // The recursion above goes one level deep, since glyph 0 falls back to an estimate.
            // Storing the substitute under this key spares later requests another failed
            // allocation.
            _byFontGlyph.emplace(key, missing);
            return missing;
        }
        record.PixelX = x;
        record.PixelY = y;
        record.PixelWidth = bitmap.Width;
        record.PixelHeight = bitmap.Height;
        const float toEm = 1.0f / static_cast<float>(kAtlasGlyphPixels);
        record.OffsetX = bitmap.OffsetX * toEm;
        record.OffsetY = bitmap.OffsetY * toEm;
        record.Width = bitmap.Width * toEm;
        record.Height = bitmap.Height * toEm;
        record.Drawn = false;
        if (draw) {
            Place(record, bitmap);
        }
    }
    _glyphs.push_back(record);
    const uint32_t index = static_cast<uint32_t>(_glyphs.size() - 1);
    _byFontGlyph.emplace(key, index);
    return index;
}

// The record needs a real face, as Face indexes _faces. Estimated records have -1 but start out
// Drawn, so they do not come here.
void AtlasState::Draw(GlyphRecord& record) {
    Place(record, _faces[record.Face].Rasterise(record.FontGlyph, kAtlasGlyphPixels, kAtlasDistancePixels));
}

void AtlasState::Place(GlyphRecord& record, const GlyphBitmap& bitmap) {
    record.Drawn = true;
    // Measure gives the size Rasterise makes; were they ever to differ, the glyph keeps its place and
    // draws what fits.
    const int width = std::min(bitmap.Width, record.PixelWidth);
    const int height = std::min(bitmap.Height, record.PixelHeight);
    for (int row = 0; row < height; ++row) {
        uint8_t* dst =
            &_pixels.Pixels[(static_cast<size_t>(record.PixelY + row) * _pixels.Width + record.PixelX) * 4];
        // Steps by the bitmap's full width, not the clipped one, so rows stay aligned when a glyph
        // is cut.
        const uint8_t* src = &bitmap.Pixels[static_cast<size_t>(row) * bitmap.Width];
        for (int column = 0; column < width; ++column) {
            dst[column * 4 + 3] = src[column];
        }
    }
    ++_version;
}

float AtlasState::Kerning(uint32_t left, uint32_t right) {
    const GlyphRecord& a = _glyphs[left];
    const GlyphRecord& b = _glyphs[right];
    // Glyph numbers only have meaning within one face. When one face serves both styles, pairs
    // across the styles do get kerning.
    if (a.Face < 0 || a.Face != b.Face) {
        return 0.0f;
    }
    return _faces[a.Face].Kerning(a.FontGlyph, b.FontGlyph);
}

bool AtlasState::Allocate(int width, int height, int& x, int& y) {
    const int w = width + kGutter;
    const int h = height + kGutter;
    for (;;) {
        // The lowest shelf that takes the glyph without wasting more than a third of its height.
        Shelf* best = nullptr;
        for (Shelf& shelf : _shelves) {
            // With h = 41, shelves 41 to 61 high qualify (61 * 2 = 122 <= 123), while 62 gives 124
            // and is passed over.
            if (shelf.Height >= h && shelf.Height * 2 <= h * 3 && shelf.X + w <= _pixels.Width &&
                (!best || shelf.Height < best->Height)) {
                best = &shelf;
            }
        }
        // Shelves start at x = 1 and the first at y = 1, so the left and top edges of the picture
        // keep a blank texel as well.
        if (!best && _nextShelfY + h <= _pixels.Height && 1 + w <= _pixels.Width) {
            _shelves.push_back(Shelf{_nextShelfY, h, 1});
            _nextShelfY += h;
            best = &_shelves.back();
        }
        if (best) {
            x = best->X;
            y = best->Y;
            best->X += w;
            return true;
        }
        if (_pixels.Width >= kMaxSide && _pixels.Height >= kMaxSide) {
            return false;
        }
        Grow();
    }
}

// From 1024 x 1024 the sizes go 1024 x 2048, 2048 x 2048, 2048 x 4096, 4096 x 4096. Pixel
// positions hold, but coordinates divided by the old size go stale, which the new Generation
// signals.
void AtlasState::Grow() {
    // Taller first (shelves keep their places), then wider (every shelf gains room on its right).
    const int width = _pixels.Height > _pixels.Width ? _pixels.Width * 2 : _pixels.Width;
    const int height = _pixels.Height > _pixels.Width ? _pixels.Height : _pixels.Height * 2;
    engine::Image bigger(width, height, Color{1, 1, 1, 0});
    for (int row = 0; row < _pixels.Height; ++row) {
        std::copy_n(&_pixels.Pixels[static_cast<size_t>(row) * _pixels.Width * 4],
                    static_cast<size_t>(_pixels.Width) * 4,
                    &bigger.Pixels[static_cast<size_t>(row) * width * 4]);
    }
    _pixels = std::move(bigger);
    ++_version;
    ++_generation;
}

// A smoothstep centred on the outline value: alpha 128 gives t = 0.5 and a coverage of 0.25 * 2 =
// 0.5.
float CoverageFromAtlas(uint8_t atlasAlpha, float screenPixelsPerAtlasPixel) {
    // The same sums as kAtlasFragmentSnippet: the field's slope per screen pixel sets the edge's softness.
    const float alpha = atlasAlpha / 255.0f;
    // Alpha change per atlas pixel divided by the zoom, so larger text gets a narrower edge in
    // field units. The floor prevents a division by zero.
    const float slope = (128.0f / kAtlasDistancePixels) / 255.0f / std::max(screenPixelsPerAtlasPixel, 1e-6f);
    // At least one alpha step, so the division by edgeWidth below stays finite at great zoom.
    const float edgeWidth = std::max(0.7f * slope, 1.0f / 255.0f);
    const float edge = 128.0f / 255.0f;
    const float t = std::clamp((alpha - (edge - edgeWidth)) / (2.0f * edgeWidth), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Built on the first call with the folder set at that moment; a later SetFontFolder does not
// change this atlas.
FontAtlas& FontAtlas::Shared() {
    static FontAtlas atlas(FolderSetting());
    return atlas;
}

void FontAtlas::SetFontFolder(std::string folder) {
    FolderSetting() = std::move(folder);
}
const std::string& FontAtlas::FontFolder() {
    return FolderSetting();
}

FontAtlas::FontAtlas(const std::string& fontFolder) : _state(std::make_unique<AtlasState>(fontFolder)) {}
// Deleting through the unique_ptr needs the complete AtlasState type, which is known here.
FontAtlas::~FontAtlas() = default;

const engine::Image& FontAtlas::Pixels() const {
    return _state->Pixels();
}
uint64_t FontAtlas::Version() const {
    return _state->Version();
}
uint64_t FontAtlas::Generation() const {
    return _state->Generation();
}
bool FontAtlas::HasFont(FontStyle style) const {
    return _state->HasFont(style);
}

}  // namespace engine::text
