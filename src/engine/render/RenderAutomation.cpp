/*
 * Exposes the renderer to automation as one query and one verb. Both keep a copy of the callback
 * and call it anew for each command, so the renderer may appear or go away after registration. The
 * query reports a missing renderer as data, while the verb raises an error.
 */
#include "engine/render/RenderAutomation.h"

#include "engine/core/Automation.h"
#include "engine/render/Renderer.h"

#include <cmath>

namespace engine {

void RegisterRenderAutomation(Automation& automation, std::function<Renderer*()> renderer) {
    automation.AddQuery("render", "get render: draw calls, triangles and CPU time of the last frame",
                        [renderer](const auto&) {
                            Renderer* r = renderer ? renderer() : nullptr;
                            if (!r) {
                                return Json{{"available", false}};
                            }
                            Json out = r->Stats().ToJson();
                            out["available"] = true;
                            return out;
                        });
    automation.AddVerb(
        "screenshot",
        "screenshot PATH [DIVISOR]: writes the last rendered frame as a PNG, shrunk by DIVISOR (1-8)",
        [renderer](const std::vector<std::string>& args) {
            std::string path = Automation::Word(args, 0, "the file path");
            double divisor = args.size() > 1 ? Automation::Number(args, 1, "the divisor") : 1.0;
            // Written as a negated range so that NaN, which fails both comparisons, is refused
            // too. 2.5 is in range but differs from its floor, 2, so it is refused before the
            // casts to int below could cut it short.
            if (!(divisor >= 1 && divisor <= 8) || divisor != std::floor(divisor)) {
                throw AutomationError("the divisor must be a whole number from 1 to 8");
            }
            Renderer* r = renderer ? renderer() : nullptr;
            if (!r) {
                throw AutomationError("no renderer in a headless run");
            }
            std::string error;
            if (!r->SaveScreenshot(path, &error, static_cast<int>(divisor))) {
                throw AutomationError(error);
            }
            return Json{{"path", path}, {"divisor", static_cast<int>(divisor)}};
        });
}

}  // namespace engine
