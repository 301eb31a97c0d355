/*
 * Builds the party name panel and keeps its inputs, its display texts and the current game in
 * step. Typing flows outwards: create() wires the end of an edit to the two handlers, which copy
 * the input into the display texts and into CurrentGame. generateFromJson() goes the other way,
 * from CurrentGame through the setters into the widgets, and then sends each appearance slot's
 * stored choice through setTag() to the tagged objects. The setters change only what is shown;
 * storing a name is left to the end-edit handlers.
 */
#include "party/menu/party_creator.h"

#include "engine/ui/outline.h"
#include "engine/ui/ui_factory.h"
#include "party/menu/text_fit.h"
#include "state/contents_data.h"
#include "state/current_game.h"
#include "ui/theme.h"
#include "ui/wallet_layout.h"

namespace vorn {

namespace {

using engine::GameObject;
using engine::UiFactory;

// The input's text area: its box less the left margin.
constexpr engine::Vector2 kInputBox{560, 90};
// 560 less the left offset of 24 that input() gives its text; the two must change together.
constexpr engine::Vector2 kInputTextBox{536, 90};

// Serves both as the text's size on the panel and as the limit for shrinking it, so a name is
// fitted to the box it is shown in.
constexpr engine::Vector2 kNameTextBox{560, 120};

// Builds a framed one-line input. `hintKey` is both the name of the placeholder object and its
// first text.
engine::InputField* input(GameObject& parent, const char* name, const char* hintKey, engine::Vector2 at, int limit) {
    GameObject* field = UiFactory::image(parent, name, engine::Color::white(), Theme::roundedRect());
    UiFactory::rect(*field).place({0.5f, 0.5f}, kInputBox, at);
    field->addComponent<engine::Outline>(Theme::primary, engine::Vector2{2, -2});
    GameObject* text = UiFactory::text(*field, "text", "", Theme::FontSize::large, Theme::text, engine::TextAnchor::MiddleLeft);
    UiFactory::rect(*text).setOffsetMin({24, 0});
    GameObject* hint = UiFactory::text(*field, hintKey, hintKey, Theme::FontSize::body, Theme::mutedText, engine::TextAnchor::MiddleLeft);
    UiFactory::rect(*hint).setOffsetMin({24, 0});
    auto* entry = field->addComponent<engine::InputField>();
    entry->characterLimit = limit;
    entry->textComponent = text->getComponent<engine::Text>();
    entry->placeholder = hint->getComponent<engine::Text>();
    // One line: a long name gets a smaller font, never a second line.
    engine::Handle<engine::Text> shown = text->getComponent<engine::Text>();
    // The field keeps this callback, so it holds a handle and checks it instead of trusting a
    // pointer to the text. The new value is set first, because the fitting works on the text's
    // current content.
    entry->onValueChanged([shown](const std::string& value) {
        engine::Text* t = shown.get();
        if (!t) return;
        t->setText(value);
        TextFit::shrinkToFit(*t, kInputTextBox, Theme::FontSize::large, Theme::FontSize::caption);
    });
    return entry;
}

}  // namespace

PartyCreator* PartyCreator::create(GameObject& parent) {
    GameObject* root = UiFactory::image(parent, "PartyCreator", Theme::glass, Theme::roundedRect());
    UiFactory::rect(*root).place({0.5f, 0.5f}, {860, 560});
    auto* creator = root->addComponent<PartyCreator>();

    // The logo preview: the disc in the background colour, the picture in the logo colour.
    GameObject* disc = UiFactory::image(*root, "logoDisc", engine::Color::white(), Theme::circle());
    UiFactory::rect(*disc).place({0.5f, 1.0f}, {200, 200}, {-250, -40}, {0.5f, 1.0f});
    engine::Image* logo = WalletLayout::icon(*disc, "logo", {0, 0}, {150, 150}, engine::Color::white());
    creator->partyShortNameFlagText = WalletLayout::text(*disc, "flagShortName", "", Theme::FontSize::small, {0, -130}, {220, 44});
    creator->partyShortNameFlagText->font = Theme::boldFont();
    creator->partyNameText = WalletLayout::text(*root, "partyNameText", "", Theme::FontSize::title, {110, 170}, kNameTextBox);
    creator->partyNameText->font = Theme::boldFont();
    creator->partyShortNameText = WalletLayout::text(*root, "partyShortNameText", "", Theme::FontSize::large, {110, 80}, {560, 56},
                                                     Theme::mutedText);
    creator->inputPartyName = input(*root, "inputPartyName", "PARTY_NAME", {110, -70}, kNameInputLimit);
    creator->inputPartyShortName = input(*root, "inputPartyShortName", "PARTY_SHORT_NAME", {110, -190}, kShortNameInputLimit);
    // The handle yields the base component, hence the cast; once the panel is gone the result is
    // null and the edit is dropped.
    creator->inputPartyName->onEndEdit([self = creator->handle()](const std::string&) {
        if (auto* c = dynamic_cast<PartyCreator*>(self.get())) c->onPartyNameEndEdit();
    });
    creator->inputPartyShortName->onEndEdit([self = creator->handle()](const std::string&) {
        if (auto* c = dynamic_cast<PartyCreator*>(self.get())) c->onPartyShortNameEndEdit();
    });

    // These tags must match the "tag" values of the appearance slots. The logo colour goes to the
    // picture and to the short name below it, while the logo itself fills only the picture.
    creator->taggedObjects = {{"colorBgr", {disc}}, {"colorLogo", {&logo->gameObject(), &creator->partyShortNameFlagText->gameObject()}},
                              {"logo", {&logo->gameObject()}}};
    return creator;
}

std::string PartyCreator::partyName() const { return inputPartyName ? inputPartyName->text() : std::string(); }

void PartyCreator::setPartyName(std::string_view name) {
    if (inputPartyName) inputPartyName->setText(name);
    showName(name);
}

// Fits the name to its box at a size between title and body, after setting it, since the size
// depends on the text.
void PartyCreator::showName(std::string_view name) {
    if (engine::Text* text = partyNameText.get()) {
        text->setText(name);
        TextFit::shrinkToFit(*text, kNameTextBox, Theme::FontSize::title, Theme::FontSize::body);
    }
}

std::string PartyCreator::partyShortName() const { return inputPartyShortName ? inputPartyShortName->text() : std::string(); }

void PartyCreator::setPartyShortName(std::string_view shortName) {
    if (inputPartyShortName) inputPartyShortName->setText(shortName);
    if (partyShortNameText) partyShortNameText->setText(shortName);
    if (partyShortNameFlagText) partyShortNameFlagText->setText(shortName);
}

// Runs on all groups with the tag, not just the first; an unknown tag changes nothing.
void PartyCreator::setTag(std::string_view _tag, std::string_view _type, std::string_view _value) {
    for (const TaggedObjects& group : taggedObjects) {
        if (group.tag == _tag) group.exec(_type, _value);
    }
}

// Names come first, then the look: each slot gives a tag, a type and the name of a list in the
// same document, and the game stores only an index into that list.
void PartyCreator::generateFromJson() {
    setPartyName(CurrentGame::partyName());
    setPartyShortName(CurrentGame::partyShortName());
    const JsonNode content = ContentsData::json();
    for (const JsonNode& entry : content["custom-parties"]) {
        const std::string tag = entry["tag"].str();
        const std::string type = entry["type"].str();
        const std::string items = entry["items"].str();
        const JsonNode list = content[items];
        const int index = CurrentGame::getPartySlotData(tag).i();
        // An index outside the list, such as 5 in a list of 5, is skipped, and that part keeps the
        // look it had.
        if (index < 0 || index >= list.count()) continue;
        // A logo is passed as a path with the list's name in front, so entry "star" of a list
        // "logos" becomes "logos/star"; other types get the bare entry.
        setTag(tag, type, type == "logo" ? items + "/" + list[index].str() : list[index].str());
    }
}

// Reads the text back from the input, then shows and stores that same string, so display and game
// agree.
void PartyCreator::onPartyNameEndEdit() {
    const std::string name = partyName();
    showName(name);
    CurrentGame::setPartyName(name);
}

// The short name appears twice, on the panel and under the logo, and both texts must follow the
// edit.
void PartyCreator::onPartyShortNameEndEdit() {
    const std::string shortName = partyShortName();
    if (partyShortNameText) partyShortNameText->setText(shortName);
    if (partyShortNameFlagText) partyShortNameFlagText->setText(shortName);
    CurrentGame::setPartyShortName(shortName);
}

}  // namespace vorn
