/*
 * Adds the frame's task events to the player's counters, then recounts the current mission's
 * finished tasks and publishes the result to the saved progress and the runtime flag.
 */
#include "game/progression/TaskProgressSystem.h"

#include "game/data/PlayerData.h"
#include "game/data/RuntimeData.h"
#include "game/data/StaticData.h"

namespace game {

void TaskProgressSystem::Run() {
    PlayerData& player = *_data->PlayerData;
    bool counted = false;
    for (engine::ecs::Entity entity : _taskEvents) {
        const TaskEvent& event = entity.Get<TaskEvent>();
        // An event with Value 0, the default, counts as one step; 5 adds 5.
        player.Tasks[event.TaskType].CurrentValue += event.Value == 0 ? 1 : event.Value;
        counted = true;
    }
    // A change of mission recounts even without events, since counters may already meet the new
    // goals.
    if (counted || player.MissionIdx != _updatedMissionIdx) {
        UpdateCurrentMission();
    }
}

void TaskProgressSystem::UpdateCurrentMission() {
    PlayerData& player = *_data->PlayerData;
    // Recorded before the early return, so an index without a mission is not retried every frame.
    _updatedMissionIdx = player.MissionIdx;
    const auto& missions = _data->StaticData->Missions;
    const auto index = static_cast<size_t>(player.MissionIdx);
    // A save from a shorter chain, or an index past it, has no mission to update.
    if (player.MissionIdx < 0 || index >= missions.size() || index >= player.Missions.size() ||
        !missions[index]) {
        return;
    }
    const MissionData& mission = *missions[index];
    int done = 0;
    for (const TaskData& task : mission.Tasks) {
        if (player.Tasks[task.TaskType].CurrentValue >= task.GoalValue) {
            ++done;
        }
    }
    MissionProgressData& progress = player.Missions[index];
    progress.CompletedCounter = done;
    // A mission with no tasks is complete at once, as 0 equals 0.
    progress.IsCompleted = done == static_cast<int>(mission.Tasks.size());
    if (RuntimeData* runtime = _data->RuntimeData.get()) {
        runtime->IsCurrentMissionCompleted = progress.IsCompleted;
    }
}

}  // namespace game
