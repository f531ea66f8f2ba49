/*
 * Reads colours from text, either as hex digits after a # or as a name from a fixed table. Both
 * readers report text they do not know through their result and do not throw.
 */
#include "engine/core/Color.h"

namespace engine {

namespace {

struct NamedColorEntry {
    std::string_view Name;
    Color Value;
};

// Saved content names these, so their values stay as the content reader always read them; orange and grey
// are the markup's 0xFF8000 and 0x808080.
constexpr NamedColorEntry kNamedColors[] = {
    {"white", {1, 1, 1, 1}},
    {"black", {0, 0, 0, 1}},
    {"red", {1, 0, 0, 1}},
    {"green", {0, 1, 0, 1}},
    {"blue", {0, 0, 1, 1}},
    {"yellow", {1, 0.92f, 0.016f, 1}},
    {"orange", Color::FromHex(0xFF8000)},
    {"purple", Color::FromHex(0xA020F0)},
    {"grey", Color::FromHex(0x808080)},
    {"gray", Color::FromHex(0x808080)},
    {"cyan", {0, 1, 1, 1}},
    {"magenta", {1, 0, 1, 1}},
    {"clear", {0, 0, 0, 0}},
};

// Only A to Z in the first argument are folded, whatever the locale, so the second must already be
// lower case, as the table's names are.
bool SameLetters(std::string_view text, std::string_view lowerName) {
    if (text.size() != lowerName.size()) {
        return false;
    }
    for (size_t i = 0; i < text.size(); ++i) {
        char c = (text[i] >= 'A' && text[i] <= 'Z') ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
        if (c != lowerName[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool ParseHexColor(std::string_view text, Color& out) {
    // Seven characters are the # and six digits; nine add two digits of alpha.
    if (text.empty() || text.front() != '#' || (text.size() != 7 && text.size() != 9)) {
        return false;
    }
    unsigned v = 0;
    for (char c : text.substr(1)) {
        int d = (c >= '0' && c <= '9')   ? c - '0'
                : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                         : -1;
        if (d < 0) {
            return false;
        }
        // Each digit moves the value up four bits: after F, F, 8 it is 0xFF8. Eight digits fill 32
        // bits exactly.
        v = v * 16 + static_cast<unsigned>(d);
    }
    out = Color::FromHex(v, text.size() == 9);
    return true;
}

std::optional<Color> ParseNamedColor(std::string_view name) {
    for (const NamedColorEntry& entry : kNamedColors) {
        if (SameLetters(name, entry.Name)) {
            return entry.Value;
        }
    }
    return std::nullopt;
}

}  // namespace engine
