/*
 * Builds the dialog as a template and opens it for one question at a time. ask fills the texts,
 * remembers the time scale and stops the game; a button then goes through close, which plays the
 * closing animation, restores time, hands the answer to the caller and destroys the dialog. The
 * steps share resultState, closing_ and the handles to the panel and texts, which onCloned
 * redirects to the copy's own objects.
 */
#include "party/customize/buy_leader_dialog.h"

#include "engine/core/clone_map.h"
#include "engine/core/resources.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/ui_factory.h"
#include "ui/theme.h"

namespace vorn {

using engine::GameObject;
using engine::UiFactory;

namespace {

void build(GameObject& root) {
    UiFactory::rect(root).stretchToParent();
    root.addComponent<engine::Image>(Theme::backdrop);
    auto* dialog = root.addComponent<BuyLeaderDialog>();

    GameObject* panel = UiFactory::image(root, "insideBgr", Theme::primary, Theme::roundedRect());
    UiFactory::rect(*panel).place({0.5f, 0.5f}, {1100, 640});
    GameObject* face = UiFactory::image(*panel, "face", Theme::panel, Theme::roundedRect());
    UiFactory::rect(*face).setOffsetMin({Theme::Spacing::rim, Theme::Spacing::rim});
    UiFactory::rect(*face).setOffsetMax({-Theme::Spacing::rim, -Theme::Spacing::rim});
    face->getComponent<engine::Image>()->raycastTarget = false;

    GameObject* title = UiFactory::text(*panel, "titleText", "", Theme::FontSize::title, Theme::primary);
    UiFactory::rect(*title).place({0.5f, 1}, {980, 90}, {0, -36}, {0.5f, 1});
    title->getComponent<engine::Text>()->font = Theme::boldFont();
    GameObject* message = UiFactory::text(*panel, "messageText", "", Theme::FontSize::large, Theme::text);
    // The price ends 240 above the bottom (170 + 70) and the title 126 below the top (36 + 90), so
    // 250 and 130 keep the message clear of both.
    UiFactory::rect(*message).setOffsetMin({Theme::Spacing::panelPadding, 250});
    UiFactory::rect(*message).setOffsetMax({-Theme::Spacing::panelPadding, -130});

    GameObject* price = UiFactory::node(*panel, "price");
    UiFactory::rect(*price).place({0.5f, 0}, {400, 70}, {0, 170}, {0.5f, 0});
    GameObject* coin = UiFactory::image(*price, "goldIcon", Theme::gold, Theme::circle());
    UiFactory::rect(*coin).place({0, 0.5f}, {56, 56}, {90, 0}, {0, 0.5f});
    GameObject* gold = UiFactory::text(*price, "goldText", "", Theme::FontSize::number, Theme::text,
                                       engine::TextAnchor::MiddleLeft);
    UiFactory::rect(*gold).setOffsetMin({166, 0});
    gold->getComponent<engine::Text>()->font = Theme::boldFont();

    GameObject* row = UiFactory::node(*panel, "buttons");
    UiFactory::rect(*row).place({0.5f, 0}, {900, 110}, {0, 44}, {0.5f, 0});
    auto* layout = row->addComponent<engine::HorizontalLayoutGroup>();
    layout->spacing = Theme::Spacing::buttons;
    layout->childAlignment = {0.5f, 0.5f};
    GameObject* cancel = Theme::button(*row, "cancelButton", "CANCEL", Theme::cancelButton);
    GameObject* buy = Theme::button(*row, "buyButton", "CUSTOMIZE_BUY", Theme::okButton);

    dialog->insideBgr = &UiFactory::rect(*panel);
    dialog->titleText = title->getComponent<engine::Text>();
    dialog->messageText = message->getComponent<engine::Text>();
    dialog->goldText = gold->getComponent<engine::Text>();
    buy->getComponent<engine::Button>()->addListener(engine::bindMethod(*dialog, &BuyLeaderDialog::onBuyClick));
    cancel->getComponent<engine::Button>()->addListener(engine::bindMethod(*dialog, &BuyLeaderDialog::onCancelClick));
}

}  // namespace

void BuyLeaderDialog::registerTemplate() { engine::Resources::addTemplate("Dialogs/BuyLeaderDialog", build); }

BuyLeaderDialog* BuyLeaderDialog::ask(std::string_view _title, std::string_view _message, int _gold,
                                      ResultActionAsk _resultActionAsk, const LangArgs& args) {
    GameObject* root = DialogSupport::create("BuyLeaderDialog", true);
    if (!root) return nullptr;
    auto* dialog = root->getComponent<BuyLeaderDialog>();
    // The title is shown as given, so the caller passes finished text; the message goes through
    // DialogSupport::text with its arguments.
    if (engine::Text* t = dialog->titleText.get()) t->setText(_title);
    if (engine::Text* t = dialog->messageText.get()) t->setText(DialogSupport::text(_message, args));
    if (engine::Text* t = dialog->goldText.get()) t->setText(std::to_string(_gold));
    dialog->resultActionAsk = std::move(_resultActionAsk);
    // Has to be read before the scale is set to 0 below, or close would find a paused game and
    // leave it paused.
    dialog->timeScale_ = engine::Time::timeScale();
    engine::Time::setTimeScale(0.0f);
    if (engine::RectTransform* panel = dialog->insideBgr.get()) DialogSupport::scaleIn(panel->gameObject(), 0.8f);
    return dialog;
}

void BuyLeaderDialog::onBuyClick() { close(true); }

void BuyLeaderDialog::onCancelClick() { close(false); }

void BuyLeaderDialog::close(bool result) {
    // A second click while the closing animation runs must not change the answer or start another
    // finish.
    if (closing_) return;
    closing_ = true;
    resultState = result;
    engine::Handle<BuyLeaderDialog> self(this);
    auto finish = [self] {
        BuyLeaderDialog* dialog = self.get();
        if (!dialog) return;
        // A game that was running goes on at 1, whatever its earlier non-zero scale; one already
        // paused at 0 stays paused. This comes before the answer, so a dialog opened by the answer
        // records the restored scale and not this dialog's 0.
        engine::Time::setTimeScale(dialog->timeScale_ != 0.0f ? 1.0f : 0.0f);
        // The callback is moved out and the field emptied before the call, so it cannot be run
        // twice.
        if (auto answer = std::move(dialog->resultActionAsk)) {
            dialog->resultActionAsk = nullptr;
            answer(dialog->resultState);
        }
        dialog->gameObject().destroy();
    };
    engine::RectTransform* panel = insideBgr.get();
    DialogSupport::scaleOutThen(panel ? &panel->gameObject() : nullptr, finish);
}

// The template's handles point into the template; a copy has to find its own panel and texts, or
// ask would write into the template.
void BuyLeaderDialog::onCloned(const engine::CloneMap& map) {
    insideBgr = map.map(insideBgr);
    messageText = map.map(messageText);
    titleText = map.map(titleText);
    goldText = map.map(goldText);
}

}  // namespace vorn
