#pragma once
// What the UI draws over an element: for the tests that check the screens' key elements stay in sight.

#include <algorithm>
#include <string>
#include <vector>

#include "engine/scene/SceneObject.h"
#include "engine/ui/Ui.h"

namespace game::testing {

/// The paths of the elements drawn above `element` at points across its rect (a 3 × 3 grid inset from its
/// edges), sorted and each once. A point where nothing of the element itself is drawn is reported as well,
/// so an element that draws nothing there cannot pass for uncovered.
inline std::vector<std::string> DrawnOver(engine::ui::UiSystem& ui, engine::SceneObject& element) {
    std::vector<std::string> over;
    const engine::Rect r = element.GetComponent<engine::ui::RectTransform>()->ScreenRect();
    for (float fy : {0.15f, 0.5f, 0.85f}) {
        for (float fx : {0.15f, 0.5f, 0.85f}) {
            const glm::vec2 at{r.X + r.Width * fx, r.Y + r.Height * fy};
            bool reached = false;
            for (engine::SceneObject* drawn : ui.DrawnAt(at)) {
                if (drawn->GetTransform().IsChildOf(element.GetTransform())) {
                    reached = true;
                    break;
                }
                over.push_back(drawn->Path());
            }
            if (!reached) {
                over.push_back("(nothing of " + element.Path() + " drawn at " + std::to_string(int(at.x)) +
                               "," + std::to_string(int(at.y)) + ")");
            }
        }
    }
    std::sort(over.begin(), over.end());
    over.erase(std::unique(over.begin(), over.end()), over.end());
    return over;
}

/// Whether the element's rect lies inside the window.
inline bool InsideWindow(engine::ui::UiSystem& ui, engine::SceneObject& element) {
    const engine::Rect r = element.GetComponent<engine::ui::RectTransform>()->ScreenRect();
    const glm::vec2 window = ui.WindowSize();
    return r.X >= -0.5f && r.Y >= -0.5f && r.X + r.Width <= window.x + 0.5f &&
           r.Y + r.Height <= window.y + 0.5f;
}

}  // namespace game::testing
