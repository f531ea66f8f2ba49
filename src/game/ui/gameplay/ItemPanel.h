#pragma once
// One counter of the game screen: the icon of an item the level asks for, how many are still to find, a
// green check once none are left, and a small burst when one is found.

#include "engine/scene/Object.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/SceneComponent.h"
#include "engine/scene/SceneObject.h"

namespace engine::ui {
class Image;
class Label;
}  // namespace engine::ui

namespace game {

class ItemData;

/// The panel of one item kind on the game screen.
class ItemPanel : public engine::SceneComponent {
public:
    /// The panel's own object, shown only while the level asks for its item.
    engine::Ref<engine::SceneObject> panelGo;
    engine::Ref<engine::ui::Image> itemImage;
    engine::Ref<engine::ui::Label> amountText;
    /// The done mark.
    engine::Ref<engine::SceneObject> doneImage;
    /// The find burst; replayed by deactivating and activating its object. May be empty.
    engine::Ref<engine::SceneObject> vfx;

    /// Shows the item with the amount still to find, and pops the icon and the panel.
    virtual void SetItem(ItemData& data, int amount);
    /// Restarts the find burst (nothing without one).
    void PlayVfx();
};

}  // namespace game
