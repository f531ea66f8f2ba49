#include "game/bot/Autoplayer.h"

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include <algorithm>

#include "engine/host/ModuleHost.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/Clock.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Ui.h"
#include "game/bot/HighlightedButton.h"
#include "game/core/EntryPoint.h"
#include "game/data/PlayerData.h"
#include "game/data/RuntimeData.h"
#include "game/data/SharedData.h"
#include "game/data/StaticData.h"
#include "game/digging/DigSystem.h"
#include "game/ui/framework/ActionButton.h"
#include "game/ui/framework/GameUI.h"
#include "game/ui/gameplay/OneStickControlScreen.h"
#include "game/ui/menu/MainMenuScreen.h"
#include "game/ui/results/LevelCompleteScreen.h"
#include "game/ui/results/LevelFailedScreen.h"
#include "game/ui/tutorial/TutorialQuery.h"

namespace game {

namespace {

// After a tap, the screen it opens gets this long (unscaled seconds) to come in before the next tap.
constexpr double kTapPause = 0.5;
// The finger drags this share of the stick's radius out from where it pressed.
constexpr float kDragShare = 0.9f;
// A shovel that has gone less than this far over the ground in a check's time is stuck; it then steers a
// quarter turn aside for a while.
constexpr float kStuckDistance = 0.1f;
constexpr double kStuckCheckSeconds = 0.5;
constexpr double kSidestepSeconds = 0.4;
// The shovel's edge probe: it drives only where this ray, this far ahead, from this high, finds ground.
constexpr float kProbeAhead = 2.0f;
constexpr float kProbeHeight = 0.5f;
constexpr float kProbeLength = 5.0f;

void Say(const std::string& text) {
    engine::Log::Info("<color=white><b>Autoplay: " + text + "</b></color>");
}

uint64_t IdOf(engine::ecs::Entity e) {
    return (static_cast<uint64_t>(e.Index) << 32) | e.Generation;
}

template <class Screen>
bool Shows(const engine::Ref<Screen>& screen) {
    return screen && screen->IsScreenShow();
}

const char* ActionName(BotAction action) {
    switch (action) {
        case BotAction::Wait:
            return "wait";
        case BotAction::TapHighlighted:
            return "tap highlighted";
        case BotAction::TapNextLevel:
            return "tap next level";
        case BotAction::TapTryAgain:
            return "tap try again";
        case BotAction::TapPlay:
            return "tap play";
        case BotAction::Dig:
            return "dig";
    }
    return "?";
}

}  // namespace

Autoplayer::Autoplayer(engine::ModuleHost& host) : _host(host) {
    host.GetScene().SetService<Autoplayer>(this);
}

Autoplayer::~Autoplayer() {
    if (_host.GetScene().GetService<Autoplayer>() == this) {
        _host.GetScene().SetService<Autoplayer>(nullptr);
    }
}

Autoplayer* Autoplayer::Of(const engine::Scene& scene) {
    return scene.GetService<Autoplayer>();
}

void Autoplayer::SetEnabled(bool enabled) {
    if (_enabled && !enabled) {
        LetGo();
    }
    _enabled = enabled;
}

int Autoplayer::AuthoredLevels() {
    EntryPoint* entry = FindEntry();
    return entry ? static_cast<int>(entry->data->StaticData->Levels.size()) : 0;
}

EntryPoint* Autoplayer::FindEntry() {
    if (!_entry) {
        _entry = _host.GetScene().FindObjectOfType<EntryPoint>();
    }
    EntryPoint* entry = _entry.Get();
    if (!entry || !entry->World() || !entry->data || !entry->data->RuntimeData || !entry->data->PlayerData ||
        !entry->data->StaticData || !entry->ui) {
        return nullptr;
    }
    return entry;
}

void Autoplayer::Step() {
    if (!_enabled || _host.IsPaused()) {
        return;
    }
    EntryPoint* entry = FindEntry();
    if (!entry) {
        return;
    }
    // The moving lesson ends on the stick's first touch. A finger already on the stick when the lesson comes
    // up does not count: lift it, as a player would, and the next press ends the lesson.
    if (_held && FindTutorialHighlight(_host.GetScene()).Joystick) {
        LetGo();
        return;
    }
    const BotScreenView view = Look(*entry);
    FollowLevel(*entry, view);
    _action = ChooseAction(view);
    if (_action == BotAction::Dig) {
        Dig(*entry);
        return;
    }
    // Every tap needs the finger off the stick first, and a frame for the release to land.
    if (LetGo() || _action == BotAction::Wait || _host.Time().UnscaledTime() < _nextTapTime) {
        return;
    }
    if (ActionButton* button = ButtonFor(_action, *entry)) {
        TapButton(*button);
    }
}

BotScreenView Autoplayer::Look(EntryPoint& entry) {
    const GameUI& ui = *entry.ui;
    const RuntimeData& runtime = *entry.data->RuntimeData;
    BotScreenView view;
    view.Highlighted = HighlightedButton() != nullptr;
    view.LevelComplete = Shows(ui.LevelCompleteScreen);
    view.LevelFailed = Shows(ui.LevelFailedScreen);
    view.MainMenu = Shows(ui.MainMenuScreen);
    view.TimeStopped = _host.Time().TimeScale() <= 0.0f;
    view.LevelRunning = runtime.CurrentGameStateType == GameStateType::Level && runtime.IsReadyToDig;
    return view;
}

// Keeps the record of the levels played: a level starts when digging first becomes possible in it and ends
// on one of the result screens.
void Autoplayer::FollowLevel(EntryPoint& entry, const BotScreenView& view) {
    const double now = _host.Time().Time();
    if (!_inLevel && view.LevelRunning) {
        _inLevel = true;
        _levelIdx = entry.data->PlayerData->LevelIdx;
        const auto& levels = entry.data->StaticData->Levels;
        _timeLimit = _levelIdx >= 0 && _levelIdx < static_cast<int>(levels.size()) && levels[_levelIdx]
                         ? levels[_levelIdx]->TimeInSec
                         : 0;
        _levelStart = now;
        _target.reset();
        Say(fmt::format("level {} started", _levelIdx + 1));
        return;
    }
    if (_inLevel && view.LevelComplete) {
        _inLevel = false;
        AutoplayResult result{_levelIdx, 0, now - _levelStart, _timeLimit};
        for (const engine::Ref<engine::SceneObject>& star : entry.ui->LevelCompleteScreen->stars) {
            result.Stars += star && star->ActiveSelf() ? 1 : 0;
        }
        _wins.push_back(result);
        Say(fmt::format("level {} won: {} star{} in {:.1f} s", result.LevelIdx + 1, result.Stars,
                        result.Stars == 1 ? "" : "s", result.Seconds));
    } else if (_inLevel && view.LevelFailed) {
        _inLevel = false;
        _losses.push_back({_levelIdx, 0, now - _levelStart, _timeLimit});
        Say(fmt::format("level {} lost: out of time after {:.1f} s; trying again", _levelIdx + 1,
                        now - _levelStart));
    }
}

void Autoplayer::Dig(EntryPoint& entry) {
    engine::ecs::World& world = *entry.World();
    engine::ecs::Entity shovelEntity =
        world.GetFilter<engine::ecs::Inc<ShovelProvider, DrivingByPlayerMarker, GameObjectProvider>>()
            .First();
    engine::SceneObject* shovelObject = shovelEntity.IsAlive() ? ObjectOf(shovelEntity) : nullptr;
    if (!shovelObject) {
        LetGo();
        return;
    }
    const glm::vec3 shovel = shovelObject->GetTransform().Position();

    const RuntimeData& runtime = *entry.data->RuntimeData;
    _items.clear();
    auto& buried = world.GetFilter<engine::ecs::Inc<ItemProvider, ItemDataComponent, GameObjectProvider>,
                                   engine::ecs::Exc<FoundState>>();
    for (engine::ecs::Entity item : buried) {
        engine::SceneObject* object = ObjectOf(item);
        if (!object) {
            continue;
        }
        const auto& data = item.Get<ItemDataComponent>().Value;
        const int* missing = data ? runtime.LevelNeededItems.Find(data) : nullptr;
        _items.push_back({IdOf(item), object->GetTransform().Position(), missing && *missing > 0, false});
    }
    _target = ChooseTarget(shovel, _items, _target);
    if (!_target) {
        LetGo();
        return;
    }
    for (const BotItemView& item : _items) {
        if (item.Id == *_target) {
            _targetPosition = item.Position;
        }
    }
    const glm::vec2 steer = SteerToward(shovel, _targetPosition, Pattern);
    Hold(entry, Unstick(shovel, KeepOnGround(steer, Pattern.Turn,
                                             [&](glm::vec2 d) { return GroundAhead(entry, shovel, d); })));
}

// What the shovel's edge probe will find that way: the ground the shovel may drive onto, two units ahead.
bool Autoplayer::GroundAhead(EntryPoint& entry, glm::vec3 shovel, glm::vec2 direction) {
    auto* physics = _host.GetScene().GetService<engine::PhysicsWorld>();
    if (!physics) {
        return true;
    }
    const glm::vec3 from =
        shovel + glm::vec3(direction.x, 0, direction.y) * kProbeAhead + glm::vec3(0, kProbeHeight, 0);
    engine::RaycastHit hit;
    return physics->Raycast(from, {0, -1, 0}, kProbeLength, entry.data->StaticData->UndergroundMask.Value,
                            hit);
}

// A shovel held against something (the edge of the ground ahead) does not move: the bot then turns its
// circling round and steers a quarter turn aside for a moment.
glm::vec2 Autoplayer::Unstick(glm::vec3 shovel, glm::vec2 direction) {
    const double now = _host.Time().Time();
    if (!_held) {
        _checkPosition = shovel;
        _checkTime = now;
    } else if (now - _checkTime >= kStuckCheckSeconds) {
        const glm::vec2 moved(shovel.x - _checkPosition.x, shovel.z - _checkPosition.z);
        if (glm::length(moved) < kStuckDistance) {
            Pattern.Turn = -Pattern.Turn;
            _sidestepUntil = now + kSidestepSeconds;
        }
        _checkPosition = shovel;
        _checkTime = now;
    }
    if (now < _sidestepUntil) {
        return glm::vec2(direction.y, -direction.x) * Pattern.Turn;
    }
    return direction;
}

void Autoplayer::Hold(EntryPoint& entry, glm::vec2 direction) {
    OneStickControlScreen* screen = entry.ui->OneStickControlScreen.Get();
    engine::ui::UiSystem* ui = engine::ui::UiSystem::Of(_host.GetScene());
    if (!screen || !ui) {
        return;
    }
    engine::Input& input = _host.GetInput();
    if (!_held) {
        // The thumb goes down where the stick rests, as a player's would.
        _pressPoint = screen->resetTransform ? screen->resetTransform->ScreenCenter()
                                             : ui->WindowSize() * glm::vec2(0.5f, 0.75f);
        input.InjectPointer(_pressPoint, true);
        _fingerAt = _pressPoint;
        _held = true;
        _pressFrame = _host.Time().FrameCount();
        _direction = glm::vec2(0.0f);
        return;
    }
    // A press that something else caught (a hint fading out over the stick) leaves the stick free: lift the
    // finger and press again, as a player whose touch did nothing would.
    const engine::ui::Joystick* stick = screen->floatingJoystick.Get();
    if (stick && !stick->IsHeld() && _host.Time().FrameCount() > _pressFrame + 2) {
        LetGo();
        return;
    }
    float reach = 60.0f;
    if (screen->joystickBackground) {
        reach = screen->joystickBackground->ScreenRect().Width * 0.5f * kDragShare;
    }
    _direction = direction;
    _fingerAt = _pressPoint + DragOffset(direction, reach);
    input.InjectPointerMove(_fingerAt);
}

bool Autoplayer::LetGo() {
    if (!_held) {
        return false;
    }
    _host.GetInput().InjectPointer(_fingerAt, false);
    _held = false;
    _direction = glm::vec2(0.0f);
    return true;
}

ActionButton* Autoplayer::ButtonFor(BotAction action, EntryPoint& entry) {
    const GameUI& ui = *entry.ui;
    switch (action) {
        case BotAction::TapHighlighted:
            return HighlightedButton();
        case BotAction::TapNextLevel:
            return ui.LevelCompleteScreen ? ui.LevelCompleteScreen->getRewardAndGoToTheMainMenu.Get()
                                          : nullptr;
        case BotAction::TapTryAgain:
            return ui.LevelFailedScreen ? ui.LevelFailedScreen->getRewardAndGoToTheMainMenu.Get() : nullptr;
        case BotAction::TapPlay:
            return ui.MainMenuScreen ? ui.MainMenuScreen->goToMapButton.Get() : nullptr;
        case BotAction::Wait:
        case BotAction::Dig:
            break;
    }
    return nullptr;
}

// The button to tap for the tutorial: the one its running button step highlights and that takes taps; a
// lesson that listens to the stick instead is ended by digging. Without a tutorial step, any button a step
// lifts above the interface.
ActionButton* Autoplayer::HighlightedButton() {
    engine::Scene& scene = _host.GetScene();
    if (TutorialHighlight highlight = FindTutorialHighlight(scene)) {
        return highlight.TapTarget ? highlight.Button : nullptr;
    }
    return FindHighlightedButton(scene);
}

// A tap the UI refuses (the button still fading in, or covered by the loading cover) is tried again next
// frame.
void Autoplayer::TapButton(ActionButton& button) {
    engine::ui::UiSystem* ui = engine::ui::UiSystem::Of(_host.GetScene());
    if (ui && ui->Tap(button.GetObject())) {
        _nextTapTime = _host.Time().UnscaledTime() + kTapPause;
    }
}

engine::Json Autoplayer::Describe() const {
    engine::Json wins = engine::Json::array();
    for (const AutoplayResult& win : _wins) {
        wins.push_back({{"levelIdx", win.LevelIdx},
                        {"stars", win.Stars},
                        {"seconds", win.Seconds},
                        {"timeLimit", win.TimeLimit}});
    }
    engine::Json out{{"autoplay", _enabled}, {"action", ActionName(_action)},
                     {"held", _held},        {"direction", {_direction.x, _direction.y}},
                     {"wins", wins},         {"losses", _losses.size()}};
    out["target"] =
        _target ? engine::Json{{"entity", static_cast<uint32_t>(*_target >> 32)},
                               {"position", {_targetPosition.x, _targetPosition.y, _targetPosition.z}}}
                : engine::Json();
    return out;
}

}  // namespace game
