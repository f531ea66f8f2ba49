#pragma once
// The names by which game rules play sounds; AudioData holds a Sound of each name.

#include <array>
#include <string_view>

namespace game {

/// Sound names.
struct Sounds {
    static constexpr std::string_view MusicGameplaySound = "ost";
    static constexpr std::string_view MusicMenuSound = "ost_menu";
    static constexpr std::string_view UiClickSound = "ui_click";
    static constexpr std::string_view UiUpgradeSound = "ui_upgrade";
    static constexpr std::string_view ExplosionSound = "explosion";
    static constexpr std::string_view DeathSound = "death";
    static constexpr std::string_view DigSound = "dig";
    static constexpr std::string_view DugSound = "dug";
    static constexpr std::string_view PopSound = "pop";
    static constexpr std::string_view PowerUpSound = "powerup";
    static constexpr std::string_view DisablePowerUpSound = "disable_powerup";
    static constexpr std::string_view LevelCompleteSound = "level_complete";
    static constexpr std::string_view LevelFailedSound = "level_failed";
    static constexpr std::string_view ScanSound = "scan";
    static constexpr std::string_view BuffSound = "buff";
    static constexpr std::array<std::string_view, 2> CarHitSounds = {"car_hit_1", "car_hit_2"};

    /// One of the hit names, chosen uniformly.
    static std::string_view GetRandomCarHit();
};

}  // namespace game
