/*
 * Turns one frame's counters into a flat JSON object for reporting.
 */
#include "engine/render/FrameStats.h"

namespace engine {

// Size is split into "width" and "height", and the other fields keep their values under camel-case
// keys. An empty "camera" means that no camera rendered.
Json FrameStats::ToJson() const {
    return Json{{"frame", Frame},
                {"drawCalls", DrawCalls},
                {"triangles", Triangles},
                {"objects", Objects},
                {"culled", Culled},
                {"terrainChunks", TerrainChunks},
                {"terrainCulled", TerrainCulled},
                {"particles", Particles},
                {"worldLabels", WorldLabels},
                {"worldImages", WorldImages},
                {"blobShadows", BlobShadows},
                {"outlines", Outlines},
                {"imageEffects", ImageEffects},
                {"cpuMilliseconds", CpuMilliseconds},
                {"width", Size.x},
                {"height", Size.y},
                {"camera", Camera}};
}

}  // namespace engine
