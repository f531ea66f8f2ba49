/*
 * Answers two automation queries from live state. Each handler looks up its sources in the scene
 * when the query arrives, not at registration, so registering may come before the game has
 * started. When a required service is absent, the handler reports it by throwing an
 * AutomationError.
 */
#include "game/services/FeedbackQuery.h"

#include "engine/core/Automation.h"
#include "engine/haptics/Haptics.h"
#include "engine/host/ModuleHost.h"
#include "engine/scene/Scene.h"
#include "game/core/EntryPoint.h"
#include "game/data/PlayerData.h"
#include "game/data/SharedData.h"
#include "game/services/VfxService.h"
#include "game/services/WorldTextService.h"

namespace game {

// Both handlers capture the host by reference, so it has to outlive the registered queries.
void RegisterFeedbackQueries(engine::ModuleHost& engine) {
    engine::Automation& automation = engine.GetAutomation();
    automation.AddQuery(
        "haptics",
        "get haptics: the vibration switch, the rumble device and every haptic pulse played, with its frame",
        [&engine](const auto&) {
            auto* haptics = engine.GetScene().GetService<engine::haptics::Haptics>();
            if (!haptics) {
                throw engine::AutomationError("the engine has no haptics");
            }
            // The switch is optional: without the data hub or its player data it is reported as
            // null, which keeps "unknown" distinct from off.
            const auto* data = engine.GetScene().FindObjectOfType<SharedData>();
            engine::Json answer{{"switch", data && data->PlayerData
                                               ? engine::Json(data->PlayerData->IsVibrationOn)
                                               : engine::Json()}};
            // Merges the haptics' own keys into the same object; a key named "switch" among them
            // would replace the one set above.
            answer.update(haptics->Describe());
            return answer;
        });
    automation.AddQuery(
        "effects",
        "get effects: the live effects (template, position, time left) and world texts (text, position, "
        "alpha)",
        [&engine](const auto&) {
            auto* entry = engine.GetScene().FindObjectOfType<EntryPoint>();
            VfxService* vfx = entry ? entry->GetVfxService() : nullptr;
            WorldTextService* texts = entry ? entry->GetWorldTextService() : nullptr;
            if (!vfx || !texts) {
                throw engine::AutomationError("the game has not started (no effect services)");
            }
            return engine::Json{{"effects", vfx->Describe()}, {"texts", texts->Describe()}};
        });
}

}  // namespace game
