/*
 * Fills the reflection registry by calling the registration functions of the game's sources one
 * after another, once a process. GameModule triggers this as its first step on attaching, ahead of
 * the sprites and queries. The explicit calls fix the order, which static initialisers spread over
 * several source files would not, and they give a linker a reason to keep each registering object
 * file when the game is built as a static library.
 */
#include "game/GameBoot.h"

#include <mutex>

#include "game/ui/framework/MovablePanel.h"

namespace game {

// These are declared by hand rather than through headers, so a wrong name, parameter list or
// namespace shows up at link time, not when this file compiles. A new registration function needs
// two edits: a declaration here and a call in RegisterGameTypes. With the declaration alone
// everything still builds, but the function never runs from here.
void RegisterEntryPointTypes();
void RegisterMonoEntityTypes();
void RegisterMonoEntitiesContainerTypes();
void RegisterProvidersTypes();
void RegisterMonoProvidersTypes();
void RegisterAnimationCurveTypes();
// StateText in GameBoot.cpp finds state names only when the GameStateType enum is in the registry;
// otherwise the queries and the demo line show bare numbers.
void RegisterGameStateTypeTypes();
void RegisterBalanceCurveTypes();
void RegisterItemDataTypes();
void RegisterLevelDataTypes();
void RegisterShovelDataTypes();
void RegisterBoosterDataTypes();
void RegisterUpgradeDataTypes();
void RegisterMissionDataTypes();
void RegisterIdleRewardsDataTypes();
void RegisterTutorialStepTypes();
void RegisterPrefabDataTypes();
void RegisterAudioDataTypes();
void RegisterCameraSceneDataTypes();
void RegisterSceneDataTypes();
void RegisterBalanceDataTypes();
void RegisterStaticDataTypes();
void RegisterPlayerDataTypes();
void RegisterSharedDataTypes();
void RegisterDiggingMechanicTypes();
void RegisterPoolObjectTypes();
void RegisterTerrainDiggableTypes();
void RegisterAnimationDigEventTypes();
void RegisterSensorDetectorTypes();
void RegisterCameraEffectTypes();
void RegisterScanRevealShader();
void RegisterAppMetricaSettingsTypes();
void RegisterAnalyticsTypes();
void RegisterAM_AnalyticsTypes();
void RegisterFB_AnalyticsTypes();
void RegisterGameUITypes();
void RegisterActionButtonTypes();
void RegisterActionButtonWithTextTypes();
void RegisterLoadingScreenTypes();
void RegisterTutorialBaseScreenTypes();
void RegisterJoystickToTutorialButtonTypes();
void RegisterShowScreenByButtonClickTypes();
void RegisterDisableScreenByBackgroundClickTypes();
void RegisterMainMenuScreenTypes();
void RegisterMissionScreenTypes();
void RegisterMissionPanelTypes();
void RegisterTaskPanelTypes();
void RegisterUpgradePanelTypes();
void RegisterIdleRewardScreenTypes();
void RegisterIdleRewardUpgradePanelTypes();
void RegisterNetworkTimeSettingsTypes();
void RegisterInternetAccessStateServiceTypes();
void RegisterGameScreenTypes();
void RegisterItemPanelTypes();
void RegisterBoosterButtonTypes();
void RegisterOneStickControlScreenTypes();
void RegisterPauseScreenTypes();
void RegisterSettingScreenTypes();
void RegisterBoosterRewardPanelTypes();
void RegisterLevelCompleteScreenTypes();
void RegisterLevelFailedScreenTypes();
void RegisterAppModeTypes();
void RegisterAppModeControllerTypes();
void RegisterDebugScreenTypes();
void RegisterDebugScreenOpenerTypes();
void RegisterDestroyInReleaseBuildTypes();

void RegisterGameTypes() {
    // One flag for the whole process, shared by all engines in it: attaching the game module to a
    // second engine finds the work done and returns at once.
    static std::once_flag once;
    // Threads that arrive during the first run wait until it has finished, so none goes on with a
    // half-filled registry. If a registration throws, the flag stays unset and the next call
    // starts again from the top, repeating those that had already succeeded.
    std::call_once(once, [] {
        // The frame and the scene bridge
        RegisterEntryPointTypes();
        RegisterMonoEntityTypes();
        RegisterMonoEntitiesContainerTypes();
        RegisterProvidersTypes();
        RegisterMonoProvidersTypes();
        RegisterAnimationCurveTypes();
        // Configuration and progress
        RegisterGameStateTypeTypes();
        RegisterBalanceCurveTypes();
        RegisterItemDataTypes();
        RegisterLevelDataTypes();
        RegisterShovelDataTypes();
        RegisterBoosterDataTypes();
        RegisterUpgradeDataTypes();
        RegisterMissionDataTypes();
        RegisterIdleRewardsDataTypes();
        RegisterTutorialStepTypes();
        RegisterPrefabDataTypes();
        RegisterAudioDataTypes();
        RegisterCameraSceneDataTypes();
        RegisterSceneDataTypes();
        RegisterBalanceDataTypes();
        RegisterStaticDataTypes();
        RegisterPlayerDataTypes();
        RegisterSharedDataTypes();
        // Digging
        RegisterTerrainDiggableTypes();
        RegisterAnimationDigEventTypes();
        // Runs after the terrain and dig event types although it is declared before them; the
        // order of the declarations has no effect, only the order in this block.
        RegisterDiggingMechanicTypes();
        RegisterSensorDetectorTypes();
        RegisterCameraEffectTypes();
        RegisterScanRevealShader();
        // Services
        RegisterPoolObjectTypes();
        RegisterAppMetricaSettingsTypes();
        RegisterAnalyticsTypes();
        RegisterAM_AnalyticsTypes();
        RegisterFB_AnalyticsTypes();
        // Screens
        MovablePanel::RegisterFields();
        RegisterGameUITypes();
        RegisterActionButtonTypes();
        RegisterActionButtonWithTextTypes();
        RegisterLoadingScreenTypes();
        RegisterTutorialBaseScreenTypes();
        RegisterJoystickToTutorialButtonTypes();
        RegisterShowScreenByButtonClickTypes();
        RegisterDisableScreenByBackgroundClickTypes();
        RegisterMainMenuScreenTypes();
        RegisterMissionScreenTypes();
        RegisterMissionPanelTypes();
        RegisterTaskPanelTypes();
        RegisterUpgradePanelTypes();
        RegisterIdleRewardScreenTypes();
        RegisterIdleRewardUpgradePanelTypes();
        // Not a screen, despite the group it sits in: SetTimeUrl looks for these settings among
        // the loaded assets.
        RegisterNetworkTimeSettingsTypes();
        RegisterInternetAccessStateServiceTypes();
        RegisterGameScreenTypes();
        RegisterItemPanelTypes();
        RegisterBoosterButtonTypes();
        RegisterOneStickControlScreenTypes();
        RegisterPauseScreenTypes();
        RegisterSettingScreenTypes();
        RegisterBoosterRewardPanelTypes();
        RegisterLevelCompleteScreenTypes();
        RegisterLevelFailedScreenTypes();
        // Debug tools
        RegisterAppModeTypes();
        RegisterAppModeControllerTypes();
        RegisterDebugScreenTypes();
        RegisterDebugScreenOpenerTypes();
        // No build condition surrounds this group, so the debug types are registered in release
        // builds as well.
        RegisterDestroyInReleaseBuildTypes();
    });
}

}  // namespace game
