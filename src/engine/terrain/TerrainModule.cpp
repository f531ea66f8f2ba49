/*
 * Funnels both registration steps through one process-wide once flag, so creating the module for
 * several hosts, or also calling the registration directly, still registers the types a single
 * time.
 */
#include "engine/terrain/TerrainModule.h"

#include <memory>
#include <mutex>

namespace engine {

namespace terrain {
void RegisterTerrainTypes();
void RegisterTerrainKitRuntimeTypes();
}  // namespace terrain

void RegisterTerrainTypes() {
    static std::once_flag once;
    std::call_once(once, [] {
        terrain::RegisterTerrainTypes();
        terrain::RegisterTerrainKitRuntimeTypes();
    });
}

Module TerrainModule() {
    return {"terrain", [](ModuleHost&) -> std::shared_ptr<void> {
                RegisterTerrainTypes();
                return std::make_shared<int>(0);
            }};
}

}  // namespace engine
