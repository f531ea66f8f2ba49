#pragma once
// A small shovel scene for the movement and dig-rhythm tests: an engine with physics and no game content, a
// data hub over configuration made here, slabs of ground on the layers the shovel's probes look at, and the
// shovel and joystick entities the systems iterate. The systems under test run in a group of the test's own,
// one Run per physics step or frame, so every step is counted exactly.

#include <gtest/gtest.h>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/ecs/Ecs.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/core/MonoEntity.h"
#include "game/core/Providers.h"
#include "game/data/BalanceData.h"
#include "game/data/PlayerData.h"
#include "game/data/RuntimeData.h"
#include "game/data/SharedData.h"
#include "game/data/ShovelData.h"
#include "game/data/StaticData.h"
#include "game/digging/AnimationDigEvent.h"
#include "game/digging/DiggingComponents.h"
#include "game/digging/JoystickComponents.h"
#include "game/flow/LevelComponents.h"
#include "support/GameModules.h"
#include "support/ShippedContent.h"

namespace game::testing {

class ShovelRig : public ::testing::Test {
public:
    static constexpr int kGroundLayer = 9;
    static constexpr int kUndergroundLayer = 10;
    /// The shipped tuning: top speed 5, the factor ramps 3 a second, a dig every 0.45 of travel.
    static constexpr float kSpeed = 5.0f;
    static constexpr float kRamp = 3.0f;
    static constexpr float kDigInterval = 0.45f;

protected:
    ShovelRig() {
        shovelData.Id = "shovel";
        shovelData.ShovelSpeed = kSpeed;
        shovelData.ShovelAccelerationCoef = kRamp;
        shovelData.DigInterval = kDigInterval;
        statics.GroundMask.Value = 1u << kGroundLayer;
        statics.UndergroundMask.Value = 1u << kUndergroundLayer;
        statics.ShovelData = {"shovels/shovel", &shovelData};

        hub = &Scene().CreateObject("SharedData").AddComponent<SharedData>();
        hub->StaticData = {"static", &statics};
        hub->BalanceData = {"balance", &balance};
        hub->PlayerData = {"player", &player};
        hub->RuntimeData = std::make_unique<RuntimeData>();
        hub->RuntimeData->SharedData = engine::Ref<SharedData>(hub);
        Runtime().CurrentShovelData = statics.ShovelData;
        Runtime().SpeedUpShovelMultiplier = 1;
        Runtime().IsPlayerMovementControlled = true;
    }
    ~ShovelRig() override { systems.Destroy(); }

    engine::Scene& Scene() { return engine.GetScene(); }
    RuntimeData& Runtime() { return *hub->RuntimeData; }

    /// A static box of ground on `layer` whose top face is at `top`, centred on `center` in x and z.
    engine::SceneObject& Slab(glm::vec2 center, glm::vec2 size, float top, int layer = kUndergroundLayer,
                              float thickness = 0.2f) {
        engine::SceneObject& slab = Scene().CreateObject("Slab");
        slab.SetLayer(layer);
        slab.GetTransform().SetPosition({center.x, top - thickness / 2, center.y});
        slab.AddComponent<engine::BoxCollider>().Size = {size.x, thickness, size.y};
        return slab;
    }

    /// The player's shovel as the level spawns it and its set-up leaves it: a dynamic body without gravity
    /// (nothing steps the physics here, so it only carries the velocity the controller sets), its movement
    /// arrow, its tuning and its last dig position where it stands.
    engine::ecs::Entity Shovel(const glm::vec3& at) {
        engine::SceneObject& object = Scene().CreateObject("Shovel");
        object.SetLayer(8);
        object.GetTransform().SetPosition(at);
        object.AddComponent<engine::SphereCollider>().Radius = 0.3f;
        body = &object.AddComponent<engine::Rigidbody>();
        body->UseGravity = false;
        body->Constraints = engine::RigidbodyConstraints::FreezeRotation;
        arrow = &Scene().CreateObject("MovementArrow", &object);
        arrow->SetActive(false);

        engine::ecs::Entity shovel = world.NewEntity();
        shovel.Get<GameObjectProvider>().Value = &object;
        shovel.Get<RigidbodyProvider>().Value = body;
        shovel.Get<ShovelProvider>().MovementArrow = arrow;
        shovel.Get<PlayerTagProvider>();
        shovel.Get<DrivingByPlayerMarker>();
        shovel.Get<ShovelDataComponent>().Value = statics.ShovelData;
        shovel.Get<ShovelLastDigPosition>().Value = at;
        shovel.Get<InitedMarker>();
        return shovel;
    }

    /// The one-stick screen's joystick entity, deflected by `stick`.
    engine::ecs::Entity Joystick(glm::vec2 stick) {
        engine::ecs::Entity joystick = world.NewEntity();
        joystick.Get<JoystickInput>().Direction = stick;
        joystick.Get<JoystickPointerState>().IsDown = stick != glm::vec2(0.0f);
        joystick.Get<MovementHandledTag>();
        return joystick;
    }

    /// The shovel's animated view under its object, playing the shipped dig controller, with the animation
    /// events that put the dig requests on `shovel`.
    engine::anim::Animator& DigAnimation(engine::ecs::Entity shovel) {
        if (!engine.GetAssets().FindAsset("anim/shovel_dig")) {
            engine.GetAssets().LoadDocuments({engine::testing_support::ShippedDocument("anim/shovel_dig")});
        }
        engine::SceneObject& root = *shovel.Get<GameObjectProvider>().Value;
        auto& mono = root.AddComponent<MonoEntity>();
        mono.Entity = shovel;
        engine::SceneObject& view = Scene().CreateObject("View", &root);
        Scene().CreateObject("Model", &view);
        auto& animator = view.AddComponent<engine::anim::Animator>();
        animator.Controller = engine::AssetRef<engine::anim::AnimatorController>(
            "anim/shovel_dig", &engine.GetAssets().Get<engine::anim::AnimatorController>("anim/shovel_dig"));
        view.AddComponent<AnimationDigEvent>().MonoEntity = engine::Ref<MonoEntity>(&mono);
        shovel.Get<AnimatorProvider>().Value = &animator;
        return animator;
    }

    /// Adds the systems, then makes the group ready: the hub and the engine's clock are injected.
    template <class... System>
    void Schedule() {
        (systems.Add<System>(), ...);
        systems.Inject(*hub).Inject(engine.Time());
        systems.Init();
    }
    void Run(int times = 1) {
        for (int i = 0; i < times; ++i) {
            systems.Run();
        }
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine.Frame(1.0 / 60.0);
        }
    }

    game::testing_support::GameEngine engine;
    ShovelData shovelData;
    StaticData statics;
    BalanceData balance;
    PlayerData player;
    SharedData* hub = nullptr;
    engine::ecs::World world;
    engine::ecs::Systems systems{world, "rig"};
    engine::Rigidbody* body = nullptr;
    engine::SceneObject* arrow = nullptr;
};

}  // namespace game::testing
