#pragma once
// The debug console: an in-game panel of named actions (the game's cheats, time-scale switches ...) grouped
// by category and ordered by a sort priority. Parts of the game own options containers and add them to the
// one console of the engine; the panel opens with the backquote key or from the game's debug screen.
//
// The engine module (attached to every engine) makes the console, sets it as the scene service
// `scene.GetService<engine::console::DebugConsole>()`, toggles it on backquote, answers `get console` and,
// when a window session has a renderer, draws the panel with Dear ImGui as a screen overlay. Headless runs
// keep the options, Run and `get console`; nothing is drawn.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::console {

/// One named action of the console.
struct Option {
    /// Unique within the process and growing in the order options are added, so ties keep that order.
    int Id = 0;
    std::string Name;
    std::string Category;
    int SortPriority = 0;
    std::function<void()> Action;
};

/// A group of options one part of the game owns; added to and removed from the console as a whole.
class OptionsContainer {
public:
    /// Adds an option; returns its id (unique within the process).
    int AddOption(std::string name, std::string category, int sortPriority, std::function<void()> action);
    /// Removes the option of that id; false when there is none.
    bool RemoveOption(int id);
    /// Removes every option of that name; returns how many went.
    size_t RemoveOption(std::string_view name);
    /// The options in the order they were added.
    const std::vector<Option>& Options() const { return _options; }

private:
    std::vector<Option> _options;
};

/// The console of one engine: its containers, the open flag, and running options by name.
class DebugConsole {
public:
    /// Adds a container (once; adding it again does nothing). The console shares its ownership.
    void AddContainer(std::shared_ptr<OptionsContainer> container);
    /// Removes a container; its options leave the console.
    void RemoveContainer(const OptionsContainer& container);
    /// Every option of every container, by category, then sort priority, then the order they were added.
    std::vector<Option> Options() const;

    /// Runs the first option (in Options() order) of that name. False with *error when there is none or its
    /// action threw; a throwing action is also logged as an error naming the option.
    bool Run(std::string_view name, std::string* error = nullptr);
    /// Runs an option's action, logging a throw as an error naming the option; false when it threw.
    static bool RunOption(const Option& option, std::string* error = nullptr);

    bool IsOpen() const { return _open; }
    void SetOpen(bool open) { _open = open; }
    void Toggle() { _open = !_open; }

private:
    std::vector<std::shared_ptr<OptionsContainer>> _containers;
    bool _open = false;
};

}  // namespace engine::console
