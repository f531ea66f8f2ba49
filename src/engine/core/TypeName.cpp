/*
 * Shortens a type's demangled name by copying it into an output string and, at each "::", cutting
 * the qualifier just written off the end, so one pass also shortens names inside template
 * arguments.
 */
#include "engine/core/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace engine {
namespace {

bool IsIdentifierChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Removes the qualifier that ends `out` (the part before a "::"): an identifier, optionally followed by a
// bracketed group, e.g. "Outer<int>", "TestBody()" or "(anonymous namespace)".
void DropTrailingQualifier(std::string& out) {
    // Several groups can follow one identifier, hence the loop: "Run<int>()" loses "()", then
    // "<int>", and the loop below takes "Run". Counting depth keeps nested brackets together.
    while (!out.empty() && (out.back() == ')' || out.back() == '>')) {
        char close = out.back();
        char open = close == ')' ? '(' : '<';
        int depth = 0;
        size_t i = out.size();
        while (i > 0) {
            --i;
            if (out[i] == close) {
                ++depth;
            } else if (out[i] == open && --depth == 0) {
                break;
            }
        }
        out.erase(i);
    }
    while (!out.empty() && IsIdentifierChar(out.back())) {
        out.pop_back();
    }
}

}  // namespace

std::string ReadableTypeName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so it must be released with free, not
    // delete.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    // If demangling fails, the raw type.name() goes through the same steps, so callers still get a
    // name.
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    std::string out;
    out.reserve(name.size());
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            DropTrailingQualifier(out);
            ++i;
            continue;
        }
        // "A<B<C> >" reads "A<B<C>>".
        if (name[i] == ' ' && !out.empty() && out.back() == '>' && i + 1 < name.size() &&
            name[i + 1] == '>') {
            continue;
        }
        out.push_back(name[i]);
    }
    return out;
}

}  // namespace engine
