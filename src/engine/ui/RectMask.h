#pragma once
// Clips what lies below an element to the element's rect.

#include "engine/scene/SceneComponent.h"

namespace engine::ui {

/// Clips the drawing and the taps of its object's subtree to the object's rect (content name "RectMask"):
/// what lies outside it is neither drawn nor tappable, and an element wholly outside is skipped. Masks nest
/// (the clip is the overlap of all of them). The clip is the screen-aligned bounds of the rect, drawn with
/// the renderer's scissor test; masks on world-space canvases do nothing.
class RectMask : public SceneComponent {};

}  // namespace engine::ui
