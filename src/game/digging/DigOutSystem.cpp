/*
 * Carries out dig-out requests and brings up what the digging uncovers. While the game is ready to
 * dig, Run tests on a timer whether items and decor near the first shovel are clear of the ground,
 * then for each request carves, plays the effects and ends the shovel's dig state. An uncovered
 * item jumps out; if the level needs it, an icon then flies to its counter, where Arrive hands it
 * over. Flights share a counter in the runtime data that spaces out their departures, and a second
 * timer clears it after a quiet spell.
 */
#include "game/digging/DigOutSystem.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>

#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiLayout.h"
#include "game/data/BalanceData.h"
#include "game/data/ItemData.h"
#include "game/data/LevelData.h"
#include "game/data/PlayerData.h"
#include "game/data/RuntimeData.h"
#include "game/data/Sounds.h"
#include "game/data/StaticData.h"
#include "game/digging/DigSystem.h"
#include "game/digging/DiggableBase.h"
#include "game/digging/ItemArrival.h"
#include "game/ui/gameplay/GameScreen.h"
#include "game/ui/tutorial/TutorialRequests.h"

namespace game {

namespace {

// The uncovering probe: from this far above a point down to this far below it.
constexpr float kProbeAbove = 7.0f;
constexpr float kProbeBelow = 2.0f;
// The jump out of the ground.
constexpr float kJumpHeight = 1.5f;
constexpr float kJumpPower = 0.5f;
constexpr float kJumpSeconds = 0.5f;
// The icon's flight to its counter.
constexpr float kFlightSeconds = 0.5f;
constexpr float kFlightScale = 1.8f;

// Compares by address: an item is needed only if the level's list refers to the very same ItemData
// object, not one with equal contents.
bool IsNeeded(const LevelData& level, const ItemData& item) {
    return std::any_of(level.NeededItems.begin(), level.NeededItems.end(),
                       [&item](const ItemAmount& needed) { return needed.ItemData.Get() == &item; });
}

}  // namespace

// Casts one ray of 9 units straight down at the ground layers: for a point at height -3 it runs
// from 4 to -5. Only a complete miss counts as dug out, so ground up to 2 units below the point
// still covers it. Without a physics world the answer is false and nothing comes up.
bool DigOutSystem::IsObjectDugOut(const glm::vec3& point) const {
    auto* physics = _data->GetScene()->GetService<engine::PhysicsWorld>();
    if (!physics) {
        return false;
    }
    engine::RaycastHit hit;
    return !physics->Raycast(point + glm::vec3(0, kProbeAbove, 0), {0, -1, 0}, kProbeAbove + kProbeBelow,
                             _data->StaticData->GroundMask.Value, hit);
}

void DigOutSystem::Run() {
    RuntimeData& runtime = *_data->RuntimeData;
    engine::ecs::Entity firstShovel;
    for (engine::ecs::Entity shovel : _shovels) {
        firstShovel = shovel;
        break;
    }
    // Leaving before the timers advance means both stand still while digging is not allowed, and
    // the requests wait on their entities.
    if (!runtime.IsReadyToDig || !firstShovel.IsAlive()) {
        return;
    }
    const BalanceData& balance = *_data->BalanceData;
    const float dt = _clock->DeltaTime();
    _timer += dt;
    _resetTimer += dt;
    if (_timer >= balance.CheckItemsDigOutInterval) {
        // The surplus is dropped, not carried over: with an interval of 0.2 and frames of 0.15 the
        // check fires at 0.3 and counting starts again from 0, not 0.1.
        _timer = 0;
        // The checks run before this frame's carving, so ground removed by a request below is
        // first tested at a later interval.
        DigItems();
        DigDecor();
    }
    // SpawnItemIcon sets this timer back to zero for each icon it launches, so the counters are
    // cleared once ResetStackTime has passed without a new one.
    if (_resetTimer >= balance.ResetStackTime) {
        _resetTimer = 0;
        runtime.StackItemCounter = 0;
        runtime.StackItemSoundCounter = 0;
    }
    for (engine::ecs::Entity request : _requests) {
        // A request acts on each shovel of the filter, while the uncovering checks look round the
        // first one only.
        for (engine::ecs::Entity shovel : _shovels) {
            const ShovelProvider& parts = shovel.Get<ShovelProvider>();
            if (parts.Diggable) {
                parts.Diggable->Dig();
            }
            if (parts.DustVfxPoint) {
                _vfxService->CreateVFX(_data->StaticData->PrefabData.DustVfxPrefab,
                                       parts.DustVfxPoint->Position(), glm::quat(1, 0, 0, 0), nullptr);
            }
            if (parts.GroundVfx) {
                parts.GroundVfx->Play();
            }
            shovel.Del<InDigState>();
        }
        request.Del<DigOutRequest>();
    }
    for (engine::ecs::Entity explosion : _explosions) {
        explosion.Del<ExplosionRequest>();
    }
}

// The first shovel's object: the uncovering test digs round it.
engine::SceneObject* DigOutSystem::FirstShovel() {
    for (engine::ecs::Entity s : _shovels) {
        return ObjectOf(s);
    }
    return nullptr;
}

void DigOutSystem::DigItems() {
    engine::SceneObject* shovel = FirstShovel();
    if (!shovel) {
        return;
    }
    const glm::vec3 shovelPosition = shovel->GetTransform().Position();
    const float reach = _data->BalanceData->DigCheckDistance;
    for (engine::ecs::Entity item : _items) {
        engine::SceneObject* object = ObjectOf(item);
        // The distance test spares far items the rays, which cost one per corner.
        if (!object || glm::distance(object->GetTransform().Position(), shovelPosition) > reach) {
            continue;
        }
        // Every corner that is set must be clear, and the first covered one ends the test. An item
        // without corner points counts as uncovered as soon as it is within reach.
        bool uncovered = true;
        for (const engine::Ref<engine::Transform>& corner : item.Get<ItemProvider>().CornerPoints) {
            if (corner && !IsObjectDugOut(corner->Position())) {
                uncovered = false;
                break;
            }
        }
        if (uncovered) {
            DigOut(item, *object);
        }
    }
}

void DigOutSystem::DigOut(engine::ecs::Entity item, engine::SceneObject& object) {
    _vibrationService->Vibrate(HapticTypes::MediumImpact);
    item.Get<ItemFoundRequest>().Value = item;
    ItemData& data = *item.Get<ItemDataComponent>().Value;
    const LevelData& level = _data->StaticData->LevelAt(_data->PlayerData->LevelIdx);
    engine::Transform& transform = object.GetTransform();
    const glm::vec3 start = transform.Position();
    if (auto* tweens = engine::tween::SceneTweens(object)) {
        // The jump and the turn to zero rotation run together for 0.5 seconds and the punch takes
        // 0.2, so a needed item is hidden and its icon launched at about 0.7 seconds. Other items
        // shrink for another 0.2 and are hidden at about 0.9.
        engine::tween::Sequence sequence = tweens->Sequence();
        sequence.Append(
            tweens->Jump(transform, start + glm::vec3(0, kJumpHeight, 0), kJumpPower, 1, kJumpSeconds)
                .SetEase(engine::tween::Ease::OutQuad));
        sequence.Join(
            tweens->Rotate(transform, glm::vec3(0.0f), kJumpSeconds).SetEase(engine::tween::Ease::OutQuad));
        sequence.Append(tweens->PunchScale(transform, {0.5f, 0.25f, 0.5f}, 0.2f, 10, 1.0f)
                            .SetEase(engine::tween::Ease::InBounce));
        // The callbacks run after this method has returned, when the object may be gone, so they
        // hold a Ref they can test instead of the reference parameter.
        engine::Ref<engine::SceneObject> hidden(&object);
        if (IsNeeded(level, data)) {
            // The icon starts from the position saved before the jump, where the item lay buried,
            // not from the top of the jump. The item data is captured by reference and must
            // outlive the sequence.
            sequence.AppendCallback([this, hidden, start, &data] {
                if (hidden) {
                    hidden->SetActive(false);
                }
                SpawnItemIcon(start, data);
            });
        } else {
            sequence.Append(
                tweens->Scale(transform, glm::vec3(0.0f), 0.2f).SetEase(engine::tween::Ease::OutQuad));
            sequence.AppendCallback([hidden] {
                if (hidden) {
                    hidden->SetActive(false);
                }
            });
        }
        sequence.SetLink(object);
    }
    // The request is raised only while this tutorial step is still open.
    if (!_data->PlayerData->TutrorialStates.At(TutorialStep::DigIt)) {
        _world->NewEntity().Get<CompleteTutorialRequest>().TutorialStep = TutorialStep::DigIt;
    }
    _audioService->Play(Sounds::DugSound);
}

void DigOutSystem::DigDecor() {
    engine::SceneObject* shovel = FirstShovel();
    if (!shovel) {
        return;
    }
    const glm::vec3 p = shovel->GetTransform().Position();
    const float reach = _data->BalanceData->DigCheckDistance;
    for (engine::ecs::Entity decor : _decor) {
        engine::SceneObject* object = ObjectOf(decor);
        if (!object) {
            continue;
        }
        // Decor is judged by this single point, with no corners to probe.
        const glm::vec3 q = object->GetTransform().Position();
        // The coarse test looks at x and y only.
        if (glm::distance(glm::vec2(p.x, p.y), glm::vec2(q.x, q.y)) > reach || !IsObjectDugOut(q)) {
            continue;
        }
        decor.Get<FoundState>();
        if (auto* body =
                decor.Has<RigidbodyProvider>() ? decor.Get<RigidbodyProvider>().Value.Get() : nullptr) {
            // A kinematic body does not respond to forces, so it must be released before the push.
            // On a body of mass 1, a force of 200 over one step of 0.02 seconds adds an upward
            // speed of 4.
            body->IsKinematic = false;
            body->AddForce({0, 200, 0}, engine::ForceMode::Force);
        }
        _vibrationService->Vibrate(HapticTypes::MediumImpact);
        _audioService->Play(Sounds::DugSound);
    }
}

void DigOutSystem::SpawnItemIcon(const glm::vec3& position, ItemData& item) {
    GameUI& ui = *_gameUI;
    const TemplateRef& prefab = _data->StaticData->PrefabData.DropItemUiPrefab;
    if (!prefab || !ui.MainCanvas) {
        return;
    }
    engine::ecs::Entity icon = _prefabFactory->Spawn(*prefab, glm::vec3(0.0f), glm::quat(1, 0, 0, 0),
                                                     &ui.MainCanvas->GetTransform(), true);
    const auto* parts = icon.TryGet<DropItemUiProvider>();
    const engine::SceneObject* object = ObjectOf(icon);
    if (!parts || !object) {
        return;
    }
    if (parts->Image) {
        parts->Image->SetSprite(item.ItemSprite);
    }
    engine::Transform& transform = const_cast<engine::SceneObject*>(object)->GetTransform();
    // A copy fresh from its pool has never been laid out on a canvas, and its first layout would put it back
    // at its anchors: lay it out first, so that it keeps the place given next.
    if (parts->RectTransform) {
        parts->RectTransform->Refresh();
    }
    // The world point is turned into window coordinates and then into canvas ones, so the icon
    // appears over the spot where the item lay. Without a camera it stays where it was spawned.
    if (const engine::Camera* camera = _cameraService->GetCamera()) {
        const glm::vec2 window = engine::ui::WindowSizeOf(object->GetScene());
        transform.SetPosition(
            engine::ui::WindowToUi(object->GetScene(), camera->WorldToScreenPoint(position, window)));
    }
    // Read once at launch: the flight does not follow the panel if that moves meanwhile.
    const glm::vec3 target = ui.GameScreen->GetItemPanelImageWorldPosition(item);
    RuntimeData& runtime = *_data->RuntimeData;
    runtime.StackItemSoundCounter += 1;
    if (auto* tweens = engine::tween::SceneTweens(*object)) {
        engine::tween::Sequence flight = tweens->Sequence();
        flight.Append(
            tweens->Move(transform, target, kFlightSeconds).SetEase(engine::tween::Ease::InOutQuad));
        flight.Join(tweens->Scale(transform, kFlightScale * transform.LocalScale(), kFlightSeconds)
                        .SetEase(engine::tween::Ease::InOutQuad));
        // The counter is raised only at the end of this method, so the first icon leaves at once.
        // With a coefficient of 0.1 and two icons counted before it, the next one waits 0.2
        // seconds.
        flight.SetDelay(_data->BalanceData->FlyItemToUiTimeCoef *
                        static_cast<float>(runtime.StackItemCounter));
        flight.OnComplete([this, icon, &item] { Arrive(icon, item); });
        // The reset timer may have cleared the counter while the icon was in flight; without the
        // clamp it would fall to -1 and give the next flight a negative delay.
        flight.OnKill([&runtime] { runtime.StackItemCounter = std::max(0, runtime.StackItemCounter - 1); });
    }
    _resetTimer = 0;
    runtime.StackItemCounter += 1;
}

// The icon's entity is given up first, so the arrival is booked from the item data alone.
void DigOutSystem::Arrive(engine::ecs::Entity icon, ItemData& item) {
    _prefabFactory->Despawn(icon);
    ArriveAtCounter(*_data->RuntimeData, *_gameUI, *_world, _audioService.Get(), item);
}

}  // namespace game
