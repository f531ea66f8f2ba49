#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiDraw.h"
#include "engine/ui/UiLayout.h"

namespace engine::ui {

struct UiSystem::Impl {
    // The press in progress: what it went to, if anything on the UI.
    bool PressActive = false;
    bool PressOnUi = false;
    Ref<Button> PressButton;
    Ref<Slider> PressSlider;
    Ref<Joystick> PressJoystick;
    std::vector<SceneObject*> Order;  // UI objects in drawing order, bottom first
    UiDrawBuilder Draw;
};

UiSystem::UiSystem(Scene& scene, Input* input)
    : _impl(std::make_unique<Impl>()),
      _scene(scene),
      _input(input ? input : scene.GetService<Input>()),
      _sprites(std::make_unique<SpriteLibrary>()) {
    _scene.SetService<UiSystem>(this);
    _scene.SetService<SpriteLibrary>(_sprites.get());
}

UiSystem::~UiSystem() {
    if (_scene.GetService<UiSystem>() == this) {
        _scene.SetService<UiSystem>(nullptr);
        _scene.SetService<SpriteLibrary>(nullptr);
    }
}

UiSystem* UiSystem::Of(const Scene& scene) {
    return scene.GetService<UiSystem>();
}

glm::vec2 UiSystem::WindowSize() const {
    return _input ? _input->WindowSize() : glm::vec2(540.0f, 960.0f);
}

namespace {

struct DrawGroup {
    Canvas* Root;
    size_t Index;  // hierarchy order, for ties
};

void Collect(SceneObject& object, SceneObject& groupRoot, std::vector<SceneObject*>& out) {
    if (!object.ActiveInHierarchy()) {
        return;
    }
    if (&object != &groupRoot) {
        if (Canvas* c = object.GetComponent<Canvas>(); c && c->Enabled() && c->OverrideSorting) {
            return;  // draws in a group of its own
        }
    }
    out.push_back(&object);
    for (Transform* child : object.GetTransform().Children()) {
        Collect(child->GetObject(), groupRoot, out);
    }
}

// The element a press on `object` goes to: the nearest button, slider or joystick on it or above.
struct Handler {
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

// Catches taps itself: a visible raycast-target graphic, or a joystick's touch area.
bool CatchesTaps(SceneObject& object) {
    if (!GroupsBlockRaycasts(object)) {
        return false;
    }
    for (Graphic* g : object.GetComponents<Graphic>()) {
        if (g->RaycastTarget && g->IsVisible()) {
            return true;
        }
    }
    if (auto* j = object.GetComponent<Joystick>(); j && j->IsActiveAndEnabled()) {
        return GroupAlpha(object) > 0.0f;
    }
    return false;
}

bool Contains(SceneObject& object, glm::vec2 windowPixelsYDown) {
    if (auto* rt = object.GetComponent<RectTransform>()) {
        return rt->ContainsScreenPoint(windowPixelsYDown);
    }
    return false;
}

}  // namespace

void UiSystem::UpdateLayout() {
    std::vector<DrawGroup> groups;
    size_t index = 0;
    for (Canvas* canvas : _scene.FindObjectsOfType<Canvas>(false)) {
        if (canvas->IsActiveAndEnabled() && canvas->SortsOnItsOwn()) {
            groups.push_back({canvas, index++});
        }
    }
    std::stable_sort(groups.begin(), groups.end(), [](const DrawGroup& a, const DrawGroup& b) {
        return a.Root->SortingOrder < b.Root->SortingOrder;
    });
    auto& order = _impl->Order;
    order.clear();
    for (const DrawGroup& g : groups) {
        Collect(g.Root->GetObject(), g.Root->GetObject(), order);
    }
    for (SceneObject* object : order) {
        if (auto* rt = object->GetComponent<RectTransform>()) {
            rt->Refresh();
        }
        if (auto* slider = object->GetComponent<Slider>()) {
            slider->UpdateVisuals();
        }
        if (auto* button = object->GetComponent<Button>()) {
            button->ApplyTint();
        }
    }
}

std::vector<SceneObject*> UiSystem::HitTestAll(glm::vec2 windowPixelsYDown) {
    std::vector<SceneObject*> hits;
    const auto& order = _impl->Order;
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        SceneObject* object = *it;
        if (object->ActiveInHierarchy() && CatchesTaps(*object) && Contains(*object, windowPixelsYDown)) {
            hits.push_back(object);
        }
    }
    return hits;
}

SceneObject* UiSystem::HitTest(glm::vec2 windowPixelsYDown) {
    const auto& order = _impl->Order;
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        SceneObject* object = *it;
        if (object->ActiveInHierarchy() && CatchesTaps(*object) && Contains(*object, windowPixelsYDown)) {
            return object;
        }
    }
    return nullptr;
}

void UiSystem::ProcessInput() {
    UpdateLayout();
    Impl& m = *_impl;
    _pointerOver = false;
    _pointerTaken = false;
    if (!_input) {
        return;
    }
    if (Joystick* stick = FirstJoystick()) {
        const Input& in = *_input;
        glm::vec2 keys{0.0f};
        keys.x += (in.GetKey(Key::D) || in.GetKey(Key::Right)) ? 1.0f : 0.0f;
        keys.x -= (in.GetKey(Key::A) || in.GetKey(Key::Left)) ? 1.0f : 0.0f;
        keys.y += (in.GetKey(Key::W) || in.GetKey(Key::Up)) ? 1.0f : 0.0f;
        keys.y -= (in.GetKey(Key::S) || in.GetKey(Key::Down)) ? 1.0f : 0.0f;
        stick->SetKeys(keys);
    }
    auto endPress = [&m] {
        if (Button* b = m.PressButton.Get()) {
            b->_pressed = false;
            b->ApplyTint();
        }
        if (Joystick* j = m.PressJoystick.Get()) {
            j->PointerRelease();
        }
        m.PressActive = m.PressOnUi = false;
        m.PressButton.Reset();
        m.PressSlider.Reset();
        m.PressJoystick.Reset();
    };
    if (_input->PointerBlocked()) {
        if (m.PressActive) {
            endPress();
        }
        return;
    }
    glm::vec2 pos = _input->PointerPosition();
    SceneObject* hit = HitTest(pos);
    _pointerOver = hit != nullptr;

    if (_input->PointerDown()) {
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
            h.SliderTarget->DragTo(pos);
        } else if (h.JoystickTarget && GroupsInteractable(h.JoystickTarget->GetObject())) {
            m.PressJoystick = h.JoystickTarget;
            h.JoystickTarget->PointerPress(pos);
        }
    }
    if (m.PressActive && (_input->PointerHeld() || _input->PointerUp())) {
        if (Slider* s = m.PressSlider.Get(); s && s->IsInteractable()) {
            s->DragTo(pos);
        }
        if (Joystick* j = m.PressJoystick.Get()) {
            j->PointerDrag(pos);
        }
        if (Button* b = m.PressButton.Get()) {
            bool over = FindHandler(hit).ButtonTarget == b;
            if (b->_pressed != over) {
                b->_pressed = over;
                b->ApplyTint();
            }
        }
    }
    _pointerTaken = m.PressActive && m.PressOnUi;
    if (m.PressActive && _input->PointerUp()) {
        Button* b = m.PressButton.Get();
        bool click = b && FindHandler(hit).ButtonTarget == b;
        endPress();
        if (click) {
            b->Click();
        }
    } else if (m.PressActive && !_input->PointerHeld()) {
        endPress();
    }
}

bool UiSystem::CanTap(SceneObject& object, std::string* why) {
    auto refuse = [why](std::string reason) {
        if (why) {
            *why = std::move(reason);
        }
        return false;
    };
    if (!object.ActiveInHierarchy()) {
        return refuse("hidden");
    }
    if (!object.GetComponentInParent<Canvas>()) {
        return refuse("not under a canvas");
    }
    UpdateLayout();
    const auto& order = _impl->Order;
    if (std::find(order.begin(), order.end(), &object) == order.end()) {
        return refuse("hidden (its canvas is off)");
    }
    float alpha = GroupAlpha(object);
    if (auto graphics = object.GetComponents<Graphic>(); !graphics.empty()) {
        alpha = 0.0f;
        for (Graphic* g : graphics) {
            if (g->IsActiveAndEnabled()) {
                alpha = std::max(alpha, g->EffectiveColor().a);
            }
        }
    }
    if (alpha <= 0.0f) {
        return refuse("transparent");
    }
    Handler mine = FindHandler(&object);
    auto* rt = object.GetComponent<RectTransform>();
    glm::vec2 centre = rt ? rt->ScreenCenter() : glm::vec2(0.0f);
    SceneObject* hit = rt ? HitTest(centre) : nullptr;
    if (!hit) {
        return refuse("does not catch taps");
    }
    bool reaches = hit->GetTransform().IsChildOf(object.GetTransform()) ||
                   (mine.Any() && FindHandler(hit).Object() == mine.Object());
    if (!reaches) {
        return refuse("covered by " + hit->Path());
    }
    if (mine.ButtonTarget && !mine.ButtonTarget->IsInteractable()) {
        return refuse("not interactable");
    }
    if (mine.SliderTarget && !mine.SliderTarget->IsInteractable()) {
        return refuse("not interactable");
    }
    return true;
}

bool UiSystem::Tap(SceneObject& object, std::string* why) {
    if (!CanTap(object, why)) {
        return false;
    }
    if (!_input) {
        if (why) {
            *why = "no input to feed";
        }
        return false;
    }
    glm::vec2 centre = object.GetComponent<RectTransform>()->ScreenCenter();
    _input->InjectPointer(centre, true);
    _input->InjectPointer(centre, false);
    return true;
}

Joystick* UiSystem::FirstJoystick() {
    for (Joystick* j : _scene.FindObjectsOfType<Joystick>(false)) {
        if (j->IsActiveAndEnabled()) {
            return j;
        }
    }
    return nullptr;
}

void UiSystem::BuildDrawList(UiDrawList& out) {
    UpdateLayout();
    _impl->Draw.Build(_impl->Order, *_sprites, WindowSize(), out);
}

const Texture* UiSystem::GlyphTexture() {
    return _impl->Draw.GlyphTexture();
}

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
        batch.AddTriangles(list.Vertices.data() + run.FirstVertex, run.VertexCount,
                           list.Indices.data() + run.FirstIndex, run.IndexCount);
        ++runs;
    }
    return runs;
}

}  // namespace engine::ui
