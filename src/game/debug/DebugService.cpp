/*
 * Keeps the game's console options in one container and writes log lines in fixed formats. The
 * constructor attaches the container to the console and the destructor detaches it, so the options
 * live no longer on the console than this service does. The logging methods keep no state: they
 * wrap the text and pass it to the engine's log.
 */
#include "game/debug/DebugService.h"

#include <fmt/format.h>

#include <cctype>

#include "engine/log/Log.h"

namespace game {

DebugService::DebugService(engine::console::DebugConsole* console)
    : _console(console), _options(std::make_shared<engine::console::OptionsContainer>()) {
    // The container exists even without a console, so adding options works either way. The console
    // is not owned and must outlive this service unless the options are removed earlier.
    if (_console) {
        _console->AddContainer(_options);
    }
}

DebugService::~DebugService() {
    // The options call into systems and data that go with this service.
    RemoveAllOptionsFromDebugConsole();
}

void DebugService::AddOptionToDebugConsole(std::string name, std::function<void()> action) {
    _options->AddOption(std::move(name), "Default", 0, std::move(action));
}

void DebugService::RemoveAllOptionsFromDebugConsole() {
    if (_console) {
        _console->RemoveContainer(*_options);
        // Clearing the pointer makes a second call harmless, such as the destructor's after an
        // explicit removal. Options added later still enter the container but no longer reach the
        // console.
        _console = nullptr;
    }
}

void DebugService::Log(std::string_view text) const {
    // The text is passed as an argument, so braces in it are printed as they are and not read as
    // format fields.
    engine::Log::Info(fmt::format("<color=white><b>{}</b></color>", text));
}

void DebugService::LogCurrentDebug(std::string_view text) const {
    std::string line = fmt::format("<color=purple><b>{}</b></color>", text);
    for (char& c : line) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    engine::Log::Info(std::move(line));
}

void DebugService::LogError(std::string_view text) const {
    engine::Log::Error(fmt::format("<color=red><b>{}</b></color>", text));
}

void DebugService::LogMyWarning(std::string_view text) const {
    engine::Log::Info(fmt::format("MyError: <color=yellow><b>{}</b></color>", text));
}

void DebugService::LogWarning(std::string_view text) const {
    engine::Log::Warning(fmt::format("<color=warning><b>{}</b></color>", text));
}

void DebugService::LogSystemInitNamed(std::string_view systemName) const {
    engine::Log::Info(fmt::format("<color=green><b>{}</b></color>", systemName));
}

void DebugService::LogWithGo(std::string_view text, const engine::SceneObject&) const {
    engine::Log::Info(std::string(text));
}

void DebugService::LogWithEcsInfo(std::string_view text, engine::ecs::Entity entity) const {
    engine::Log::Info(fmt::format("{} {}", text, ComponentList(entity)));
}

void DebugService::LogWithGoAndEcsInfo(std::string_view text, const engine::SceneObject& object,
                                       engine::ecs::Entity entity) const {
    engine::Log::Info(fmt::format("{} [{}] {}", text, object.Name(), ComponentList(entity)));
}

// Names are joined with a colon after each one, the last included: components A and B give "A:B:".
// An entity without a world gives an empty string.
std::string DebugService::ComponentList(engine::ecs::Entity entity) {
    std::string out;
    if (engine::ecs::World* world = entity.GetWorld()) {
        for (const std::string& name : world->ComponentNames(entity)) {
            out += fmt::format("{}:", name);
        }
    }
    return out;
}

}  // namespace game
