#include "engine/text/Text.h"

namespace engine::text {

namespace {
std::string& FolderSetting() {
    static std::string folder = "/usr/share/fonts/truetype/dejavu";
    return folder;
}
}  // namespace

struct FontAtlas::State {
    engine::Image Pixels{1, 1};
};

float CoverageFromAtlas(uint8_t atlasAlpha, float) {
    return atlasAlpha >= 128 ? 1.0f : 0.0f;
}

FontAtlas& FontAtlas::Shared() {
    static FontAtlas atlas(FolderSetting());
    return atlas;
}

void FontAtlas::SetFontFolder(std::string folder) {
    FolderSetting() = std::move(folder);
}
const std::string& FontAtlas::FontFolder() {
    return FolderSetting();
}

FontAtlas::FontAtlas(const std::string&) : _state(std::make_unique<State>()) {}
FontAtlas::~FontAtlas() = default;

TextLayout FontAtlas::Layout(std::string_view, const TextSettings& settings) {
    TextLayout layout;
    layout.FontSize = settings.FontSize;
    return layout;
}

const engine::Image& FontAtlas::Pixels() const {
    return _state->Pixels;
}
uint64_t FontAtlas::Version() const {
    return 1;
}
uint64_t FontAtlas::Generation() const {
    return 1;
}
bool FontAtlas::HasFont(FontStyle) const {
    return false;
}

std::string PlainText(std::string_view richText) {
    return std::string(richText);
}

}  // namespace engine::text
