#pragma once
// What an engine under test is made of: the engine's modules in the order the game's executable attaches
// them, and the registration of their types for tests that load content without an engine.

#include <utility>

#include "engine/anim/AnimationModule.h"
#include "engine/audio/Audio.h"
#include "engine/camera/CameraModule.h"
#include "engine/console/ConsoleModule.h"
#include "engine/haptics/HapticsModule.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderModule.h"
#include "engine/runtime/Engine.h"
#include "engine/terrain/TerrainModule.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UiModule.h"
#include "support/ShippedContent.h"

namespace engine::testing_support {

/// Attaches every engine module, as the executable does.
inline void AttachEngineModules(Engine& engine) {
    engine.Attach(HapticsModule());
    engine.Attach(AnimationModule());
    engine.Attach(TerrainModule());
    engine.Attach(RenderModule());
    engine.Attach(CameraModule());
    engine.Attach(ConsoleModule());
    engine.Attach(UiModule());
}

/// The settings of an engine under test: headless, reading the build tree's content folder.
inline Engine::Settings TestSettings() {
    Engine::Settings settings;
    settings.ContentFolder = ShippedContentFolder();
    return settings;
}

/// An engine with every engine module attached.
class ModularEngine : public Engine {
public:
    ModularEngine() : Engine(TestSettings()) { AttachEngineModules(*this); }
    explicit ModularEngine(Settings settings) : Engine(std::move(settings)) { AttachEngineModules(*this); }
};

/// Registers the types of every engine module, for tests that read content into an asset database of their
/// own; an engine's modules do this when they attach.
inline void RegisterEngineTypes() {
    RegisterPhysicsTypes();
    RegisterAudioTypes();
    tween::RegisterTweenTypes();
    RegisterAnimationTypes();
    RegisterTerrainTypes();
    RegisterRenderTypes();
    RegisterCameraModuleTypes();
    RegisterUiTypes();
}

}  // namespace engine::testing_support
