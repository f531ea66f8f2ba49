/*
 * Builds the answers of two automation queries about missions and upgrades. FindData fetches the
 * shared data or fails with an AutomationError, and the Describe functions then turn it into Json.
 * The missions answer sets the saved progress beside what the screen's widgets hold, so the two
 * can be compared; the upgrades answer takes its texts from UpgradePanel's static functions and
 * needs no panel in the scene.
 */
#include "game/progression/ProgressionQuery.h"

#include "engine/core/Automation.h"
#include "engine/host/ModuleHost.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Ui.h"
#include "game/data/PlayerData.h"
#include "game/data/SharedData.h"
#include "game/data/StaticData.h"
#include "game/ui/framework/ActionButton.h"
#include "game/ui/framework/GameUI.h"
#include "game/ui/menu/MissionPanel.h"
#include "game/ui/menu/MissionScreen.h"
#include "game/ui/menu/TaskPanel.h"
#include "game/ui/menu/UpgradePanel.h"

namespace game {
namespace {

// An enumeration value by its content name (the number when it has none).
template <class T>
engine::Json EnumName(T value) {
    // The name comes from the reflection registry; an enumeration that is not registered, or a
    // value without a name, falls through to the number below.
    if (const auto* info = engine::TypeRegistry::Instance().FindEnum(typeid(T))) {
        for (const auto& [name, v] : info->Values) {
            if (v == static_cast<long long>(value)) {
                return name;
            }
        }
    }
    return static_cast<int>(value);
}

// Names the fill colour by comparing it with the card's own three colours. The order matters when
// two of them are equal: the earlier test wins, so a card whose current and disabled colours match
// reports "current".
const char* ColourName(const MissionPanel& card) {
    const engine::Color& c = card.progressBarFillImage->Color;
    if (c == card.currentMissionColor) {
        return "current";
    }
    if (c == card.disabledMissionColor) {
        return "disabled";
    }
    return c == card.doneMissionColor ? "done" : "other";
}

// Both data pointers are tested here because the Describe functions dereference them without a
// check.
const SharedData& FindData(engine::ModuleHost& engine) {
    auto* data = engine.GetScene().FindObjectOfType<SharedData>();
    if (!data || !data->PlayerData || !data->StaticData) {
        throw engine::AutomationError("the game has not started (no shared data in the scene)");
    }
    return *data;
}

}  // namespace

engine::Json DescribeMissions(const SharedData& data, const GameUI& ui) {
    PlayerData& player = *data.PlayerData;
    const auto& missions = data.StaticData->Missions;
    engine::Json tasks = engine::Json::array();
    const int index = player.MissionIdx;
    // An index outside the chain, or an empty entry in it, leaves the task list empty while the
    // index itself is still reported.
    if (index >= 0 && index < static_cast<int>(missions.size()) && missions[static_cast<size_t>(index)]) {
        for (const TaskData& task : missions[static_cast<size_t>(index)]->Tasks) {
            const int current = player.Tasks[task.TaskType].CurrentValue;
            // Worked out from the counter here, not read from the saved completion flag: 3 of 3 is
            // done, and so is 4 of 3.
            tasks.push_back({{"type", EnumName(task.TaskType)},
                             {"current", current},
                             {"goal", task.GoalValue},
                             {"done", current >= task.GoalValue}});
        }
    }
    engine::Json panels = engine::Json::array();
    engine::Json taskPanels = engine::Json::array();
    bool claim = false;
    // Without a mission screen both panel lists stay empty and the claim reads as disabled.
    if (const MissionScreen* screen = ui.MissionScreen.Get()) {
        for (const engine::Ref<MissionPanel>& ref : screen->missionPanels) {
            const MissionPanel& card = *ref;
            // Hidden cards are listed too, marked by this flag, so a position in the answer
            // matches the position in missionPanels.
            panels.push_back({{"active", card.GetObject().ActiveSelf()},
                              {"mission", card.missionText->GetText()},
                              {"reward", card.rewardText->GetText()},
                              {"rewardSprite", card.rewardImage->Sprite},
                              {"colour", ColourName(card)},
                              {"check", card.checkImageGo->ActiveSelf()},
                              {"fill", card.progressBarFillImage->FillAmount}});
        }
        for (const engine::Ref<TaskPanel>& ref : screen->taskPanels) {
            const TaskPanel& row = *ref;
            // Hidden rows are left out, unlike hidden cards, so positions here can differ from
            // those in taskPanels.
            if (!row.GetObject().ActiveSelf()) {
                continue;
            }
            taskPanels.push_back({{"description", row.taskDescriptionText->GetText()},
                                  {"value", row.currentAndGoalValueText->GetObject().ActiveSelf()
                                                ? engine::Json(row.currentAndGoalValueText->GetText())
                                                : engine::Json()},
                                  {"check", row.checkImageGo->ActiveSelf()},
                                  {"icon", row.taskIcon->Sprite}});
        }
        if (const ActionButton* button = screen->getRewardButton.Get()) {
            const auto* canvasButton = button->GetObject().GetComponent<engine::ui::Button>();
            // Asks IsInteractable() rather than reading the Interactable field; a missing button
            // or Button component counts as not claimable.
            claim = canvasButton && canvasButton->IsInteractable();
        }
    }
    return engine::Json{{"index", index},   {"missions", missions.size()},
                        {"tasks", tasks},   {"claimEnabled", claim},
                        {"panels", panels}, {"taskPanels", taskPanels}};
}

engine::Json DescribeUpgrades(const SharedData& data) {
    engine::Json upgrades = engine::Json::array();
    for (const engine::AssetRef<UpgradeData>& ref : data.StaticData->AllUpgrades) {
        const UpgradeData* upgrade = ref.Get();
        // Empty catalogue entries and upgrades the player data has no level for are skipped before
        // their level or price is asked for.
        if (!upgrade || !data.PlayerData->UpgradesLevel.ContainsKey(upgrade->UpgradeType)) {
            continue;
        }
        engine::Json texts{{"name", upgrade->UpgradeName},
                           {"level", UpgradePanel::LevelText(*upgrade)},
                           {"stat", UpgradePanel::StatText(*upgrade)},
                           {"price", UpgradePanel::PriceText(*upgrade)}};
        // The lock key exists only for upgrades opened by a mission, so a reader must allow for
        // its absence.
        if (upgrade->IsOpenByMission) {
            texts["lock"] = UpgradePanel::OpenedByMissionText(*upgrade);
        }
        upgrades.push_back({{"type", EnumName(upgrade->UpgradeType)},
                            {"level", upgrade->GetLevel()},
                            {"max", upgrade->MaxLevel},
                            {"price", upgrade->GetPrice()},
                            {"canBuy", upgrade->CanBuyIt()},
                            {"unlocked", !upgrade->IsOpenByMission || upgrade->IsOpenedByMission()},
                            {"texts", texts}});
    }
    return engine::Json{{"upgrades", upgrades}};
}

// The handlers keep a reference to the host, which must outlive them, and look up the scene's
// objects anew on each call.
void RegisterProgressionQueries(engine::ModuleHost& engine) {
    engine::Automation& automation = engine.GetAutomation();
    automation.AddQuery(
        "missions", "get missions: the current mission's index and tasks, the claim, and the mission cards",
        [&engine](const auto&) {
            const SharedData& data = FindData(engine);
            const GameUI* ui = engine.GetScene().FindObjectOfType<GameUI>();
            // DescribeMissions takes the UI by reference, so its absence has to fail here; the
            // upgrades query works without one.
            if (!ui) {
                throw engine::AutomationError("the game has no GameUI");
            }
            return DescribeMissions(data, *ui);
        });
    automation.AddQuery("upgrades",
                        "get upgrades: each upgrade's level, max, price, whether it can be bought, texts",
                        [&engine](const auto&) { return DescribeUpgrades(FindData(engine)); });
}

}  // namespace game
