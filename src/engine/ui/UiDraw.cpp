#include "engine/ui/UiDraw.h"

#include "engine/render/Texture.h"
#include "engine/ui/Ui.h"

namespace engine::ui {

struct UiDrawBuilder::State {
    engine::Texture Glyphs;
};

UiDrawBuilder::UiDrawBuilder() : _state(std::make_unique<State>()) {}
UiDrawBuilder::~UiDrawBuilder() = default;
UiDrawBuilder::UiDrawBuilder(UiDrawBuilder&&) noexcept = default;
UiDrawBuilder& UiDrawBuilder::operator=(UiDrawBuilder&&) noexcept = default;

void UiDrawBuilder::Build(const std::vector<SceneObject*>&, SpriteLibrary&, glm::vec2, UiDrawList& out) {
    out.Clear();
}

const Texture* UiDrawBuilder::GlyphTexture() {
    return &_state->Glyphs;
}

}  // namespace engine::ui
