// The rich-text parser and the layout under fuzzing: the first byte picks one of the label settings the
// game's screens and world text use, the rest is the markup.

#include <array>
#include <cmath>
#include <string>

#include "engine/core/Rect.h"
#include "engine/text/RichText.h"
#include "engine/text/Text.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzTargets.h"

namespace fuzz {
namespace {

using engine::text::FontStyle;
using engine::text::HorizontalAlign;
using engine::text::TextSettings;
using engine::text::VerticalAlign;

// Sets only what differs between the labels below; the rest, BaseColor among them, keeps the
// defaults of TextSettings.
TextSettings Label(float fontSize, glm::vec2 box, HorizontalAlign horizontal, VerticalAlign vertical,
                   bool wrap, bool shrink, FontStyle style = FontStyle::Regular, float lineSpacing = 1.0f) {
    TextSettings settings;
    settings.FontSize = fontSize;
    settings.Box = box;
    settings.Horizontal = horizontal;
    settings.Vertical = vertical;
    settings.Wrap = wrap;
    settings.ShrinkToFit = shrink;
    settings.Style = style;
    settings.LineSpacing = lineSpacing;
    return settings;
}

// A button caption that shrinks to fit, a bold headline, a wrapped paragraph, world text around a point, a
// box too small for anything and a free label with wide lines.
const std::array<TextSettings, 6> kLabels = {
    Label(44, {400, 80}, HorizontalAlign::Center, VerticalAlign::Middle, false, true),
    Label(92, {300, 120}, HorizontalAlign::Center, VerticalAlign::Middle, true, true, FontStyle::Bold),
    Label(38, {500, 200}, HorizontalAlign::Left, VerticalAlign::Top, true, false),
    Label(0.3f, {0, 0}, HorizontalAlign::Center, VerticalAlign::Middle, false, false),
    Label(66, {1, 1}, HorizontalAlign::Right, VerticalAlign::Bottom, true, true),
    Label(40, {0, 0}, HorizontalAlign::Left, VerticalAlign::Top, false, false, FontStyle::Regular, 1.5f),
};

// Built by the first input that reaches the layout and shared by the later ones, so whatever the
// atlas keeps carries over between inputs.
engine::text::FontAtlas& Atlas() {
    static engine::text::FontAtlas atlas(engine::text::FontAtlas::FontFolder());
    return atlas;
}

// Negative sizes pass here, so the caller tests for them itself.
bool Finite(const engine::Rect& r) {
    return std::isfinite(r.X) && std::isfinite(r.Y) && std::isfinite(r.Width) && std::isfinite(r.Height);
}

}  // namespace

void LayOutRichText(std::string_view input) {
    if (input.empty()) {
        return;
    }
    // Any first byte is valid: the cast reads it as 0 to 255 and the remainder wraps it onto the
    // table, so 200 gives 200 % 6 = 2, the wrapped paragraph.
    const TextSettings& settings = kLabels[static_cast<unsigned char>(input[0]) % kLabels.size()];
    // A one-byte input leaves empty markup, which still goes through every check below.
    const std::string markup(input.substr(1));
    const std::string_view whole(markup);

    for (const engine::text::RichRun& run : engine::text::ParseRichText(
             whole, settings.BaseColor, settings.Style == FontStyle::Bold, settings.FontSize)) {
        // A run's text is a view that must point into the bytes of `whole`: in a markup of 10
        // bytes, a run starting at offset 4 may hold at most 6. An empty run passes wherever it
        // points, as it reads nothing.
        const bool inside =
            run.Text.empty() || (run.Text.data() >= whole.data() &&
                                 run.Text.data() + run.Text.size() <= whole.data() + whole.size());
        if (!inside) {
            throw BrokenPromise("a run's text lies outside the markup");
        }
        // The range is negated as a whole so that NaN, which fails both comparisons, is caught
        // too.
        if (!(run.Scale >= engine::text::kMinRichTextScale && run.Scale <= engine::text::kMaxRichTextScale)) {
            throw BrokenPromise("a run's scale " + std::to_string(run.Scale) + " is out of range");
        }
    }
    if (engine::text::PlainText(whole).size() > whole.size()) {
        throw BrokenPromise("the plain text is longer than the markup");
    }

    const engine::text::TextLayout layout = Atlas().Layout(whole, settings);
    // A width or height of zero passes, but the font size must stay above 0 even when the text
    // shrinks into the 1 by 1 box.
    if (!std::isfinite(layout.Size.x) || !std::isfinite(layout.Size.y) || layout.Size.x < 0 ||
        layout.Size.y < 0 || !std::isfinite(layout.FontSize) || !(layout.FontSize > 0)) {
        throw BrokenPromise("the layout measured " + std::to_string(layout.Size.x) + " x " +
                            std::to_string(layout.Size.y) + " at size " + std::to_string(layout.FontSize));
    }
    // Markup made of nothing but tags still needs a line; only empty markup may have none.
    if (!whole.empty() && layout.Lines < 1) {
        throw BrokenPromise("text laid out on no line");
    }
    // A quad may lie at negative coordinates, but not have a negative size. The message gives only
    // the box, so ordinary numbers in it point to the UV.
    for (const engine::text::TextQuad& quad : layout.Quads) {
        if (!Finite(quad.Box) || !Finite(quad.UV) || quad.Box.Width < 0 || quad.Box.Height < 0) {
            throw BrokenPromise("a quad at (" + std::to_string(quad.Box.X) + ", " +
                                std::to_string(quad.Box.Y) + ") of " + std::to_string(quad.Box.Width) +
                                " x " + std::to_string(quad.Box.Height));
        }
    }
}

}  // namespace fuzz
