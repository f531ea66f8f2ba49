/*
 * Hooks rendering into the host: type registration, built-in assets and two frame steps. The start
 * function registers the types before it adds the assets that use them, then adds one step after
 * the tweens and one after the late update.
 */
#include "engine/render/RenderModule.h"

#include <memory>
#include <mutex>

#include "engine/render/BuiltinAssets.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TerrainRenderer.h"
#include "engine/time/Clock.h"

namespace engine {

void RegisterCameraTypes();
void RegisterLightTypes();
void RegisterMaterialTypes();
void RegisterMeshContentTypes();
void RegisterMeshRendererTypes();
void RegisterOutlineTypes();
void RegisterParticleSystemTypes();
void RegisterRenderSettingsTypes();
void RegisterTerrainRendererTypes();
void RegisterTextureTypes();
void RegisterWorldImageTypes();
void RegisterWorldLabelTypes();

void RegisterRenderTypes() {
    // The flag is shared by the whole process, so a second module start or a direct call returns
    // without registering again, and a concurrent caller waits until the first has finished.
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterTextureTypes();
        RegisterMaterialTypes();
        RegisterMeshContentTypes();
        RegisterRenderSettingsTypes();
        RegisterCameraTypes();
        RegisterLightTypes();
        RegisterMeshRendererTypes();
        RegisterTerrainRendererTypes();
        RegisterOutlineTypes();
        RegisterParticleSystemTypes();
        RegisterWorldImageTypes();
        RegisterWorldLabelTypes();
    });
}

Module RenderModule() {
    return {"render", [](ModuleHost& host) -> std::shared_ptr<void> {
                RegisterRenderTypes();
                AddBuiltinRenderAssets(host.GetAssets());
                host.AddStep(FrameStep::AfterTweens, "particles",
                             [&host] { AdvanceParticleSystems(host.GetScene(), host.Time().DeltaTime()); });
                host.AddStep(FrameStep::AfterLateUpdate, "terrain meshes",
                             [&host] { SyncTerrainRenderers(host.GetScene()); });
                return std::make_shared<int>(0);
            }};
}

}  // namespace engine
