#pragma once
// A floating joystick: the touch area is its own rect; the background jumps to where a touch starts and the
// handle follows the finger within the background's radius. WASD and the arrow keys drive it as well.

#include <glm/vec2.hpp>

#include "engine/core/Event.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneComponent.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

/// A floating joystick (content name "Joystick").
class Joystick : public SceneComponent {
public:
    Ref<RectTransform> Background;
    Ref<RectTransform> Handle;
    /// How far the handle may go, in background radii (1 = the background's edge).
    float HandleRange = 1.0f;
    /// Directions shorter than this (0..1) read as zero.
    float DeadZone = 0.0f;
    /// The background is hidden while nobody holds the stick.
    bool HideWhenReleased = true;
    engine::Event<> OnPointerDown;
    engine::Event<> OnPointerUp;

    /// Where the stick points: each axis in [-1, 1], length at most 1, zero at rest.
    glm::vec2 Direction() const;
    /// Held by a finger, the keys or a script.
    bool IsHeld() const { return _pointerHeld || _keysHeld || _scriptHeld; }

    /// Holds the stick in a direction (clamped to length 1) until Release (automation and scripts).
    void Hold(glm::vec2 direction);
    /// Lets go of a scripted hold.
    void Release();

    /// A touch went down at a window position (y down): the background moves there.
    void PointerPress(glm::vec2 windowPixelsYDown);
    /// The finger moved while held.
    void PointerDrag(glm::vec2 windowPixelsYDown);
    /// The finger went up.
    void PointerRelease();
    /// The keys' direction this frame (x right, y up, each -1, 0 or 1); raises the pointer events on the
    /// first key down and the last key up.
    void SetKeys(glm::vec2 keys);

    void Start() override;
    void OnDisable() override;

private:
    void Begin();
    void End();
    void PlaceHandle();
    void FollowScriptOrKeys();
    float Radius() const;

    glm::vec2 _raw{0.0f};  // handle offset in background radii (length <= HandleRange)
    glm::vec2 _restPosition{0.0f};
    bool _restKnown = false;
    bool _pointerHeld = false;
    bool _keysHeld = false;
    bool _scriptHeld = false;
    glm::vec2 _keys{0.0f};
    glm::vec2 _script{0.0f};
};

}  // namespace engine::ui
