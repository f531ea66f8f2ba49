/*
 * Builds a JSON snapshot of the boosters for an automation query and leaves the game's state as it
 * was. It takes the stock from the player's data, then walks the living entities once, sorting
 * what it finds into timers, scans and outlined items and picking up the driven shovel's values on
 * the way. Entry refuses the query until the game has started, so the code after it can use the
 * world and the data directly. Optional keys are absent when their part is missing, while the
 * three lists are present even when empty.
 */
#include "game/digging/BoosterQuery.h"

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Automation.h"
#include "engine/host/ModuleHost.h"
#include "engine/render/Material.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "game/core/EntryPoint.h"
#include "game/core/Providers.h"
#include "game/core/Timer.h"
#include "game/data/Animations.h"
#include "game/data/BoosterData.h"
#include "game/data/ItemData.h"
#include "game/data/PlayerData.h"
#include "game/data/RuntimeData.h"
#include "game/data/SceneData.h"
#include "game/data/SharedData.h"
#include "game/data/StaticData.h"
#include "game/digging/BoosterComponents.h"
#include "game/digging/CameraEffect.h"
#include "game/digging/DiggingComponents.h"
#include "game/digging/SensorDetector.h"
#include "game/flow/LevelComponents.h"

namespace game {

namespace {

engine::Json Vec(const glm::vec3& v) {
    return engine::Json::array({v.x, v.y, v.z});
}

// Throws when the entry point, its world, its data or the runtime data is not there yet, so a
// caller gets a reference whose world and data need no further test.
EntryPoint& Entry(engine::Scene& scene) {
    auto* entry = scene.FindObjectOfType<EntryPoint>();
    if (!entry || !entry->World() || !entry->data || !entry->data->RuntimeData) {
        throw engine::AutomationError("the game has not started");
    }
    return *entry;
}

// Looks the value up among the enum's registered names. A value without a name comes back as its
// number, so an unregistered 7 gives "7" as the key.
std::string TypeName(BoosterType type) {
    if (const auto* info = engine::TypeRegistry::Instance().FindEnum(typeid(BoosterType))) {
        for (const auto& [name, value] : info->Values) {
            if (value == static_cast<long long>(type)) {
                return name;
            }
        }
    }
    return std::to_string(static_cast<int>(type));
}

// The stock and the unlock count of every booster of the catalogue, by type name.
engine::Json Stock(const SharedData& data) {
    engine::Json out = engine::Json::object();
    for (const auto& booster : data.StaticData->Boosters) {
        if (!booster) {
            continue;
        }
        const BoosterType type = booster->BoosterType;
        const PlayerData& player = *data.PlayerData;
        // A type the player has no entry for is reported as 0 instead of being looked up, so both
        // numbers are present for each booster listed.
        out[TypeName(type)] = {
            {"stock", player.Boosters.ContainsKey(type) ? player.Boosters.At(type) : 0},
            {"open", player.OpenBoosters.ContainsKey(type) ? player.OpenBoosters.At(type) : 0}};
    }
    return out;
}

engine::Json Sensor(const SensorDetector& sensor) {
    return {{"state", SensorStateName(sensor.CurrentState())},
            {"radius", sensor.Radius()},
            {"origin", Vec(sensor.Origin())},
            {"duration", sensor.Duration()}};
}

engine::Json Effect(const CameraEffect& effect) {
    engine::Json out{{"enabled", effect.IsActiveAndEnabled()}, {"attached", effect.IsAttached()}};
    // Without a material only "enabled" and "attached" are reported; the sweep's values live in
    // the material's parameters, not in the component.
    if (const engine::Material* m = effect.material) {
        const glm::vec4 origin = m->GetVector("_RevealOrigin");
        out["material"] = m->ShaderName();
        out["radius"] = m->GetFloat("_Radius");
        out["emission"] = m->GetFloat("_OverlayEmission");
        out["origin"] = engine::Json::array({origin.x, origin.y, origin.z, origin.w});
    }
    return out;
}

}  // namespace

engine::Json DescribeBoosters(engine::Scene& scene) {
    EntryPoint& entry = Entry(scene);
    const SharedData& data = *entry.data;
    std::vector<engine::ecs::Entity> all;
    entry.World()->GetAliveEntities(all);

    engine::Json timers = engine::Json::array();
    engine::Json scanners = engine::Json::array();
    engine::Json outlined = engine::Json::array();
    engine::Json out{{"boosters", Stock(data)}};
    // The tests are independent of each other, so one entity can add to several lists.
    for (engine::ecs::Entity e : all) {
        if (const auto* t = e.TryGet<Timer<EndBigShovelBoosterTimer>>()) {
            timers.push_back({{"kind", "BigShovel"}, {"timeLeft", t->Value}});
        }
        if (const auto* t = e.TryGet<Timer<EndSpeedUpShovelBoosterTimer>>()) {
            timers.push_back({{"kind", "SpeedUp"}, {"timeLeft", t->Value}});
        }
        if (const auto* s = e.TryGet<Scanner>()) {
            scanners.push_back({{"radius", s->Radius}, {"startPoint", Vec(s->StartPoint)}});
        }
        if (const auto* item = e.TryGet<ItemProvider>();
            item && item->Outline && item->Outline->IsActiveAndEnabled()) {
            const auto* kind = e.TryGet<ItemDataComponent>();
            const auto* scan = e.TryGet<Timer<ScanTimer>>();
            // An item whose outline is on without a scan timer gives null for "scanTimer"; an item
            // without data gives null for "id".
            outlined.push_back({{"entity", e.Index},
                                {"id", kind && kind->Value ? engine::Json(kind->Value->Id) : engine::Json()},
                                {"scanTimer", scan ? engine::Json(scan->Value) : engine::Json()}});
        }
        // The Has tests come first because Get adds a component that is missing, and a query must
        // not alter the entity. If several shovels were driven, the last one visited would
        // overwrite the earlier values.
        if (e.Has<ShovelProvider>() && e.Has<DrivingByPlayerMarker>()) {
            const ShovelProvider& parts = e.Get<ShovelProvider>();
            if (const auto* animator = e.TryGet<AnimatorProvider>(); animator && animator->Value) {
                out["digMultiplier"] = animator->Value->GetFloat(Animations::DigMultiplier);
            }
            if (parts.WindlinesVfx) {
                out["windLines"] = parts.WindlinesVfx->IsPlaying();
            }
            if (parts.SensorDetector) {
                out["sensor"] = Sensor(*parts.SensorDetector);
            }
        }
    }
    out["timers"] = timers;
    out["scanners"] = scanners;
    out["outlined"] = outlined;
    if (data.SceneData && data.SceneData->CameraEffect) {
        out["cameraEffect"] = Effect(*data.SceneData->CameraEffect);
    }
    return out;
}

void RegisterBoosterQuery(engine::ModuleHost& engine) {
    // The scene is asked for at each query, not at registration, so the answer follows a scene
    // change. The handler keeps a reference to the host, which must outlive it.
    engine.GetAutomation().AddQuery(
        "boosters", "get boosters: booster stock, running boosters, scans, the sensor and the reveal effect",
        [&engine](const auto&) { return DescribeBoosters(engine.GetScene()); });
}

}  // namespace game
