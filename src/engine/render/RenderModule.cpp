// The render module's per-frame work in every engine: particle systems advance in the animation step with
// scaled time (they pause with the game and run headless), and terrain renderers copy the remeshed chunks
// after the late update, once the frame's buffered strokes have been carved.

#include <memory>

#include "engine/core/Engine.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TerrainRenderer.h"

namespace engine {
namespace {

const bool kRegistered = [] {
    Engine::RegisterModule("render", ModuleOrder::Render, [](Engine& engine) -> std::shared_ptr<void> {
        engine.AddStep(FrameStep::Animate, "particles",
                       [&engine] { AdvanceParticleSystems(engine.GetScene(), engine.Time().DeltaTime()); });
        engine.AddStep(FrameStep::AfterLateUpdate, "terrain meshes",
                       [&engine] { SyncTerrainRenderers(engine.GetScene()); });
        return std::make_shared<int>(0);
    });
    return true;
}();

}  // namespace
}  // namespace engine
