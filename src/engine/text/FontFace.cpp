/*
 * Wraps stb_truetype for one font: Load reads the whole file and takes its vertical metrics, and
 * the other methods query the parsed font by glyph index. Until a load succeeds they return zeros
 * or an empty bitmap. Measure predicts the box that Rasterise fills, so space can be reserved
 * before a field is made.
 */
#include "engine/text/FontFace.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace engine::text {

// _info keeps pointers into _data, so the bytes must stay unchanged in memory for as long as the
// font is in use.
bool FontFace::Load(const std::string& path, std::string* error) {
    _loaded = false;
    _data.clear();
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        if (error) {
            *error = std::string("cannot open ") + path + ": " + std::strerror(errno);
        }
        return false;
    }
    unsigned char chunk[64 * 1024];
    size_t read = 0;
    while ((read = std::fread(chunk, 1, sizeof(chunk), file)) > 0) {
        _data.insert(_data.end(), chunk, chunk + read);
    }
    std::fclose(file);

    const int offset = _data.empty() ? -1 : stbtt_GetFontOffsetForIndex(_data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&_info, _data.data(), offset)) {
        if (error) {
            *error = path + " is not a TrueType font";
        }
        _data.clear();
        return false;
    }
    // 1 em = the font size, as the game's sizes mean it.
    _unitsToEm = stbtt_ScaleForMappingEmToPixels(&_info, 1.0f);
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&_info, &ascent, &descent, &lineGap);
    _ascent = ascent * _unitsToEm;
    // The font stores descent as a negative height below the baseline; the sign is turned so that
    // it is a positive distance.
    _descent = -descent * _unitsToEm;
    _lineGap = lineGap * _unitsToEm;
    // Cached pairs are keyed by glyph indices, which mean other glyphs in another font.
    _kerning.clear();
    _loaded = true;
    return true;
}

int FontFace::GlyphIndex(char32_t code) const {
    return _loaded ? stbtt_FindGlyphIndex(&_info, static_cast<int>(code)) : 0;
}

float FontFace::Advance(int glyph) const {
    if (!_loaded) {
        return 0.0f;
    }
    int advance = 0, leftBearing = 0;
    stbtt_GetGlyphHMetrics(&_info, glyph, &advance, &leftBearing);
    return advance * _unitsToEm;
}

float FontFace::Kerning(int left, int right) {
    if (!_loaded) {
        return 0.0f;
    }
    // Going through uint32_t first keeps a negative index from spreading its sign bits over the
    // other half.
    const uint64_t key =
        (static_cast<uint64_t>(static_cast<uint32_t>(left)) << 32) | static_cast<uint32_t>(right);
    const auto found = _kerning.find(key);
    if (found != _kerning.end()) {
        return found->second;
    }
    const float kern = stbtt_GetGlyphKernAdvance(&_info, left, right) * _unitsToEm;
    _kerning.emplace(key, kern);
    return kern;
}

GlyphBitmap FontFace::Rasterise(int glyph, int pixelsPerEm, int distancePixels) const {
    GlyphBitmap bitmap;
    if (!_loaded) {
        return bitmap;
    }
    const float scale = stbtt_ScaleForMappingEmToPixels(&_info, static_cast<float>(pixelsPerEm));
    // 128 on the outline, falling to 0 `distancePixels` outside it.
    const float perPixel = 128.0f / static_cast<float>(distancePixels);
    // Values rise above 128 inside the outline. With distancePixels = 8 a pixel is worth 16, so 4
    // pixels outside gives 64 and 4 inside 192.
    unsigned char* sdf = stbtt_GetGlyphSDF(&_info, scale, glyph, distancePixels, 128, perPixel, &bitmap.Width,
                                           &bitmap.Height, &bitmap.OffsetX, &bitmap.OffsetY);
    if (!sdf) {
        bitmap.Width = bitmap.Height = 0;
        return bitmap;
    }
    bitmap.Pixels.assign(sdf, sdf + static_cast<size_t>(bitmap.Width) * bitmap.Height);
    // The buffer belongs to stb, so it is freed once its bytes are copied.
    stbtt_FreeSDF(sdf, nullptr);
    return bitmap;
}

GlyphBitmap FontFace::Measure(int glyph, int pixelsPerEm, int distancePixels) const {
    GlyphBitmap bitmap;
    if (!_loaded) {
        return bitmap;
    }
    // The box stbtt_GetGlyphSDF makes its field in: the glyph's pixel box grown by the soft edge.
    const float scale = stbtt_ScaleForMappingEmToPixels(&_info, static_cast<float>(pixelsPerEm));
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBoxSubpixel(&_info, glyph, scale, scale, 0.0f, 0.0f, &x0, &y0, &x1, &y1);
    if (x0 == x1 || y0 == y1) {
        return bitmap;
    }
    // For a box from x = 1 to 11 and distancePixels = 8, the width is 10 + 16 = 26 and the offset
    // 1 - 8 = -7.
    bitmap.Width = x1 - x0 + 2 * distancePixels;
    bitmap.Height = y1 - y0 + 2 * distancePixels;
    bitmap.OffsetX = x0 - distancePixels;
    bitmap.OffsetY = y0 - distancePixels;
    return bitmap;
}

}  // namespace engine::text
