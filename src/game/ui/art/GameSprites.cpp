/*
 * Fills one sprite sheet from the per-theme registration functions and shares it across the
 * process.
 */
#include "game/ui/art/GameSprites.h"

#include <memory>

namespace game {

void RegisterGameSprites(engine::ui::SpriteSheet& sheet) {
    RegisterBoosterSprites(sheet);
    RegisterItemSprites(sheet);
    RegisterUpgradeSprites(sheet);
    RegisterLevelBadgeSprites(sheet);
    RegisterTaskSprites(sheet);
    RegisterTutorialSprites(sheet);
}

engine::ui::SpriteSheet& GameSprites() {
    // A function-local static: the first call fills the sheet, and later calls return the same
    // one.
    static const std::unique_ptr<engine::ui::SpriteSheet> sheet = [] {
        auto filled = std::make_unique<engine::ui::SpriteSheet>();
        RegisterGameSprites(*filled);
        return filled;
    }();
    return *sheet;
}

}  // namespace game
