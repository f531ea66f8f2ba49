#include "engine/text/Text.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

std::string StripRichText(std::string_view richText) {
    return engine::text::PlainText(richText);
}

std::string Label::PlainText() const {
    return StripRichText(Text);
}

}  // namespace engine::ui
