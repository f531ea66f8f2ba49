#pragma once
// What the last rendered frame cost: draw calls, triangles and the renderer's CPU time, for the automation
// driver's "get render" and the render benchmark.

#include <glm/vec2.hpp>

#include <cstdint>
#include <string>

#include "engine/scene/Reflection.h"

namespace engine {

/// Counters of one rendered frame.
struct FrameStats {
    uint64_t Frame = 0;
    int DrawCalls = 0;
    int64_t Triangles = 0;
    /// Mesh renderers drawn and those skipped because they were outside the view.
    int Objects = 0;
    int Culled = 0;
    /// Terrain chunks drawn and those skipped outside the view.
    int TerrainChunks = 0;
    int TerrainCulled = 0;
    /// Particles, world labels and world images drawn by the world passes.
    int Particles = 0;
    int WorldLabels = 0;
    int WorldImages = 0;
    int BlobShadows = 0;
    /// Outline components drawn (one for a model of several meshes under one outline).
    int Outlines = 0;
    int ImageEffects = 0;
    /// Milliseconds of CPU time spent in Render (the GPU may still be drawing).
    double CpuMilliseconds = 0;
    glm::ivec2 Size{0};
    /// Path of the camera that rendered ("" when none did).
    std::string Camera;

    Json ToJson() const;
};

}  // namespace engine
