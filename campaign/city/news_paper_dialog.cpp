/*
 * Shows a newspaper page over the stopped game. Both public openers lead to one method that
 * registers the page's template if needed, fills in the texts and the party logo, freezes game
 * time and starts the entrance. Closing halts the entrance and shrinks the page, and only at the
 * end restores time and destroys the dialog. The entrance runs on real time, since game time
 * stands still.
 */
#include "campaign/city/news_paper_dialog.h"

#include "campaign/text_fit.h"
#include "engine/core/resources.h"
#include "engine/core/time.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_factory.h"
#include "party/logo/party_logo.h"
#include "state/lang.h"
#include "ui/dialog_support.h"
#include "ui/theme.h"
#include "ui/wallet_layout.h"

namespace vorn {
namespace {

using engine::GameObject;
using engine::UiFactory;

constexpr engine::Color kPaper = engine::Color::fromBytes(246, 241, 228);
constexpr engine::Color kInk = engine::Color::fromBytes(30, 30, 34);
// A whole number of turns, so the page ends upright after 5 * 360 = 1800 degrees.
constexpr float kSpinTurns = 5.0f;

void buildNewsPaperDialog(GameObject& root) {
    GameObject* panel = WalletLayout::panel(root, {1100, 820});
    panel->getComponent<engine::Image>()->setColor(kPaper);
    auto* dialog = root.addComponent<NewsPaperDialog>();
    dialog->frame = panel;
    engine::Text* masthead = WalletLayout::text(*panel, "NEWSPAPER_NAME", "NEWSPAPER_NAME", Theme::FontSize::small,
                                                {0, 360}, {1000, 50}, kInk);
    masthead->font = Theme::boldFont();
    UiFactory::rect(*UiFactory::image(*panel, "rule", kInk, nullptr)).place({0.5f, 0.5f}, {1000, 4}, {0, 325});
    dialog->titleText = WalletLayout::text(*panel, "titleText", "", Theme::FontSize::title, {0, 240}, {1000, 150}, kInk);
    dialog->titleText->font = Theme::boldFont();
    dialog->photo = WalletLayout::icon(*panel, "photo", {-330, -40}, {300, 300}, engine::Color::white());
    dialog->photo->sprite = Theme::circle();
    // Centred on the same point as the photo and smaller, 220 in 300, which leaves a rim of 40
    // round it.
    dialog->photoInside = WalletLayout::icon(*panel, "photoInside", {-330, -40}, {220, 220}, engine::Color::white());
    dialog->messageText = WalletLayout::text(*panel, "messageText", "", Theme::FontSize::body, {170, -40}, {640, 340}, kInk);
    WalletLayout::button(*panel, "closeButton", "OK", {0, -330}, {340, 104}, Theme::ok,
                         engine::bindMethod(*dialog, &NewsPaperDialog::onCloseClick));
}

}  // namespace

NewsPaperDialog* NewsPaperDialog::open(const std::string& title, const std::string& message) {
    // Registered on first use only, as later calls find it there.
    if (!engine::Resources::hasTemplate("Dialogs/NewsPaperDialog")) {
        engine::Resources::addTemplate("Dialogs/NewsPaperDialog", buildNewsPaperDialog);
    }
    GameObject* root = DialogSupport::create("NewsPaperDialog", true);
    // Returning here leaves game time running, as it is stopped only once the dialog exists.
    if (!root) return nullptr;
    auto* dialog = root->getComponent<NewsPaperDialog>();
    if (engine::Text* text = dialog->titleText.get()) setFittedText(*text, title, Theme::FontSize::title);
    if (engine::Text* text = dialog->messageText.get()) setFittedText(*text, message, Theme::FontSize::body);
    PartyLogo::show(dialog->photo.get(), dialog->photoInside.get(), PartyLogo::current());
    // Read before the stop below; the other way round it would hold 0, and closing would leave the
    // game frozen.
    dialog->mTimeScale = engine::Time::timeScale();
    engine::Time::setTimeScale(0.0f);
    if (GameObject* panel = dialog->frame.get()) {
        panel->transform().setLocalScale({0, 0, 0});
        engine::Tweens::scale(*panel, 1.0f, 0.5f).setEase(engine::Ease::OutBack).setRealTime();
        // A handle, since the panel may be destroyed while the spin still runs.
        engine::Handle<GameObject> spun(panel);
        engine::Tweens::value(0.0f, 360.0f * kSpinTurns, 1.0f,
                              [spun](float degrees) {
                                  if (GameObject* p = spun.get()) p->transform().setLocalEulerAngles({0, 0, degrees});
                              },
                              panel)
            .setRealTime();
    }
    return dialog;
}

NewsPaperDialog* NewsPaperDialog::showBuiding(std::string_view party, std::string_view city, std::string_view item) {
    return open(Lang::text("CITY_BULDING_NEWSPAPER_TITLE", {std::string(party), std::string(city)}),
                Lang::text("CITY_BULDING_NEWSPAPER_INFO", {std::string(party), std::string(city), std::string(item)}));
}

NewsPaperDialog* NewsPaperDialog::showEvent(std::string_view title, std::string_view message) {
    return open(std::string(title), std::string(message));
}

void NewsPaperDialog::onCloseClick() {
    // A second click during the shrink must not start another close.
    if (closing_) return;
    closing_ = true;
    GameObject* panel = frame.get();
    if (panel) {
        // On a close in mid-entrance the running tweens would work against the shrink, and the
        // page would stay tilted at the angle it had reached.
        engine::Tweens::kill(*panel);
        panel->transform().setLocalEulerAngles({0, 0, 0});
    }
    const float before = mTimeScale;
    engine::Handle<GameObject> root(&gameObject());
    // Runs after the shrink, so it holds the saved scale and a handle instead of this dialog. Time
    // is set even if the root is already gone, and a game that stood still at opening stays so.
    auto finish = [root, before] {
        engine::Time::setTimeScale(before != 0.0f ? 1.0f : 0.0f);
        if (GameObject* object = root.get()) object->destroy();
    };
    DialogSupport::scaleOutThen(panel, finish);
}

}  // namespace vorn
