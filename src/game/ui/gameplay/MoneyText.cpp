/*
 * Turns money amounts into label text and back, and animates a label when its amount changes.
 * CountUp ties the rest together: Parse reads the start value from the label, Format writes each
 * step of the tween, and Pulse runs last. The label's own text is the only record of the number
 * shown, so what Format writes must stay readable by Parse.
 */
#include "game/ui/gameplay/MoneyText.h"

#include <charconv>
#include <cmath>
#include <memory>

#include "engine/tween/Tween.h"
#include "engine/ui/Ui.h"

namespace game::MoneyText {
namespace {

constexpr float kCountUpSeconds = 0.3f;

}  // namespace

std::string Format(double amount) {
    double rounded = std::round(amount);
    if (rounded == 0) {
        rounded = 0;  // no "-0"
    }
    // to_chars writes no terminator, so the string is built from the range it filled. A number too
    // long for 64 characters makes it report an error, and the text becomes "0".
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof(buffer), rounded, std::chars_format::fixed, 0);
    return error == std::errc() ? std::string(buffer, end) : std::string("0");
}

double Parse(std::string_view text) {
    std::string digits;
    digits.reserve(text.size());
    for (char c : text) {
        if (c != ',') {
            digits.push_back(c);
        }
    }
    size_t first = digits.find_first_not_of(" \t");
    size_t last = digits.find_last_not_of(" \t");
    if (first == std::string::npos) {
        return 0;
    }
    const char* begin = digits.data() + first;
    const char* end = digits.data() + last + 1;
    // from_chars does not accept a leading plus, so it is skipped by hand.
    if (*begin == '+') {
        ++begin;
    }
    double value = 0;
    auto [stop, error] = std::from_chars(begin, end, value);
    // The whole trimmed text has to be a number: "12a" stops early and gives 0, and "inf" parses
    // but is not finite.
    if (error != std::errc() || stop != end || !std::isfinite(value)) {
        return 0;
    }
    return value;
}

void Pulse(engine::ui::Label& label) {
    auto* tweens = engine::tween::SceneTweens(label.GetObject());
    if (!tweens) {
        return;
    }
    engine::Transform& transform = label.GetTransform();
    // Put the last pulse back to the label's own size before the next one starts from it.
    tweens->ResetTweensOf(transform);
    tweens->PunchScale(transform, glm::vec3(0.5f), 0.15f, 2, 0.5f);
}

void CountUp(engine::ui::Label& label, engine::tween::Tween& countUp, double amount) {
    const double start = Parse(label.PlainText());
    if (auto* tweens = engine::tween::SceneTweens(label.GetObject())) {
        // The running count has to end first, or two tweens would write to the same label.
        countUp.Kill();
        // Getter and setter share this value and keep it alive after CountUp returns.
        auto value = std::make_shared<double>(start);
        countUp = tweens
                      ->To<double>([value] { return *value; },
                                   [value, &label](double v) {
                                       *value = v;
                                       label.SetText(Format(v));
                                   },
                                   amount, kCountUpSeconds)
                      .SetEase(engine::tween::Ease::OutQuad)
                      .SetLink(label);
    } else {
        label.SetText(Format(amount));
    }
    Pulse(label);
}

}  // namespace game::MoneyText
