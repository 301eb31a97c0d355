#include "ui/day_summary_layout.h"

#include "engine/core/resources.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/ui_factory.h"
#include "ui/calendar_widget.h"
#include "ui/day_summary_dialog.h"

namespace vorn {

namespace {

using engine::Color;
using engine::GameObject;
using engine::UiFactory;

constexpr Color kBackdrop{0.0f, 0.0f, 0.0f, 0.6f};
constexpr Color kPanel{0.96f, 0.94f, 0.90f, 1.0f};
constexpr Color kInk{0.15f, 0.15f, 0.18f, 1.0f};
constexpr Color kAccent{0.80f, 0.20f, 0.16f, 1.0f};

void buildDaySummaryDialog(GameObject& root) {
    UiFactory::rect(root).stretchToParent();
    root.addComponent<engine::Image>(kBackdrop);
    auto* dialog = root.addComponent<DaySummaryDialog>();

    GameObject* panel = UiFactory::image(root, "insideBgr", kPanel);
    UiFactory::rect(*panel).place({0.5f, 0.5f}, {1000, 1200});
    dialog->insideBgr = panel;

    GameObject* logo = UiFactory::image(*panel, "logoImage", Color::white());
    UiFactory::rect(*logo).place({0.5f, 1.0f}, {180, 180}, {0, -40}, {0.5f, 1.0f});
    dialog->logoImage = logo;

    GameObject* list = UiFactory::node(*panel, "contents");
    auto& listRect = UiFactory::rect(*list);
    listRect.setOffsetMin({60, 180});
    listRect.setOffsetMax({-60, -250});
    auto* layout = list->addComponent<engine::VerticalLayoutGroup>();
    layout->spacing = 16;
    dialog->contents = list;

    GameObject* line = UiFactory::text(*list, "daySummaryItemTemplate", "", 36, kInk, engine::TextAnchor::MiddleLeft);
    UiFactory::rect(*line).setSizeDelta({880, 60});
    dialog->daySummaryItemTemplate = line;

    GameObject* close = UiFactory::button(*panel, "closeButton", "OK", "OK", kAccent, Color::white());
    UiFactory::rect(*close).place({0.5f, 0.0f}, {340, 104}, {0, 50}, {0.5f, 0.0f});
    close->getComponent<engine::Button>()->addListener(engine::bindMethod(*dialog, &DaySummaryDialog::onCloseClick));
}

}  // namespace

void DaySummaryLayout::ensureTemplate() {
    if (!engine::Resources::hasTemplate("Dialogs/DaySummaryDialog")) {
        engine::Resources::addTemplate("Dialogs/DaySummaryDialog", buildDaySummaryDialog);
    }
}

CalendarWidget* DaySummaryLayout::createCalendar(GameObject& parent) {
    GameObject* root = UiFactory::image(parent, "Calendar", kPanel);
    UiFactory::rect(*root).place({1.0f, 1.0f}, {260, 300}, {-20, -20}, {1.0f, 1.0f});
    // Built inactive so the widget wakes with its texts in place.
    root->setActive(false);

    GameObject* caption = UiFactory::text(*root, "DAYS_LEFT_TO_ELECTION", "DAYS_LEFT_TO_ELECTION", 24, kInk);
    UiFactory::rect(*caption).place({0.5f, 1.0f}, {240, 40}, {0, -10}, {0.5f, 1.0f});
    GameObject* days = UiFactory::text(*root, "daysLeftText", "", 90, kAccent);
    UiFactory::rect(*days).place({0.5f, 0.5f}, {240, 110}, {0, 20});
    GameObject* year = UiFactory::text(*root, "yearText", "", 30, kInk);
    UiFactory::rect(*year).place({0.5f, 0.0f}, {240, 40}, {0, 70}, {0.5f, 0.0f});

    GameObject* badge = UiFactory::image(*root, "lawBadge", kAccent);
    UiFactory::rect(*badge).place({0.0f, 1.0f}, {64, 64}, {-20, 20});
    GameObject* badgeText = UiFactory::text(*badge, "LawBadgeText", "", 30, Color::white());

    GameObject* pass = UiFactory::button(*root, "passDayButton", "passDayLabel", "\u00bb", kAccent, Color::white());
    UiFactory::rect(*pass).place({0.5f, 0.0f}, {220, 56}, {0, 8}, {0.5f, 0.0f});

    auto* calendar = root->addComponent<CalendarWidget>();
    calendar->daysLeftText = days->getComponent<engine::Text>();
    calendar->yearText = year->getComponent<engine::Text>();
    calendar->LawBadgeText = badgeText->getComponent<engine::Text>();
    pass->getComponent<engine::Button>()->addListener(engine::bindMethod(*calendar, &CalendarWidget::onPassDayClick));
    root->setActive(true);
    return calendar;
}

}  // namespace vorn
