/*
 * Attaches a haptics service to an engine: it is published in the scene, advanced in the frame
 * step after the tweens and readable through an automation query. The attachment handed back to
 * the host owns the service, while the frame step and the query hold weak references and so do not
 * prolong its life.
 */
#include "engine/haptics/HapticsModule.h"

#include <memory>

#include "engine/core/Automation.h"
#include "engine/haptics/Haptics.h"
#include "engine/haptics/SdlRumbleDevice.h"
#include "engine/scene/Scene.h"
#include "engine/time/Clock.h"

namespace engine {
namespace {

// Owns the service for as long as the engine keeps the module, and takes it out of the scene again.
class HapticsAttachment {
public:
    explicit HapticsAttachment(ModuleHost& host)
        : _host(host),
          _haptics(host.Time(), host.IsHeadless() ? nullptr : std::make_unique<haptics::SdlRumbleDevice>()) {
        _host.GetScene().SetService<haptics::Haptics>(&_haptics);
    }
    ~HapticsAttachment() {
        Scene& scene = _host.GetScene();
        // Another service may have been set since; that one must stay registered.
        if (scene.GetService<haptics::Haptics>() == &_haptics) {
            scene.SetService<haptics::Haptics>(nullptr);
        }
        _host.GetAutomation().RemoveQuery("haptics");
    }
    // The scene is given the address of _haptics, so the object must stay where it was built.
    HapticsAttachment(const HapticsAttachment&) = delete;
    HapticsAttachment& operator=(const HapticsAttachment&) = delete;

    haptics::Haptics& Get() { return _haptics; }

private:
    ModuleHost& _host;
    haptics::Haptics _haptics;
};

}  // namespace

Module HapticsModule() {
    return {"haptics", [](ModuleHost& host) -> std::shared_ptr<void> {
                auto attachment = std::make_shared<HapticsAttachment>(host);
                std::weak_ptr<HapticsAttachment> weak = attachment;
                host.AddStep(FrameStep::AfterTweens, "haptics", [weak] {
                    if (auto a = weak.lock()) {
                        a->Get().Advance();
                    }
                });
                host.GetAutomation().AddQuery(
                    "haptics", "get haptics: the rumble device and every haptic pulse played, with its frame",
                    [weak](const auto&) {
                        auto a = weak.lock();
                        if (!a) {
                            throw AutomationError("the haptics are gone");
                        }
                        return a->Get().Describe();
                    });
                // The void pointer keeps the original deleter, so the last release still runs the
                // HapticsAttachment destructor.
                return attachment;
            }};
}

}  // namespace engine
