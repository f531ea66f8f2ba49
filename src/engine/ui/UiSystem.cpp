/*
 * Flattens a scene's canvases into lists of elements, then hit-tests, routes input and builds
 * triangles from those lists. A recursive walk visits parents before children, so reading a list
 * forwards gives the drawing order and backwards gives the topmost element first. Screen and world
 * canvases go through the same walk into separate lists, and input consults the screen list alone.
 * The lists hold raw pointers into the scene, so the methods that read one lay it out again first.
 * The press in progress is different: it lives from frame to frame in `Ref` handles, from pointer
 * down until it is released or cut short.
 */
#include "engine/ui/UiSystem.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <numeric>
#include <typeinfo>
#include <utility>

#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiDraw.h"
#include "engine/ui/UiLayout.h"

namespace engine::ui {

namespace {

// What the layout pass needs to know of a component, worked out once per C++ type: a failed dynamic_cast
// costs a string compare per base class, and a scene holds the same few types again and again.
enum Kind : uint16_t {
    // One bit per kind, so a type that passes several casts gets their sum: a graphic that is also
    // a mask gives 8 + 128 = 136.
    kLayout = 1,
    kCanvas = 2,
    kGroup = 4,
    kGraphic = 8,
    kSlider = 16,
    kButton = 32,
    kJoystick = 64,
    kMask = 128,
    kRowGroup = 256,
};

// A small cache searched from the front, which suits the handful of types a scene uses. Entries
// are keyed by the address of the `type_info`, so a lookup compares pointers and no strings.
class KindTable {
public:
    uint16_t Of(SceneComponent& c) {
        const std::type_info* type = &typeid(c);
        for (const auto& [known, kind] : _known) {
            if (known == type) {
                return kind;
            }
        }
        // A cast succeeds for derived classes too, so a subclass gets its base's bits. `Collect`
        // relies on these bits for its unchecked static_casts: a bit set without a matching cast
        // would make those undefined.
        uint16_t kind = static_cast<uint16_t>(
            (dynamic_cast<RectTransform*>(&c) ? kLayout : 0) | (dynamic_cast<Canvas*>(&c) ? kCanvas : 0) |
            (dynamic_cast<CanvasGroup*>(&c) ? kGroup : 0) | (dynamic_cast<Graphic*>(&c) ? kGraphic : 0) |
            (dynamic_cast<Slider*>(&c) ? kSlider : 0) | (dynamic_cast<Button*>(&c) ? kButton : 0) |
            (dynamic_cast<Joystick*>(&c) ? kJoystick : 0) | (dynamic_cast<RectMask*>(&c) ? kMask : 0) |
            (dynamic_cast<HorizontalLayoutGroup*>(&c) ? kRowGroup : 0));
        // A type of no interest is stored as well, with kind 0, so its failed casts are paid for
        // once.
        _known.emplace_back(type, kind);
        return kind;
    }

private:
    std::vector<std::pair<const std::type_info*, uint16_t>> _known;
};

// A canvas that draws as a group of its own.
struct DrawGroup {
    // A raw pointer, meant for the layout pass that fills the list; the next pass clears the list
    // before filling it again.
    Canvas* Root;
    size_t Index;  // hierarchy order, for ties
};

}  // namespace

// Holds two sorts of state: the press, which must survive between frames, and layout buffers,
// which are refilled by each pass and kept so that their memory is reused.
struct UiSystem::Impl {
    // The press in progress: what it went to, if anything on the UI.
    bool PressActive = false;
    // Fixed when the press begins. A press that started on the UI still counts as the UI's after
    // the pointer has moved off it.
    bool PressOnUi = false;
    // At most one of the button, slider and joystick is set, as a press has a single handler.
    // `PressScroll` may accompany a button, but not a slider or joystick.
    Ref<Button> PressButton;
    Ref<Slider> PressSlider;
    Ref<Joystick> PressJoystick;
    // The scroll view under the press, where it started, and whether it became a drag.
    Ref<ScrollRect> PressScroll;
    // In window pixels, like the pointer position it is compared with.
    glm::vec2 PressStart{0.0f};
    bool Dragging = false;
    std::vector<UiElement> Order;   // UI elements in drawing order, bottom first, as last laid out
    Joystick* Stick = nullptr;      // the first active joystick of the scene at the last layout
    std::vector<DrawGroup> Groups;  // the last layout's canvases, kept for their memory
    KindTable Kinds;
    UiDrawBuilder Draw;

    // World canvases, as last laid out: their elements one canvas after the other (in hierarchy order of the
    // canvases), each canvas's span of them, and what the drawing order needs (kept for their memory).
    std::vector<DrawGroup> WorldGroups;
    std::vector<UiElement> WorldOrder;
    // Spans are offsets and counts, not pointers, because `WorldOrder` may reallocate while later
    // canvases are added. Entry i belongs to `WorldGroups[i]`.
    std::vector<UiElementSpan> WorldSpans;
    // Squared distances from the camera, indexed like `WorldSpans`.
    std::vector<float> WorldDistances;
    // The canvases' numbers, sorted in place of the groups, spans and distances so that those
    // three keep matching indices.
    std::vector<uint32_t> WorldIndices;
    std::vector<UiElementSpan> WorldSorted;
    UiDrawBuilder WorldDraw;
    UiDrawList WorldList;
    QuadBatch WorldBatch;
    bool WorldShaderMissing = false;
};

// `_input` stays null when neither the argument nor the scene offers one; `WindowSize`,
// `ProcessInput` and `Tap` each allow for that. The scene gets plain pointers to this object and
// its sprite library, which the destructor must take back.
UiSystem::UiSystem(Scene& scene, Input* input)
    : _impl(std::make_unique<Impl>()),
      _scene(scene),
      _input(input ? input : scene.GetService<Input>()),
      _sprites(std::make_unique<SpriteLibrary>()) {
    _scene.SetService<UiSystem>(this);
    _scene.SetService<SpriteLibrary>(_sprites.get());
}

UiSystem::~UiSystem() {
    // A later UI system on the same scene replaces this one's registrations. Clearing only while
    // still registered keeps this destructor from removing the newer system's services.
    if (_scene.GetService<UiSystem>() == this) {
        _scene.SetService<UiSystem>(nullptr);
        _scene.SetService<SpriteLibrary>(nullptr);
    }
}

UiSystem* UiSystem::Of(const Scene& scene) {
    return scene.GetService<UiSystem>();
}

glm::vec2 UiSystem::WindowSize() const {
    // Without an input the layout still needs a window, so a fixed portrait size stands in.
    return _input ? _input->WindowSize() : glm::vec2(540.0f, 960.0f);
}

namespace {

// The screen-aligned bounds, in UI world space, of an element's rect.
UiRect WorldBounds(const SceneObject& object, const UiRect& r) {
    const Transform& t = object.GetTransform();
    // Starts inside out, so the first corner sets both ends. All four corners are needed because
    // of rotation: a 100 by 20 rect turned by 90 degrees has bounds 20 by 100.
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (glm::vec2 corner :
         {r.Min(), glm::vec2(r.X, r.Y + r.Height), r.Max(), glm::vec2(r.X + r.Width, r.Y)}) {
        glm::vec2 p(t.TransformPoint({corner.x, corner.y, 0.0f}));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

UiRect Overlap(const UiRect& a, const UiRect& b) {
    glm::vec2 lo = glm::max(a.Min(), b.Min());
    glm::vec2 hi = glm::min(a.Max(), b.Max());
    // Rects that don't meet would give a negative size, which is raised to 0: spans 0..10 and
    // 20..30 give lo 20, hi 10, width 0. `Collect` reads a zero width or height as culled.
    return {lo.x, lo.y, std::max(hi.x - lo.x, 0.0f), std::max(hi.y - lo.y, 0.0f)};
}

// Lays out a drawing group parents first: each element gets its parent's rect, clip and canvas-group answers
// handed down instead of climbing to the root for them. `clips`: masks apply (screen canvases).
void Collect(SceneObject& object, const UiElement& parent, bool isGroupRoot, bool clips, KindTable& kinds,
             std::vector<UiElement>& out) {
    // Leaves out the whole subtree, not just this object.
    if (!object.ActiveInHierarchy()) {
        return;
    }
    // The first component of each kind, as GetComponent<T> would find it.
    Canvas* canvas = nullptr;
    Slider* slider = nullptr;
    Button* button = nullptr;
    HorizontalLayoutGroup* row = nullptr;
    bool masks = false;
    UiElement e;
    e.Object = &object;
    // Starts from the parent's answers; the groups on this object can then only narrow them.
    e.Alpha = parent.Alpha;
    e.Interactable = parent.Interactable;
    e.BlocksRaycasts = parent.BlocksRaycasts;
    e.Clip = parent.Clip;
    for (SceneComponent* c : object.GetComponents<SceneComponent>()) {
        uint16_t kind = kinds.Of(*c);
        if ((kind & kLayout) && !e.Layout) {
            e.Layout = static_cast<RectTransform*>(c);
        }
        if ((kind & kCanvas) && !canvas) {
            canvas = static_cast<Canvas*>(c);
        }
        if (kind & kGroup) {
            if (auto* g = static_cast<CanvasGroup*>(c); g->Enabled()) {
                // Alphas multiply down the tree: 0.5 from above and 0.4 here give 0.2 for this
                // element and its children. The two flags are ANDed, so a child can't switch back
                // on what a parent switched off.
                e.Alpha *= std::clamp(g->Alpha, 0.0f, 1.0f);
                e.Interactable = e.Interactable && g->Interactable;
                e.BlocksRaycasts = e.BlocksRaycasts && g->BlocksRaycasts;
            }
        }
        // Says only that a graphic component exists. Whether it is running and visible is asked
        // later, by `CatchesTaps` and `Draws`.
        e.HasGraphic = e.HasGraphic || (kind & kGraphic);
        if ((kind & kSlider) && !slider) {
            slider = static_cast<Slider*>(c);
        }
        if ((kind & kButton) && !button) {
            button = static_cast<Button*>(c);
        }
        if ((kind & kJoystick) && !e.Stick) {
            e.Stick = static_cast<Joystick*>(c);
        }
        if ((kind & kMask) && c->Enabled()) {
            masks = true;
        }
        if ((kind & kRowGroup) && !row && c->Enabled()) {
            row = static_cast<HorizontalLayoutGroup*>(c);
        }
    }
    // A row lays its children out before its own rect is read: its width may follow them.
    if (row && !isGroupRoot) {
        row->Rebuild();
    }
    if (isGroupRoot) {
        e.Rect = ElementRect(object);  // the root canvas's window rect, or a nested canvas's own
    } else if (canvas && canvas->Enabled() && canvas->OverrideSorting) {
        // Returns before the element is added or its children visited, so the nested canvas is not
        // drawn twice. It gets its turn as a root when the layout pass gathers canvases.
        return;  // draws in a group of its own
    } else if (e.Layout) {
        e.Rect = e.Layout->LayOut(parent.Rect);
    } else {
        // An object without a RectTransform passes its parent's rect through, so descendants still
        // have something to lay out against. `Contains` refuses the object itself.
        e.Rect = parent.Rect;
    }
    // `e.Clip` is set by the time it is dereferenced below: either it was inherited, or this
    // object's own mask has just set it. With a clip over x 0..100, an element at 120..160
    // overlaps by 0 and is culled. Culling isn't handed down, since a child may reach back into
    // the clip; each laid-out child is measured for itself.
    if (clips && e.Layout && (masks || e.Clip)) {
        UiRect bounds = WorldBounds(object, e.Rect);
        if (masks) {
            // Masks nest by intersection, and work with upright bounds: a rotated mask clips to
            // the box around it.
            e.Clip = e.Clip ? Overlap(*e.Clip, bounds) : bounds;
        }
        UiRect seen = Overlap(*e.Clip, bounds);
        e.Culled = seen.Width <= 0.0f || seen.Height <= 0.0f;
    }
    // Before the children, which a slider's fill and handle usually are.
    if (slider) {
        slider->UpdateVisuals();
    }
    if (button) {
        button->ApplyTint(e.Interactable);
    }
    // Adding the element before its children is what makes the list run bottom first.
    out.push_back(e);
    // Children read a local copy, never the entry in `out`, which may move in memory as the
    // recursion adds to it.
    UiElement handed = e;
    for (Transform* child : object.GetTransform().Children()) {
        Collect(child->GetObject(), handed, false, clips, kinds, out);
    }
}

// The canvas-group answers for the objects above a group's root.
UiElement Above(SceneObject& root) {
    // Only the canvas-group answers are filled in. The root finds its own rect, and the clip keeps
    // its default, so masks above a nested canvas are not handed to it.
    UiElement e;
    if (const Transform* p = root.GetTransform().Parent()) {
        const SceneObject& o = p->GetObject();
        e.Alpha = GroupAlpha(o);
        e.Interactable = GroupsInteractable(o);
        e.BlocksRaycasts = GroupsBlockRaycasts(o);
    }
    return e;
}

// The element a press on `object` goes to: the nearest button, slider or joystick on it or above.
struct Handler {
    // `FindHandler` fills at most one of the three, so the order of the tests in `Object` doesn't
    // matter.
    Button* ButtonTarget = nullptr;
    Slider* SliderTarget = nullptr;
    Joystick* JoystickTarget = nullptr;
    bool Any() const { return ButtonTarget || SliderTarget || JoystickTarget; }
    SceneObject* Object() const {
        if (ButtonTarget) {
            return &ButtonTarget->GetObject();
        }
        if (SliderTarget) {
            return &SliderTarget->GetObject();
        }
        return JoystickTarget ? &JoystickTarget->GetObject() : nullptr;
    }
};

// Climbs from the object to the root and stops at the first enabled handler; on one object a
// button wins over a slider, and a slider over a joystick. Disabled components are passed over,
// but a handler that is merely not interactable still ends the search, so the press doesn't fall
// through to one above it. A null object gives an empty result.
Handler FindHandler(SceneObject* object) {
    Handler h;
    for (Transform* t = object ? &object->GetTransform() : nullptr; t; t = t->Parent()) {
        SceneObject& o = t->GetObject();
        if (auto* b = o.GetComponent<Button>(); b && b->Enabled()) {
            h.ButtonTarget = b;
            return h;
        }
        if (auto* s = o.GetComponent<Slider>(); s && s->Enabled()) {
            h.SliderTarget = s;
            return h;
        }
        if (auto* j = o.GetComponent<Joystick>(); j && j->Enabled()) {
            h.JoystickTarget = j;
            return h;
        }
    }
    return h;
}

// The nearest enabled scroll view on the object or above, whose canvas groups allow interaction.
ScrollRect* FindScroll(SceneObject* object) {
    for (Transform* t = object ? &object->GetTransform() : nullptr; t; t = t->Parent()) {
        if (auto* s = t->GetObject().GetComponent<ScrollRect>(); s && s->IsActiveAndEnabled()) {
            // The nearest running scroll view decides. If its groups forbid interaction the answer
            // is null, and no outer scroll view is tried.
            return GroupsInteractable(s->GetObject()) ? s : nullptr;
        }
    }
    return nullptr;
}

// The alpha a graphic draws with (its EffectiveColor's) under the element's groups.
float DrawnAlpha(const Graphic& g, const UiElement& e) {
    return Multiply(g.Color, g.Tint()).a * e.Alpha;
}

// Catches taps itself: a visible raycast-target graphic, or a joystick's touch area.
bool CatchesTaps(const UiElement& e) {
    if (!e.BlocksRaycasts) {
        return false;
    }
    if (e.HasGraphic) {
        bool catches = false;
        ForEachRunningGraphic(*e.Object, [&](Graphic& g) {
            // Overwritten for each graphic, so the walk has to end at the first catch; otherwise a
            // later graphic that catches nothing would erase the answer.
            catches = g.RaycastTarget && DrawnAlpha(g, e) > 0.0f;
            return !catches;
        });
        if (catches) {
            return true;
        }
    }
    if (e.Stick && e.Stick->IsActiveAndEnabled()) {
        // A joystick's touch area needs no graphic, so the groups' alpha alone decides whether it
        // is visible.
        return e.Alpha > 0.0f;
    }
    return false;
}

// Draws something: a visible graphic, a label only with text.
bool Draws(const UiElement& e) {
    if (!e.HasGraphic) {
        return false;
    }
    bool draws = false;
    ForEachRunningGraphic(*e.Object, [&](Graphic& g) {
        auto* label = dynamic_cast<Label*>(&g);
        draws = DrawnAlpha(g, e) > 0.0f && !(label && label->Text.empty());
        return !draws;
    });
    return draws;
}

// The UI-world point lies in the element's laid-out rect, with its rotation and scale.
bool Contains(const UiElement& e, glm::vec2 uiWorld) {
    // The clip is in UI world space and is tested with the point as given; the element's rect is
    // local and needs the point transformed first.
    if (!e.Layout || e.Culled || (e.Clip && !e.Clip->Contains(uiWorld))) {
        return false;
    }
    // Undoes the element's rotation and scale: for one turned by 90 degrees about the origin, the
    // world point (0, 40) becomes (40, 0).
    glm::vec3 local = e.Object->GetTransform().InverseTransformPoint({uiWorld.x, uiWorld.y, 0});
    return e.Rect.Contains({local.x, local.y});
}

// Searches from the top down. Activity is asked again because an object may have been switched off
// since the layout. The result points into `order`, so it must not be used after the next layout.
const UiElement* Hit(const std::vector<UiElement>& order, glm::vec2 uiWorld) {
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        if (it->Object->ActiveInHierarchy() && CatchesTaps(*it) && Contains(*it, uiWorld)) {
            return &*it;
        }
    }
    return nullptr;
}

}  // namespace

void UiSystem::UpdateLayout() {
    LayOutScreen();
    LayOutWorld();
}

// Gathers the screen canvases that sort on their own, orders them, and flattens each into `Order`.
// This invalidates element pointers taken from the earlier list.
void UiSystem::LayOutScreen() {
    std::vector<DrawGroup>& groups = _impl->Groups;
    groups.clear();
    size_t index = 0;
    for (Canvas* canvas : _scene.Each<Canvas>()) {
        if (canvas->SortsOnItsOwn() && !canvas->IsWorldSpace()) {
            groups.push_back({canvas, index++});
        }
    }
    // The joystick the keys steer.
    _impl->Stick = _scene.Each<Joystick>().First();
    // `std::sort` may reorder equal elements, so the index settles ties: sorting orders 0, 5, 0
    // draw as first, third, second.
    std::sort(groups.begin(), groups.end(), [](const DrawGroup& a, const DrawGroup& b) {
        if (a.Root->SortingOrder != b.Root->SortingOrder) {
            return a.Root->SortingOrder < b.Root->SortingOrder;
        }
        return a.Index < b.Index;
    });
    auto& order = _impl->Order;
    order.clear();
    for (const DrawGroup& g : groups) {
        SceneObject& root = g.Root->GetObject();
        Collect(root, Above(root), true, true, _impl->Kinds, order);
    }
}

// Leaves the canvases in hierarchy order, because their drawing order depends on the camera;
// `BuildWorldDrawList` sorts them later.
void UiSystem::LayOutWorld() {
    Impl& m = *_impl;
    m.WorldGroups.clear();
    size_t index = 0;
    for (Canvas* canvas : _scene.Each<Canvas>()) {
        if (canvas->SortsOnItsOwn() && canvas->IsWorldSpace()) {
            m.WorldGroups.push_back({canvas, index++});
        }
    }
    m.WorldOrder.clear();
    m.WorldSpans.clear();
    for (const DrawGroup& g : m.WorldGroups) {
        SceneObject& root = g.Root->GetObject();
        size_t first = m.WorldOrder.size();
        // Masks don't apply here: the `clips` argument is false, so no element gets a clip or is
        // culled.
        Collect(root, Above(root), true, false, m.Kinds, m.WorldOrder);
        // Added even when the canvas yielded no elements, to keep spans and groups in step.
        // Canvases of 3 and 2 elements give {0, 3} and {3, 2}.
        m.WorldSpans.push_back({first, m.WorldOrder.size() - first});
    }
}

std::vector<SceneObject*> UiSystem::HitTestAll(glm::vec2 windowPixelsYDown) {
    // Callers outside the frame may have moved things since the last layout.
    LayOutScreen();
    glm::vec2 at(WindowToUi(&_scene, windowPixelsYDown));
    std::vector<SceneObject*> hits;
    const auto& order = _impl->Order;
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        if (it->Object->ActiveInHierarchy() && CatchesTaps(*it) && Contains(*it, at)) {
            hits.push_back(it->Object);
        }
    }
    return hits;
}

// Works like `HitTestAll` but asks what is visible instead of what catches taps, so a label that
// ignores taps is listed here.
std::vector<SceneObject*> UiSystem::DrawnAt(glm::vec2 windowPixelsYDown) {
    LayOutScreen();
    glm::vec2 at(WindowToUi(&_scene, windowPixelsYDown));
    std::vector<SceneObject*> drawn;
    const auto& order = _impl->Order;
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        if (it->Object->ActiveInHierarchy() && Draws(*it) && Contains(*it, at)) {
            drawn.push_back(it->Object);
        }
    }
    return drawn;
}

SceneObject* UiSystem::HitTest(glm::vec2 windowPixelsYDown) {
    LayOutScreen();
    const UiElement* hit = Hit(_impl->Order, glm::vec2(WindowToUi(&_scene, windowPixelsYDown)));
    return hit ? hit->Object : nullptr;
}

void UiSystem::ProcessInput() {
    LayOutScreen();
    Impl& m = *_impl;
    // Cleared before the early returns, so a frame without input, or with a blocked pointer,
    // reports neither.
    _pointerOver = false;
    _pointerTaken = false;
    if (!_input) {
        return;
    }
    // The keys are sent each frame, zero included, so that letting go of them reaches the stick.
    // Opposite keys cancel (D and A give 1 - 1 = 0), and a diagonal is passed on as (1, 1). This
    // comes before the blocked check, so a blocked pointer doesn't stop the keys.
    if (Joystick* stick = m.Stick) {
        const Input& in = *_input;
        glm::vec2 keys{0.0f};
        keys.x += (in.GetKey(Key::D) || in.GetKey(Key::Right)) ? 1.0f : 0.0f;
        keys.x -= (in.GetKey(Key::A) || in.GetKey(Key::Left)) ? 1.0f : 0.0f;
        keys.y += (in.GetKey(Key::W) || in.GetKey(Key::Up)) ? 1.0f : 0.0f;
        keys.y -= (in.GetKey(Key::S) || in.GetKey(Key::Down)) ? 1.0f : 0.0f;
        stick->SetKeys(keys);
    }
    // Ends a press without clicking, whatever it went to. `Dragging` must be read before it is
    // cleared, as `EndDrag` is due only after a `BeginDrag`.
    auto endPress = [&m] {
        if (Button* b = m.PressButton.Get()) {
            b->_pressed = false;
            b->ApplyTint();
        }
        if (Joystick* j = m.PressJoystick.Get()) {
            j->PointerRelease();
        }
        if (ScrollRect* s = m.PressScroll.Get(); s && m.Dragging) {
            s->EndDrag();
        }
        m.PressActive = m.PressOnUi = m.Dragging = false;
        m.PressButton.Reset();
        m.PressSlider.Reset();
        m.PressJoystick.Reset();
        m.PressScroll.Reset();
    };
    // A press caught by the block is cancelled: the button lets go without a click, and a stick or
    // scroll drag is released.
    if (_input->PointerBlocked()) {
        if (m.PressActive) {
            endPress();
        }
        return;
    }
    glm::vec2 pos = _input->PointerPosition();
    const UiElement* hitElement = Hit(m.Order, glm::vec2(WindowToUi(&_scene, pos)));
    SceneObject* hit = hitElement ? hitElement->Object : nullptr;
    _pointerOver = hit != nullptr;

    if (_input->PointerDown()) {
        // A press still open here never got its release, so it is closed before its targets are
        // overwritten; otherwise its button would stay pressed.
        if (m.PressActive) {
            endPress();
        }
        m.PressActive = true;
        m.PressOnUi = hit != nullptr;
        Handler h = FindHandler(hit);
        if (h.ButtonTarget && h.ButtonTarget->IsInteractable()) {
            m.PressButton = h.ButtonTarget;
            h.ButtonTarget->_pressed = true;
            h.ButtonTarget->ApplyTint();
        } else if (h.SliderTarget && h.SliderTarget->IsInteractable()) {
            m.PressSlider = h.SliderTarget;
            // The slider moves to the pointer at once, without waiting for a drag.
            h.SliderTarget->DragTo(pos);
        } else if (h.JoystickTarget && GroupsInteractable(h.JoystickTarget->GetObject())) {
            m.PressJoystick = h.JoystickTarget;
            h.JoystickTarget->PointerPress(pos);
        }
        // Sliders and joysticks keep their own drags; a press on a button or on nothing may become a scroll.
        if (!m.PressSlider && !m.PressJoystick) {
            // A press on a slider or joystick that refused it also gets here and may scroll.
            m.PressScroll = FindScroll(hit);
            m.PressStart = pos;
        }
    }
    // Far enough from the press, it becomes the scroll view's drag and the button under it lets go.
    if (ScrollRect* s = m.PressScroll.Get(); s && m.PressActive && !m.Dragging && _input->PointerHeld() &&
                                             glm::distance(pos, m.PressStart) >= s->DragThreshold) {
        // With a threshold of 10, a press at (100, 100) and a pointer at (106, 108) are exactly 10
        // apart, which is enough. The drag begins at the press point, and the `DragTo` below
        // brings it to the current position in the same frame.
        m.Dragging = true;
        s->BeginDrag(m.PressStart);
        if (Button* b = m.PressButton.Get()) {
            b->_pressed = false;
            b->ApplyTint();
        }
        // Forgetting the button is what keeps the release after a scroll from clicking it.
        m.PressButton.Reset();
    }
    if (ScrollRect* s = m.PressScroll.Get();
        s && m.Dragging && (_input->PointerHeld() || _input->PointerUp())) {
        // The frame of the release counts too, so the last position is applied before `endPress`
        // ends the drag.
        s->DragTo(pos);
    }
    if (m.PressActive && (_input->PointerHeld() || _input->PointerUp())) {
        // Asked again each frame, since the slider may be made non-interactable while it is held.
        if (Slider* s = m.PressSlider.Get(); s && s->IsInteractable()) {
            s->DragTo(pos);
        }
        if (Joystick* j = m.PressJoystick.Get()) {
            j->PointerDrag(pos);
        }
        if (Button* b = m.PressButton.Get()) {
            // Compares handlers, not hit objects, so a label or image inside the button counts as
            // the button. Sliding off releases it visually, and sliding back presses it again.
            bool over = FindHandler(hit).ButtonTarget == b;
            if (b->_pressed != over) {
                b->_pressed = over;
                b->ApplyTint();
            }
        }
    }
    // Worked out before the release closes the press, so the frame of the release still belongs to
    // the UI.
    _pointerTaken = m.PressActive && m.PressOnUi;
    if (m.PressActive && _input->PointerUp()) {
        // Both values are taken before `endPress` drops the reference. The click comes last, so
        // code it runs finds the press already cleared.
        Button* b = m.PressButton.Get();
        bool click = b && FindHandler(hit).ButtonTarget == b;
        endPress();
        if (click) {
            b->Click();
        }
    } else if (m.PressActive && !_input->PointerHeld()) {
        // Neither held nor released this frame: the release was missed, so the press ends without
        // a click.
        endPress();
    }
}

bool UiSystem::CanTap(SceneObject& object, std::string* why) {
    return CheckTap(object, why, nullptr);
}

// Checks run in order and the first failure gives the reason. `centreOut` is written only on
// success.
bool UiSystem::CheckTap(SceneObject& object, std::string* why, glm::vec2* centreOut) {
    auto refuse = [why](std::string reason) {
        if (why) {
            *why = std::move(reason);
        }
        return false;
    };
    if (!object.ActiveInHierarchy()) {
        return refuse("hidden");
    }
    const Canvas* canvas = object.GetComponentInParent<Canvas>();
    if (!canvas) {
        return refuse("not under a canvas");
    }
    if (canvas->IsWorldSpace()) {
        return refuse("on a world-space canvas, which takes no taps");
    }
    // A script may have changed the UI since the frame's layout.
    LayOutScreen();
    const auto& order = _impl->Order;
    auto found =
        std::find_if(order.begin(), order.end(), [&](const UiElement& e) { return e.Object == &object; });
    if (found == order.end()) {
        return refuse("hidden (its canvas is off)");
    }
    const UiElement& element = *found;
    if (element.Culled) {
        return refuse("outside its mask (scrolled out of view)");
    }
    // With graphics, the most visible running one counts, so an object whose graphics are all
    // disabled is transparent. Without any, the groups' alpha decides.
    float alpha = element.Alpha;
    if (auto graphics = object.GetComponents<Graphic>(); !graphics.empty()) {
        alpha = 0.0f;
        for (Graphic* g : graphics) {
            if (g->IsActiveAndEnabled()) {
                alpha = std::max(alpha, DrawnAlpha(*g, element));
            }
        }
    }
    if (alpha <= 0.0f) {
        return refuse("transparent");
    }
    Handler mine = FindHandler(&object);
    const UiElement* hitElement = nullptr;
    glm::vec2 centre(0.0f);
    if (element.Layout) {
        glm::vec2 c = element.Rect.Center();
        // The rect's centre is local, so it goes to UI world space for the hit test and from there
        // to window pixels for the caller. An element without a RectTransform has no centre, gets
        // no hit and is refused below.
        glm::vec2 world(object.GetTransform().TransformPoint({c.x, c.y, 0}));
        centre = UiToWindow(&_scene, world);
        if (element.Clip && !element.Clip->Contains(world)) {
            return refuse("outside its mask (scrolled out of view)");
        }
        hitElement = Hit(order, world);
    }
    SceneObject* hit = hitElement ? hitElement->Object : nullptr;
    if (!hit) {
        return refuse("does not catch taps");
    }
    // The topmost element at the centre may differ from the object, provided the tap still
    // arrives: it lies below the object, or both lead to the same handler, as with a label and an
    // image in one button. `mine.Any()` keeps two missing handlers from counting as a match.
    bool reaches = hit->GetTransform().IsChildOf(object.GetTransform()) ||
                   (mine.Any() && FindHandler(hit).Object() == mine.Object());
    if (!reaches) {
        return refuse("covered by " + hit->Path());
    }
    // Comes after the cover test, so a disabled button behind a panel is reported as covered.
    if (mine.ButtonTarget && !mine.ButtonTarget->IsInteractable()) {
        return refuse("not interactable");
    }
    if (mine.SliderTarget && !mine.SliderTarget->IsInteractable()) {
        return refuse("not interactable");
    }
    if (centreOut) {
        *centreOut = centre;
    }
    return true;
}

bool UiSystem::Tap(SceneObject& object, std::string* why) {
    glm::vec2 centre;
    if (!CheckTap(object, why, &centre)) {
        return false;
    }
    if (!_input) {
        if (why) {
            *why = "no input to feed";
        }
        return false;
    }
    // Press first, then release. They are only queued here, so true means the tap was fed in, not
    // that a click has happened.
    _input->InjectPointer(centre, true);
    _input->InjectPointer(centre, false);
    return true;
}

// Asks the scene directly, so the answer doesn't depend on when the last layout ran.
Joystick* UiSystem::FirstJoystick() {
    return _scene.Each<Joystick>().First();
}

void UiSystem::BuildDrawList(UiDrawList& out) {
    LayOutScreen();
    _impl->Draw.Build(_impl->Order, *_sprites, WindowSize(), out);
}

const Texture* UiSystem::GlyphTexture() {
    return _impl->Draw.GlyphTexture();
}

// The batch must already be begun, and the caller ends it. Runs without indices are skipped and
// not counted.
int UiSystem::Submit(const UiDrawList& list, QuadBatch& batch) {
    int runs = 0;
    for (const auto& run : list.Runs) {
        if (run.IndexCount == 0) {
            continue;
        }
        if (run.Texture == UiTexture::Glyphs) {
            batch.SetTexture(GlyphTexture());
        } else {
            batch.SetTexture(&_sprites->PageTexture(run.Page));
        }
        batch.SetScissor(run.Clip);
        // The run's indices count from its own first vertex, so the vertex pointer is moved to
        // that vertex and the indices are passed unchanged.
        batch.AddTriangles(list.Vertices.data() + run.FirstVertex, run.VertexCount,
                           list.Indices.data() + run.FirstIndex, run.IndexCount);
        ++runs;
    }
    batch.SetScissor(std::nullopt);
    return runs;
}

// Sorts canvas numbers, then hands the builder the spans in that order; the elements themselves
// stay where the layout put them.
void UiSystem::BuildWorldDrawList(const glm::vec3& cameraPosition, UiDrawList& out) {
    LayOutWorld();
    Impl& m = *_impl;
    size_t count = m.WorldSpans.size();
    m.WorldDistances.resize(count);
    m.WorldIndices.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const UiElementSpan& span = m.WorldSpans[i];
        float distance = 0.0f;
        if (span.Count > 0) {
            // The walk adds the canvas root before its children, so the first element of a span is
            // the canvas itself. An empty span keeps distance 0.
            const UiElement& root = m.WorldOrder[span.First];
            glm::vec2 c = root.Rect.Center();
            glm::vec3 d = root.Object->GetTransform().TransformPoint({c.x, c.y, 0.0f}) - cameraPosition;
            // The squared length sorts the same as the length and saves a root: an offset of (3,
            // 4, 0) gives 25.
            distance = glm::dot(d, d);
        }
        m.WorldDistances[i] = distance;
    }
    std::iota(m.WorldIndices.begin(), m.WorldIndices.end(), 0u);
    // Blended canvases must be drawn from back to front: with equal sorting orders, squared
    // distance 100 comes before 25. The sorting order outranks distance, and the index makes full
    // ties come out the same each time.
    std::sort(m.WorldIndices.begin(), m.WorldIndices.end(), [&m](uint32_t a, uint32_t b) {
        int orderA = m.WorldGroups[a].Root->SortingOrder, orderB = m.WorldGroups[b].Root->SortingOrder;
        if (orderA != orderB) {
            return orderA < orderB;
        }
        if (m.WorldDistances[a] != m.WorldDistances[b]) {
            return m.WorldDistances[a] > m.WorldDistances[b];
        }
        return a < b;
    });
    m.WorldSorted.clear();
    for (uint32_t i : m.WorldIndices) {
        m.WorldSorted.push_back(m.WorldSpans[i]);
    }
    m.WorldDraw.BuildWorld(m.WorldOrder, m.WorldSorted, *_sprites, out);
}

void UiSystem::DrawWorldCanvases(WorldPassContext& context) {
    Impl& m = *_impl;
    BuildWorldDrawList(context.CameraPosition, m.WorldList);
    if (m.WorldList.Runs.empty()) {
        return;
    }
    // Must come before the lookup of the program by name.
    RegisterWorldCanvasShader();
    const ShaderProgram* program = context.Render.Program("ui/world");
    if (!program) {
        // Logged once per UI system, as this runs each frame. The lookup is still repeated, so
        // drawing starts if the program turns up.
        if (!m.WorldShaderMissing) {
            Log::Error("ui: the world canvas shader is not available; world canvases are not drawn");
            m.WorldShaderMissing = true;
        }
        return;
    }
    QuadBatch& batch = m.WorldBatch;
    batch.SetProgram(program, context.Render.BuiltinTexture("white").Handle());
    batch.Begin(context.ViewProjection, context.TargetPixels, 1.0f, true);
    for (const auto& run : m.WorldList.Runs) {
        if (run.IndexCount == 0) {
            continue;
        }
        // Glyphs come from the world builder's own field texture, not the atlas `Submit` uses for
        // the screen. No scissor is set, as the world layout gives its elements no clips.
        batch.SetTexture(run.Texture == UiTexture::Glyphs ? m.WorldDraw.GlyphFieldTexture()
                                                          : &_sprites->PageTexture(run.Page));
        batch.AddTriangles(m.WorldList.Vertices.data() + run.FirstVertex, run.VertexCount,
                           m.WorldList.Indices.data() + run.FirstIndex, run.IndexCount);
    }
    // Read before `End`, while the triangles are still pending in the batch.
    context.Stats.Triangles += static_cast<int64_t>(batch.PendingTriangles());
    context.Stats.DrawCalls += batch.End();
}

}  // namespace engine::ui
