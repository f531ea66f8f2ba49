/*
 * Stateless helpers that turn numbers and durations into display text, along with small
 * conversions for layers, rigid bodies, strings, integer sequences and rotations. Abbreviated
 * amounts go through Format, which picks a scale, a suffix and a format, then hands the scaled
 * value to FormatNumber. FormatNumber has ParseFormat read the format and rounds on a string of
 * decimal digits, using IncrementDigits for the carry. Formats that cannot be parsed and text
 * without a usable number raise exceptions, while most other edge cases return a fixed result.
 */
#include "game/core/Utility.h"

#include <fmt/format.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/physics/Physics.h"
#include "engine/storage/Storage.h"

namespace game {
namespace {

struct NumericFormat {
    int Decimals = 0;
    bool Groups = true;
};

// Accepts N (grouped) or F (ungrouped) in either case, with an optional count of decimals; a bare
// letter means two.
NumericFormat ParseFormat(std::string_view format) {
    if (format.empty() || (format[0] != 'N' && format[0] != 'n' && format[0] != 'F' && format[0] != 'f')) {
        throw std::invalid_argument("unsupported number format '" + std::string(format) + "'");
    }
    NumericFormat parsed;
    parsed.Groups = format[0] == 'N' || format[0] == 'n';
    if (format.size() == 1) {
        parsed.Decimals = 2;
        return parsed;
    }
    auto [end, ec] = std::from_chars(format.data() + 1, format.data() + format.size(), parsed.Decimals);
    // The count must use up the rest of the text, so "N2x" is refused, and so is "N16".
    if (ec != std::errc() || end != format.data() + format.size() || parsed.Decimals > 15) {
        throw std::invalid_argument("unsupported number format '" + std::string(format) + "'");
    }
    return parsed;
}

// Adds one unit in the last place of a string of decimal digits, carrying to the left.
void IncrementDigits(std::string& digits) {
    for (size_t i = digits.size(); i-- > 0;) {
        if (digits[i] == '9') {
            digits[i] = '0';
        } else {
            ++digits[i];
            return;
        }
    }
    // Reached only when each digit was a nine: "999" has become "000" and grows to "1000".
    digits.insert(digits.begin(), '1');
}

}  // namespace

std::string Utility::GetDataPath() {
    return engine::Storage::Join(engine::Storage::DataFolder(), std::string(SaveDataPathName));
}

std::string Utility::FormatNumber(double value, std::string_view format) {
    NumericFormat f = ParseFormat(format);
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-Infinity" : "Infinity";
    }
    // Twenty digits beyond the ones we keep decide the rounding: halves go away from zero.
    std::string exact = fmt::format("{:.{}f}", std::fabs(value), f.Decimals + 20);
    size_t point = exact.find('.');
    // Drops the point so that a carry can run from the decimals into the integer part. With "N0",
    // 999.5 gives "999", the next digit 5 raises it to "1000", and the result is "1,000".
    std::string digits = exact.substr(0, point) + exact.substr(point + 1, static_cast<size_t>(f.Decimals));
    if (exact[point + 1 + static_cast<size_t>(f.Decimals)] >= '5') {
        IncrementDigits(digits);
    }
    // Split from the right, because a carry may have lengthened the integer part.
    std::string integer = digits.substr(0, digits.size() - static_cast<size_t>(f.Decimals));
    std::string fraction = digits.substr(digits.size() - static_cast<size_t>(f.Decimals));

    std::string out;
    // A value that rounds to zero loses its sign: -0.001 with "N2" gives "0.00".
    bool isZero = digits.find_first_not_of('0') == std::string::npos;
    if (value < 0 && !isZero) {
        out.push_back('-');
    }
    for (size_t i = 0; i < integer.size(); ++i) {
        if (f.Groups && i > 0 && (integer.size() - i) % 3 == 0) {
            out.push_back(',');
        }
        out.push_back(integer[i]);
    }
    if (!fraction.empty()) {
        out.push_back('.');
        out += fraction;
    }
    return out;
}

std::string Utility::Format(double target, std::string_view lowDecimalFormat, double maxValue,
                            double minValue, bool isIgnoreLowDecWhenLessThanMinValue, bool isAuto) {
    std::string_view format = lowDecimalFormat;
    std::string_view suffix;
    if (target >= maxValue) {
        target /= 1000;
        size_t i = 1;
        // Bounded by the suffix table, so an endless value (or a threshold of 0) ends with the empty result.
        while (i < shortNotation.size() && std::rint(static_cast<float>(target)) >= minValue) {
            target /= 1000;
            ++i;
        }
        // Fewer integer digits get more decimals: 1.234 shows as 1.23, 12.34 as 12.3 and 123.4 as
        // 123.
        if (isAuto) {
            size_t length = std::to_string(static_cast<long long>(std::trunc(target))).size();
            format = length == 3 ? "N0" : length == 2 ? "N1" : (length == 4 || length == 5) ? "N0" : "N2";
        }
        if (i >= shortNotation.size()) {
            return "";
        }
        // Zero is left out, so it keeps the caller's decimals.
        suffix = shortNotation[i];
    } else if (isIgnoreLowDecWhenLessThanMinValue && target != 0 && -minValue < target && target < minValue) {
        format = "N0";
    }
    return FormatNumber(target, format) + std::string(suffix);
}

std::string Utility::ConvertToTime(float seconds) {
    // The span is taken to the millisecond, as a time span made from seconds is.
    if (!(seconds > 0)) {
        return "00:00";
    }
    long long milliseconds = std::llround(static_cast<double>(seconds) * 1000.0);
    // Whole seconds are cut, not rounded: 59.999 gives "00:59", but 59.9996 first becomes 60000 ms
    // and gives "01:00". Hours do not wrap into days.
    long long totalSeconds = milliseconds / 1000;
    long long hours = totalSeconds / 3600;
    long long minutes = (totalSeconds / 60) % 60;
    long long secs = totalSeconds % 60;
    if (hours >= 1) {
        return fmt::format("{}:{:02}:{:02}", hours, minutes, secs);
    }
    return fmt::format("{:02}:{:02}", minutes, secs);
}

// Index of a single-bit mask's layer, so 256 gives 8; an empty mask gives -1.
int Utility::ToLayer(uint32_t layerMask) {
    if (layerMask == 0) {
        return -1;
    }
    return static_cast<int>(std::log2(static_cast<float>(layerMask)));
}

void Utility::ResetRigibodyVelocity(engine::Rigidbody& body) {
    body.SetVelocity(glm::vec3(0));
    body.SetAngularVelocity(glm::vec3(0));
}

// Reads the first run of digits and ignores any sign: "a-12b3" gives 12.
int Utility::GetNumberFromString(std::string_view text) {
    size_t start = 0;
    while (start < text.size() && !std::isdigit(static_cast<unsigned char>(text[start]))) {
        ++start;
    }
    size_t end = start;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) {
        ++end;
    }
    if (start == end) {
        throw std::invalid_argument("no number in '" + std::string(text) + "'");
    }
    int value = 0;
    auto [ptr, ec] = std::from_chars(text.data() + start, text.data() + end, value);
    if (ec == std::errc::result_out_of_range) {
        throw std::out_of_range("the number in '" + std::string(text) + "' does not fit an int");
    }
    return value;
}

// Cuts toward zero, so -1.239 with two digits gives -1.23, then narrows to float precision.
double Utility::Truncate2(double value, int digits) {
    double scale = std::pow(10.0, digits);
    return static_cast<double>(static_cast<float>(std::trunc(value * scale) / scale));
}

// Keeps the leading `digits` digits of the integer part: 12345 with 2 is divided by 1000, rounded
// to 12 and returned as 12000. Numbers with no more integer digits than that keep their fraction
// too.
double Utility::RoundToX(double num, int digits) {
    // Zero, negative and non-finite numbers have no integer digit count and stay as they are.
    if (!(num > 0) || std::isinf(num)) {
        return num;
    }
    int integerDigits = static_cast<int>(std::floor(std::log10(num)) + 1);
    if (digits >= integerDigits) {
        return num;
    }
    double c = static_cast<float>(std::pow(10.0, integerDigits - digits));
    return std::nearbyint(num / c) * c;
}

// Unsigned arithmetic keeps overflow defined; results fit the return type up to n = 92.
int64_t Utility::Fib(int n) {
    if (n <= 0) {
        return 0;
    }
    uint64_t previous = 0;
    uint64_t current = 1;
    for (int i = 1; i < n; ++i) {
        uint64_t next = previous + current;
        previous = current;
        current = next;
    }
    return static_cast<int64_t>(current);
}

// Anything below 2 gives 1; results fit up to x = 20.
int64_t Utility::Fac(int x) {
    uint64_t result = 1;
    for (int i = 2; i <= x; ++i) {
        result *= static_cast<uint64_t>(i);
    }
    return static_cast<int64_t>(result);
}

// Expects unit quaternions. The absolute value makes q and -q, which are the same rotation,
// compare as equal. The range applies to one minus the cosine of half the angle between them, so
// 0.01 allows about 16 degrees.
bool Utility::ApproximatelyQuaternions(const glm::quat& a, const glm::quat& b, float acceptableRange) {
    return 1.0f - std::fabs(glm::dot(a, b)) < acceptableRange;
}

}  // namespace game
