/*
 * Works out the bot's choices without keeping any state: the current target and the turning side
 * come in from the caller on each call. While digging, the results chain: ChooseTarget picks an
 * item, SteerToward gives a direction, KeepOnGround bends it away from the rim, and DragOffset
 * turns it into pixels.
 */
#include "game/bot/AutoplayDecisions.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <limits>

namespace game {

namespace {

// Drops the height, so how deep an item lies does not affect any distance here. The result's y is
// world z.
glm::vec2 Ground(glm::vec3 p) {
    return {p.x, p.z};
}

bool Wanted(const BotItemView& item) {
    return item.Needed && !item.Found;
}

}  // namespace

std::optional<uint64_t> ChooseTarget(glm::vec3 shovel, std::span<const BotItemView> items,
                                     std::optional<uint64_t> current) {
    if (current) {
        for (const BotItemView& item : items) {
            if (item.Id == *current && Wanted(item)) {
                return current;
            }
        }
    }
    std::optional<uint64_t> best;
    float bestDistance = std::numeric_limits<float>::max();
    for (const BotItemView& item : items) {
        const float distance = glm::distance(Ground(item.Position), Ground(shovel));
        // The strict comparison keeps the earlier item when two are equally near.
        if (Wanted(item) && distance < bestDistance) {
            best = item.Id;
            bestDistance = distance;
        }
    }
    return best;
}

glm::vec2 SteerToward(glm::vec3 shovel, glm::vec3 target, const DigPattern& pattern) {
    const glm::vec2 toTarget = Ground(target) - Ground(shovel);
    const float distance = glm::length(toTarget);
    if (distance > pattern.ApproachDistance) {
        return toTarget / distance;
    }
    if (distance < 1e-4f) {
        // Right over the centre: any way out onto the circle will do.
        return {1.0f, 0.0f};
    }
    // Round the centre on the tangent, pulled in when outside the circle and pushed out when inside it.
    const glm::vec2 inward = toTarget / distance;
    const glm::vec2 tangent =
        pattern.Turn >= 0 ? glm::vec2(inward.y, -inward.x) : glm::vec2(-inward.y, inward.x);
    const float radius = pattern.OrbitRadius > 1e-4f ? pattern.OrbitRadius : 1e-4f;
    // The pull grows with the distance off the circle. With radius 0.35 and correction 1.5, a
    // shovel 0.7 away gets 1.5 inward, one at 0.175 gets 0.75 outward, and one on the circle
    // follows the pure tangent. Tangent and inward are perpendicular, so the sum is at least 1
    // long and can be normalised.
    const glm::vec2 steer = tangent + inward * (pattern.Correction * (distance - radius) / radius);
    return glm::normalize(steer);
}

glm::vec2 KeepOnGround(glm::vec2 direction, float turn, const std::function<bool(glm::vec2)>& groundAhead) {
    if (groundAhead(direction)) {
        return direction;
    }
    constexpr int kSteps = 12;
    constexpr float kStep = 3.14159265f / kSteps;
    // A positive turn circles anticlockwise, so it turns the way clockwise first.
    const float first = turn >= 0 ? -1.0f : 1.0f;
    // For a positive turn the angles tried are -15, +15, -30, +30 and so on, up to 24 probes, so a
    // smaller turn is preferred to a larger one on either side.
    for (int step = 1; step <= kSteps; ++step) {
        for (float side : {first, -first}) {
            const float angle = side * kStep * static_cast<float>(step);
            const glm::vec2 turned(direction.x * std::cos(angle) - direction.y * std::sin(angle),
                                   direction.x * std::sin(angle) + direction.y * std::cos(angle));
            if (groundAhead(turned)) {
                return turned;
            }
        }
    }
    return direction;
}

glm::vec2 DragOffset(glm::vec2 direction, float reach) {
    // World z grows up the screen while window y grows down: (0, 1) with reach 54 gives (0, -54).
    return {direction.x * reach, -direction.y * reach};
}

BotAction ChooseAction(const BotScreenView& view) {
    if (view.Highlighted) {
        return BotAction::TapHighlighted;
    }
    if (view.LevelComplete) {
        return BotAction::TapNextLevel;
    }
    if (view.LevelFailed) {
        return BotAction::TapTryAgain;
    }
    if (view.MainMenu) {
        return BotAction::TapPlay;
    }
    if (view.LevelRunning && !view.TimeStopped) {
        return BotAction::Dig;
    }
    return BotAction::Wait;
}

}  // namespace game
