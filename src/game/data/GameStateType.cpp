/*
 * Gives the values of GameStateType their text names in the engine's reflection, as a side effect
 * of static initialization.
 */
#include "game/data/GameStateType.h"

#include "engine/scene/Reflection.h"

namespace game {
namespace {

// The lambda is called on the spot, so registration happens when this constant is initialized;
// nothing reads the value afterwards.
const bool kRegistered = [] {
    engine::RegisterEnum<GameStateType>("GameStateType", {{"None", GameStateType::None},
                                                          {"Init", GameStateType::Init},
                                                          {"Level", GameStateType::Level},
                                                          {"GameOver", GameStateType::GameOver},
                                                          {"LevelComplete", GameStateType::LevelComplete},
                                                          {"Pause", GameStateType::Pause},
                                                          {"MainMenu", GameStateType::MainMenu}});
    return true;
}();

}  // namespace
}  // namespace game
