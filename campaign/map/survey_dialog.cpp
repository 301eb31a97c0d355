/*
 * Makes a new survey and shows how far each party has moved since the last one. show reads the old
 * votes, has the game make the survey, reads the votes again and fills one row for the player's
 * party and up to five for the others. The dialog comes from a template that buildSurveyDialog
 * fills and show registers on first use; onCloned points a copy's handles at its own objects
 * instead of the template's. Closing runs the caller's action after the closing animation and then
 * destroys the dialog.
 */
#include "campaign/map/survey_dialog.h"

#include <cstdio>

#include "campaign/text_fit.h"
#include "engine/core/clone_map.h"
#include "engine/core/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_factory.h"
#include "party/resource_pictures.h"
#include "state/calendar.h"
#include "state/contents_data.h"
#include "state/current_game.h"
#include "state/lang.h"
#include "ui/dialog_support.h"
#include "ui/theme.h"
#include "ui/wallet_layout.h"

namespace vorn {
namespace {

using engine::GameObject;
using engine::UiFactory;

// The format must take exactly one double. A doubled %% prints the sign itself, so "%%%.2f" with
// 34.5 gives %34.50.
std::string percent(const char* format, float value) {
    char text[32];
    std::snprintf(text, sizeof text, format, static_cast<double>(value));
    return text;
}

void buildSurveyDialog(GameObject& root) {
    GameObject* panel = WalletLayout::panel(root, {1300, 960});
    auto* dialog = root.addComponent<SurveyDialog>();
    dialog->frame = panel;
    dialog->barColors[0] = Theme::positive;
    dialog->barColors[1] = Theme::negative;
    dialog->titleText = WalletLayout::text(*panel, "titleText", "", Theme::FontSize::title, {0, 410}, {1200, 90});
    dialog->titleText->font = Theme::boldFont();
    dialog->resultInfoText = WalletLayout::text(*panel, "resultInfoText", "", Theme::FontSize::large, {0, 330}, {1200, 60});
    GameObject* lines = WalletLayout::list(*panel, "lines", {0, -20}, {1200, 600}, 12);
    dialog->mySurvey = SurveyDialogItem::create(*lines, "mySurvey");
    for (std::size_t i = 0; i < SurveyDialog::kOtherLines; ++i) {
        dialog->otherSurveys.emplace_back(SurveyDialogItem::create(*lines, "otherSurvey"));
    }
    dialog->infoText = WalletLayout::text(*panel, "infoText", "", Theme::FontSize::small, {0, -350}, {1200, 60},
                                          Theme::mutedText);
    WalletLayout::button(*panel, "closeButton", "OK", {0, -425}, {340, 100}, Theme::ok,
                         engine::bindMethod(*dialog, &SurveyDialog::onCloseClick));
}

}  // namespace

SurveyDialogItem* SurveyDialogItem::create(GameObject& parent, const char* name) {
    GameObject* root = UiFactory::image(parent, name, Theme::rowShade, Theme::roundedRect());
    UiFactory::rect(*root).setSizeDelta({1200, 90});
    auto* item = root->addComponent<SurveyDialogItem>();
    item->logo = WalletLayout::icon(*root, "logo", {-540, 0}, {76, 76}, engine::Color::white());
    GameObject* background = UiFactory::image(*root, "barBgr", Theme::track, Theme::roundedRect());
    UiFactory::rect(*background).place({0.5f, 0.5f}, {SurveyDialog::kBarWidth, 34}, {-180, 0});
    item->barBgr = &UiFactory::rect(*background);
    GameObject* bar = UiFactory::image(*background, "bar", Theme::primary, Theme::roundedRect());
    // Anchor and pivot are on the left edge, so init can set the width alone and the bar grows to
    // the right.
    UiFactory::rect(*bar).place({0.0f, 0.5f}, {0, 34}, {0, 0}, {0.0f, 0.5f});
    item->bar = &UiFactory::rect(*bar);
    GameObject* diff = UiFactory::image(*bar, "diffBar", Theme::positive);
    // Hung on the right end of the bar with its pivot on the left, so it starts wherever the bar
    // ends and init never has to move it.
    UiFactory::rect(*diff).place({1.0f, 0.5f}, {0, 34}, {0, 0}, {0.0f, 0.5f});
    item->diffBar = &UiFactory::rect(*diff);
    GameObject* triangle = UiFactory::text(*root, "triangle", "\u25BC", Theme::FontSize::large, Theme::positive);
    UiFactory::rect(*triangle).place({0.5f, 0.5f}, {50, 50}, {150, 0});
    item->triangle = &UiFactory::rect(*triangle);
    item->percentText = WalletLayout::text(*root, "percentText", "", Theme::FontSize::large, {300, 0}, {200, 70});
    item->diffText = WalletLayout::text(*root, "diffText", "", Theme::FontSize::body, {490, 0}, {180, 70});
    return item;
}

void SurveyDialogItem::init(const std::string& party, float start, float end, const SurveyDialog& owner) {
    if (engine::Image* image = logo.get()) {
        // A custom party without a logo falls through to the icon named in the contents, like any
        // other party; when that has no sprite either, the image stays as it was.
        if (party == CurrentGame::partyShortName() && CurrentGame::isCustomParty() && CurrentGame::partyLogo) {
            image->sprite = CurrentGame::partyLogo;
        } else if (auto sprite = ResourcePictures::sprite("party-icons/" + ContentsData::parties()[party]["icon"].str())) {
            image->sprite = sprite;
        }
    }
    const float d = end - start;
    const bool gain = d > 0.0f;
    const engine::Color colour = owner.barColors[gain ? 0 : 1];
    const float width = barBgr ? barBgr->size().x : SurveyDialog::kBarWidth;
    // The solid bar is the smaller of the two shares, and the difference is drawn past it. From 30
    // to 34 percent on a bar of 560, it is 168 wide with 22.4 added in the gain colour; from 34 to
    // 30 the widths are the same and the added piece shows what was lost.
    if (engine::RectTransform* shown = bar.get()) shown->setSizeDelta({width * (gain ? start : end) / 100.0f, 34});
    if (engine::RectTransform* shown = diffBar.get()) {
        shown->setSizeDelta({width * (gain ? d : -d) / 100.0f, 34});
        shown->gameObject().getComponent<engine::Image>()->setColor(colour);
    }
    if (engine::RectTransform* shown = triangle.get()) {
        // The glyph points down as it is, so a gain turns it half round.
        shown->gameObject().transform().setLocalEulerAngles({0, 0, gain ? 180.0f : 0.0f});
        shown->gameObject().getComponent<engine::Text>()->setColor(colour);
    }
    if (engine::Text* shown = diffText.get()) {
        // A gain needs its plus written out, while a loss brings its own minus: 1.5 gives %+1.50
        // and -1.5 gives %-1.50.
        shown->setText(gain ? percent("%%+%.2f", d) : percent("%%%.2f", d));
        shown->setColor(colour);
    }
    if (engine::Text* shown = percentText.get()) shown->setText(percent("%%%.2f", end));
}

void SurveyDialogItem::onCloned(const engine::CloneMap& map) {
    logo = map.map(logo);
    barBgr = map.map(barBgr);
    bar = map.map(bar);
    diffBar = map.map(diffBar);
    triangle = map.map(triangle);
    percentText = map.map(percentText);
    diffText = map.map(diffText);
}

SurveyDialog* SurveyDialog::show(const std::string& city, Action action) {
    if (!engine::Resources::hasTemplate("Dialogs/SurveyDialog")) {
        engine::Resources::addTemplate("Dialogs/SurveyDialog", buildSurveyDialog);
    }
    const bool national = city.empty();
    // Copied before makeSurvey, so the old shares stay put even if the survey rewrites the votes
    // in place.
    const JsonNode start = CurrentGame::getVotes(city, true).deepCopy();
    // Survey days are counted in days left, so they shrink as time passes: a survey made at 40
    // days left is 7 days old at 33. This has to be read before the new survey is made, because
    // the title speaks of the previous one.
    const int since = (national ? CurrentGame::getSurveyDay() : CurrentGame::getSurveyDay(city)) - Calendar::daysLeft();
    const std::string place = national ? Lang::text("TURKEY_ALL_CITIES_SURVEY_TITLE") : city;
    const std::string title = since <= 0 ? Lang::text("SURVEY_DIALOG_LATEST_TITLE", {place})
                                         : Lang::text("SURVEY_DIALOG_PREVIOUS_TITLE", {place, since});
    if (national) {
        CurrentGame::makeSurvey();
    } else {
        CurrentGame::makeSurvey(city, nullptr);
    }
    const JsonNode end = CurrentGame::getVotes(city, true).deepCopy();

    GameObject* root = DialogSupport::create("SurveyDialog", true);
    if (!root) {
        // The survey has been made by now, so the caller's action still runs when there is no
        // dialog whose closing could run it.
        if (action) action();
        return nullptr;
    }
    auto* dialog = root->getComponent<SurveyDialog>();
    dialog->action = std::move(action);
    dialog->startVotes = start;
    dialog->endVotes = end;
    if (engine::Text* shown = dialog->titleText.get()) setFittedText(*shown, title, Theme::FontSize::title);
    if (engine::Text* shown = dialog->infoText.get()) shown->setText(Lang::text("SURVEY_DIALOG_INFO"));
    // The order of the keys is taken as the ranking and nothing is sorted here: the front one is
    // named as the result, and the rows below follow it.
    const std::vector<std::string> ranking = end.keys();
    if (engine::Text* shown = dialog->resultInfoText.get()) {
        shown->setText(Lang::text("SURVEY_DIALOG_RESULT_INFO", {ranking.empty() ? std::string() : ranking.front()}));
    }
    const std::string player = CurrentGame::partyShortName();
    if (SurveyDialogItem* mine = dialog->mySurvey.get()) mine->init(player, start[player].n(), end[player].n(), *dialog);
    std::size_t line = 0;
    for (const std::string& party : ranking) {
        if (party == player) continue;
        if (line == dialog->otherSurveys.size()) break;
        if (SurveyDialogItem* item = dialog->otherSurveys[line++].get()) {
            item->init(party, start[party].n(), end[party].n(), *dialog);
        }
    }
    // With fewer rivals than rows the rest are hidden; with more, the loop above has stopped at
    // the last row.
    for (; line < dialog->otherSurveys.size(); ++line) {
        if (SurveyDialogItem* item = dialog->otherSurveys[line].get()) item->gameObject().setActive(false);
    }
    fitTexts(*root);
    if (GameObject* frame = dialog->frame.get()) DialogSupport::scaleIn(*frame, 0.0f);
    return dialog;
}

void SurveyDialog::onCloseClick() {
    if (closing_) return;
    closing_ = true;
    // The dialog may be gone before the animation ends, so the callback holds a handle and looks
    // it up again rather than keep a bare pointer.
    engine::Handle<SurveyDialog> self(this);
    auto finish = [self] {
        SurveyDialog* dialog = self.get();
        if (!dialog) return;
        // Taken out of the dialog first, so a further call finds nothing to run; the null is
        // needed because a moved-from function has no promised state.
        Action done = std::move(dialog->action);
        dialog->action = nullptr;
        if (done) done();
        dialog->gameObject().destroy();
    };
    DialogSupport::scaleOutThen(frame.get(), finish);
}

void SurveyDialog::onCloned(const engine::CloneMap& map) {
    frame = map.map(frame);
    mySurvey = map.map(mySurvey);
    for (auto& item : otherSurveys) item = map.map(item);
    titleText = map.map(titleText);
    resultInfoText = map.map(resultInfoText);
    infoText = map.map(infoText);
}

}  // namespace vorn
