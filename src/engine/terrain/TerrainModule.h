#pragma once

#include "engine/host/ModuleHost.h"

namespace engine {

/// Registers the terrain types (carvable terrains, the terrain kit) with the reflection registry, once a
/// process.
void RegisterTerrainTypes();

/// The terrain module: its types. Terrains carve and remesh through their own components' hooks.
Module TerrainModule();

}  // namespace engine
