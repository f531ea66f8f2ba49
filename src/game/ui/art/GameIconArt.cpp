// The game's icon, as a desktop's menu and a package show it: the big shovel leaning over the first level's
// meadow badge, painted at any size with the sprites' own painter.

#include <utility>
#include <vector>

#include "engine/ui/SpritePainter.h"
#include "game/ui/art/GameSprites.h"

namespace game {

engine::Image PaintGameIcon(int size) {
    std::vector<engine::ui::paint::Part> parts = MeadowBadgeParts();
    for (engine::ui::paint::Part& part : BigShovelParts()) {
        parts.push_back(std::move(part));
    }
    return engine::ui::paint::Paint(size, size, parts);
}

}  // namespace game
