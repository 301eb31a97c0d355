#include "party/menu/party_creator.h"

#include "engine/ui/outline.h"
#include "engine/ui/ui_factory.h"
#include "state/contents_data.h"
#include "state/current_game.h"
#include "ui/theme.h"
#include "ui/wallet_layout.h"

namespace vorn {

namespace {

using engine::GameObject;
using engine::UiFactory;

engine::InputField* input(GameObject& parent, const char* name, const char* hintKey, engine::Vector2 at, int limit) {
    GameObject* field = UiFactory::image(parent, name, engine::Color::white(), Theme::roundedRect());
    UiFactory::rect(*field).place({0.5f, 0.5f}, {560, 90}, at);
    field->addComponent<engine::Outline>(Theme::primary, engine::Vector2{2, -2});
    GameObject* text = UiFactory::text(*field, "text", "", Theme::FontSize::large, Theme::text, engine::TextAnchor::MiddleLeft);
    UiFactory::rect(*text).setOffsetMin({24, 0});
    GameObject* hint = UiFactory::text(*field, hintKey, hintKey, Theme::FontSize::body, Theme::mutedText, engine::TextAnchor::MiddleLeft);
    UiFactory::rect(*hint).setOffsetMin({24, 0});
    auto* field_ = field->addComponent<engine::InputField>();
    field_->characterLimit = limit;
    field_->textComponent = text->getComponent<engine::Text>();
    field_->placeholder = hint->getComponent<engine::Text>();
    return field_;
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
    creator->partyNameText = WalletLayout::text(*root, "partyNameText", "", Theme::FontSize::title, {110, 170}, {560, 120});
    creator->partyNameText->font = Theme::boldFont();
    creator->partyShortNameText = WalletLayout::text(*root, "partyShortNameText", "", Theme::FontSize::large, {110, 80}, {560, 56},
                                                     Theme::mutedText);
    creator->inputPartyName = input(*root, "inputPartyName", "PARTY_NAME", {110, -70}, kNameInputLimit);
    creator->inputPartyShortName = input(*root, "inputPartyShortName", "PARTY_SHORT_NAME", {110, -190}, kShortNameInputLimit);
    creator->inputPartyName->onEndEdit([self = creator->handle()](const std::string&) {
        if (auto* c = dynamic_cast<PartyCreator*>(self.get())) c->onPartyNameEndEdit();
    });
    creator->inputPartyShortName->onEndEdit([self = creator->handle()](const std::string&) {
        if (auto* c = dynamic_cast<PartyCreator*>(self.get())) c->onPartyShortNameEndEdit();
    });

    creator->taggedObjects = {{"colorBgr", {disc}}, {"colorLogo", {&logo->gameObject(), &creator->partyShortNameFlagText->gameObject()}},
                              {"logo", {&logo->gameObject()}}};
    return creator;
}

std::string PartyCreator::partyName() const { return inputPartyName ? inputPartyName->text() : std::string(); }

void PartyCreator::setPartyName(std::string_view name) {
    if (inputPartyName) inputPartyName->setText(name);
    if (partyNameText) partyNameText->setText(name);
}

std::string PartyCreator::partyShortName() const { return inputPartyShortName ? inputPartyShortName->text() : std::string(); }

void PartyCreator::setPartyShortName(std::string_view shortName) {
    if (inputPartyShortName) inputPartyShortName->setText(shortName);
    if (partyShortNameText) partyShortNameText->setText(shortName);
    if (partyShortNameFlagText) partyShortNameFlagText->setText(shortName);
}

void PartyCreator::setTag(std::string_view _tag, std::string_view _type, std::string_view _value) {
    for (const TaggedObjects& group : taggedObjects) {
        if (group.tag == _tag) group.exec(_type, _value);
    }
}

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
        if (index < 0 || index >= list.count()) continue;
        setTag(tag, type, type == "logo" ? items + "/" + list[index].str() : list[index].str());
    }
}

void PartyCreator::onPartyNameEndEdit() {
    const std::string name = partyName();
    if (partyNameText) partyNameText->setText(name);
    CurrentGame::setPartyName(name);
}

void PartyCreator::onPartyShortNameEndEdit() {
    const std::string shortName = partyShortName();
    if (partyShortNameText) partyShortNameText->setText(shortName);
    if (partyShortNameFlagText) partyShortNameFlagText->setText(shortName);
    CurrentGame::setPartyShortName(shortName);
}

}  // namespace vorn
