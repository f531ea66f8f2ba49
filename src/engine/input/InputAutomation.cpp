/*
 * Lets scripts feed keys and the pointer into Input and read back what it holds. The verbs check
 * their arguments, queue events through the Inject methods and echo what they fed; an unknown key
 * or action throws before anything is queued. Queued events take effect at the next BeginFrame, so
 * the query, which reads the applied state, does not show them before that.
 */
#include "engine/input/InputAutomation.h"

#include <string>

#include "engine/core/Automation.h"
#include "engine/input/Input.h"

namespace engine {

namespace {

// A coordinate of `pointer`, in window pixels: far past any window, yet small enough that the UI's float
// arithmetic on the position stays finite.
float PointerCoordinate(const std::vector<std::string>& args, size_t index, const char* what) {
    constexpr double kFarthest = 1e6;
    return static_cast<float>(Automation::Number(args, index, what, -kFarthest, kFarthest));
}

}  // namespace

// The callbacks keep a reference to input, so it must outlive their use by automation.
void RegisterInputAutomation(Automation& automation, Input& input) {
    automation.AddVerb("key", "key NAME [down|up|press]: feeds a key for the next frame (press by default)",
                       [&input](const std::vector<std::string>& args) {
                           std::string name = Automation::Word(args, 0, "the key name");
                           auto key = KeyFromName(name);
                           if (!key) {
                               throw AutomationError("unknown key '" + name + "'");
                           }
                           std::string action = args.size() > 1 ? args[1] : "press";
                           if (action == "down") {
                               input.InjectKey(*key, true);
                           } else if (action == "up") {
                               input.InjectKey(*key, false);
                           } else if (action == "press") {
                               // Two events in one frame: GetKeyDown and GetKeyUp both report the
                               // key, while GetKey is already false.
                               input.InjectKey(*key, true);
                               input.InjectKey(*key, false);
                           } else {
                               throw AutomationError("key takes down, up or press, got '" + action + "'");
                           }
                           // Names the key by KeyName, not as typed, so a script that sent "1"
                           // gets back "Digit1".
                           return Json{{"key", std::string(KeyName(*key))}, {"action", action}};
                       });
    automation.AddVerb("pointer",
                       "pointer X Y [down|up|move]: feeds the pointer in window pixels for the next frame",
                       [&input](const std::vector<std::string>& args) {
                           const float x = PointerCoordinate(args, 0, "the x position");
                           // Both coordinates are read before anything is queued, so a bad y feeds
                           // no event.
                           const float y = PointerCoordinate(args, 1, "the y position");
                           std::string action = args.size() > 2 ? args[2] : "move";
                           if (action == "down" || action == "up") {
                               input.InjectPointer({x, y}, action == "down");
                           } else if (action == "move") {
                               // Keeps the pressed state of the last fed event, even one still
                               // queued: a move after a down is a drag.
                               input.InjectPointerMove({x, y});
                           } else {
                               throw AutomationError("pointer takes down, up or move, got '" + action + "'");
                           }
                           return Json{{"x", x}, {"y", y}, {"action", action}};
                       });
    automation.AddQuery("input", "get input: held keys and the pointer", [&input](const auto&) {
        Json held = Json::array();
        // Starts at 1 to skip Key::Unknown; Count is one past the last key.
        for (int i = 1; i < static_cast<int>(Key::Count); ++i) {
            if (input.GetKey(static_cast<Key>(i))) {
                held.push_back(std::string(KeyName(static_cast<Key>(i))));
            }
        }
        glm::vec2 p = input.PointerPosition();
        return Json{{"held", held}, {"pointer", Json{{"x", p.x}, {"y", p.y}, {"held", input.PointerHeld()}}}};
    });
}

}  // namespace engine
