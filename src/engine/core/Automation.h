#pragma once
// The automation driver's command table. The engine registers its verbs and queries; the game adds its own
// (`get state`, `get player` ...) at start. A script line is "verb args..." or "get what args..."; every
// answer is one JSON object. docs/automation.md describes the protocol.

#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Json.h"

namespace engine {

/// A command that cannot be carried out; the driver answers {"ok": false, "error": what} and goes on. The
/// details' members join the answer (a pause whose save failed still says `paused`).
class AutomationError : public std::runtime_error {
public:
    explicit AutomationError(const std::string& what, Json details = Json())
        : std::runtime_error(what), _details(std::move(details)) {}
    const Json& Details() const { return _details; }

private:
    Json _details;
};

class Automation {
public:
    using Handler = std::function<Json(const std::vector<std::string>& args)>;

    /// A verb ("frames", "tap" ...). Its handler returns the answer's extra members.
    void AddVerb(std::string name, std::string help, Handler handler);
    /// A query for "get NAME".
    void AddQuery(std::string name, std::string help, Handler handler);
    void RemoveVerb(const std::string& name);
    void RemoveQuery(const std::string& name);

    /// Runs one script line. Returns the answer, or nothing for blank lines and comments (#).
    /// Never throws: errors become {"ok": false, "error": ...}. A line that is not valid UTF-8 is refused
    /// whole; its answer shows the line through EscapeBytes.
    std::optional<Json> Execute(const std::string& line);

    /// Splits a line into words; "double quoted" words may hold spaces.
    static std::vector<std::string> Split(const std::string& line);
    /// Argument helpers that throw AutomationError with a clear message.
    static double Number(const std::vector<std::string>& args, size_t index, const char* what);
    /// A number from `min` to `max`; the error names the range.
    static double Number(const std::vector<std::string>& args, size_t index, const char* what, double min,
                         double max);
    static std::string Word(const std::vector<std::string>& args, size_t index, const char* what);

    /// Whether the text is well-formed UTF-8 (no overlong forms, surrogates or code points past U+10FFFF).
    static bool IsValidUtf8(std::string_view text);
    /// The text with every byte that is not part of a well-formed UTF-8 sequence written as \xNN (two
    /// lower-case hex digits) and every backslash doubled, so the original bytes can be read back exactly.
    static std::string EscapeBytes(std::string_view text);

    std::vector<std::string> VerbNames() const;
    std::vector<std::string> QueryNames() const;

private:
    struct Entry {
        std::string Help;
        Handler Run;
    };
    std::map<std::string, Entry> _verbs;
    std::map<std::string, Entry> _queries;
};

}  // namespace engine
