/*
 * Builds JSON snapshots of the digging state for the engine's automation by reading the ECS world
 * and the scene objects behind it. Both queries pass through Entry, which throws until the game
 * has its world and runtime data, then walk the living entities and pick out their own by the
 * components they carry. Optional parts are tested before they are read, so a half-built shovel or
 * item still gives an answer.
 */
#include "game/digging/ShovelQuery.h"

#include "engine/anim/Animator.h"
#include "engine/core/Automation.h"
#include "engine/host/ModuleHost.h"
#include "engine/physics/Physics.h"
#include "engine/render/Outline.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Ui.h"
#include "game/core/EntryPoint.h"
#include "game/data/ItemData.h"
#include "game/data/RuntimeData.h"
#include "game/data/SharedData.h"
#include "game/digging/DigOutSystem.h"
#include "game/digging/DigSystem.h"
#include "game/digging/DiggingComponents.h"
#include "game/digging/TerrainDiggable.h"
#include "game/flow/LevelComponents.h"
#include "game/services/CameraService.h"

namespace game {

namespace {

engine::Json Vec(const glm::vec3& v) {
    return engine::Json::array({v.x, v.y, v.z});
}

// Finds the running game's entry point or throws an AutomationError, so callers may dereference
// World(), data and RuntimeData without testing them again. The tests run from the outside in,
// because each pointer is reached through the one before it.
EntryPoint& Entry(engine::Scene& scene) {
    auto* entry = scene.FindObjectOfType<EntryPoint>();
    if (!entry || !entry->World() || !entry->data || !entry->data->RuntimeData) {
        throw engine::AutomationError("the game has not started");
    }
    return *entry;
}

// The world fills a local vector that is returned by value, so callers loop over their own list of
// entities.
std::vector<engine::ecs::Entity> Alive(engine::ecs::World& world) {
    std::vector<engine::ecs::Entity> all;
    world.GetAliveEntities(all);
    return all;
}

}  // namespace

// Describes the first living entity that is both a shovel and driven by the player, and returns
// from inside the loop, so a second one is not looked at. A missing part leaves its key out
// instead of writing null, so a reader has to test for the key; without such a shovel the answer
// holds "present": false and nothing else.
engine::Json DescribeShovel(engine::Scene& scene) {
    EntryPoint& entry = Entry(scene);
    const RuntimeData& runtime = *entry.data->RuntimeData;
    for (engine::ecs::Entity shovel : Alive(*entry.World())) {
        if (!shovel.Has<ShovelProvider>() || !shovel.Has<DrivingByPlayerMarker>()) {
            continue;
        }
        engine::Json out{{"present", true}, {"inited", shovel.Has<InitedMarker>()}};
        const ShovelProvider& parts = shovel.Get<ShovelProvider>();
        if (engine::SceneObject* object = ObjectOf(shovel)) {
            out["position"] = Vec(object->GetTransform().Position());
        }
        if (const auto* body = shovel.TryGet<RigidbodyProvider>(); body && body->Value) {
            out["velocity"] = Vec(body->Value->Velocity());
        }
        // Get adds a component that is absent, as the NewEntity().Get calls of the systems rely
        // on. Has comes first so that a query does not give the shovel an acceleration; without
        // one the value is 0.
        out["acceleration"] =
            shovel.Has<ShovelAcceleration>() ? shovel.Get<ShovelAcceleration>().Value : 0.0f;
        if (parts.MovementArrow) {
            out["arrow"] = {{"active", parts.MovementArrow->ActiveSelf()},
                            {"direction", Vec(parts.MovementArrow->GetTransform().Forward())}};
        }
        // The brush figures are read from TerrainDiggable itself, hence the cast. It gives null
        // for another kind of diggable as well as for an empty reference, and "brush" is then left
        // out.
        if (const auto* diggable = dynamic_cast<const TerrainDiggable*>(parts.Diggable.Get())) {
            out["brush"] = {{"size", diggable->GetBrushSize()},
                            {"base", diggable->BaseBrushSize()},
                            {"boosted", diggable->IsBoosted()},
                            {"pending", diggable->IsDigPending()},
                            {"strokes", diggable->StrokesSent()}};
        }
        out["level"] = runtime.ShovelLevel;
        out["experience"] = runtime.ShovelExp;
        // A level below zero is not passed to ExperienceToLevel; its threshold is reported as 0.
        out["threshold"] = runtime.ShovelLevel >= 0 ? runtime.ExperienceToLevel(runtime.ShovelLevel) : 0;
        if (parts.LevelText) {
            out["label"] = parts.LevelText->PlainText();
        }
        if (parts.LevelProgressBar) {
            out["bar"] = parts.LevelProgressBar->FillAmount;
        }
        out["inDig"] = shovel.Has<InDigState>();
        if (CameraService* cameras = entry.GetCameraService()) {
            // "camera" is null when the service's description has no such entry, and absent when
            // there is no camera service.
            out["camera"] = cameras->Describe().value("camera", engine::Json());
        }
        return out;
    }
    return engine::Json{{"present", false}};
}

// Sorts the living entities that have a scene object into items and decor. An entity carrying both
// providers is listed as an item only, since decor is the else branch.
engine::Json DescribeItems(engine::Scene& scene) {
    EntryPoint& entry = Entry(scene);
    // May be null; the corners below are then all reported as not dug out.
    auto* dig = entry.UpdateSystems()->Find<DigOutSystem>();
    engine::Json items = engine::Json::array();
    engine::Json decor = engine::Json::array();
    for (engine::ecs::Entity e : Alive(*entry.World())) {
        engine::SceneObject* object = ObjectOf(e);
        if (!object) {
            continue;
        }
        if (e.Has<ItemProvider>()) {
            const ItemProvider& parts = e.Get<ItemProvider>();
            engine::Json corners = engine::Json::array();
            for (const auto& corner : parts.CornerPoints) {
                // Empty corner slots are skipped, so an index in "corners" need not match the
                // index in CornerPoints.
                if (corner) {
                    corners.push_back({{"position", Vec(corner->Position())},
                                       {"dugOut", dig ? dig->IsObjectDugOut(corner->Position()) : false}});
                }
            }
            const auto* data = e.TryGet<ItemDataComponent>();
            // The needed items are keyed by the data object, not by its Id; an item without data
            // is never needed.
            const bool needed =
                data && data->Value && entry.data->RuntimeData->LevelNeededItems.ContainsKey(data->Value);
            items.push_back({{"entity", e.Index},
                             {"id", data && data->Value ? engine::Json(data->Value->Id) : engine::Json()},
                             {"name", object->Name()},
                             {"position", Vec(object->GetTransform().Position())},
                             {"needed", needed},
                             {"found", e.Has<FoundState>()},
                             {"visible", object->ActiveInHierarchy()},
                             {"outlined", parts.Outline && parts.Outline->IsActiveAndEnabled()},
                             {"corners", corners}});
        } else if (e.Has<DecorProvider>()) {
            const auto* body = e.TryGet<RigidbodyProvider>();
            // Decor without a body is reported as kinematic, since there is no body for physics to
            // move.
            decor.push_back({{"entity", e.Index},
                             {"name", object->Name()},
                             {"position", Vec(object->GetTransform().Position())},
                             {"found", e.Has<FoundState>()},
                             {"kinematic", body && body->Value ? body->Value->IsKinematic : true}});
        }
    }
    return engine::Json{{"items", items}, {"decor", decor}};
}

void RegisterDiggingQueries(engine::ModuleHost& engine) {
    engine::Automation& automation = engine.GetAutomation();
    // The lambdas hold the host by reference, so it must outlive the registered queries. The scene
    // is fetched on each call, so a query sees the scene that is current then.
    automation.AddQuery("shovel", "get shovel: the player's shovel, its brush, level and digging",
                        [&engine](const auto&) { return DescribeShovel(engine.GetScene()); });
    automation.AddQuery("items", "get items: the buried items and decor of the level",
                        [&engine](const auto&) { return DescribeItems(engine.GetScene()); });
}

}  // namespace game
