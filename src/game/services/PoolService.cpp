/*
 * Saves repeated instantiation by parking copies of templates and lending them out. The two maps
 * are keyed by the template's address and get their entries together in the constructor, so a
 * template left out of the table never gains a pool later. A copy leaves through
 * GetGameObjectFromPool and returns through PutGameObjectToPool, which recognises it by the
 * PoolObject that MakeCopy attached.
 */
#include "game/services/PoolService.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "game/data/SharedData.h"
#include "game/data/StaticData.h"
#include "game/services/PoolObject.h"

namespace game {
namespace {

const glm::vec3 kStoragePosition{100.0f, 100.0f, 100.0f};

}  // namespace

PoolService::PoolService(SharedData& data)
    : PoolService(*data.GetScene(), data.StaticData->PrefabData.PoolPrefabData) {}

PoolService::PoolService(engine::Scene& scene, const PoolPrefab& poolTable) : _scene(&scene) {
    for (const auto& [prefabRef, count] : poolTable) {
        const engine::Template* prefab = prefabRef.Get();
        if (!prefab) {
            engine::Log::Error("PoolService: the pool table has an entry without a template");
            continue;
        }
        engine::SceneObject& holder = _scene->CreateObject("Pool - [" + prefab->Root().Name() + "]");
        auto& queue = _pools[prefab];
        // The holder must be recorded before the loop below, because MakeCopy looks it up with
        // at(), which throws for a missing key.
        _poolParents[prefab] = &holder.GetTransform();
        // A count of 0 still leaves an empty queue in _pools, so the template counts as pooled and
        // its first copy is made on request.
        for (int i = 0; i < count; ++i) {
            engine::SceneObject& copy = MakeCopy(*prefab);
            copy.SetActive(false);
            queue.emplace_back(&copy);
        }
    }
}

engine::SceneObject& PoolService::MakeCopy(const engine::Template& prefab) {
    engine::SceneObject& copy = prefab.Instantiate(*_scene, &_poolParents.at(&prefab)->GetObject());
    copy.GetTransform().SetPositionAndRotation(kStoragePosition, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    auto& mark = copy.AddComponent<PoolObject>();
    // The reference carries the same address that keys _pools, which is how a returned copy finds
    // its queue. The const_cast only satisfies the non-const pointer the reference takes.
    mark.PrefabRef = engine::AssetRef<engine::Template>(prefab.Id(), const_cast<engine::Template*>(&prefab));
    return copy;
}

bool PoolService::IsPrefabHavePool(const engine::Template& prefab) const {
    return _pools.count(&prefab) > 0;
}

bool PoolService::IsGameObjectHavePool(const engine::SceneObject* object) const {
    // An object already waiting for destruction is treated as gone, even though its components
    // could still be read.
    if (!object || object->IsDestroyPending()) {
        return false;
    }
    const auto* mark = object->GetComponent<PoolObject>();
    return mark && mark->PrefabRef && IsPrefabHavePool(*mark->PrefabRef);
}

engine::SceneObject* PoolService::GetGameObjectFromPool(const engine::Template& prefab) {
    auto found = _pools.find(&prefab);
    if (found == _pools.end()) {
        return nullptr;
    }
    auto& queue = found->second;
    // A copy destroyed by some other route reads empty; it is dropped here.
    while (!queue.empty() && !queue.front()) {
        queue.pop_front();
    }
    // With a count of 2 and nothing returned, the third request lands here: one copy is made,
    // queued and taken out again at once, so ReadyCount stays 0.
    if (queue.empty()) {
        queue.emplace_back(&MakeCopy(prefab));
    }
    engine::SceneObject& copy = *queue.front();
    queue.pop_front();
    copy.GetTransform().SetParent(nullptr);
    copy.SetActive(true);
    return &copy;
}

void PoolService::PutGameObjectToPool(engine::SceneObject& object) {
    const auto* mark = object.GetComponent<PoolObject>();
    if (!mark || !mark->PrefabRef) {
        return;
    }
    const engine::Template* prefab = mark->PrefabRef.Get();
    auto found = _pools.find(prefab);
    if (found == _pools.end()) {
        return;
    }
    auto& queue = found->second;
    engine::Ref<engine::SceneObject> ref(&object);
    // Queuing the same object twice would lend it to two users at once. The search is linear in
    // the number of waiting copies.
    if (std::find(queue.begin(), queue.end(), ref) != queue.end()) {
        return;
    }
    if (engine::Transform* holder = _poolParents.at(prefab).Get()) {
        object.GetTransform().SetParent(holder);
    }
    queue.push_back(ref);
}

size_t PoolService::ReadyCount(const engine::Template& prefab) const {
    auto found = _pools.find(&prefab);
    if (found == _pools.end()) {
        return 0;
    }
    // Copies destroyed while waiting stay in the queue until they reach its front, so they are
    // skipped here: 5 entries with 2 destroyed give 3.
    return std::count_if(found->second.begin(), found->second.end(),
                         [](const auto& ref) { return bool(ref); });
}

engine::Transform* PoolService::PoolParent(const engine::Template& prefab) const {
    auto found = _poolParents.find(&prefab);
    return found == _poolParents.end() ? nullptr : found->second.Get();
}

}  // namespace game
