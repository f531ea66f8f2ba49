#include "game/ui/framework/UIElement.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/RoutineScheduler.h"

namespace game {

const int UIElement::IsShow = engine::anim::Animator::StringToHash("IsShow");

void UIElement::Awake() {
    Animator = engine::Ref<engine::anim::Animator>(GetObject().GetComponent<engine::anim::Animator>());
}

void UIElement::SetShowState(bool state) {
    if (state) {
        Show();
    } else {
        Hide();
    }
}

void UIElement::Show() {
    // Activation comes first because the first one runs Awake, which binds the Animator tested
    // below.
    GetObject().SetActive(true);
    if (Animator) {
        Animator->SetBool(IsShow, true);
    }
}

void UIElement::Hide() {
    if (!Animator) {
        // Without a controller there is no hide animation to wait for.
        GetObject().SetActive(false);
        return;
    }
    Animator->SetBool(IsShow, false);
    if (!Animator->GetObject().ActiveInHierarchy()) {
        return;
    }
    if (auto* routines = GetScene()->GetService<engine::RoutineScheduler>()) {
        routines->Start(WaitForHidden(Animator), this);
    }
}

engine::Routine UIElement::WaitForHidden(engine::Ref<engine::anim::Animator> animator) {
    bool closedStateReached = false;
    bool wantToClose = true;
    while (!closedStateReached && wantToClose) {
        if (!animator) {
            co_return;
        }
        if (!animator->IsInTransition(0)) {
            closedStateReached = animator->GetCurrentStateInfo(0).IsName(IsHideStateName);
        }
        wantToClose = !animator->GetBool(IsShow);
        co_await engine::EndOfFrame{};
    }
    // A show during the last wait sets "IsShow" again after the loop's own look at it: the screen stays.
    if (wantToClose && animator && !animator->GetBool(IsShow)) {
        animator->GetObject().SetActive(false);
    }
}

}  // namespace game
