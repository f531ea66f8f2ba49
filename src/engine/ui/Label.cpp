/*
 * Converts the label's Text with the text module's PlainText function.
 */
#include "engine/text/Text.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

std::string Label::PlainText() const {
    return engine::text::PlainText(Text);
}

}  // namespace engine::ui
