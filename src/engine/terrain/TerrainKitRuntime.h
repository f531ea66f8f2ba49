#pragma once
// The scene's terrain-digging kit (include engine/terrain/Terrain.h to use it).

#include <glm/vec3.hpp>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/scene/SceneComponent.h"
#include "engine/terrain/VoxelTerrain.h"
#include "engine/time/Routine.h"

namespace engine::terrain {

class Terrain;

/// Sets terrains up and carves them; one per scene (the game finds it with FindObjectOfType, and it
/// registers itself as the scene's TerrainKitRuntime service).
///
/// Every Modify call takes the terrain to carve, or null for the set-up terrain whose box holds the point.
/// Bad calls (no terrain set up, a point outside the terrain, a size that is not a finite number above 0, an
/// unknown brush or action, opacity outside 0..1, an unknown texture layer) are logged as one warning and
/// change nothing.
///
/// Buffered strokes are applied by the kit's LateUpdate (frame step 6), at most MaxBufferedPerFrame a frame,
/// in the order they were queued; a stroke queued during a frame's Update or routines is applied in that
/// frame's LateUpdate, one queued later in the next frame's. Each stroke's callback runs on the main thread
/// after the stroke is applied, meshed and collision-ready. A routine awaiting ModifyAsync therefore goes on
/// at the next frame's routine step. Strokes queued for a terrain that is destroyed before they are applied
/// (or set up again from inside a stroke's callback) are dropped with a warning; their callbacks never run
/// and their tickets count as done.
class TerrainKitRuntime : public SceneComponent {
public:
    /// Queued strokes applied per frame at most (0 or less: all of them).
    int MaxBufferedPerFrame = 8;
    /// Extra meshing threads for the terrains this kit sets up (0: the main thread only).
    int MeshThreads = 0;

    /// Sets up the run-time terrain: builds its voxels from the authored fields, loads its persisted changes
    /// (PersistFolder()/<Id>.terrain), meshes it and gives it its colliders, so ray casts and bodies see the
    /// ground at once. On a terrain already set up it first applies the strokes queued for it, then starts
    /// over. A bad authored field is logged as an error and leaves the terrain as it was.
    void SetupTerrain(Terrain& terrain);

    /// Applies a stroke now: meshed and collision-ready on return (resting bodies around it are woken).
    bool ModifyImmediate(Terrain* terrain, glm::vec3 point, BrushShape brush, ActionType action,
                         int textureIndex, float opacity, float size, float stalagmiteHeight,
                         bool stalagmiteUpsideDown, bool opacityIsTarget);
    /// ModifyImmediate with the stroke as one value.
    bool ModifyImmediate(Terrain* terrain, const Modification& mod);

    /// Queues a stroke for the per-frame step; returns its ticket, 0 when the call is rejected.
    uint64_t ModifyBuffered(Terrain* terrain, glm::vec3 point, BrushShape brush, ActionType action,
                            int textureIndex, float opacity, float size, float stalagmiteHeight,
                            bool stalagmiteUpsideDown, bool opacityIsTarget,
                            std::function<void()> onApplied = {});
    /// ModifyBuffered with the stroke as one value.
    uint64_t ModifyBuffered(Terrain* terrain, const Modification& mod, std::function<void()> onApplied = {});

    /// Queues a stroke and ends when it has been applied; co_await it inside a routine. A rejected call
    /// ends at once.
    Routine ModifyAsync(Terrain* terrain, glm::vec3 point, BrushShape brush, ActionType action,
                        int textureIndex, float opacity, float size, float stalagmiteHeight,
                        bool stalagmiteUpsideDown, bool opacityIsTarget);
    /// ModifyAsync with the stroke as one value.
    Routine ModifyAsync(Terrain* terrain, Modification mod);

    /// True once the buffered stroke has been applied (or dropped).
    bool IsApplied(uint64_t ticket) const;
    /// Buffered strokes not applied yet.
    size_t PendingCount() const { return _queue.size(); }
    /// Applies up to maxStrokes queued strokes now (all of them when maxStrokes <= 0), then runs their
    /// callbacks; what LateUpdate does each frame. Does nothing when called from one of the callbacks.
    void ProcessBuffered(int maxStrokes);

    /// Applies every queued stroke, then writes every changed chunk of every set-up terrain that has an Id
    /// to the data folder; true when all were written.
    bool PersistAll();
    /// Removes every stored terrain change from the data folder (the terrains in memory keep theirs);
    /// true when none is left.
    bool DeleteAllPersisted();
    /// Where terrain changes are kept: Storage::DataFolder() + "/Terrain".
    static std::string PersistFolder();

    /// The live terrains this kit has set up, in set-up order.
    std::vector<Terrain*> SetUpTerrains() const;

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    struct Buffered {
        uint64_t Ticket = 0;
        Ref<Terrain> Target;
        uint32_t Generation = 0;
        Modification Mod;
        std::function<void()> OnApplied;
    };

    /// The terrain a stroke goes to, or null with the reason in `error`.
    Terrain* Resolve(Terrain* terrain, const Modification& mod, std::string& error) const;

    std::vector<Ref<Terrain>> _terrains;
    std::deque<Buffered> _queue;
    uint64_t _nextTicket = 1;
    uint64_t _doneThrough = 0;
    bool _processing = false;
};

/// The stroke a Modify call describes.
Modification MakeModification(glm::vec3 point, BrushShape brush, ActionType action, int textureIndex,
                              float opacity, float size, float stalagmiteHeight, bool stalagmiteUpsideDown,
                              bool opacityIsTarget);

}  // namespace engine::terrain
