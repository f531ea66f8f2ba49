/*
 * Carves voxel terrains on behalf of a scene, either at once or through a queue drained every
 * LateUpdate. SetupTerrain builds the voxels and installs them in the terrain, which a stroke
 * needs before it can be accepted. Strokes pass through Resolve to find their terrain; immediate
 * ones go straight to its voxels, buffered ones wait in _queue under a rising ticket until
 * ProcessBuffered applies them, notifies physics and runs callbacks. ModifyAsync is a buffered
 * stroke whose routine polls its ticket. A terrain's generation, stored with each queued stroke,
 * keeps strokes meant for replaced voxels from reaching the new ones.
 */
#include "engine/terrain/TerrainKitRuntime.h"
#include "engine/core/ScopeExit.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>
#include <stdexcept>

#include "engine/log/Log.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/storage/Storage.h"
#include "engine/terrain/Terrain.h"

namespace engine::terrain {
namespace {

// The voxel core's own lines go to the engine log.
void ToEngineLog(int level, const std::string& message) {
    // Any level other than 0 and 1 is logged as an error, so a message with an unexpected level
    // still shows up.
    switch (level) {
        case 0:
            Log::Info(message);
            break;
        case 1:
            Log::Warning(message);
            break;
        default:
            Log::Error(message);
            break;
    }
}

std::string TerrainName(const Terrain& terrain) {
    return terrain.Id.empty() ? "'" + terrain.GetObject().Path() + "'"
                              : fmt::format("'{}' ({})", terrain.Id, terrain.GetObject().Path());
}

// Both faces count as inside, so a point exactly on the box's edge is accepted.
bool InBox(glm::vec3 p, glm::vec3 lo, glm::vec3 hi) {
    return glm::all(glm::greaterThanEqual(p, lo)) && glm::all(glm::lessThanEqual(p, hi));
}

// Put only before the reasons that Resolve gives; messages from the voxels' Modify and Validate
// are logged as they come.
constexpr const char* kRejected = "terrain kit: modification rejected: ";

}  // namespace

Modification MakeModification(glm::vec3 point, BrushShape brush, ActionType action, int textureIndex,
                              float opacity, float size, float stalagmiteHeight, bool stalagmiteUpsideDown,
                              bool opacityIsTarget) {
    Modification mod;
    mod.Point = point;
    mod.Brush = brush;
    mod.Action = action;
    mod.TextureIndex = textureIndex;
    mod.Opacity = opacity;
    mod.Size = size;
    mod.StalagmiteHeight = stalagmiteHeight;
    mod.StalagmiteUpsideDown = stalagmiteUpsideDown;
    mod.OpacityIsTarget = opacityIsTarget;
    return mod;
}

// ---- Life in the scene ----

void TerrainKitRuntime::Awake() {
    Scene* scene = GetScene();
    if (!scene) {
        return;
    }
    // A second kit leaves the service alone but keeps its own queue and terrains, so it still
    // works for callers that hold a pointer to it.
    if (TerrainKitRuntime* other = scene->GetService<TerrainKitRuntime>(); other && other != this) {
        Log::Warning("terrain kit: '" + GetObject().Path() +
                     "' is a second TerrainKitRuntime in the scene; the first one stays the scene's service");
        return;
    }
    scene->SetService<TerrainKitRuntime>(this);
}

void TerrainKitRuntime::LateUpdate() {
    ProcessBuffered(MaxBufferedPerFrame);
}

void TerrainKitRuntime::OnDestroy() {
    // The callbacks of these strokes are discarded with them and their tickets never complete,
    // which is why a waiting ModifyAsync also watches the kit's life.
    if (!_queue.empty()) {
        Log::Warning(
            fmt::format("terrain kit: {} queued stroke(s) dropped: the kit is destroyed", _queue.size()));
        _queue.clear();
    }
    // Only the kit that holds the service gives it up; a second kit going away must not unregister
    // the first.
    if (Scene* scene = GetScene(); scene && scene->GetService<TerrainKitRuntime>() == this) {
        scene->SetService<TerrainKitRuntime>(nullptr);
    }
}

// ---- Set-up ----

std::string TerrainKitRuntime::PersistFolder() {
    return Storage::Join(Storage::DataFolder(), "Terrain");
}

void TerrainKitRuntime::SetupTerrain(Terrain& terrain) {
    const bool queuedForIt = std::any_of(_queue.begin(), _queue.end(),
                                         [&](const Buffered& b) { return b.Target.Get() == &terrain; });
    // The flush covers the whole queue, including other terrains' strokes, because tickets
    // complete strictly in order. Inside a callback ProcessBuffered would return at once, so the
    // strokes stay queued and are dropped later by the generation check.
    if (queuedForIt && !_processing) {
        ProcessBuffered(0);
    }

    Transform& t = terrain.GetTransform();
    const glm::quat rotation = t.Rotation();
    const glm::vec3 scale = t.LossyScale();
    // A quaternion and its negative are the same rotation, hence the absolute value of w. As w is
    // the cosine of half the angle, the tolerance lets through a tilt of up to about half a
    // degree.
    if (std::abs(std::abs(rotation.w) - 1.0f) > 1e-5f ||
        glm::any(glm::greaterThan(glm::abs(scale - 1.0f), glm::vec3(1e-5f)))) {
        Log::Warning("terrain kit: terrain " + TerrainName(terrain) +
                     " is rotated or scaled; the ground is axis-aligned and unscaled, so both are reset");
        t.SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        // Dividing the local scale by the world scale also cancels what the parents contribute:
        // under a parent scaled by 2, a local scale of 1 becomes 0.5 and the world scale 1. The
        // lower bound prevents a division by zero.
        t.SetLocalScale(t.LocalScale() / glm::max(glm::abs(scale), glm::vec3(1e-6f)));
    }

    // The new voxels are built apart from the terrain, so when anything below throws, the terrain
    // keeps its previous voxels and colliders.
    std::unique_ptr<VoxelTerrain> voxels;
    try {
        voxels = std::make_unique<VoxelTerrain>(terrain.Describe(std::max(MeshThreads, 0)));
        // The sink is attached before Setup so that messages from loading and meshing reach the
        // engine log too.
        voxels->SetLogSink(ToEngineLog);
        if (terrain.Id.empty()) {
            // A level's ground starts fresh every time it is played: that is what an Id-less terrain is for.
            Log::Info("terrain kit: terrain " + TerrainName(terrain) +
                      " has no Id, so its changes are not kept");
            voxels->Setup();
        } else {
            voxels->Setup(PersistFolder());
        }
    } catch (const std::exception& e) {
        Log::Error("terrain kit: cannot set up terrain " + TerrainName(terrain) + ": " + e.what());
        return;
    }
    terrain.Install(std::move(voxels));
    // Entries of destroyed terrains are pruned here. A terrain set up again keeps its old place in
    // the list, and that order matters to Resolve, which prefers earlier terrains.
    std::erase_if(_terrains, [](const Ref<Terrain>& r) { return !r; });
    if (std::none_of(_terrains.begin(), _terrains.end(),
                     [&](const Ref<Terrain>& r) { return r.Get() == &terrain; })) {
        _terrains.emplace_back(&terrain);
    }
}

std::vector<Terrain*> TerrainKitRuntime::SetUpTerrains() const {
    std::vector<Terrain*> out;
    for (const Ref<Terrain>& ref : _terrains) {
        if (Terrain* t = ref.Get(); t && t->IsSetUp()) {
            out.push_back(t);
        }
    }
    return out;
}

// ---- Modifications ----

Terrain* TerrainKitRuntime::Resolve(Terrain* terrain, const Modification& mod, std::string& error) const {
    // A terrain named by the caller is used even if the point lies outside it; the voxels' own
    // check then rejects the stroke.
    if (terrain) {
        if (!terrain->IsSetUp()) {
            error = "terrain " + TerrainName(*terrain) + " is not set up (call SetupTerrain first)";
            return nullptr;
        }
        return terrain;
    }
    const std::vector<Terrain*> terrains = SetUpTerrains();
    if (terrains.empty()) {
        error = "no terrain is set up (call SetupTerrain first)";
        return nullptr;
    }
    // Several terrains: the first whose box (widened by the brush, as strokes at an edge reach in) holds the
    // point; with one terrain its own check names the problem.
    if (terrains.size() > 1 && std::isfinite(mod.Size)) {
        // The earliest terrain in set-up order wins where widened boxes overlap. With boxes
        // spanning x 0 to 32 and 32 to 64, a stroke of size 2 at x 33 goes to the first, whose box
        // now reaches 34.
        for (Terrain* t : terrains) {
            const VoxelTerrain& v = *t->Voxels();
            if (InBox(mod.Point, v.BoundsMin() - mod.Size, v.BoundsMax() + mod.Size)) {
                return t;
            }
        }
    }
    // When no box holds the point, or the size is not finite, the first terrain is handed back so
    // that its validation produces the error message.
    return terrains.front();
}

bool TerrainKitRuntime::ModifyImmediate(Terrain* terrain, glm::vec3 point, BrushShape brush,
                                        ActionType action, int textureIndex, float opacity, float size,
                                        float stalagmiteHeight, bool stalagmiteUpsideDown,
                                        bool opacityIsTarget) {
    return ModifyImmediate(
        terrain, MakeModification(point, brush, action, textureIndex, opacity, size, stalagmiteHeight,
                                  stalagmiteUpsideDown, opacityIsTarget));
}

// Goes past the queue: strokes buffered earlier for the same terrain are still pending and will be
// applied on top of this one.
bool TerrainKitRuntime::ModifyImmediate(Terrain* terrain, const Modification& mod) {
    std::string error;
    Terrain* target = Resolve(terrain, mod, error);
    if (!target) {
        Log::Warning(kRejected + error);
        return false;
    }
    if (!target->MutableVoxels()->Modify(mod, &error)) {
        Log::Warning(error);
        return false;
    }
    target->NotifyChanged();
    return true;
}

uint64_t TerrainKitRuntime::ModifyBuffered(Terrain* terrain, glm::vec3 point, BrushShape brush,
                                           ActionType action, int textureIndex, float opacity, float size,
                                           float stalagmiteHeight, bool stalagmiteUpsideDown,
                                           bool opacityIsTarget, std::function<void()> onApplied) {
    return ModifyBuffered(terrain,
                          MakeModification(point, brush, action, textureIndex, opacity, size,
                                           stalagmiteHeight, stalagmiteUpsideDown, opacityIsTarget),
                          std::move(onApplied));
}

uint64_t TerrainKitRuntime::ModifyBuffered(Terrain* terrain, const Modification& mod,
                                           std::function<void()> onApplied) {
    std::string error;
    Terrain* target = Resolve(terrain, mod, error);
    if (!target) {
        Log::Warning(kRejected + error);
        return 0;
    }
    // Validating now rather than when the stroke is applied lets the caller learn of a bad stroke
    // through the returned 0.
    if (!target->Voxels()->Validate(mod, &error)) {
        Log::Warning(error);
        return 0;
    }
    // Tickets start at 1, which leaves 0 free to mean rejected. They rise in queue order, so one
    // number, _doneThrough, can describe all finished strokes.
    const uint64_t ticket = _nextTicket++;
    _queue.push_back(Buffered{ticket, Ref<Terrain>(target), target->Generation(), mod, std::move(onApplied)});
    return ticket;
}

Routine TerrainKitRuntime::ModifyAsync(Terrain* terrain, glm::vec3 point, BrushShape brush, ActionType action,
                                       int textureIndex, float opacity, float size, float stalagmiteHeight,
                                       bool stalagmiteUpsideDown, bool opacityIsTarget) {
    return ModifyAsync(terrain, MakeModification(point, brush, action, textureIndex, opacity, size,
                                                 stalagmiteHeight, stalagmiteUpsideDown, opacityIsTarget));
}

// The stroke is taken by value so that the coroutine frame owns a copy; a reference could outlive
// the caller's temporary.
Routine TerrainKitRuntime::ModifyAsync(Terrain* terrain, Modification mod) {
    const uint64_t ticket = ModifyBuffered(terrain, mod);
    if (ticket == 0) {
        co_return;
    }
    // The kit may go away while the routine waits; then nothing will apply the stroke. The condition is a
    // named local: g++ 12 destroys the captures of a temporary lambda inside a co_await expression twice.
    const auto applied = [this, life = Life(), ticket] { return !life->Alive || IsApplied(ticket); };
    co_await WaitUntil(applied);
}

// With _doneThrough at 7, tickets 1 to 7 are done and 8 is not. Dropped strokes are covered as
// well, so nobody waits for them forever.
bool TerrainKitRuntime::IsApplied(uint64_t ticket) const {
    return ticket != 0 && ticket <= _doneThrough;
}

void TerrainKitRuntime::ProcessBuffered(int maxStrokes) {
    // A callback asking again would run its strokes ahead of the rest of this batch's callbacks.
    if (_processing || _queue.empty()) {
        return;
    }
    _processing = true;
    // Clears the flag on every way out, exceptions included; left set, it would block all later
    // processing.
    ScopeExit done([this] { _processing = false; });

    const size_t count =
        maxStrokes <= 0 ? _queue.size() : std::min(_queue.size(), static_cast<size_t>(maxStrokes));
    // The strokes leave _queue before any callback runs, so callbacks may queue more without
    // disturbing this batch. Those new strokes wait for a later call.
    std::vector<Buffered> batch;
    batch.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        batch.push_back(std::move(_queue.front()));
        _queue.pop_front();
    }

    // Runs of strokes for the same terrain go through its queue together, so they are meshed once.
    std::vector<bool> applied(count, false);
    // Only neighbouring strokes are grouped, which preserves the queue order: targets A, A, B, A
    // make three runs and A is meshed twice.
    for (size_t i = 0; i < count;) {
        Terrain* terrain = batch[i].Target.Get();
        const uint32_t generation = batch[i].Generation;
        size_t end = i + 1;
        while (end < count && batch[end].Target.Get() == terrain && batch[end].Generation == generation) {
            ++end;
        }
        // Comparing generations catches a terrain that is alive and set up, but with other voxels
        // than the stroke was validated against.
        if (!terrain || !terrain->IsSetUp() || terrain->Generation() != generation) {
            Log::Warning(fmt::format(
                "terrain kit: {} queued stroke(s) dropped: their terrain was destroyed or set up again",
                end - i));
            i = end;
            continue;
        }
        VoxelTerrain& voxels = *terrain->MutableVoxels();
        for (size_t k = i; k < end; ++k) {
            voxels.Enqueue(batch[k].Mod);
            applied[k] = true;
        }
        voxels.ProcessQueue(0);
        terrain->NotifyChanged();
        i = end;
    }
    // Advanced before the callbacks, so a callback that asks IsApplied about its own ticket gets
    // true.
    _doneThrough = batch.back().Ticket;

    // Callbacks run in a second pass, once every run is meshed and physics is notified, so each
    // sees the ground with the whole batch applied.
    for (size_t k = 0; k < count; ++k) {
        if (!applied[k] || !batch[k].OnApplied) {
            continue;
        }
        // An exception is logged and contained here so that the remaining callbacks still run.
        try {
            batch[k].OnApplied();
        } catch (const std::exception& e) {
            Log::Error(
                fmt::format("terrain kit: callback of stroke {} threw: {}", batch[k].Ticket, e.what()));
        } catch (...) {
            Log::Error(fmt::format("terrain kit: callback of stroke {} threw", batch[k].Ticket));
        }
    }
}

// ---- Persistence ----

bool TerrainKitRuntime::PersistAll() {
    // Queued strokes are applied first so that the files include them.
    ProcessBuffered(0);
    const std::string folder = PersistFolder();
    if (!Storage::CreateFolder(folder)) {
        Log::Error("terrain kit: cannot create the folder '" + folder + "' for terrain changes");
        return false;
    }
    bool ok = true;
    for (Terrain* terrain : SetUpTerrains()) {
        if (!terrain->Id.empty()) {
            // The save stands before "&& ok" on purpose: the other way round, one failure would
            // short-circuit the saving of all later terrains.
            ok = terrain->MutableVoxels()->SaveModifiedChunks(folder) && ok;
        }
    }
    return ok;
}

bool TerrainKitRuntime::DeleteAllPersisted() {
    const std::string folder = PersistFolder();
    if (!VoxelTerrain::DeleteAllPersisted(folder)) {
        Log::Error("terrain kit: could not remove every terrain file in '" + folder + "'");
        return false;
    }
    return true;
}

/// Registers the authored types of this file with the reflection registry.
void RegisterTerrainKitRuntimeTypes() {
    RegisterComponent<TerrainKitRuntime>("TerrainKitRuntime")
        .Field("MaxBufferedPerFrame", &TerrainKitRuntime::MaxBufferedPerFrame)
        .Field("MeshThreads", &TerrainKitRuntime::MeshThreads);
}

}  // namespace engine::terrain
