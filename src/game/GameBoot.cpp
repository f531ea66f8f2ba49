#include "game/GameBoot.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"

namespace game {

namespace {
constexpr const char* kGameScene = "scenes/game";
}

void StartGame(engine::Engine& engine) {
    if (auto* scene = engine.GetAssets().Find<engine::Template>(kGameScene)) {
        scene->InstantiateAll(engine.GetScene());
    }
}

std::string DescribeForDemo(engine::Engine& engine) {
    return fmt::format("t={:.1f}s frame {} objects {}", engine.Time().Time(), engine.FrameCount(),
                       engine.GetScene().ObjectCount());
}

}  // namespace game
