#pragma once
// The automation driver's command table. The engine registers its verbs and queries; the game adds its own
// (`get state`, `get player` ...) at start. A script line is "verb args..." or "get what args..."; every
// answer is one JSON object. docs/automation.md describes the protocol.

#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Json.h"

namespace engine {

/// A command that cannot be carried out; the driver answers {"ok": false, "error": what} and goes on.
class AutomationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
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
    /// Never throws: errors become {"ok": false, "error": ...}.
    std::optional<Json> Execute(const std::string& line);

    /// Splits a line into words; "double quoted" words may hold spaces.
    static std::vector<std::string> Split(const std::string& line);
    /// Argument helpers that throw AutomationError with a clear message.
    static double Number(const std::vector<std::string>& args, size_t index, const char* what);
    static std::string Word(const std::vector<std::string>& args, size_t index, const char* what);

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
