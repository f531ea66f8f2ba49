/*
 * Answers two automation queries, one about the network clock and one about the idle reward. Both
 * go through Entry, which turns a game that is not up yet into an AutomationError, and then read
 * the live services, player data and screen into a Json object. Fields whose source may be absent
 * start as null or false and are filled in only when it is found, so an answer has the same keys
 * in every state.
 */
#include "game/progression/IdleRewardQuery.h"

#include <fmt/format.h>

#include <chrono>
#include <string>

#include "engine/core/Automation.h"
#include "engine/host/ModuleHost.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Ui.h"
#include "game/core/EntryPoint.h"
#include "game/data/PlayerData.h"
#include "game/data/SharedData.h"
#include "game/data/StaticData.h"
#include "game/progression/IdleReward.h"
#include "game/progression/InternetAccessStateService.h"
#include "game/progression/TimeManagerService.h"
#include "game/ui/framework/ActionButton.h"
#include "game/ui/framework/GameUI.h"
#include "game/ui/menu/IdleRewardScreen.h"
#include "game/ui/menu/IdleRewardScreenSystem.h"

namespace game {
namespace {

// Finds the running game's entry point. The tests run from the outside in, so each pointer is
// checked before the next is reached through it, and callers can use the time service without
// testing it again.
EntryPoint& Entry(engine::Scene& scene) {
    auto* entry = scene.FindObjectOfType<EntryPoint>();
    if (!entry || !entry->World() || !entry->data || !entry->data->RuntimeData ||
        !entry->GetTimeManagerService()) {
        throw engine::AutomationError("the game has not started");
    }
    return *entry;
}

const char* StateName(TimeManagerService::FetchState state) {
    switch (state) {
        case TimeManagerService::FetchState::Pending:
            return "pending";
        case TimeManagerService::FetchState::Got:
            return "got";
        case TimeManagerService::FetchState::Error:
            return "error";
    }
    // Reached only by a value outside the enumeration; it keeps the function returning a valid
    // string.
    return "pending";
}

// "2024-05-01T12:00:00.000Z" of Unix milliseconds.
std::string Utc(int64_t milliseconds) {
    using namespace std::chrono;
    const sys_time<std::chrono::milliseconds> moment{std::chrono::milliseconds{milliseconds}};
    // floor rounds towards the past, not towards zero, so the time of day is never negative: -1 ms
    // becomes 1969-12-31T23:59:59.999Z.
    const sys_days day = floor<days>(moment);
    const year_month_day date{day};
    const hh_mm_ss time{moment - day};
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", static_cast<int>(date.year()),
                       static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                       time.hours().count(), time.minutes().count(), time.seconds().count(),
                       time.subseconds().count());
}

// The canvas button's own Interactable flag, or null when the reference is empty or its object has
// no Button, so a missing button can be told from a disabled one.
engine::Json Interactable(const engine::Ref<ActionButton>& button) {
    const auto* canvasButton = button ? button->GetObject().GetComponent<engine::ui::Button>() : nullptr;
    return canvasButton ? engine::Json(canvasButton->Interactable) : engine::Json();
}

}  // namespace

engine::Json DescribeClock(engine::Scene& scene) {
    EntryPoint& entry = Entry(scene);
    const TimeManagerService& clock = *entry.GetTimeManagerService();
    engine::Json answer{{"url", clock.Url()},
                        {"state", StateName(clock.State())},
                        {"netTimeGot", clock.IsNetTimeGot},
                        {"netTime", nullptr},
                        {"netTimeUtc", nullptr},
                        {"ticks", clock.Ticks()},
                        {"key", entry.data->PlayerData->IdleRewardTimeKey},
                        {"lastError", clock.LastError()},
                        {"internet", nullptr}};
    // Both forms come from the one value read here, so they describe the same moment; they stay
    // null while the network time is unknown.
    if (auto netTime = clock.NetTime()) {
        answer["netTime"] = *netTime;
        answer["netTimeUtc"] = Utc(*netTime);
    }
    // The component is optional in the scene; without it the field stays null, which differs from
    // false for no network.
    if (const auto* access = scene.FindObjectOfType<InternetAccessStateService>()) {
        answer["internet"] = access->isHaveInternet;
    }
    return answer;
}

engine::Json DescribeIdleReward(engine::Scene& scene) {
    EntryPoint& entry = Entry(scene);
    const PlayerData& player = *entry.data->PlayerData;
    const IdleRewardsData& rewards = *entry.data->StaticData->IdleRewardsData;
    // Throws std::out_of_range when the saved level is outside the table, so the query then fails
    // before any answer is built.
    const IdleRewardConfig& config = IdleRewardAt(rewards, player.IdleRewardLevel);
    engine::Json answer{{"level", player.IdleRewardLevel},
                        {"lastLevel", static_cast<int>(rewards.Rewards.size()) - 1},
                        {"seconds", player.IdleRewardSeconds},
                        {"cap", IdleRewardCap(config)},
                        {"moneyPerMinute", config.MoneyPerMinute},
                        {"price", config.PriceInGas},
                        {"payout", IdleRewardPayout(player.IdleRewardSeconds, config)},
                        {"carry", nullptr},
                        {"collectEnabled", nullptr},
                        {"upgradeEnabled", nullptr},
                        {"screenShown", false}};
    // The carry lives in the screen's system, not in the player data, so it stays null when that
    // system is not among the update systems.
    if (const auto* system = entry.UpdateSystems()->Find<IdleRewardScreenSystem>()) {
        answer["carry"] = system->NotWhole();
    }
    const GameUI* ui = scene.FindObjectOfType<GameUI>();
    // Without a GameUI or its screen the buttons stay null and screenShown stays false.
    if (const IdleRewardScreen* screen = ui ? ui->IdleRewardScreen.Get() : nullptr) {
        answer["collectEnabled"] = Interactable(screen->collectButton);
        answer["upgradeEnabled"] = Interactable(screen->upgradeButton);
        answer["screenShown"] = screen->ScreenIsShow();
    }
    return answer;
}

// The handlers hold the host by reference, so it must outlive their registration. They ask it for
// the scene on each call, so an answer describes the scene current at that moment.
void RegisterIdleRewardQueries(engine::ModuleHost& engine) {
    engine::Automation& automation = engine.GetAutomation();
    automation.AddQuery("clock",
                        "get clock: the network clock (address, state, network time, ticks, time key)",
                        [&engine](const auto&) { return DescribeClock(engine.GetScene()); });
    automation.AddQuery("idle", "get idle: the idle reward (level, seconds, cap, payout, carry, buttons)",
                        [&engine](const auto&) { return DescribeIdleReward(engine.GetScene()); });
}

}  // namespace game
