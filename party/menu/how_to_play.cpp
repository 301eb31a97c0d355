/*
 * Builds the tutorial dialog as a template and runs its paging. show() creates the dialog from the
 * template, counts the pages on the strip and fades it in. The arrow handlers change the current
 * page within its limits and leave the rest to step(), which logs the page, slides the strip and
 * refreshes the arrows. Closing sets a flag that blocks further clicks, then fades the dialog out
 * and destroys it.
 */
#include "party/menu/how_to_play.h"

#include "core/analytics_utils.h"
#include "engine/core/resources.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/ui_factory.h"
#include "party/menu/tutorial_pictures.h"
#include "ui/dialog_support.h"
#include "ui/theme.h"
#include "ui/wallet_layout.h"

namespace vorn {

namespace {

using engine::GameObject;
using engine::UiFactory;

constexpr engine::Color kBackground{0.08f, 0.11f, 0.2f, 0.96f};

// One page: the picture on the left, the title and the lesson on the right.
void buildPage(GameObject& strip, int index, const TutorialPictures::Page& page) {
    // Names and text keys count from 1 while the index counts from 0: index 0 builds "page1" with
    // HOW_TO_PLAY_TITLE_1.
    const std::string number = std::to_string(index + 1);
    GameObject* root = UiFactory::node(strip, "page" + number);
    auto& rect = UiFactory::rect(*root);
    // Anchored to the strip's left edge over its full height, so the x position alone places a
    // page: index 2 starts at 3840.
    rect.setAnchors({0, 0}, {0, 1});
    rect.setPivot({0, 0.5f});
    rect.setSizeDelta({HowToPlay::kPageWidth, 0});
    rect.setAnchoredPosition({HowToPlay::kPageWidth * static_cast<float>(index), 0});

    GameObject* frame = UiFactory::image(*root, "pictureFrame", Theme::panel, Theme::roundedRect());
    // The frame spans -880 to -20 from the page's centre and the texts span 40 to 900, so both
    // halves fit the 1920 wide page without touching. The picture inside is 32 smaller each way,
    // which leaves a border of 16.
    UiFactory::rect(*frame).place({0.5f, 0.5f}, {860, 620}, {-450, 10});
    GameObject* picture = UiFactory::image(*frame, "picture", engine::Color::white(), page.picture);
    UiFactory::rect(*picture).place({0.5f, 0.5f}, {828, 588});

    const std::string title = "HOW_TO_PLAY_TITLE_" + number;
    const std::string text = "HOW_TO_PLAY_TEXT_" + number;
    engine::Text* titleText = WalletLayout::text(*root, title.c_str(), title, 60, {470, 250}, {860, 140}, Theme::lightText);
    titleText->font = Theme::boldFont();
    titleText->alignment = engine::TextAnchor::MiddleLeft;
    engine::Text* body = WalletLayout::text(*root, text.c_str(), text, 38, {470, -60}, {860, 480}, Theme::lightText);
    body->alignment = engine::TextAnchor::UpperLeft;
    body->lineSpacing = 1.15f;
    WalletLayout::text(*root, "pageNumber", number + " / " + std::to_string(TutorialPictures::kPages), 32, {0, -440},
                       {300, 60}, engine::Color{1, 1, 1, 0.7f});
}

GameObject* arrowButton(GameObject& parent, const char* name, const char* label, float x, std::function<void()> onClick) {
    GameObject* button = WalletLayout::button(parent, name, label, {x, -20}, {140, 140}, Theme::ok, std::move(onClick));
    button->getComponent<engine::Image>()->sprite = Theme::circle();
    engine::Text* text = button->getComponentInChildren<engine::Text>();
    text->fontSize = 80;
    text->font = Theme::boldFont();
    return button;
}

void buildHowToPlay(GameObject& root) {
    UiFactory::rect(root).stretchToParent();
    root.addComponent<engine::Image>(kBackground);
    auto* dialog = root.addComponent<HowToPlay>();
    root.addComponent<engine::CanvasGroup>();
    dialog->selfGroup = &root;

    GameObject* window = UiFactory::node(root, "window");
    // Clips the strip to the window, so the pages beside the current one stay hidden while it
    // slides.
    window->addComponent<engine::RectMask>();
    GameObject* strip = UiFactory::node(*window, "infoRect");
    auto& stripRect = UiFactory::rect(*strip);
    stripRect.setAnchors({0, 0}, {0, 1});
    // With the pivot on the left edge, x = 0 shows the first page and x = -1920 * n shows page n,
    // which is what step() relies on.
    stripRect.setPivot({0, 0.5f});
    stripRect.setSizeDelta({HowToPlay::kPageWidth * TutorialPictures::kPages, 0});
    stripRect.setAnchoredPosition({0, 0});
    dialog->infoRect = strip;
    const std::vector<TutorialPictures::Page> pages = TutorialPictures::pages();
    // show() takes the number of the strip's children as the page count, so nothing but pages may
    // be added to the strip.
    for (int i = 0; i < static_cast<int>(pages.size()); ++i) buildPage(*strip, i, pages[i]);

    // Left and right of the page number, along the bottom of the screen.
    GameObject* bar = UiFactory::node(root, "bar");
    UiFactory::rect(*bar).place({0.5f, 0.0f}, {1920, 200}, {0, 0}, {0.5f, 0.0f});
    // At 260 from the centre and 140 wide, each arrow begins 190 out, clear of the page number,
    // whose box reaches 150.
    dialog->leftButton = arrowButton(*bar, "leftButton", "‹", -260, engine::bindMethod(*dialog, &HowToPlay::onLeftClick));
    dialog->rightButton = arrowButton(*bar, "rightButton", "›", 260, engine::bindMethod(*dialog, &HowToPlay::onRightClick));
    GameObject* close = WalletLayout::button(root, "closeButton", "CLOSE", {0, 0}, {300, 100}, Theme::danger,
                                             engine::bindMethod(*dialog, &HowToPlay::onCloseClick));
    // Replaces the position given above: anchor and pivot are both the top right corner, so the
    // button sits 40 in from each edge.
    UiFactory::rect(*close).place({1.0f, 1.0f}, {300, 100}, {-40, -40}, {1.0f, 1.0f});
}

void ensureTemplate() {
    // The template is registered on the first call only; later dialogs reuse it.
    if (!engine::Resources::hasTemplate("Dialogs/HowToPlay")) engine::Resources::addTemplate("Dialogs/HowToPlay", buildHowToPlay);
}

}  // namespace

HowToPlay* HowToPlay::show() {
    ensureTemplate();
    GameObject* root = DialogSupport::create("HowToPlay", true);
    if (!root) return nullptr;
    auto* dialog = root->getComponent<HowToPlay>();
    dialog->currentPage = 0;
    dialog->totalPage = dialog->infoRect ? static_cast<int>(dialog->infoRect->children().size()) : 0;
    dialog->showArrows();
    // Starts invisible so that the fade has something to raise; real time lets it run even when
    // game time is stopped.
    if (auto* group = root->getComponent<engine::CanvasGroup>()) group->setAlpha(0.0f);
    engine::Tweens::fade(*root, 1.0f, kSeconds).setRealTime();
    return dialog;
}

void HowToPlay::onRightClick() {
    // With no pages the limit is -1, so page 0 already stops here and nothing moves.
    if (closing_ || currentPage >= totalPage - 1) return;
    ++currentPage;
    step();
}

void HowToPlay::onLeftClick() {
    if (closing_ || currentPage <= 0) return;
    --currentPage;
    step();
}

void HowToPlay::step() {
    // The logged page counts from 0, and the page shown on opening is not logged here.
    if (AnalyticsUtils* analytics = AnalyticsUtils::current()) analytics->logHowToPlayPageView(currentPage);
    if (GameObject* strip = infoRect.get()) {
        // Quick clicks would otherwise leave two slides pulling at the strip. The new target comes
        // from the page number and not from where the strip is now, so an interrupted slide still
        // ends exactly on a page: page 3 gives -5760.
        engine::Tweens::kill(*strip);
        engine::Tweens::anchoredMoveX(*strip, static_cast<float>(currentPage) * -kPageWidth, kSeconds).setRealTime();
    }
    showArrows();
}

// With a single page, or none, both arrows are hidden.
void HowToPlay::showArrows() {
    if (leftButton) leftButton->setActive(currentPage > 0);
    if (rightButton) rightButton->setActive(currentPage < totalPage - 1);
}

void HowToPlay::onCloseClick() {
    if (closing_) return;
    closing_ = true;
    // The object may be gone before the fade ends, for instance after a scene change, so the
    // callback holds a handle and not a pointer.
    engine::Handle<engine::GameObject> root(&gameObject());
    // Stops an opening fade that is still running, which would work against the fade to 0.
    engine::Tweens::kill(gameObject());
    engine::Tweens::fade(gameObject(), 0.0f, kSeconds).setRealTime().onComplete([root] {
        if (GameObject* object = root.get()) object->destroy();
    });
}

}  // namespace vorn
