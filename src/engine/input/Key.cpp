/*
 * Converts between Key values and the names scripts use. One table indexed by the enum value
 * serves both directions: KeyName reads an entry, and KeyFromName searches the entries after
 * trying its shorthands. A key added to the enum also needs an entry in the table, or its name
 * stays empty.
 */
#include "engine/input/Key.h"

#include <array>
#include <cctype>
#include <string>

namespace engine {
namespace {

constexpr int kKeyCount = static_cast<int>(Key::Count);

const std::array<std::string, kKeyCount>& Names() {
    // Built once on first use and kept until the program exits, so the views KeyName returns stay
    // valid.
    static const std::array<std::string, kKeyCount> names = [] {
        std::array<std::string, kKeyCount> n;
        n[0] = "Unknown";
        for (int i = 0; i < 26; ++i) {
            // Relies on A to Z being consecutive in the enum: i = 2 fills Key::C with "C". The
            // digit and F key loops need the same.
            n[static_cast<int>(Key::A) + i] = std::string(1, static_cast<char>('A' + i));
        }
        for (int i = 0; i < 10; ++i) {
            n[static_cast<int>(Key::Digit0) + i] = "Digit" + std::to_string(i);
        }
        for (int i = 0; i < 12; ++i) {
            n[static_cast<int>(Key::F1) + i] = "F" + std::to_string(i + 1);
        }
        auto set = [&n](Key k, const char* name) { n[static_cast<int>(k)] = name; };
        set(Key::Left, "Left");
        set(Key::Right, "Right");
        set(Key::Up, "Up");
        set(Key::Down, "Down");
        set(Key::Escape, "Escape");
        set(Key::Space, "Space");
        set(Key::Return, "Return");
        set(Key::Backquote, "Backquote");
        set(Key::Tab, "Tab");
        set(Key::Backspace, "Backspace");
        set(Key::Shift, "Shift");
        set(Key::Ctrl, "Ctrl");
        set(Key::Alt, "Alt");
        return n;
    }();
    return names;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        // std::tolower is undefined for negative values other than EOF, hence the casts.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string_view KeyName(Key key) {
    int index = static_cast<int>(key);
    if (index < 0 || index >= kKeyCount) {
        return Names()[0];
    }
    return Names()[index];
}

std::optional<Key> KeyFromName(std::string_view name) {
    // The table holds "Digit7", which a bare "7" would not match, so single digits are mapped
    // here.
    if (name.size() == 1 && std::isdigit(static_cast<unsigned char>(name[0]))) {
        return static_cast<Key>(static_cast<int>(Key::Digit0) + (name[0] - '0'));
    }
    if (EqualsIgnoreCase(name, "Enter")) {
        return Key::Return;
    }
    if (EqualsIgnoreCase(name, "Esc")) {
        return Key::Escape;
    }
    // Starts at 1, so the name "Unknown" yields nothing rather than Key::Unknown.
    for (int i = 1; i < kKeyCount; ++i) {
        if (EqualsIgnoreCase(name, Names()[i])) {
            return static_cast<Key>(i);
        }
    }
    return std::nullopt;
}

}  // namespace engine
