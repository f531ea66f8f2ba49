/*
 * Computes where UI elements lie, from the window size through the root canvas's scale down to
 * each element's rect. A query such as Rect first gets the parent's rect, which refreshes the
 * RectTransforms above it, then brings the element's own Transform and AnchoredPosition into
 * agreement, and only then measures. That is why const methods here write to the element and its
 * Transform. Rects are in local units with the pivot as origin; the world and screen queries
 * convert from there.
 */
#include "engine/ui/RectTransform.h"

#include <glm/common.hpp>

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

glm::vec2 WindowSizeOf(const Scene* scene) {
    if (scene) {
        if (UiSystem* ui = UiSystem::Of(*scene)) {
            return ui->WindowSize();
        }
        if (Input* input = scene->GetService<Input>()) {
            return input->WindowSize();
        }
    }
    return {540.0f, 960.0f};
}

float CanvasScaleFactor(glm::vec2 windowSize, glm::vec2 referenceResolution, float matchWidthOrHeight) {
    // The logarithms below need positive ratios, so a missing size means no scaling.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || windowSize.x <= 0 || windowSize.y <= 0) {
        return 1.0f;
    }
    float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    float logWidth = std::log2(windowSize.x / referenceResolution.x);
    float logHeight = std::log2(windowSize.y / referenceResolution.y);
    // Blends the two ratios as powers of two: a 1080 by 960 window against 540 by 960 has ratios 2
    // and 1, and a match of 0.5 gives about 1.41. Match 0 follows the width alone, 1 the height
    // alone.
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

bool Canvas::IsRootCanvas() const {
    const Transform* parent = GetTransform().Parent();
    // The search starts at the parent so that this canvas does not count as its own ancestor.
    return !parent || !parent->GetObject().GetComponentInParent<Canvas>();
}

Canvas& Canvas::RootCanvas() {
    // as_const selects the const overload; without it this would call itself forever.
    return const_cast<Canvas&>(std::as_const(*this).RootCanvas());
}

const Canvas& Canvas::RootCanvas() const {
    const Canvas* root = this;
    for (const Transform* t = GetTransform().Parent(); t; t = t->Parent()) {
        if (const Canvas* c = t->GetObject().GetComponent<Canvas>()) {
            // No early exit: the last canvas found is the topmost, and nested ones are passed
            // over.
            root = c;
        }
    }
    return *root;
}

float Canvas::ScaleFactor() const {
    const Canvas& root = RootCanvas();
    if (root.RenderMode == CanvasRenderMode::WorldSpace) {
        return 1.0f;
    }
    // Nested canvases take the root's settings; their own reference resolution has no effect.
    return CanvasScaleFactor(WindowSizeOf(GetScene()), root.ReferenceResolution, root.MatchWidthOrHeight);
}

glm::vec2 Canvas::Size() const {
    return ElementRect(GetObject()).Size();
}

namespace {

// The root canvas of an object if the object is one.
const Canvas* RootCanvasOn(const SceneObject& object) {
    const Canvas* canvas = object.GetComponent<Canvas>();
    return canvas && canvas->IsRootCanvas() ? canvas : nullptr;
}

void SetLocalIfChanged(Transform& t, glm::vec3 p) {
    if (t.LocalPosition() != p) {
        t.SetLocalPosition(p);
    }
}

// The rect of a world canvas without a RectTransform: a default RectTransform's.
constexpr UiRect kWorldCanvasRect{-50.0f, -50.0f, 100.0f, 100.0f};

}  // namespace

UiRect ElementRect(const SceneObject& object) {
    if (const RectTransform* rt = object.GetComponent<RectTransform>()) {
        return rt->Rect();
    }
    if (const Canvas* canvas = RootCanvasOn(object)) {
        if (canvas->RenderMode == CanvasRenderMode::WorldSpace) {
            return kWorldCanvasRect;
        }
        float scale = canvas->ScaleFactor();
        // In canvas units: a 1080 by 1920 window at scale 2 gives 540 by 960.
        glm::vec2 size = WindowSizeOf(object.GetScene()) / scale;
        return {0, 0, size.x, size.y};
    }
    if (const Transform* parent = object.GetTransform().Parent()) {
        // An object without a rect of its own passes on its parent's, so plain grouping objects do
        // not disturb the layout.
        return ElementRect(parent->GetObject());
    }
    glm::vec2 size = WindowSizeOf(object.GetScene());
    return {0, 0, size.x, size.y};
}

UiRect RectTransform::ParentRect() const {
    if (RootCanvasOn(GetObject())) {
        // With an empty parent rect, LocalRect comes down to SizeDelta around the pivot.
        return {};
    }
    const Transform* p = GetTransform().Parent();
    return p ? ElementRect(p->GetObject()) : UiRect{};
}

void RectTransform::Refresh() const {
    Apply(ParentRect());
}

void RectTransform::Apply(const UiRect& parent) const {
    auto* self = const_cast<RectTransform*>(this);
    Transform& tr = GetTransform();
    if (const Canvas* canvas = RootCanvasOn(GetObject())) {
        if (canvas->RenderMode == CanvasRenderMode::WorldSpace) {
            return;  // placed by the game; its rect is its size around the pivot
        }
        float scale = canvas->ScaleFactor();
        // A screen canvas always fills the window, so values set on these fields by hand are
        // overwritten at each Apply.
        self->AnchorMin = self->AnchorMax = self->Pivot = glm::vec2(0.0f);
        self->AnchoredPosition = glm::vec2(0.0f);
        self->SizeDelta = WindowSizeOf(GetScene()) / scale;
        SetLocalIfChanged(tr, glm::vec3(0.0f));
        if (tr.LocalScale() != glm::vec3(scale)) {
            tr.SetLocalScale(glm::vec3(scale));
        }
        _writtenLocal = glm::vec2(0.0f);
        _writtenAnchored = AnchoredPosition;
        return;
    }
    ApplyInParent(parent);
}

void RectTransform::ApplyInParent(const UiRect& parent) const {
    auto* self = const_cast<RectTransform*>(this);
    Transform& tr = GetTransform();
    glm::vec2 anchorPoint = AnchorMin + (AnchorMax - AnchorMin) * Pivot;
    // The point that AnchoredPosition is measured from. With anchors 0 to 1, pivot 0.5 and a
    // parent spanning -100 to 100 it is 0, so an anchored x of 30 gives a local x of 30.
    glm::vec2 reference = parent.Min() + parent.Size() * anchorPoint;
    glm::vec3 local = tr.LocalPosition();
    glm::vec2 current(local.x, local.y);
    // Whoever changed last wins: the anchored position field, or the Transform (a tween, a script).
    if (_writtenLocal && AnchoredPosition == _writtenAnchored && current != *_writtenLocal) {
        self->AnchoredPosition = current - reference;
    }
    glm::vec2 wanted = reference + AnchoredPosition;
    if (wanted != current) {
        tr.SetLocalPosition({wanted.x, wanted.y, local.z});
    }
    _writtenLocal = wanted;
    _writtenAnchored = AnchoredPosition;
}

UiRect RectTransform::LocalRect(const UiRect& parent) const {
    // The anchors' share of the parent plus SizeDelta: a parent 200 wide with anchors 0.25 to 0.75
    // and SizeDelta 20 gives 120, and pivot 0.5 puts the left edge at -60.
    glm::vec2 size = parent.Size() * (AnchorMax - AnchorMin) + SizeDelta;
    return {-Pivot.x * size.x, -Pivot.y * size.y, size.x, size.y};
}

UiRect RectTransform::Rect() const {
    // Climbs the hierarchy on each call, so the cost grows with depth; LayOut avoids that by
    // taking a parent rect already known.
    UiRect parent = ParentRect();
    Apply(parent);
    return LocalRect(parent);
}

UiRect RectTransform::LayOut(const UiRect& parent) const {
    // Skips the root canvas handling in Apply, so this is for elements below a root canvas, and
    // the caller must pass an up-to-date parent rect.
    ApplyInParent(parent);
    return LocalRect(parent);
}

void RectTransform::GetWorldCorners(glm::vec3 out[4]) const {
    // Must come before TransformPoint, as it updates the Transform. The corners run bottom left,
    // top left, top right, bottom right.
    UiRect r = Rect();
    const Transform& tr = GetTransform();
    out[0] = tr.TransformPoint({r.X, r.Y, 0});
    out[1] = tr.TransformPoint({r.X, r.Y + r.Height, 0});
    out[2] = tr.TransformPoint({r.X + r.Width, r.Y + r.Height, 0});
    out[3] = tr.TransformPoint({r.X + r.Width, r.Y, 0});
}

engine::Rect RectTransform::ScreenRect() const {
    glm::vec3 c[4];
    GetWorldCorners(c);
    glm::vec2 lo(c[0]), hi(c[0]);
    // Takes the bounds of all four corners, since a rotated element's extremes can be at any of
    // them.
    for (const auto& p : c) {
        lo = glm::min(lo, glm::vec2(p));
        hi = glm::max(hi, glm::vec2(p));
    }
    // Window y runs downwards, so the top left corner pairs the lowest x with the highest y.
    glm::vec2 topLeft = UiToWindow(GetScene(), {lo.x, hi.y});
    return {topLeft.x, topLeft.y, hi.x - lo.x, hi.y - lo.y};
}

bool RectTransform::ContainsWorldPoint(glm::vec2 uiWorld) const {
    UiRect r = Rect();
    // Testing in local space keeps the hit area exact for rotated and scaled elements.
    glm::vec3 local = GetTransform().InverseTransformPoint({uiWorld.x, uiWorld.y, 0});
    return r.Contains({local.x, local.y});
}

bool RectTransform::ContainsScreenPoint(glm::vec2 windowPixelsYDown) const {
    return ContainsWorldPoint(glm::vec2(WindowToUi(GetScene(), windowPixelsYDown)));
}

void RectTransform::SetAnchoredPosition(glm::vec2 position) {
    // Absorbs a pending Transform move first. Otherwise, if a tween had moved the element from 0
    // to 40, setting 0 would look like an unchanged field and the 40 would win.
    Refresh();
    AnchoredPosition = position;
    Refresh();
}

void RectTransform::SetSizeDelta(glm::vec2 size) {
    // Needs no Refresh: the element's own position depends on its anchors and pivot, not its size.
    SizeDelta = size;
}

void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
    // A pending Transform move has to be converted with the old anchors. AnchoredPosition is then
    // kept, so the element shifts along with its new reference point.
    Refresh();
    AnchorMin = min;
    AnchorMax = max;
    Refresh();
}

glm::vec3 RectTransform::WorldPosition() const {
    Refresh();
    return GetTransform().Position();
}

glm::vec3 RectTransform::WorldCenter() const {
    UiRect r = Rect();
    // Differs from WorldPosition, which is the pivot, unless the pivot is 0.5 on both axes.
    glm::vec2 c = r.Center();
    return GetTransform().TransformPoint({c.x, c.y, 0});
}

glm::vec2 RectTransform::ScreenPosition() const {
    return UiToWindow(GetScene(), glm::vec2(WorldPosition()));
}

glm::vec2 RectTransform::ScreenCenter() const {
    return UiToWindow(GetScene(), glm::vec2(WorldCenter()));
}

}  // namespace engine::ui
