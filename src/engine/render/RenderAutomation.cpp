/*
 * Hooks a statistics query and a screenshot verb into Automation. Both handlers keep a copy of the
 * `renderer` callback and call it on each request, so the commands can be registered before a
 * renderer exists and follow it if it changes.
 */
#include "engine/render/RenderAutomation.h"

#include "engine/core/Automation.h"
#include "engine/render/Renderer.h"

namespace engine {

void RegisterRenderAutomation(Automation& automation, std::function<Renderer*()> renderer) {
    automation.AddQuery("render", "get render: draw calls, triangles and CPU time of the last frame",
                        [renderer](const auto&) {
                            // An empty callback counts the same as one that returns null.
                            Renderer* r = renderer ? renderer() : nullptr;
                            if (!r) {
                                // A missing renderer is a normal answer for the query, whereas the
                                // screenshot verb below throws because it cannot do its job.
                                return Json{{"available", false}};
                            }
                            Json out = r->Stats().ToJson();
                            out["available"] = true;
                            return out;
                        });
    automation.AddVerb("screenshot", "screenshot PATH: writes the last rendered frame as a PNG",
                       [renderer](const std::vector<std::string>& args) {
                           std::string path = Automation::Word(args, 0, "the file path");
                           Renderer* r = renderer ? renderer() : nullptr;
                           if (!r) {
                               throw AutomationError("no renderer in a headless run");
                           }
                           std::string error;
                           if (!r->SaveScreenshot(path, &error)) {
                               // Passes on the reason SaveScreenshot wrote into `error`.
                               throw AutomationError(error);
                           }
                           return Json{{"path", path}};
                       });
}

}  // namespace engine
