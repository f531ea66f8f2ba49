#pragma once
// What the autoplay bot decides, frame by frame, from what it sees of the game: which buried item to dig
// for, which way to push the stick, and which button a player would tap on the screen that shows. Plain
// functions of plain values, so each decision can be checked on its own; the Autoplayer gathers the values
// and carries the decisions out through the pointer.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>

namespace game {

/// A buried item as the bot sees it: where it lies, whether the level still asks for its kind, whether it
/// has been dug out already.
struct BotItemView {
    uint64_t Id = 0;
    glm::vec3 Position{0.0f};
    bool Needed = false;
    bool Found = false;
};

/// The item to dig for: the current target while it is still a needed, buried item (the bot finishes what it
/// started), otherwise the nearest needed buried item over the ground; nothing when none is left.
std::optional<uint64_t> ChooseTarget(glm::vec3 shovel, std::span<const BotItemView> items,
                                     std::optional<uint64_t> current);

/// How the bot digs round an item: it drives straight at it from afar, then round it on a small circle so
/// that every stroke bites near the item until no ground is left over it.
struct DigPattern {
    /// Farther than this over the ground, the shovel heads straight for the item.
    float ApproachDistance = 1.2f;
    /// The circle it then drives round the item's centre.
    float OrbitRadius = 0.35f;
    /// How hard it corrects back onto the circle, per circle radius off it.
    float Correction = 1.5f;
    /// +1 round the item anticlockwise seen from above, -1 clockwise.
    float Turn = 1.0f;
};

/// The stick direction (length 1; x to the right is world +x, y up the screen is world +z, as the shovel
/// control reads the stick) that takes the shovel toward `target` and then round it on the pattern's circle.
glm::vec2 SteerToward(glm::vec3 shovel, glm::vec3 target, const DigPattern& pattern);

/// The stick direction closest to `direction` that keeps ground under the shovel's edge probe, as a player
/// who sees the rim steers along it rather than into it: `direction` itself when `groundAhead` says there is
/// ground that way, else the first of the directions turned away from it in steps of 15 degrees, the side
/// `turn` circles (as DigPattern::Turn) first, up to half a turn. When no way has ground ahead, `direction`.
glm::vec2 KeepOnGround(glm::vec2 direction, float turn, const std::function<bool(glm::vec2)>& groundAhead);

/// The window-pixel offset (y down) of a finger that holds the stick in `direction` from where it pressed,
/// `reach` pixels out.
glm::vec2 DragOffset(glm::vec2 direction, float reach);

/// What the bot sees of the screens this frame.
struct BotScreenView {
    /// A running tutorial step highlights a button to press.
    bool Highlighted = false;
    /// The completion screen shows.
    bool LevelComplete = false;
    /// The failure screen shows.
    bool LevelFailed = false;
    /// The main menu shows.
    bool MainMenu = false;
    /// The game's time stands still (a tutorial step holds it).
    bool TimeStopped = false;
    /// A level is being played and digging is possible.
    bool LevelRunning = false;
};

/// What the bot does this frame.
enum class BotAction { Wait, TapHighlighted, TapNextLevel, TapTryAgain, TapPlay, Dig };

/// The highlighted button before anything else (a tutorial step waits for it), then the way on from a result
/// screen, then PLAY; a level is dug while it runs and time moves; otherwise the bot waits.
BotAction ChooseAction(const BotScreenView& view);

}  // namespace game
