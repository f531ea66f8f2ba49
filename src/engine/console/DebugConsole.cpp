/*
 * Gathers options from shared containers into one sorted list, built afresh for each request, and
 * runs them. Running by name searches such a list and hands the first match to RunOption.
 * RunOption turns anything an action throws into a logged error, a false result and, if asked for,
 * an error text.
 */
#include <algorithm>
#include <exception>
#include <tuple>

#include "engine/console/Console.h"
#include "engine/log/Log.h"

namespace engine::console {

void DebugConsole::AddContainer(std::shared_ptr<OptionsContainer> container) {
    if (!container) {
        return;
    }
    for (const auto& c : _containers) {
        // Containers are compared by pointer, so adding the same one twice does not double its
        // options.
        if (c == container) {
            return;
        }
    }
    _containers.push_back(std::move(container));
}

void DebugConsole::RemoveContainer(const OptionsContainer& container) {
    std::erase_if(_containers, [&](const auto& c) { return c.get() == &container; });
}

std::vector<Option> DebugConsole::Options() const {
    std::vector<Option> all;
    for (const auto& c : _containers) {
        all.insert(all.end(), c->Options().begin(), c->Options().end());
    }
    // The id comes last as a tie-breaker: ids grow as options are added, so equal category and
    // priority keep that order, even across containers.
    std::sort(all.begin(), all.end(), [](const Option& a, const Option& b) {
        return std::tie(a.Category, a.SortPriority, a.Id) < std::tie(b.Category, b.SortPriority, b.Id);
    });
    return all;
}

bool DebugConsole::Run(std::string_view name, std::string* error) {
    // A copy: the action may remove its own option or container.
    for (const Option& option : Options()) {
        if (option.Name == name) {
            return RunOption(option, error);
        }
    }
    if (error) {
        *error = "no console option named '" + std::string(name) + "'";
    }
    return false;
}

bool DebugConsole::RunOption(const Option& option, std::string* error) {
    std::string what;
    try {
        // An option without an action does nothing and counts as a success.
        if (option.Action) {
            option.Action();
        }
        return true;
    } catch (const std::exception& e) {
        what = "console option '" + option.Name + "' failed: " + e.what();
    } catch (...) {
        what = "console option '" + option.Name + "' failed with an unknown exception";
    }
    Log::Error(what);
    if (error) {
        *error = what;
    }
    return false;
}

}  // namespace engine::console
