#pragma once
// One atlas over the game's fonts (the system's DejaVu) for the text tests (building it rasterises the ASCII
// glyphs, so the suites share it), and helpers that read a layout back.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/text/Text.h"

namespace engine::text::testing_support {

/// The shared atlas, or nullptr when the fonts are not installed.
inline FontAtlas* SystemAtlas() {
    static std::unique_ptr<FontAtlas> atlas = [] {
        auto made = std::make_unique<FontAtlas>(FontAtlas::FontFolder());
        return made->HasFont(FontStyle::Regular) && made->HasFont(FontStyle::Bold) ? std::move(made)
                                                                                   : nullptr;
    }();
    return atlas.get();
}

/// Base of suites that lay text out with the real fonts.
class TextFixture : public ::testing::Test {
protected:
    void SetUp() override {
        _atlas = SystemAtlas();
        if (!_atlas) {
            GTEST_SKIP() << "DejaVu fonts are not installed in " << FontAtlas::FontFolder();
        }
    }

    FontAtlas& Atlas() { return *_atlas; }

    /// Settings for text in the top-left corner of a box (0 = no box).
    static TextSettings TopLeft(float fontSize = 40.0f, glm::vec2 box = {0.0f, 0.0f}) {
        TextSettings settings;
        settings.FontSize = fontSize;
        settings.Horizontal = HorizontalAlign::Left;
        settings.Vertical = VerticalAlign::Top;
        settings.Box = box;
        return settings;
    }

    /// Width of the text laid out on one line.
    float WidthOf(std::string_view text, float fontSize = 40.0f) {
        return Atlas().Layout(text, TopLeft(fontSize)).Size.x;
    }

    /// How many glyph quads each line holds, reading quads top to bottom (a new line starts when a quad sits
    /// more than half a font size lower than the line's first quad).
    static std::vector<int> GlyphsPerLine(const TextLayout& layout) {
        std::vector<int> counts;
        float lineTop = 0.0f;
        for (const TextQuad& quad : layout.Quads) {
            if (counts.empty() || quad.Box.Y > lineTop + 0.5f * layout.FontSize) {
                counts.push_back(0);
                lineTop = quad.Box.Y;
            }
            ++counts.back();
        }
        return counts;
    }

private:
    FontAtlas* _atlas = nullptr;
};

}  // namespace engine::text::testing_support
