#pragma once
// The engine's UI: canvases, rect layout, images, labels, buttons, sliders, a floating joystick, canvas
// groups, scroll views, row layout, clipping masks, the procedural sprite atlas (and the sheets of painted
// sprites it packs) and the UI system that routes the pointer and draws it all.

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/SpriteSheet.h"
#include "engine/ui/UiSystem.h"
