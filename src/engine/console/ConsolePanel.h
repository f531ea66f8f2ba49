#pragma once
// The console's window, built inside an ImGui frame: the title "Debug console", a line of frame stats, the
// categories as collapsing headers with one full-width button per option, and a close button. Sized for a
// phone held upright (540×960 window pixels): large type and buttons a finger can hit.

#include <glm/vec2.hpp>

#include <optional>
#include <vector>

#include "engine/console/Console.h"
#include "engine/render/FrameStats.h"
#include "engine/render/QuadBatch.h"

namespace engine::console {

/// Where an option's button was drawn, in window pixels.
struct OptionButton {
    int OptionId = 0;
    Rect Bounds;
};

/// Builds the console window each frame the console is open.
class ConsolePanel {
public:
    /// Sets the bright, touch-sized look on the current ImGui context.
    static void ApplyStyle();
    /// Builds the window for this frame; returns the option whose button was clicked. The close buttons
    /// close the console. `stats` (the renderer's last frame) may be null.
    std::optional<Option> Build(DebugConsole& console, const FrameStats* stats);
    /// The option buttons on screen in the last built frame.
    const std::vector<OptionButton>& Buttons() const { return _buttons; }
    /// Forgets the buttons (the panel is not shown).
    void Clear() { _buttons.clear(); }

private:
    std::vector<OptionButton> _buttons;
};

}  // namespace engine::console
