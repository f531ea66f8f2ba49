/*
 * Creates the bot, runs it as an end-of-frame step and exposes it to scripts. The attach function
 * returns the owning pointer, while the verb and the query hold weak ones and fail with an error
 * once the bot is gone. SetAutoplay takes another route, through the service the bot registers in
 * the scene.
 */
#include "game/bot/AutoplayModule.h"

#include <fmt/format.h>

#include <memory>

#include "engine/core/Automation.h"
#include "engine/scene/Scene.h"
#include "game/bot/Autoplayer.h"

namespace game {

namespace {

// The verbs may outlive the bot (a script after quit): they hold it weakly.
Autoplayer& Live(const std::weak_ptr<Autoplayer>& bot) {
    // The lock lasts only for this call, so the returned reference relies on the module's owner
    // keeping the bot alive; use it at once and do not store it.
    auto b = bot.lock();
    if (!b) {
        throw engine::AutomationError("the autoplay bot has shut down");
    }
    return *b;
}

void RegisterVerbs(engine::ModuleHost& host, const std::weak_ptr<Autoplayer>& bot) {
    engine::Automation& automation = host.GetAutomation();
    automation.AddVerb(
        "autoplay", "autoplay on|off: the bot plays the game through the pointer, or stops",
        [bot](const std::vector<std::string>& args) {
            const std::string word = engine::Automation::Word(args, 0, "on or off");
            if (word != "on" && word != "off") {
                throw engine::AutomationError(fmt::format("autoplay: '{}' is neither on nor off", word));
            }
            Autoplayer& autoplayer = Live(bot);
            autoplayer.SetEnabled(word == "on");
            return engine::Json{{"autoplay", autoplayer.Enabled()}};
        });
    automation.AddQuery("autoplay", "get autoplay: what the bot does, the levels it won and lost",
                        [bot](const auto&) { return Live(bot).Describe(); });
}

}  // namespace

engine::Module AutoplayModule() {
    return {"autoplay", [](engine::ModuleHost& host) -> std::shared_ptr<void> {
                auto bot = std::make_shared<Autoplayer>(host);
                // The step captures a plain pointer and does not prolong the bot's life, so it
                // must not run after the returned handle is released.
                Autoplayer* b = bot.get();
                // At the end of the frame the bot sees what the frame did; what it feeds lands in the next
                // one.
                host.AddStep(engine::FrameStep::EndOfFrame, "autoplay", [b] { b->Step(); });
                RegisterVerbs(host, bot);
                return bot;
            }};
}

bool SetAutoplay(engine::Scene& scene, bool enabled) {
    Autoplayer* bot = Autoplayer::Of(scene);
    if (!bot) {
        return false;
    }
    bot->SetEnabled(enabled);
    return true;
}

}  // namespace game
