/*
 * Splits markup into runs of text or sprites, each with its colour, weight and scale. The parser
 * scans for '<', and a recognised tag first emits the text before it in the old style and then
 * changes the state: a stack for colours, one for scales and a depth for bold. Anything that is
 * not a valid tag stays in the text as written, and tags left open last to the end.
 */
#include "engine/text/RichText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "engine/text/Text.h"

namespace engine::text {

namespace {

// A tag's colour keeps the base colour's alpha as a factor, so a label fading out fades its coloured words.
Color WithBaseAlpha(Color c, const Color& base) {
    // Multiplying by the base alpha, not the current one, keeps nested tags from fading twice:
    // base 0.5 and tag 0.8 give 0.4 at any depth.
    c.a *= base.a;
    return c;
}

std::optional<float> ParseNumber(std::string_view text) {
    // Signs are refused up front because from_chars would accept a leading minus.
    if (text.empty() || text.front() == '+' || text.front() == '-') {
        return std::nullopt;
    }
    float value = 0.0f;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up, so "12x" fails; isfinite drops "inf" and "nan", which
    // from_chars can parse.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::optional<int> ParseIndex(std::string_view text) {
    int value = 0;
    // Without a minus sign the index cannot be negative, which leaves -1 free to mark a text run.
    if (text.empty() || text.front() == '+' || text.front() == '-') {
        return std::nullopt;
    }
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

class Parser {
public:
    Parser(std::string_view markup, const Color& baseColor, bool baseBold, float baseSize)
        : _markup(markup), _baseColor(baseColor), _baseBold(baseBold), _baseSize(baseSize) {}

    // Good for one call per parser, since the runs are moved out and the style state is not reset.
    std::vector<RichRun> Run() {
        size_t textStart = 0;
        size_t pos = 0;
        while (pos < _markup.size()) {
            if (_markup[pos] != '<') {
                ++pos;
                continue;
            }
            const size_t close = _markup.find('>', pos + 1);
            if (close == std::string_view::npos) {
                break;  // no tag can end: the rest is text
            }
            const std::string_view body = _markup.substr(pos + 1, close - pos - 1);
            // Text before the tag belongs to the style in force before the tag applies.
            const std::string_view before = _markup.substr(textStart, pos - textStart);
            if (ApplyTag(body, before)) {
                pos = close + 1;
                textStart = pos;
            } else {
                // In "a<b<b>c" the first '<' yields the body "b<b", which is no tag. The scan goes
                // on to the second '<', whose body "b" is one, and "a<b" is emitted as text.
                ++pos;  // not a tag: '<' is text, and a tag may still start after it
            }
        }
        Emit(_markup.substr(textStart));
        return std::move(_runs);
    }

private:
    Color CurrentColor() const { return _colors.empty() ? _baseColor : _colors.back(); }
    // A base that is bold stays bold: closing tags only lower the depth that opening tags raised.
    bool CurrentBold() const { return _baseBold || _boldDepth > 0; }
    float CurrentScale() const { return _scales.empty() ? 1.0f : _scales.back(); }

    void Emit(std::string_view text) {
        if (text.empty()) {
            return;
        }
        RichRun run{text, CurrentColor(), CurrentBold(), CurrentScale(), -1};
        // Consecutive text in the same style is one run (e.g. "a<b" where '<' turned out to be text).
        if (!_runs.empty()) {
            RichRun& last = _runs.back();
            if (last.Sprite < 0 && last.Text.data() + last.Text.size() == text.data() &&
                last.Tint == run.Tint && last.Bold == run.Bold && last.Scale == run.Scale) {
                last.Text = std::string_view(last.Text.data(), last.Text.size() + text.size());
                return;
            }
        }
        _runs.push_back(run);
    }

    // Applies the tag if it is well formed (emitting `before` first); false leaves everything as it was.
    bool ApplyTag(std::string_view body, std::string_view before) {
        // Each branch checks everything before it calls Emit, because Run keeps the text pending
        // after a false and would otherwise emit it twice.
        const size_t equals = body.find('=');
        const std::string_view name = body.substr(0, equals);
        const std::string_view value =
            equals == std::string_view::npos ? std::string_view() : body.substr(equals + 1);
        const bool hasValue = equals != std::string_view::npos;

        if (name == "b" && !hasValue) {
            Emit(before);
            ++_boldDepth;
            return true;
        }
        if (name == "/b" && !hasValue) {
            // A closing tag with nothing open is refused and so shows up as text; colour and size
            // do the same.
            if (_boldDepth == 0) {
                return false;
            }
            Emit(before);
            --_boldDepth;
            return true;
        }
        if (name == "color" && hasValue) {
            Color c;
            if (!ParseHexColor(value, c) && !NamedColor(value, c)) {
                return false;
            }
            Emit(before);
            _colors.push_back(WithBaseAlpha(c, _baseColor));
            return true;
        }
        if (name == "/color" && !hasValue) {
            if (_colors.empty()) {
                return false;
            }
            Emit(before);
            _colors.pop_back();
            return true;
        }
        if (name == "size" && hasValue) {
            float scale = 0.0f;
            if (!value.empty() && value.back() == '%') {
                const auto percent = ParseNumber(value.substr(0, value.size() - 1));
                if (!percent || *percent <= 0.0f) {
                    return false;
                }
                // Percentages build on the enclosing size: 150% inside 200% gives 2 * 150 / 100 =
                // 3, before clamping.
                scale = CurrentScale() * *percent / 100.0f;
            } else {
                const auto size = ParseNumber(value);
                if (!size || *size <= 0.0f) {
                    return false;
                }
                // A plain number ignores the enclosing size: 30 with a base size of 20 gives 1.5
                // at any depth. A base of zero or less falls back to 1 and avoids the division.
                scale = _baseSize > 0.0f ? *size / _baseSize : 1.0f;
            }
            Emit(before);
            // The clamped value is what goes on the stack, so nested percentages start from the
            // limited scale.
            _scales.push_back(std::clamp(scale, kMinRichTextScale, kMaxRichTextScale));
            return true;
        }
        if (name == "/size" && !hasValue) {
            if (_scales.empty()) {
                return false;
            }
            Emit(before);
            _scales.pop_back();
            return true;
        }
        if (name == "sprite" && hasValue) {
            const auto index = ParseIndex(value);
            if (!index) {
                return false;
            }
            Emit(before);
            // Sprites are tinted white with the base alpha, so colour tags do not affect them,
            // while bold and scale carry over.
            _runs.push_back(RichRun{
                {}, WithBaseAlpha(Color{1, 1, 1, 1}, _baseColor), CurrentBold(), CurrentScale(), *index});
            return true;
        }
        return false;
    }

    std::string_view _markup;
    Color _baseColor;
    bool _baseBold;
    float _baseSize;
    std::vector<Color> _colors;
    std::vector<float> _scales;
    int _boldDepth = 0;
    std::vector<RichRun> _runs;
};

}  // namespace

bool NamedColor(std::string_view name, Color& out) {
    std::optional<Color> named = ParseNamedColor(name);
    // On failure out is left untouched.
    if (named) {
        out = *named;
    }
    return named.has_value();
}

// The runs' text points into markup, so the characters behind it must outlive the result.
std::vector<RichRun> ParseRichText(std::string_view markup, const Color& baseColor, bool baseBold,
                                   float baseSize) {
    return Parser(markup, baseColor, baseBold, baseSize).Run();
}

std::string PlainText(std::string_view richText) {
    std::string plain;
    plain.reserve(richText.size());
    // The base style is arbitrary here, as it does not decide which tags are recognised. Sprite
    // runs have empty text and add nothing, and refused tags remain in the output.
    for (const RichRun& run : ParseRichText(richText, Color{}, false, 1.0f)) {
        plain.append(run.Text);
    }
    return plain;
}

}  // namespace engine::text
