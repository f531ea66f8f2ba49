#pragma once
// Development tools in one service: the game's options on the debug console (cheats and time-scale
// switches), and formatted log lines — information, errors and warnings in the game's colour tags, system
// start-up lines and entity dumps. Created once at start and handed to the systems that use it.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/console/Console.h"
#include "engine/ecs/Ecs.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/SceneObject.h"

namespace game {

/// The game's debug-console options and development logging in fixed formats.
class DebugService {
public:
    /// Makes the options container; it joins `console` when one is given (the engine's console), and leaves
    /// it again when the service goes.
    explicit DebugService(engine::console::DebugConsole* console = nullptr);
    ~DebugService();
    DebugService(const DebugService&) = delete;
    DebugService& operator=(const DebugService&) = delete;

    /// Adds a named action to the console, category "Default", sort priority 0.
    void AddOptionToDebugConsole(std::string name, std::function<void()> action);
    /// Takes the game's container, and with it every option added here, off the console.
    void RemoveAllOptionsFromDebugConsole();
    /// The game's options container.
    const engine::console::OptionsContainer& Options() const { return *_options; }

    /// "<color=white><b>text</b></color>" (info).
    void Log(std::string_view text) const;
    /// "<color=purple><b>text</b></color>" in capitals, tags included (info).
    void LogCurrentDebug(std::string_view text) const;
    /// "<color=red><b>text</b></color>" (error).
    void LogError(std::string_view text) const;
    /// "MyError: <color=yellow><b>text</b></color>" (info).
    void LogMyWarning(std::string_view text) const;
    /// "<color=warning><b>text</b></color>" (warning).
    void LogWarning(std::string_view text) const;
    /// Does nothing; systems mark their work with it.
    template <class System>
    void LogSystemWork(const System&) const {}
    template <class System>
    void LogSystemWork(const System&, std::string_view) const {}
    /// "<color=green><b>SystemName</b></color>" (info).
    template <class System>
    void LogSystemInit(const System& system) const {
        LogSystemInitNamed(engine::ReadableTypeName(typeid(system)));
    }
    void LogSystemInitNamed(std::string_view systemName) const;
    /// The text (info); the engine's log has no object context, so the object is not written.
    void LogWithGo(std::string_view text, const engine::SceneObject& object) const;
    /// "text A:B:" with the entity's component types (info).
    void LogWithEcsInfo(std::string_view text, engine::ecs::Entity entity) const;
    /// "text [ObjectName] A:B:" (info).
    void LogWithGoAndEcsInfo(std::string_view text, const engine::SceneObject& object,
                             engine::ecs::Entity entity) const;

    /// The entity's component types, each followed by ':' ("" for a dead entity).
    static std::string ComponentList(engine::ecs::Entity entity);

private:
    engine::console::DebugConsole* _console = nullptr;
    std::shared_ptr<engine::console::OptionsContainer> _options;
};

}  // namespace game
