#pragma once
// Brings the game up inside an engine: the game's module (its types and automation queries), then the game
// scene, whose entry point starts the game on the first frame.

#include <string>

#include "engine/host/ModuleHost.h"

namespace engine {
class Engine;
}

namespace game {

/// Registers every authored game type (components, records, configuration assets) with the reflection
/// registry, once a process.
void RegisterGameTypes();

/// The game as a module of the engine: its types, its sprites (added to the UI module's sprite library, so
/// attach it after the UI module and before the content loads) and its automation queries (`get state`,
/// `get player`, `get runtime`, `get camera`, `get screens`, `get haptics`, `get effects` ...).
engine::Module GameModule();

/// Loads the game scene into the engine's scene; its entry point starts the game on the first frame. Content
/// that cannot make a game (no game scene, two item kinds with one Id) raises engine::ContentError first.
void StartGame(engine::Engine& engine);

/// Points the network clock at another time address than the content's (`--time-url`); call it after the
/// content has loaded and before StartGame.
void SetTimeUrl(engine::Engine& engine, const std::string& url);

/// One line about the running game for the headless demo's report.
std::string DescribeForDemo(engine::Engine& engine);

}  // namespace game
