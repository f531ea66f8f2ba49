#pragma once
// The autoplay bot: plays the game as a player would. Once a frame, after the frame's work, it looks at the
// game (the screens that show, the shovel, the buried items and which of them the level still needs) and
// answers through the pointer only: a finger held on the floating joystick and dragged the way it wants the
// shovel to go, or a tap on a button through the UI's tap route. What it feeds is handled in the next
// frame, exactly as a player's touch. It never moves the shovel or changes game state itself, and it draws
// no random numbers, so a run with a seed repeats exactly.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <optional>
#include <vector>

#include "engine/core/Json.h"
#include "engine/scene/Object.h"
#include "game/bot/AutoplayDecisions.h"

namespace engine {
class ModuleHost;
class Scene;
}  // namespace engine

namespace game {

class ActionButton;
class EntryPoint;

/// A level the bot has played to its end.
struct AutoplayResult {
    /// The level's index (PlayerData.LevelIdx while it was played).
    int LevelIdx = 0;
    /// The stars the completion screen shows (0 for a lost level).
    int Stars = 0;
    /// Game time from the start of digging to the result screen.
    double Seconds = 0;
    /// The level's time limit in seconds.
    int TimeLimit = 0;
};

/// The bot, one per engine (the "autoplay" module makes it); off until switched on.
class Autoplayer {
public:
    explicit Autoplayer(engine::ModuleHost& host);
    ~Autoplayer();
    Autoplayer(const Autoplayer&) = delete;
    Autoplayer& operator=(const Autoplayer&) = delete;

    /// The bot of the engine whose scene this is, or null when the module is not attached.
    static Autoplayer* Of(const engine::Scene& scene);

    /// Switches the bot on or off; off lets go of the stick at once.
    void SetEnabled(bool enabled);
    bool Enabled() const { return _enabled; }

    /// The frame's play (the module runs it at the end of every frame).
    void Step();

    /// The levels won so far, in order.
    const std::vector<AutoplayResult>& Wins() const { return _wins; }
    /// The levels lost so far, in order (no stars).
    const std::vector<AutoplayResult>& Losses() const { return _losses; }
    /// How many levels the game's content authors (0 before the game has started).
    int AuthoredLevels();
    /// A level is being played: digging has become possible in it and no result screen has shown since.
    bool InLevel() const { return _inLevel; }
    /// What the bot did last frame.
    BotAction Action() const { return _action; }
    /// Its finger holds the joystick.
    bool Holding() const { return _held; }
    /// What the bot did last frame and why, for `get autoplay`.
    engine::Json Describe() const;

    /// How it digs round an item.
    DigPattern Pattern;

private:
    EntryPoint* FindEntry();
    BotScreenView Look(EntryPoint& entry);
    void FollowLevel(EntryPoint& entry, const BotScreenView& view);
    void Dig(EntryPoint& entry);
    ActionButton* ButtonFor(BotAction action, EntryPoint& entry);
    ActionButton* HighlightedButton();
    void TapButton(ActionButton& button);
    void Hold(EntryPoint& entry, glm::vec2 direction);
    bool LetGo();
    glm::vec2 Unstick(glm::vec3 shovel, glm::vec2 direction);
    bool GroundAhead(EntryPoint& entry, glm::vec3 shovel, glm::vec2 direction);

    engine::ModuleHost& _host;
    engine::Ref<EntryPoint> _entry;
    bool _enabled = false;
    BotAction _action = BotAction::Wait;

    // The finger on the joystick.
    bool _held = false;
    uint64_t _pressFrame = 0;
    glm::vec2 _pressPoint{0.0f};
    glm::vec2 _fingerAt{0.0f};
    glm::vec2 _direction{0.0f};
    // No tap before this unscaled time: the screen a tap opens gets time to come in.
    double _nextTapTime = 0;

    // The item dug for, and the items seen this frame (kept to reuse their storage).
    std::optional<uint64_t> _target;
    glm::vec3 _targetPosition{0.0f};
    std::vector<BotItemView> _items;

    // Being stuck: where the shovel was when the last check began, and until when a sidestep lasts.
    glm::vec3 _checkPosition{0.0f};
    double _checkTime = 0;
    double _sidestepUntil = 0;

    // The level being played.
    bool _inLevel = false;
    int _levelIdx = 0;
    int _timeLimit = 0;
    double _levelStart = 0;
    std::vector<AutoplayResult> _wins;
    std::vector<AutoplayResult> _losses;
};

}  // namespace game
