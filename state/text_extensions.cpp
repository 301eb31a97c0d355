/*
 * Thin wrappers over Lang::text: one returns the translation, the other shows it on a text
 * component and renames its object.
 */
#include "state/text_extensions.h"

#include "engine/core/game_object.h"
#include "engine/core/text_component.h"
#include "state/lang.h"

namespace vorn {

std::string lang(std::string_view key, const std::vector<FormatArg>& args) { return Lang::text(key, args); }

void langTag(engine::TextComponent& text, std::string_view key) {
    text.gameObject().setName(std::string(key));
    text.setText(Lang::text(key, {}));
}

}  // namespace vorn
