#pragma once
// Animator parameter names used by the game's characters and tools.

#include <string_view>

namespace game {

/// Animator parameter names.
struct Animations {
    /// Trigger fired on each dig stroke.
    static constexpr std::string_view IsDig = "IsDig";
    /// Speed factor of the dig animation (the speed-up booster).
    static constexpr std::string_view DigMultiplier = "DigMultiplier";
    static constexpr std::string_view IsDeath = "IsDeath";
    static constexpr std::string_view IsRun = "IsRun";
    static constexpr std::string_view IsAttack = "IsAttack";
    static constexpr std::string_view AttackIdx = "AttackIdx";
    static constexpr std::string_view RunIdx = "RunIdx";
    static constexpr std::string_view WalkIdx = "WalkIdx";
    static constexpr std::string_view DeathIdx = "DeathIdx";
    static constexpr std::string_view IdleIdx = "IdleIdx";
    static constexpr std::string_view IsAttacking = "IsAttacking";
    static constexpr std::string_view IsIdle = "IsIdle";
    static constexpr std::string_view IsWalking = "IsWalking";
    static constexpr std::string_view MovementSpeed = "MovementSpeed";
    static constexpr std::string_view CharacterStandIdleNum = "CharacterStandIdleNum";
};

}  // namespace game
