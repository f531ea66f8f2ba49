/*
 * Spawns floating world texts and animates them with tweens. The creation calls share one shape:
 * Spawn makes the copy and finds its object and label, helpers start the move, scale and fade
 * tweens, and Finish adds the despawn countdown and lists the object with the UI. Spawn has to
 * come first, since it also kills tweens left on a reused copy and would otherwise kill the new
 * ones. The entities made are remembered for Describe and dropped once dead.
 */
#include "game/services/WorldTextService.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/render/WorldLabel.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "game/core/PrefabFactory.h"
#include "game/core/Providers.h"
#include "game/core/Timer.h"
#include "game/data/BalanceData.h"
#include "game/data/SharedData.h"
#include "game/ui/framework/GameUI.h"

namespace game {
namespace {

constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
// The uniform scale that both Grow and Pop aim for.
constexpr float kFullScale = 1.5f;

engine::Json Vector(const glm::vec3& v) {
    return engine::Json::array({v.x, v.y, v.z});
}

}  // namespace

WorldTextService::WorldTextService(SharedData& data, PrefabFactory& prefabFactory, GameUI& ui)
    : _data(data), _prefabFactory(prefabFactory), _ui(ui) {}

// The result may be partly filled: no entity without a template, no object or label when the
// entity lacks the matching component. The helpers below check the pointer they need, so callers
// can pass any of these results on.
WorldTextService::Spawned WorldTextService::Spawn(const TemplateRef& prefab, const glm::vec3& position,
                                                  const glm::quat& rotation, engine::Transform* parent) {
    if (!prefab) {
        engine::Log::Warning("WorldTextService: a world text without a template was asked for");
        return {};
    }
    std::erase_if(_made, [](const Made& m) { return !m.Entity.IsAlive(); });
    Spawned spawned;
    spawned.Entity = _prefabFactory.Spawn(*prefab, position, rotation, parent, false);
    _made.push_back({spawned.Entity, prefab.Id()});
    // Plain pointers are taken out of the references here, so a Spawned must not be kept beyond
    // the creation call that made it.
    if (const auto* object = spawned.Entity.TryGet<GameObjectProvider>()) {
        spawned.Object = object->Value.Get();
    }
    if (const auto* text = spawned.Entity.TryGet<WorldUiTextProvider>()) {
        spawned.Label = text->Text.Get();
    }
    if (!spawned.Object) {
        engine::Log::Warning("WorldTextService: template " + prefab.Id() + " gives its entity no object");
        return spawned;
    }
    if (!spawned.Label) {
        engine::Log::Warning("WorldTextService: template " + prefab.Id() + " has no world label to write");
    }
    // A pooled copy may come back while its last animations still run; they must not fight the new ones.
    if (auto* tweens = engine::tween::SceneTweens(*spawned.Object)) {
        // Move and scale tweens belong to the transform and the fade to the label, so both need
        // clearing.
        tweens->KillTweensOf(spawned.Object->GetTransform());
        if (spawned.Label) {
            tweens->KillTweensOf(*spawned.Label);
        }
    }
    return spawned;
}

// Starts the despawn countdown, whose length comes from the balance data and is independent of the
// tween durations. An entity without an object still gets the countdown but is not listed with the
// UI.
engine::ecs::Entity WorldTextService::Finish(const Spawned& spawned) {
    if (!spawned.Entity.IsAlive()) {
        return spawned.Entity;
    }
    spawned.Entity.Get<DespawnAtTimerRequest>();
    spawned.Entity.Get<Timer<DespawnTimer>>().Value = _data.BalanceData->HideWorldUiTime;
    if (spawned.Object) {
        // A pooled copy is listed once, however often it comes back.
        _ui.RemoveScreenToWorldUiScreens(*spawned.Object);
        _ui.AddScreenToWorldUiScreens(*spawned.Object);
    }
    return spawned.Entity;
}

// The goal is computed from the position passed in, not from where the copy is now: from y = 2, a
// height of 1.3 ends at y = 3.3.
void WorldTextService::MoveUp(const Spawned& spawned, const glm::vec3& position, float height,
                              float duration) {
    if (auto* tweens = spawned.Object ? engine::tween::SceneTweens(*spawned.Object) : nullptr) {
        tweens->Move(spawned.Object->GetTransform(), position + kUp * height, duration);
    }
}

void WorldTextService::Grow(const Spawned& spawned, float duration) {
    if (auto* tweens = spawned.Object ? engine::tween::SceneTweens(*spawned.Object) : nullptr) {
        tweens->Scale(spawned.Object->GetTransform(), kFullScale, duration);
    }
}

void WorldTextService::Pop(const Spawned& spawned) {
    if (auto* tweens = spawned.Object ? engine::tween::SceneTweens(*spawned.Object) : nullptr) {
        // There and back: full size at 0.3 s, nothing again at 0.6 s.
        tweens->Scale(spawned.Object->GetTransform(), kFullScale, 0.3f)
            .SetLoops(2, engine::tween::LoopType::Yoyo);
    }
}

void WorldTextService::FadeOut(const Spawned& spawned, float duration) {
    // A local copy lets the lambdas capture the label pointer itself; the Spawned it came from is
    // gone by the time the tween runs.
    engine::WorldLabel* label = spawned.Label;
    if (auto* tweens = label ? engine::tween::SceneTweens(label->GetObject()) : nullptr) {
        // Targeting the label is what lets KillTweensOf in Spawn find this fade when the copy is
        // reused. The link ties the tween to the label, which the lambdas reach through a raw
        // pointer.
        tweens
            ->To<float>([label] { return label->TextColor.a; }, [label](float a) { label->TextColor.a = a; },
                        0.0f, duration)
            .SetTarget(*label)
            .SetLink(*label);
    }
}

engine::ecs::Entity WorldTextService::CreateWorldText(const TemplateRef& prefab, const glm::vec3& position,
                                                      const glm::quat& rotation, engine::Transform* parent) {
    Spawned spawned = Spawn(prefab, position, rotation, parent);
    // A height of 0 makes the goal the spawn position itself, so the text grows in place.
    MoveUp(spawned, position, 0.0f, 0.5f);
    Grow(spawned, 0.5f);
    return Finish(spawned);
}

engine::ecs::Entity WorldTextService::CreateWorldTextWithFade(const TemplateRef& prefab,
                                                              const glm::vec3& position,
                                                              const glm::quat& rotation,
                                                              engine::Transform* parent) {
    Spawned spawned = Spawn(prefab, position, rotation, parent);
    MoveUp(spawned, position, 0.3f, 0.9f);
    Grow(spawned, 0.9f);
    FadeOut(spawned, 0.9f);
    return Finish(spawned);
}

engine::ecs::Entity WorldTextService::CreateWorldTextWithFadeAndSettings(const TemplateRef& prefab,
                                                                         std::string_view text,
                                                                         const glm::vec3& position,
                                                                         const glm::quat& rotation,
                                                                         engine::Transform* parent) {
    Spawned spawned = Spawn(prefab, position, rotation, parent);
    // A reused copy may still carry the zero alpha of an earlier fade. The new fade starts from
    // the current alpha, so without this reset the text could stay invisible throughout.
    if (spawned.Label) {
        spawned.Label->TextColor.a = 1.0f;
    }
    MoveUp(spawned, position, 1.3f, 0.9f);
    Grow(spawned, 0.9f);
    FadeOut(spawned, 0.9f);
    if (spawned.Label) {
        spawned.Label->SetText(std::string(text));
    }
    return Finish(spawned);
}

engine::ecs::Entity WorldTextService::CreateWorldTextWithSinSize(const TemplateRef& prefab,
                                                                 const glm::vec3& position,
                                                                 const glm::quat& rotation,
                                                                 engine::Transform* parent) {
    Spawned spawned = Spawn(prefab, position, rotation, parent);
    // The second loop of Pop returns to the scale it started from, so starting at zero is what
    // makes the text vanish at the end.
    if (spawned.Object) {
        spawned.Object->GetTransform().SetLocalScale(glm::vec3(0.0f));
    }
    MoveUp(spawned, position, 0.3f, 0.5f);
    Pop(spawned);
    return Finish(spawned);
}

engine::ecs::Entity WorldTextService::CreateWorldTextWithSinSizeAndSettings(
    const TemplateRef& prefab, std::string_view text, const glm::vec3& position, const glm::quat& rotation,
    engine::Transform* parent, const engine::Color& color) {
    Spawned spawned = Spawn(prefab, position, rotation, parent);
    if (spawned.Object) {
        spawned.Object->GetTransform().SetLocalScale(glm::vec3(0.0f));
    }
    MoveUp(spawned, position, 0.3f, 0.5f);
    Pop(spawned);
    if (spawned.Label) {
        spawned.Label->SetText(std::string(text));
        // All four components at zero mean "keep the label's own colour". Any other value is
        // applied as given, even a transparent one such as (1, 0, 0, 0).
        if (color != engine::Color(0, 0, 0, 0)) {
            spawned.Label->TextColor = color;
        }
    }
    // Outlasts the pop: the scale is back at zero after 0.6 s, 0.3 s before the fade ends.
    FadeOut(spawned, 0.9f);
    return Finish(spawned);
}

engine::Json WorldTextService::Describe() {
    std::erase_if(_made, [](const Made& m) { return !m.Entity.IsAlive(); });
    engine::Json texts = engine::Json::array();
    for (const Made& m : _made) {
        // Each entry carries the same keys; whatever cannot be resolved is null rather than left
        // out.
        engine::Json entry{{"template", m.Template}};
        const auto* object = m.Entity.TryGet<GameObjectProvider>();
        const auto* provider = m.Entity.TryGet<WorldUiTextProvider>();
        const engine::WorldLabel* label = provider ? provider->Text.Get() : nullptr;
        entry["text"] = label ? engine::Json(label->Text) : engine::Json();
        if (object && object->Value) {
            const engine::Transform& t = object->Value->GetTransform();
            entry["position"] = Vector(t.Position());
            entry["scale"] = Vector(t.LocalScale());
        } else {
            entry["position"] = nullptr;
            entry["scale"] = nullptr;
        }
        entry["alpha"] = label ? engine::Json(label->TextColor.a) : engine::Json();
        const auto* timer = m.Entity.TryGet<Timer<DespawnTimer>>();
        entry["timeLeft"] = timer ? engine::Json(timer->Value) : engine::Json();
        texts.push_back(std::move(entry));
    }
    return texts;
}

}  // namespace game
