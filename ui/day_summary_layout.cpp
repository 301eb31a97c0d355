/*
 * Builds the day summary dialog's template and the calendar out of objects made in code. The
 * dialog's builder is registered under a name, and DaySummaryDialog::show makes sure of that
 * before it instantiates; the calendar is built directly under the parent it is given. Both create
 * the objects first and then store pointers to them in the component, which is how the component
 * reaches its texts and panels later.
 */
#include "ui/day_summary_layout.h"

#include "engine/core/resources.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/ui_factory.h"
#include "ui/calendar_widget.h"
#include "ui/day_summary_dialog.h"
#include "ui/panel_fit.h"
#include "ui/theme.h"

namespace vorn {

namespace {

using engine::GameObject;
using engine::UiFactory;

// The object names are the ones DaySummaryDialog::show searches for when a member is null, so a
// name changed here has to change there too.
void buildDaySummaryDialog(GameObject& root) {
    UiFactory::rect(root).stretchToParent();
    root.addComponent<engine::Image>(Theme::backdrop);
    auto* dialog = root.addComponent<DaySummaryDialog>();

    // Room for a long day's lines is taller than the screen: the whole panel is fitted in.
    constexpr engine::Vector2 size{1000, 1200};
    root.addComponent<PanelFit>(size);
    GameObject* panel = UiFactory::image(root, "insideBgr", Theme::panel, Theme::roundedRect());
    UiFactory::rect(*panel).place({0.5f, 0.5f}, size);
    dialog->insideBgr = panel;

    GameObject* logo = UiFactory::image(*panel, "logoImage", engine::Color::white());
    // Hung from the panel's top centre: the logo starts 40 below the edge and, being 180 high,
    // ends at 220, which leaves 30 before the list begins at 250.
    UiFactory::rect(*logo).place({0.5f, 1.0f}, {180, 180}, {0, -40}, {0.5f, 1.0f});
    dialog->logoImage = logo;

    GameObject* list = UiFactory::node(*panel, "contents");
    auto& listRect = UiFactory::rect(*list);
    // Keeps the list clear of the close button below (180) and the logo above (250); of the
    // panel's 1200 that leaves 770 for the lines.
    listRect.setOffsetMin({Theme::Spacing::panelPadding, 180});
    listRect.setOffsetMax({-Theme::Spacing::panelPadding, -250});
    auto* layout = list->addComponent<engine::VerticalLayoutGroup>();
    layout->spacing = Theme::Spacing::list;
    dialog->contents = list;

    // Lives inside the list it is copied into, and starts with an empty text because show sets the
    // text on each copy.
    GameObject* line = UiFactory::text(*list, "daySummaryItemTemplate", "", Theme::FontSize::body, Theme::text, engine::TextAnchor::MiddleLeft);
    UiFactory::rect(*line).setSizeDelta({880, 60});
    dialog->daySummaryItemTemplate = line;

    GameObject* close = Theme::button(*panel, "closeButton", "OK", Theme::okButton);
    UiFactory::rect(*close).place({0.5f, 0.0f}, Theme::okButton.size, {0, 50}, {0.5f, 0.0f});
    close->getComponent<engine::Button>()->addListener(engine::bindMethod(*dialog, &DaySummaryDialog::onCloseClick));
}

}  // namespace

void DaySummaryLayout::ensureTemplate() {
    if (!engine::Resources::hasTemplate("Dialogs/DaySummaryDialog")) {
        engine::Resources::addTemplate("Dialogs/DaySummaryDialog", buildDaySummaryDialog);
    }
}

CalendarWidget* DaySummaryLayout::createCalendar(GameObject& parent) {
    GameObject* root = UiFactory::image(parent, "Calendar", Theme::panel, Theme::roundedRect());
    constexpr float margin = Theme::Spacing::screenMargin;
    // Anchor and pivot are both the top right corner, so the negative margins move the calendar
    // inwards from the two edges.
    UiFactory::rect(*root).place({1.0f, 1.0f}, {260, 300}, {-margin, -margin}, {1.0f, 1.0f});
    // Built inactive so the widget wakes with its texts in place.
    root->setActive(false);

    GameObject* caption =
        UiFactory::text(*root, "CALENDAR_DAYS_LEFT", "CALENDAR_DAYS_LEFT", Theme::FontSize::caption, Theme::text);
    UiFactory::rect(*caption).place({0.5f, 1.0f}, {240, 40}, {0, -10}, {0.5f, 1.0f});
    GameObject* days = UiFactory::text(*root, "daysLeftText", "", Theme::FontSize::display, Theme::primary);
    UiFactory::rect(*days).place({0.5f, 0.5f}, {240, 110}, {0, 20});
    GameObject* year = UiFactory::text(*root, "yearText", "", Theme::FontSize::small, Theme::text);
    UiFactory::rect(*year).place({0.5f, 0.0f}, {240, 40}, {0, 70}, {0.5f, 0.0f});

    GameObject* badge = UiFactory::image(*root, "lawBadge", Theme::danger, Theme::circle());
    // Anchored to the top left corner and shifted 20 left and 20 up, so the badge overlaps the
    // corner instead of lying inside the panel.
    UiFactory::rect(*badge).place({0.0f, 1.0f}, {64, 64}, {-20, 20});
    // Has to be a direct child of the badge: the widget counts on the text's parent being the law
    // badge.
    GameObject* badgeText = UiFactory::text(*badge, "LawBadgeText", "", Theme::FontSize::small, Theme::lightText);

    GameObject* pass = Theme::button(*root, "passDayButton", "PASS_DAY_BUTTON", Theme::smallButton);
    UiFactory::rect(*pass).place({0.5f, 0.0f}, Theme::smallButton.size, {0, 8}, {0.5f, 0.0f});

    auto* calendar = root->addComponent<CalendarWidget>();
    calendar->daysLeftText = days->getComponent<engine::Text>();
    calendar->yearText = year->getComponent<engine::Text>();
    calendar->LawBadgeText = badgeText->getComponent<engine::Text>();
    pass->getComponent<engine::Button>()->addListener(engine::bindMethod(*calendar, &CalendarWidget::onPassDayClick));
    // Last step on purpose: the three texts and the button's listener must be set before the
    // widget wakes.
    root->setActive(true);
    return calendar;
}

}  // namespace vorn
