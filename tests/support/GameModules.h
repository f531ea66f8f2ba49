#pragma once
// What a game under test is made of: every engine module and the game's.

#include <utility>

#include "game/GameBoot.h"
#include "support/EngineModules.h"

namespace game::testing_support {

/// An engine with every engine module and the game's module attached, ready for the game's content.
class GameEngine : public engine::Engine {
public:
    GameEngine() : engine::Engine(engine::testing_support::TestSettings()) { Attach(); }
    explicit GameEngine(Settings settings) : engine::Engine(std::move(settings)) { Attach(); }

private:
    void Attach() {
        engine::testing_support::AttachEngineModules(*this);
        engine::Engine::Attach(GameModule());
    }
};

/// Registers the types of every engine module and of the game, for tests that read content without an
/// engine.
inline void RegisterAllTypes() {
    engine::testing_support::RegisterEngineTypes();
    RegisterGameTypes();
}

}  // namespace game::testing_support
