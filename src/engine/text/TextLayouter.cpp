// Laying rich text out: runs become units (glyphs, spaces, sprites, line ends) measured in em, lines break
// greedily at the box width, and the final pass places quads over the atlas.

#include <algorithm>
#include <cmath>

#include "engine/text/AtlasState.h"
#include "engine/text/RichText.h"
#include "engine/text/Text.h"
#include "engine/text/Utf8.h"

namespace engine::text {

namespace {

// Line breaking looks only at the kind: a Space or BreakAfter offers a place to wrap, a Newline
// forces one, and a Glyph or Sprite offers none.
enum class UnitKind : uint8_t { Glyph, Space, BreakAfter, Newline, Sprite };

// One laid-out element; lengths are in em times the run's scale, so a layout size multiplies them.
struct Unit {
    UnitKind Kind = UnitKind::Glyph;
    uint32_t Glyph = AtlasState::kNone;
    int Sprite = -1;
    float Scale = 1.0f;  // the run's size relative to the layout's
    float Advance = 0.0f;
    float Kern = 0.0f;  // before this unit when it follows another on its line
    float Ascent = 0.0f;
    float Descent = 0.0f;
    float LineHeight = 0.0f;
    Color Tint;
};

// A half-open range [Begin, End) of units with its measurements, which unlike a Unit's are already
// multiplied by the font size.
struct Line {
    size_t Begin = 0;
    size_t End = 0;  // trailing spaces and the line end excluded
    float Width = 0.0f;
    float Ascent = 0.0f;
    float Descent = 0.0f;
    float Height = 0.0f;  // the line's slot, line spacing included
};

// Width is that of the widest line and Height the sum of the line slots; BreakLines puts at least
// one line in it, even for no units.
struct Measure {
    std::vector<Line> Lines;
    float Width = 0.0f;
    float Height = 0.0f;
};

// Widths are float sums, so text that exactly fills the box may add up to slightly more; this much
// excess, in layout units, still counts as fitting.
constexpr float kFitSlack = 1e-3f;

bool BreaksAfter(char32_t code) {
    return code == '-' || code == 0x2013 || code == '/';
}

// Does the work that does not depend on the font size: Layout calls it once and can then break the
// same units at several sizes while it shrinks text.
std::vector<Unit> MakeUnits(AtlasState& state, std::string_view richText, const TextSettings& settings) {
    std::vector<Unit> units;
    units.reserve(richText.size());
    const bool baseBold = settings.Style == FontStyle::Bold;
    for (const RichRun& run : ParseRichText(richText, settings.BaseColor, baseBold, settings.FontSize)) {
        const FontStyle style = run.Bold ? FontStyle::Bold : FontStyle::Regular;
        const FaceMetrics& metrics = state.Metrics(style);
        Unit base;
        base.Scale = run.Scale;
        base.Ascent = metrics.Ascent * run.Scale;
        base.Descent = metrics.Descent * run.Scale;
        base.LineHeight = (metrics.Ascent + metrics.Descent + metrics.LineGap) * run.Scale;
        base.Tint = run.Tint;
        if (run.Sprite >= 0) {
            Unit sprite = base;
            sprite.Kind = UnitKind::Sprite;
            sprite.Sprite = run.Sprite;
            sprite.Advance = base.Ascent + base.Descent;
            units.push_back(sprite);
            continue;
        }
        uint32_t previous = AtlasState::kNone;  // kerning pairs stay inside one run
        size_t pos = 0;
        while (pos < run.Text.size()) {
            const char32_t code = DecodeUtf8(run.Text, pos);
            Unit unit = base;
            if (code == '\n') {
                unit.Kind = UnitKind::Newline;
                units.push_back(unit);
                previous = AtlasState::kNone;
                continue;
            }
            if (code == '\t') {
                unit.Kind = UnitKind::Space;
                // A tab is four spaces wide wherever it falls, with no tab stops: a space of 0.25
                // em gives 1 em. As a Space it can also end a line.
                unit.Advance = 4.0f * state.Record(state.Glyph(style, ' ')).Advance * run.Scale;
                units.push_back(unit);
                previous = AtlasState::kNone;
                continue;
            }
            // Dropped characters leave `previous` alone, so the glyphs on either side still kern
            // as neighbours. A carriage return goes here too, so "\r\n" makes one line end.
            if (code < 0x20 || code == 0x7F || code == 0x200B) {
                continue;
            }
            unit.Glyph = state.Glyph(style, code);
            unit.Kind = code == ' '         ? UnitKind::Space
                        : BreaksAfter(code) ? UnitKind::BreakAfter
                                            : UnitKind::Glyph;
            unit.Advance = state.Record(unit.Glyph).Advance * run.Scale;
            if (previous != AtlasState::kNone) {
                // The pair's kerning is kept on its second glyph and apart from Advance, because
                // it must vanish when a wrap puts that glyph first on a line.
                unit.Kern = state.Kerning(previous, unit.Glyph) * run.Scale;
            }
            previous = unit.Glyph;
            units.push_back(unit);
        }
    }
    return units;
}

// Breaks units into lines at `fontSize`; maxWidth <= 0 means no wrapping.
Measure BreakLines(const std::vector<Unit>& units, float fontSize, float maxWidth, float lineSpacing,
                   const FaceMetrics& baseMetrics) {
    Measure measure;
    const size_t count = units.size();
    size_t begin = 0;
    // Each pass makes one line [begin, end) and finds `next`, where the following one starts; the
    // gap between them holds what the break swallows. Running out of units leaves `next` at count,
    // which marks the last line.
    for (;;) {
        float x = 0.0f;
        size_t end = count;
        size_t next = count;
        bool hardBreak = false;
        size_t breakEnd = 0, breakNext = 0;
        bool canBreak = false;
        for (size_t i = begin; i < count; ++i) {
            const Unit& unit = units[i];
            if (unit.Kind == UnitKind::Newline) {
                end = i;
                next = i + 1;
                hardBreak = true;
                break;
            }
            const float step = ((i > begin ? unit.Kern : 0.0f) + unit.Advance) * fontSize;
            if (unit.Kind == UnitKind::Space) {
                // A space is where a line may end; the spaces there vanish into the wrap.
                if (i > begin) {
                    canBreak = true;
                    breakEnd = i;
                    breakNext = i + 1;
                }
                x += step;
                continue;
            }
            // The first unit of a line is accepted whatever its width, so each wrapped line takes
            // at least one unit and the loop ends even in a box narrower than a glyph.
            if (maxWidth > 0.0f && i > begin && x + step > maxWidth + kFitSlack) {
                if (canBreak) {
                    end = breakEnd;
                    next = breakNext;
                } else {
                    end = next = i;  // a word longer than the line breaks where it overflows
                }
                break;
            }
            x += step;
            if (unit.Kind == UnitKind::BreakAfter && i + 1 < count) {
                canBreak = true;
                // With 5-wide glyphs and a width of 20, "ab-cd" reaches 15 after the hyphen and
                // sets the break at 3; `d` would reach 25, so the line is "ab-" and "cd" starts
                // the next.
                breakEnd = breakNext = i + 1;
            }
        }
        // Spaces after a forced line end are kept, as they indent the new line.
        if (!hardBreak && next < count) {
            while (next < count && units[next].Kind == UnitKind::Space) {
                ++next;
            }
        }
        while (end > begin && units[end - 1].Kind == UnitKind::Space) {
            --end;
        }

        Line line;
        line.Begin = begin;
        line.End = end;
        float natural = 0.0f;
        for (size_t i = begin; i < end; ++i) {
            const Unit& unit = units[i];
            line.Width += ((i > begin ? unit.Kern : 0.0f) + unit.Advance) * fontSize;
            line.Ascent = std::max(line.Ascent, unit.Ascent * fontSize);
            line.Descent = std::max(line.Descent, unit.Descent * fontSize);
            natural = std::max(natural, unit.LineHeight * fontSize);
        }
        if (end == begin) {
            // An empty line is as tall as the style at its end (or the label's own).
            const bool hasEnd = begin < count;
            // Here units[begin] is the line end itself or the first of a run of spaces; the base
            // metrics serve when no unit is left, as after a final newline.
            line.Ascent = (hasEnd ? units[begin].Ascent : baseMetrics.Ascent) * fontSize;
            line.Descent = (hasEnd ? units[begin].Descent : baseMetrics.Descent) * fontSize;
            natural = hasEnd ? units[begin].LineHeight * fontSize
                             : (baseMetrics.Ascent + baseMetrics.Descent + baseMetrics.LineGap) * fontSize;
        }
        line.Height = std::max(natural, line.Ascent + line.Descent) * lineSpacing;
        measure.Width = std::max(measure.Width, line.Width);
        measure.Height += line.Height;
        measure.Lines.push_back(line);
        // A forced break at the very end goes round once more, so "a\n" gives two lines, the
        // second empty.
        if (next >= count && !hardBreak) {
            break;
        }
        begin = next;
    }
    return measure;
}

// A box side of zero or less sets no limit in that direction.
bool Fits(const Measure& measure, const TextSettings& settings) {
    return (settings.Box.x <= 0.0f || measure.Width <= settings.Box.x + kFitSlack) &&
           (settings.Box.y <= 0.0f || measure.Height <= settings.Box.y + kFitSlack);
}

float AlignFactor(HorizontalAlign align) {
    return align == HorizontalAlign::Left ? 0.0f : align == HorizontalAlign::Center ? 0.5f : 1.0f;
}

float AlignFactor(VerticalAlign align) {
    return align == VerticalAlign::Top ? 0.0f : align == VerticalAlign::Middle ? 0.5f : 1.0f;
}

}  // namespace

TextLayout FontAtlas::Layout(std::string_view richText, const TextSettings& settings) {
    TextLayout layout;
    layout.FontSize = settings.FontSize;
    // The negated comparison also catches NaN, for which `>` is false.
    if (!(settings.FontSize > 0.0f) || !std::isfinite(settings.FontSize) || richText.empty()) {
        return layout;
    }
    AtlasState& state = *_state;
    const std::vector<Unit> units = MakeUnits(state, richText, settings);
    const FaceMetrics& baseMetrics = state.Metrics(settings.Style);
    const float maxWidth = settings.Wrap ? settings.Box.x : 0.0f;
    const float lineSpacing =
        std::isfinite(settings.LineSpacing) ? std::max(settings.LineSpacing, 0.0f) : 1.0f;

    float fontSize = settings.FontSize;
    Measure measure = BreakLines(units, fontSize, maxWidth, lineSpacing, baseMetrics);
    if (settings.ShrinkToFit && !Fits(measure, settings)) {
        // The largest size from a third up that fits; the third when nothing does.
        float low = settings.FontSize / 3.0f;
        float high = settings.FontSize;
        Measure lowMeasure = BreakLines(units, low, maxWidth, lineSpacing, baseMetrics);
        if (Fits(lowMeasure, settings)) {
            // Halving keeps a size that fits in `low`, with its measure in lowMeasure, and one
            // that does not in `high`. From 30 the search spans 10 to 30 and tries 20 first; ten
            // steps narrow the 20 between them to about 0.02.
            for (int step = 0; step < 10; ++step) {
                const float middle = 0.5f * (low + high);
                Measure tried = BreakLines(units, middle, maxWidth, lineSpacing, baseMetrics);
                if (Fits(tried, settings)) {
                    low = middle;
                    lowMeasure = std::move(tried);
                } else {
                    high = middle;
                }
            }
        }
        fontSize = low;
        measure = std::move(lowMeasure);
    }

    layout.FontSize = fontSize;
    layout.Lines = static_cast<int>(measure.Lines.size());
    layout.Size = {measure.Width, measure.Height};
    layout.Quads.reserve(units.size());

    const engine::Image& pixels = state.Pixels();
    const float uScale = 1.0f / static_cast<float>(pixels.Width);
    const float vScale = 1.0f / static_cast<float>(pixels.Height);
    // The free space may be negative. With Box.y 100 and a height of 40, Middle starts at 30; with
    // Box.y 0 it starts at -20, centring the text on the origin.
    float top = (settings.Box.y - measure.Height) * AlignFactor(settings.Vertical);
    for (const Line& line : measure.Lines) {
        // Spacing beyond ascent and descent is split evenly above and below. A slot of 33 with
        // ascent 16 and descent 4 has 13 spare, so the baseline lies 6.5 + 16 = 22.5 below the
        // top.
        const float baseline = top + 0.5f * (line.Height - line.Ascent - line.Descent) + line.Ascent;
        float pen = (settings.Box.x - line.Width) * AlignFactor(settings.Horizontal);
        for (size_t i = line.Begin; i < line.End; ++i) {
            const Unit& unit = units[i];
            // Must match the width sum in BreakLines, or alignment would work from a wrong width.
            if (i > line.Begin) {
                pen += unit.Kern * fontSize;
            }
            if (unit.Kind == UnitKind::Sprite) {
                const float side = unit.Advance * fontSize;
                layout.Quads.push_back(TextQuad{
                    {pen, baseline - unit.Ascent * fontSize, side, side}, {}, unit.Tint, unit.Sprite});
            } else if (unit.Glyph != AtlasState::kNone) {
                const GlyphRecord& glyph = state.Record(unit.Glyph);
                // A glyph with no width gets no quad, yet its advance still moves the pen.
                if (glyph.Width > 0.0f) {
                    const float size = unit.Scale * fontSize;
                    TextQuad quad;
                    quad.Box = {pen + glyph.OffsetX * size, baseline + glyph.OffsetY * size,
                                glyph.Width * size, glyph.Height * size};
                    quad.UV = {glyph.PixelX * uScale, glyph.PixelY * vScale, glyph.PixelWidth * uScale,
                               glyph.PixelHeight * vScale};
                    quad.Tint = unit.Tint;
                    layout.Quads.push_back(quad);
                }
            }
            pen += unit.Advance * fontSize;
        }
        top += line.Height;
    }
    return layout;
}

}  // namespace engine::text
