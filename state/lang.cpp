/*
 * Turns language keys into text for the chosen language, either one label at a time or over a
 * whole tree of text components. Both ways read the same cached document and the stored suffix,
 * and both turn "/n" into line breaks as the last step. Changing the suffix does not touch text
 * already on screen; executeHierarchy() has to run again for that.
 */
#include "state/lang.h"

#include "engine/core/game_object.h"
#include "engine/core/reset_registry.h"
#include "engine/core/text_component.h"
#include "engine/platform/app_services.h"
#include "engine/platform/prefs_store.h"
#include "state/document_source.h"

namespace vorn {

JsonNode Lang::mJson;

namespace {

constexpr std::string_view kSuffixSetting = "langSuffix";

// Built into a fresh string: an in-place replace trips a false -Wrestrict in GCC 12.
std::string withLineBreaks(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The length test keeps a slash at the very end as a plain slash. "a/nb" becomes "a", a
        // line break and "b".
        if (text[i] == '/' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

JsonNode Lang::json() {
    // Loaded on first use and then kept; setting an empty node, as the reset does, makes the next
    // call load it again.
    if (!mJson.exists()) mJson = loadDocument("Lang");
    return mJson;
}

void Lang::setJson(JsonNode document) { mJson = std::move(document); }

int Lang::version() { return documentVersion(json()); }

std::string Lang::suffix() {
    auto& prefs = engine::PrefsStore::current();
    // The first call stores its choice, so a later change of the device language has no effect on
    // it.
    if (!prefs.hasKey(kSuffixSetting)) {
        const bool turkish = engine::AppServices::current().deviceLanguage().code == "tr";
        prefs.setString(kSuffixSetting, turkish ? "tr" : "en");
    }
    return prefs.getString(kSuffixSetting);
}

void Lang::setSuffix(std::string_view suffix) { engine::PrefsStore::current().setString(kSuffixSetting, suffix); }

std::string Lang::text(std::string_view label) { return translate(label, nullptr); }

std::string Lang::text(std::string_view label, const std::vector<FormatArg>& args) { return translate(label, &args); }

// A null `args` means no formatting at all, which differs from an empty list.
std::string Lang::translate(std::string_view label, const std::vector<FormatArg>* args) {
    const JsonNode entry = json()[label];
    const std::string language = suffix();
    if (!entry.isObject() || !entry.HasField(language)) return withLineBreaks(std::string(label));
    std::string text = entry[language].str();
    if (args) {
        if (auto formatted = formatComposite(text, *args)) text = std::move(*formatted);
    }
    return withLineBreaks(std::move(text));
}

void Lang::executeHierarchy(engine::GameObject* sender, bool goToRoot) {
    if (!sender) return;
    engine::GameObject* start = sender;
    while (goToRoot && start->parent()) start = start->parent();
    // Document and suffix are fetched once here rather than for each component.
    const JsonNode document = json();
    const std::string language = suffix();
    for (engine::TextComponent* text : start->getComponentsInChildren<engine::TextComponent>(true)) {
        const JsonNode entry = document[text->gameObject().name()];
        if (!entry.isObject()) continue;
        // An empty translation leaves the component's text as it was, while translate() would
        // return it empty.
        const std::string translation = entry[language].str();
        if (!translation.empty()) text->setText(withLineBreaks(translation));
    }
}

// A document's text through the language document; it lives here so the document itself
// needs no language.
std::string JsonNode::strLang() const {
    // Empty text skips the lookup; other text is used as the language key and formatted with no
    // arguments.
    const std::string text = str();
    return text.empty() ? std::string() : Lang::text(text, {});
}

namespace {
[[maybe_unused]] const bool kReset = engine::ResetRegistry::add("Lang", [] { Lang::setJson({}); });
}  // namespace

}  // namespace vorn
