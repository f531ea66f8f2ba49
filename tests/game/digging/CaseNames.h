#pragma once
// Test names for tables of cases: a case's description with everything but letters and digits turned into
// underscores, as GoogleTest wants them.

#include <cctype>
#include <string>

namespace game::testing {

inline std::string CaseName(const char* text) {
    std::string name = text;
    for (char& ch : name) {
        ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    }
    return name;
}

}  // namespace game::testing
