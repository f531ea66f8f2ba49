#pragma once
// What an engine offers the modules attached to it: the steps of its frame, the scene, the asset database,
// the clocks, the input and the automation table. The engine (engine/runtime) implements it; a module such as
// the renderer or the UI attaches through it and never sees the engine itself, so the modules sit below the
// engine in the build.

#include <functional>
#include <memory>
#include <string>

namespace engine {

class Assets;
class Automation;
class Clock;
class Input;
class Scene;

/// Where a module's per-frame work runs, in frame order:
/// Events (after platform events and posted actions), AfterFixedUpdate (after each physics step and its
/// contacts), Animate (animation controllers, before tweens), AfterTweens (after tweens and audio: what
/// follows tweened transforms, such as particles), AfterLateUpdate (after the late update: virtual cameras,
/// terrain meshes), Render, EndOfFrame (before destroyed objects are removed).
enum class FrameStep { Events, AfterFixedUpdate, Animate, AfterTweens, AfterLateUpdate, Render, EndOfFrame };

class ModuleHost {
public:
    virtual ~ModuleHost() = default;

    virtual Scene& GetScene() = 0;
    virtual Assets& GetAssets() = 0;
    virtual Clock& Time() = 0;
    virtual Input& GetInput() = 0;
    virtual Automation& GetAutomation() = 0;
    /// True while the application is in the background (frames then run only their events step).
    virtual bool IsPaused() const = 0;
    /// True for an engine without devices (no window, no sound card, no controllers): modules then record
    /// what they would play instead of opening devices.
    virtual bool IsHeadless() const = 0;
    /// Adds work to a step of the frame; within a step, work runs in the order it was added.
    virtual void AddStep(FrameStep step, std::string name, std::function<void()> work) = 0;
};

/// An engine module: its name, and what it does when an engine attaches it (register its types, add its frame
/// steps, verbs and services). What the attach returns lives until the engine's scene has been torn down.
struct Module {
    std::string Name;
    std::function<std::shared_ptr<void>(ModuleHost&)> Attach;
};

}  // namespace engine
