#pragma once
// Where a JSON text stops reading: the members and elements leading to the value that failed, so an error can
// name the field instead of a byte offset.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The place in a JSON text where reading it failed, and why.
struct JsonErrorPlace {
    /// An object or array the failed value lies in, from the top value inwards.
    struct Container {
        bool IsArray = false;
        /// Objects: the member being read when the text failed ("" before the first key).
        std::string Key;
        /// Arrays: the element being read.
        size_t Index = 0;
        /// Objects: their "name" and "type" string members, when read before the failure.
        std::string Name;
        std::string Type;
    };
    std::vector<Container> Path;
    /// 1-based line and column of the token that failed.
    size_t Line = 1;
    size_t Column = 1;
    /// The parser's message; for a number past the range of a double, "the number 1e400 is past the range of
    /// a double".
    std::string What;
};

/// Reads `text` once more, building nothing, to find where it fails; nothing when it reads cleanly.
std::optional<JsonErrorPlace> FindJsonError(std::string_view text);

}  // namespace engine
