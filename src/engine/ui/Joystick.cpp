/*
 * Merges touches, key directions and scripted holds into one stick direction and keeps the
 * background and handle in step with it. Three flags record who holds the stick: the first holder
 * runs Begin, which shows the background and raises OnPointerDown, and the last to let go runs
 * End, which puts it back at rest and raises OnPointerUp. The pointer outranks a script, and a
 * script outranks the keys. PointerDrag and PointerRelease do nothing unless PointerPress came
 * first.
 */
#include "engine/ui/Joystick.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/UiLayout.h"

namespace engine::ui {

namespace {

// The vector shortened to `maxLength` if it is longer. The length is taken of the vector scaled by its
// larger component, so huge offsets do not overflow it; a vector that is not finite has no direction.
glm::vec2 ClampLength(glm::vec2 v, float maxLength) {
    const float largest = std::max(std::abs(v.x), std::abs(v.y));
    if (!std::isfinite(largest)) {
        return glm::vec2(0.0f);
    }
    // A zero vector would divide by zero below.
    if (largest == 0.0f) {
        return v;
    }
    const glm::vec2 scaled = v / largest;
    const float scaledLength = glm::length(scaled);
    // For (3, 4) and a limit of 1, largest is 4, scaled is (0.75, 1) with length 1.25, and the
    // result is (0.6, 0.8).
    return largest * scaledLength > maxLength ? scaled * (maxLength / scaledLength) : v;
}

}  // namespace

float Joystick::Radius() const {
    if (const RectTransform* bg = Background.Get()) {
        glm::vec2 size = bg->Size();
        // Half the shorter side, so 300 by 200 gives 100. The floor of 1 keeps PointerDrag from
        // dividing by zero on a collapsed background.
        return std::max(1.0f, std::min(size.x, size.y) * 0.5f);
    }
    return 100.0f;
}

glm::vec2 Joystick::Direction() const {
    glm::vec2 d(0.0f);
    if (_pointerHeld) {
        // Dividing by the range makes a handle at its limit read as length 1: with HandleRange
        // 0.5, a _raw of (0.25, 0) reads as (0.5, 0).
        d = HandleRange > 0 ? _raw / HandleRange : glm::vec2(0.0f);
    } else if (_scriptHeld) {
        d = _script;
    } else if (_keysHeld) {
        d = glm::length(_keys) > 0 ? glm::normalize(_keys) : glm::vec2(0.0f);
    }
    d = ClampLength(d, 1.0f);
    if (glm::length(d) < DeadZone) {
        return glm::vec2(0.0f);
    }
    // Rounding can leave an axis a hair past 1 after the length clamp, so each axis is bounded
    // too.
    return glm::clamp(d, -1.0f, 1.0f);
}

void Joystick::Start() {
    if (RectTransform* bg = Background.Get()) {
        _restPosition = bg->AnchoredPosition;
        _restKnown = true;
        if (HideWhenReleased && !IsHeld()) {
            bg->GetObject().SetActive(false);
        }
    }
}

void Joystick::OnDisable() {
    if (IsHeld()) {
        // Cleared before End, so OnPointerUp listeners already see IsHeld() as false.
        _pointerHeld = _keysHeld = _scriptHeld = false;
        End();
    }
}

void Joystick::Begin() {
    if (RectTransform* bg = Background.Get()) {
        // Covers a hold that begins before Start has run; the position must be noted before
        // PointerPress moves the background.
        if (!_restKnown) {
            _restPosition = bg->AnchoredPosition;
            _restKnown = true;
        }
        bg->GetObject().SetActive(true);
    }
    OnPointerDown.Invoke();
}

void Joystick::End() {
    _raw = glm::vec2(0.0f);
    PlaceHandle();
    if (RectTransform* bg = Background.Get()) {
        if (_restKnown) {
            bg->SetAnchoredPosition(_restPosition);
        }
        if (HideWhenReleased) {
            bg->GetObject().SetActive(false);
        }
    }
    OnPointerUp.Invoke();
}

void Joystick::PlaceHandle() {
    if (RectTransform* handle = Handle.Get()) {
        handle->Refresh();
        glm::vec2 offset = _raw * Radius();
        glm::vec3 p = handle->GetTransform().LocalPosition();
        // The handle sits centred on the background; its Transform follows the offset.
        handle->AnchorMin = handle->AnchorMax = glm::vec2(0.5f);
        // Zero offset from centred anchors puts the handle's pivot on its parent's centre, which
        // is read back next. With a radius of 100, a _raw of (0.5, 0) then shifts it 50 units
        // right, and the last Refresh takes that shift into AnchoredPosition.
        handle->SetAnchoredPosition(glm::vec2(0.0f));
        glm::vec3 centre = handle->GetTransform().LocalPosition();
        handle->GetTransform().SetLocalPosition({centre.x + offset.x, centre.y + offset.y, p.z});
        handle->Refresh();
    }
}

void Joystick::PointerPress(glm::vec2 windowPixelsYDown) {
    bool was = IsHeld();
    _pointerHeld = true;
    if (!was) {
        Begin();
    }
    if (RectTransform* bg = Background.Get()) {
        // Settles the layout first, so that the Refresh after the move sees the Transform as what
        // changed and adopts its position.
        bg->Refresh();
        glm::vec3 world = WindowToUi(GetScene(), windowPixelsYDown);
        Transform& t = bg->GetTransform();
        glm::vec3 local = t.Parent() ? t.Parent()->InverseTransformPoint(world) : world;
        t.SetLocalPosition({local.x, local.y, t.LocalPosition().z});
        bg->Refresh();
    }
    _raw = glm::vec2(0.0f);
    PlaceHandle();
}

void Joystick::PointerDrag(glm::vec2 windowPixelsYDown) {
    if (!_pointerHeld) {
        return;
    }
    glm::vec2 offset(0.0f);
    glm::vec3 world = WindowToUi(GetScene(), windowPixelsYDown);
    if (RectTransform* bg = Background.Get()) {
        glm::vec3 local = bg->GetTransform().InverseTransformPoint(world);
        glm::vec2 centre = bg->Rect().Center();
        // With a radius of 100, a finger 150 units right of the centre gives 1.5, which the clamp
        // cuts to HandleRange.
        offset = (glm::vec2(local) - centre) / Radius();
    }
    _raw = ClampLength(offset, std::max(0.0f, HandleRange));
    PlaceHandle();
}

// The pointer's drags place the handle while it holds the stick; otherwise the handle shows the script's
// direction, else the keys' (the order Direction() reads them in).
void Joystick::FollowScriptOrKeys() {
    if (_pointerHeld) {
        return;
    }
    _raw = _scriptHeld                           ? _script * HandleRange
           : _keysHeld && glm::length(_keys) > 0 ? glm::normalize(_keys) * HandleRange
                                                 : glm::vec2(0.0f);
    PlaceHandle();
}

void Joystick::PointerRelease() {
    if (!_pointerHeld) {
        return;
    }
    _pointerHeld = false;
    // While a script or the keys still hold the stick, OnPointerUp is not raised and the handle
    // returns to their direction.
    if (!IsHeld()) {
        End();
    } else {
        FollowScriptOrKeys();
    }
}

void Joystick::SetKeys(glm::vec2 keys) {
    _keys = keys;
    bool any = keys != glm::vec2(0.0f);
    if (any && !_keysHeld) {
        bool was = IsHeld();
        _keysHeld = true;
        if (!was) {
            Begin();
        }
    } else if (!any && _keysHeld) {
        _keysHeld = false;
        if (!IsHeld()) {
            End();
            return;
        }
    }
    if (_keysHeld) {
        FollowScriptOrKeys();
    }
}

void Joystick::Hold(glm::vec2 direction) {
    // Read before the flag is set, or Begin would never run. A zero direction still counts as a
    // hold.
    bool was = IsHeld();
    _scriptHeld = true;
    _script = ClampLength(direction, 1.0f);
    if (!was) {
        Begin();
    }
    FollowScriptOrKeys();
}

void Joystick::Release() {
    if (!_scriptHeld) {
        return;
    }
    _scriptHeld = false;
    if (!IsHeld()) {
        End();
    }
}

}  // namespace engine::ui
