/*
 * Builds the customisation screen in code: the 3D stage, the four panels, the colour strip holder
 * and the buttons. CustomizeLayout::build makes the frame and the Customize component first, then
 * runs one builder after another, each hanging its objects under the shared ui or the stage and
 * storing them in the screen's fields. The buttons come last, because that step finds the panels
 * by name and sorts everything into menuObjects, one list of objects per menu, all hidden at the
 * end. Listeners look up Customize::instance when they fire and do nothing without it.
 */
#include "party/customize/customize_layout.h"

#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "engine/render/world_text.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/input_field.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/outline.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_factory.h"
#include "party/customize/customize.h"
#include "party/customize/customize_items.h"
#include "party/logo/party_flag.h"
#include "party/menu/party_creator.h"
#include "party/menu/settings_dialog.h"
#include "state/current_game.h"
#include "state/lang.h"
#include "ui/screen_frame.h"
#include "ui/theme.h"

namespace vorn {

using engine::Color;
using engine::GameObject;
using engine::UiFactory;
using engine::Vector2;
using engine::Vector3;

namespace {

// Keeps the panels clear of the button row, which reaches up to 24 + 92 = 116.
constexpr float kPanelBottom = 140;
constexpr float kPanelHeight = 800;
constexpr float kPanelLeft = 20;
constexpr float kLeaderPanelWidth = 720;
constexpr float kPartyPanelWidth = 860;
// Inner margin of the panels. A leader panel of 720 has 720 - 2 * 24 = 672 left for its content.
constexpr float kPad = 24;
// Used for the strips' holder and for each strip, so that a strip fills its holder exactly.
constexpr float kStripWidth = 110;

// Panels stand in the bottom left corner. The name matters beyond display, as buildButtons finds
// the panel by it; the canvas group lets the panel be faded as a whole.
GameObject* panel(GameObject& ui, const char* name, float width) {
    GameObject* p = UiFactory::image(ui, name, Theme::glass, Theme::roundedRect());
    UiFactory::rect(*p).place({0, 0}, {width, kPanelHeight}, {kPanelLeft, kPanelBottom}, {0, 0});
    p->addComponent<engine::CanvasGroup>();
    return p;
}

// A node placed from its parent's top left.
GameObject* topLeft(GameObject& parent, const char* name, Vector2 at, Vector2 size) {
    // The y of `at` counts downwards, while the rect's y goes up, hence the minus: {24, 124} is
    // placed at {24, -124}.
    GameObject* node = UiFactory::node(parent, name);
    UiFactory::rect(*node).place({0, 1}, size, {at.x, -at.y}, {0, 1});
    return node;
}

engine::InputField* input(GameObject& parent, const char* name, const char* hintKey, Vector2 at, Vector2 size, int limit) {
    GameObject* field = UiFactory::image(parent, name, Color::white(), Theme::roundedRect());
    UiFactory::rect(*field).place({0, 1}, size, {at.x, -at.y}, {0, 1});
    field->addComponent<engine::Outline>(Theme::primary, Vector2{2, -2});
    // Text and hint share the left inset of 20, so typing starts where the hint stood.
    GameObject* text = UiFactory::text(*field, "text", "", Theme::FontSize::body, Theme::text, engine::TextAnchor::MiddleLeft);
    UiFactory::rect(*text).setOffsetMin({20, 0});
    UiFactory::rect(*text).setOffsetMax({-12, 0});
    // A name stays on one line, however long it gets.
    text->getComponent<engine::Text>()->wrap = false;
    // The key serves as both object name and text. Nothing is translated here; build() runs the
    // language pass over the whole canvas at its end.
    GameObject* hint = UiFactory::text(*field, hintKey, hintKey, Theme::FontSize::body, Theme::mutedText,
                                       engine::TextAnchor::MiddleLeft);
    UiFactory::rect(*hint).setOffsetMin({20, 0});
    auto* inputField = field->addComponent<engine::InputField>();
    // A little room over the name rules' limits, so a name one letter too long is told, not cut.
    inputField->characterLimit = limit;
    inputField->textComponent = text->getComponent<engine::Text>();
    inputField->placeholder = hint->getComponent<engine::Text>();
    return inputField;
}

// A scrolling list: returns its content, laid out as a grid.
GameObject* scrollGrid(GameObject& parent, const char* name, Vector2 offsetMin, Vector2 offsetMax, Vector2 cell,
                       Vector2 spacing, int columns) {
    // Three levels: the frame holds the ScrollRect, the viewport clips, and the content moves
    // inside it and grows with its cells. The offsets are insets from the parent's edges, so the
    // upper right one is negative. Callers fill the returned content, not the frame.
    GameObject* frame = UiFactory::node(parent, name);
    UiFactory::rect(*frame).setOffsetMin(offsetMin);
    UiFactory::rect(*frame).setOffsetMax(offsetMax);
    // Invisible, but it gives the pointer something to hit, so a drag can also start in the gaps
    // between cells.
    frame->addComponent<engine::Image>(Color::clear());
    GameObject* viewport = UiFactory::node(*frame, "viewport");
    viewport->addComponent<engine::RectMask>();
    viewport->addComponent<engine::Image>(Color::clear());
    GameObject* content = UiFactory::node(*viewport, "content");
    auto& contentRect = UiFactory::rect(*content);
    // Tied to the viewport's top edge over its full width, with the pivot at the top: new rows
    // extend the content downwards and the first row stays in place.
    contentRect.setAnchors({0, 1}, {1, 1});
    contentRect.setPivot({0.5f, 1});
    auto* grid = content->addComponent<engine::GridLayoutGroup>();
    grid->cellSize = cell;
    grid->gridSpacing = spacing;
    // Set, so the content's height counts the rows the width makes.
    grid->columns = columns;
    grid->padding = {8, 8, 10, 10};
    // Takes the content's height from the grid. Without it the ScrollRect would not know how far
    // there is to scroll.
    content->addComponent<engine::ContentSizeFitter>();
    auto* scroll = frame->addComponent<engine::ScrollRect>();
    scroll->content = &contentRect;
    scroll->viewport = &UiFactory::rect(*viewport);
    return content;
}

GameObject* row(GameObject& parent, const char* name, Vector2 at, Vector2 size, float spacing) {
    // The children line up from the left, centred in height.
    GameObject* r = topLeft(parent, name, at, size);
    auto* layout = r->addComponent<engine::HorizontalLayoutGroup>();
    layout->spacing = spacing;
    layout->childAlignment = {0, 0.5f};
    return r;
}

void buildStage(Customize& screen) {
    using engine::Primitives;
    // Makes one coloured mesh object. The position is local, so a part moves with its parent;
    // without a parent it becomes a root object.
    auto solid = [](const char* name, engine::MeshData mesh, Color color, Vector3 at, GameObject* parent = nullptr) {
        GameObject* o = GameObject::create(name, parent);
        o->transform().setLocalPosition(at);
        engine::Material material;
        material.color = color;
        o->addComponent<engine::MeshRenderer>(engine::Mesh::create(std::move(mesh)), material);
        return o;
    };
    GameObject* studio = GameObject::create("Studio");
    solid("floor", Primitives::plane(30, 30), Color::fromBytes(86, 104, 140), {0, 0, 0}, studio);
    // Centred at y 6 with a height of 12, so it stands on the floor. Its front face is at z 4 -
    // 0.1 = 3.9.
    solid("wall", Primitives::box({30, 12, 0.2f}), Color::fromBytes(64, 82, 122), {0, 6, 4}, studio);
    GameObject* platform = GameObject::create("platform", studio);
    // A height of 0.08 centred at 0.04 puts the top face at y 0.08. The rim below is lower and
    // 0.05 wider, so it shows as an edge around it.
    solid("top", Primitives::cylinder(0.75f, 0.08f, 32), Theme::primary, {0, 0.04f, 0}, platform);
    solid("rim", Primitives::cylinder(0.8f, 0.04f, 32), Theme::highlight, {0, 0.02f, 0}, platform);
    screen.leaderPlatform = platform;

    // The avatar faces +z; the stage turns it to the camera.
    GameObject* stage = GameObject::create("LeaderStage");
    // Level with the top of the platform, so the avatar stands on it. A change of the platform's
    // height has to be made here too.
    stage->transform().setLocalPosition({0, 0.08f, 0});
    stage->transform().setLocalEulerAngles({0, 180, 0});
    screen.leaderStage = stage;

    GameObject* name = GameObject::create("bgrText", studio);
    // Just 0.1 in front of the wall's face at 3.9; further back the text would vanish into the
    // wall.
    name->transform().setPosition({0.6f, 2.0f, 3.8f});
    auto* text = name->addComponent<engine::WorldText>();
    text->setFont(Theme::boldFont());
    text->setFontSize(0.9f);
    // Mostly transparent, so the name stays in the background behind the leader.
    text->setColor({1, 1, 1, 0.28f});
    screen.bgrText = text;

    GameObject* flagStand = GameObject::create("FlagStand", studio);
    flagStand->transform().setLocalPosition({1.4f, 0, 1.6f});
    flagStand->transform().setLocalEulerAngles({0, 180, 0});
    PartyFlag* flag = PartyFlag::create(flagStand, 3.0f);
    // The screen gets the flag hidden and has to activate its object to show it.
    flag->gameObject().setActive(false);
    screen.partyFlag = flag;
}

void buildLeaderPanel(GameObject& ui, Customize& screen) {
    // The strips slide out from behind the panel, so they are made first.
    GameObject* strips = UiFactory::node(ui, "colorStrips");
    // Starts at 20 + 720 - 110 = 630, so its right edge meets the panel's at 740 and the holder is
    // wholly covered until it is moved out.
    UiFactory::rect(*strips).place({0, 0}, {kStripWidth, kPanelHeight},
                                   {kPanelLeft + kLeaderPanelWidth - kStripWidth, kPanelBottom}, {0, 0});
    strips->addComponent<engine::CanvasGroup>();
    screen.colorStrips = strips;

    GameObject* p = panel(ui, "leaderPanel", kLeaderPanelWidth);
    GameObject* genders = topLeft(*p, "genderButtons", {kPad, kPad}, {320, 84});
    const char* keys[] = {"CUSTOMIZE_MALE", "CUSTOMIZE_FEMALE"};
    // The index is the gender passed to onGenderClick, 0 male and 1 female, and also the button's
    // place in genderButtons, so the order of the keys must stay.
    for (int i = 0; i < 2; ++i) {
        Theme::ButtonStyle style = Theme::plainButton;
        style.size = {154, 84};
        GameObject* b = Theme::button(*genders, i == 0 ? "maleButton" : "femaleButton", keys[i], style);
        // Steps of 166 leave a gap of 12 between buttons of 154; the second ends at 320, the width
        // of the node.
        UiFactory::rect(*b).place({0, 0.5f}, style.size, {i * 166.0f, 0}, {0, 0.5f});
        b->addComponent<engine::CanvasGroup>();
        b->getComponent<engine::Button>()->addListener([i] {
            if (Customize* s = Customize::instance.get()) s->onGenderClick(i);
        });
        screen.genderButtons.emplace_back(b);
    }
    // The field starts 18 units after the gender buttons' 320 and takes the remaining 672 - 338 =
    // 334.
    engine::InputField* name = input(*p, "inputLeaderName", "CUSTOMIZE_LEADER_NAME_HINT", {kPad + 338, kPad},
                                     {kLeaderPanelWidth - 2 * kPad - 338, 84}, 40);
    // The text passed in is ignored; the screen is only told that editing has ended.
    name->onEndEdit([](const std::string&) {
        if (Customize* s = Customize::instance.get()) s->onLeaderNameEndEdit();
    });
    screen.inputLeaderName = name;

    GameObject* classes = row(*p, "classBar", {kPad, kPad + 100}, {kLeaderPanelWidth - 2 * kPad, 60}, 12);
    screen.classBar = classes;
    // Bar and contents are one object here: the class tabs are direct children of the row.
    screen.classContents = classes;

    GameObject* inside = UiFactory::node(*p, "propertiesPanelInside");
    UiFactory::rect(*inside).setOffsetMin({kPad, kPad});
    // The part below the class tabs is a node of its own, handed to the screen as a rect, so
    // categories and details can be moved or resized together.
    UiFactory::rect(*inside).setOffsetMax({-kPad, -CustomizeLayout::kPropertiesTop});
    screen.propertiesPanelInside = &UiFactory::rect(*inside);
    screen.categoryContents = row(*inside, "categoryBar", {0, 0}, {kLeaderPanelWidth - 2 * kPad, 76}, 8);
    // The top inset of 92 is the category bar's 76 and a gap of 16. Four cells with three gaps
    // take 4 * 150 + 3 * 14 = 642 of the 672 available, leaving 30 for padding.
    GameObject* details = scrollGrid(*inside, "details", {0, 0}, {0, -92}, {150, 150}, {14, 14}, 4);
    // Wardrobe tiles and body sliders share this grid. Their sizes differ, so its cells have to be
    // set with setDetailCells to suit what it holds.
    screen.detailContents = details;
    screen.detailSliderContents = details;
}

void buildPartyPanel(GameObject& ui, Customize& screen) {
    GameObject* p = panel(ui, "partyPanel", kPartyPanelWidth);
    screen.categoryPartyContents = row(*p, "categoryBar", {kPad, kPad}, {kPartyPanelWidth - 2 * kPad, 76}, 12);
    // Six cells and five gaps take 6 * 118 + 5 * 16 = 788 of the inner 812. The cell size matches
    // the tiles of DetailPartyItem.
    screen.detailPartyContents = scrollGrid(*p, "details", {kPad, kPad}, {-kPad, -(kPad + 92)}, {118, 118}, {16, 16}, 6);

    // The name panel with the emblem stands where the leader stands in the other menus.
    GameObject* area = UiFactory::node(ui, "partyArea");
    UiFactory::rect(*area).place({1, 0.5f}, {860, 560}, {-60, 20}, {1, 0.5f});
    area->addComponent<engine::CanvasGroup>();
    screen.partyCreator = PartyCreator::create(*area);
}

void buildRealLeaderPanel(GameObject& ui, Customize& screen) {
    GameObject* p = panel(ui, "realLeaderPanel", kLeaderPanelWidth);
    // One column of wide rows, so no horizontal gap is needed.
    GameObject* list = scrollGrid(*p, "list", {kPad, kPad}, {-kPad, -kPad}, {640, 130}, {0, 14}, 1);
    screen.realLeaderContents = list;
}

void buildRealPartyPanel(GameObject& ui, Customize& screen) {
    GameObject* p = panel(ui, "realPartyPanel", kLeaderPanelWidth);
    GameObject* title = UiFactory::text(*p, "selectedParty", "", Theme::FontSize::title, Theme::primary);
    // The title ends at 24 + 80 = 104 from the top and the list below starts at 124.
    UiFactory::rect(*title).place({0, 1}, {kLeaderPanelWidth - 2 * kPad, 80}, {kPad, -kPad}, {0, 1});
    title->getComponent<engine::Text>()->font = Theme::boldFont();
    screen.realPartyTitle = title->getComponent<engine::Text>();
    // Three cells and two gaps take 3 * 210 + 2 * 13 = 656 of 672. That leaves just the 16 of side
    // padding, so wider cells or gaps need fewer columns.
    screen.realPartyContents = scrollGrid(*p, "list", {kPad, kPad}, {-kPad, -(kPad + 100)}, {210, 250}, {13, 16}, 3);
}

// Makes one button of the bottom row. `go` marks those that save, start or continue with the green
// fill; `click` is the screen's method to run.
GameObject* actionButton(GameObject& buttons, const char* name, const char* key, bool go, void (Customize::*click)()) {
    Theme::ButtonStyle style = Theme::plainButton;
    if (go) style.fill = Theme::ok;
    GameObject* b = Theme::button(buttons, name, key, style);
    b->addComponent<engine::CanvasGroup>();
    // Only the method pointer is captured. The object to call it on is looked up at each click.
    b->getComponent<engine::Button>()->addListener([click] {
        if (Customize* s = Customize::instance.get()) (s->*click)();
    });
    // The label is found by its key, so this relies on Theme::button naming the label's object
    // after the key.
    auto* label = b->findChild(key)->getComponent<engine::Text>();
    fitText(*label, style.size.x - 24, style.size.y - 8, Theme::FontSize::small);
    return b;
}

// Has to run after the panel builders, as it looks up their objects by name.
void buildButtons(GameObject& ui, Customize& screen) {
    GameObject* buttons = UiFactory::node(ui, "buttons");
    UiFactory::rect(*buttons).place({1, 0}, {1240, 92}, {-20, 24}, {1, 0});
    // All nine buttons are made in this row, but a menu shows three at most. The row is aligned to
    // the right and hidden buttons take no place, so the visible ones close up at that end.
    auto* layout = buttons->addComponent<engine::HorizontalLayoutGroup>();
    layout->spacing = 24;
    layout->childAlignment = {1, 0.5f};

    using C = Customize;
    GameObject* realLeaders = actionButton(*buttons, "realLeadersButton", "CUSTOMIZE_REAL_LEADERS", false, &C::onRealLeadersButtonClick);
    GameObject* customLeader =
        actionButton(*buttons, "backToCustomLeaderButton", "CUSTOMIZE_CUSTOM_LEADER", false, &C::onBackToCustomLeaderButtonClick);
    GameObject* realParties = actionButton(*buttons, "realPartiesButton", "CUSTOMIZE_REAL_PARTIES", false, &C::onRealPartiesButtonClick);
    GameObject* customParty =
        actionButton(*buttons, "backToCustomPartyButton", "CUSTOMIZE_CUSTOM_PARTY", false, &C::onBackToCustomPartyButtonClick);
    GameObject* saveLeader = actionButton(*buttons, "saveLeaderButton", "CUSTOMIZE_SAVE_LEADER", true, &C::onSaveLeaderButtonClick);
    GameObject* startCustomParty =
        actionButton(*buttons, "saveStartCustomPartyButton", "CUSTOMIZE_SAVE_AND_START", true, &C::onSaveAndStartCustomPartyClick);
    GameObject* startRealLeader =
        actionButton(*buttons, "saveStartRealLeaderButton", "CUSTOMIZE_SAVE_AND_START", true, &C::onSaveAndStartRealLeaderClick);
    GameObject* startRealParty =
        actionButton(*buttons, "saveStartRealPartyButton", "CUSTOMIZE_SAVE_AND_START", true, &C::onSaveAndStartRealPartyClick);
    GameObject* continueGame = actionButton(*buttons, "continueGameButton", "CUSTOMIZE_CONTINUE_GAME", true, &C::onContinueGameButton);
    // The screen keeps the Button component of two of these and the whole object of the third, as
    // its fields ask for.
    screen.saveStartRealLeaderButton = startRealLeader->getComponent<engine::Button>();
    screen.saveStartRealPartyButton = startRealParty;
    screen.continueGameButton = continueGame->getComponent<engine::Button>();

    Theme::ButtonStyle buyStyle = Theme::plainButton;
    buyStyle.fill = Theme::gold;
    buyStyle.label = Theme::text;
    buyStyle.bold = true;
    GameObject* buy = Theme::button(ui, "buyLeaderButton", "CUSTOMIZE_BUY_LEADER", buyStyle);
    UiFactory::rect(*buy).place({1, 0}, buyStyle.size, {-20, CustomizeLayout::kBuyButtonY}, {1, 0});
    buy->getComponent<engine::Button>()->addListener([] {
        if (Customize* s = Customize::instance.get()) s->onBuyRealLeaderClick();
    });
    // Stands outside the row and in none of the menu lists, so the loop below doesn't reach it and
    // it is hidden here. Switching menus through the lists doesn't touch it either.
    buy->setActive(false);
    screen.buyLeaderButton = buy;

    // These names must match the ones given in the builders above; a renamed panel would be
    // missing from its menus.
    GameObject* leaderPanel = ui.findChild("leaderPanel");
    GameObject* strips = ui.findChild("colorStrips");
    GameObject* partyPanel = ui.findChild("partyPanel");
    GameObject* preview = ui.findChild("partyArea");
    GameObject* realLeaderPanel = ui.findChild("realLeaderPanel");
    GameObject* realPartyPanel = ui.findChild("realPartyPanel");
    using Objects = std::vector<engine::Handle<GameObject>>;
    auto handles = [](std::initializer_list<GameObject*> list) {
        Objects out;
        for (GameObject* o : list) out.emplace_back(o);
        return out;
    };
    // Each entry lists what is visible in one menu. Objects are shared, as leaderPanel is by three
    // menus and continueGame by three, so a switch has to hide the old list before it shows the
    // new one; the other order would hide the shared objects again.
    screen.menuObjects["customLeader"] = handles({leaderPanel, strips, realLeaders, saveLeader});
    screen.menuObjects["changeCustomLeader"] = handles({leaderPanel, strips, realLeaders, continueGame});
    screen.menuObjects["changeOnlyCustomLeader"] = handles({leaderPanel, strips, continueGame});
    screen.menuObjects["customParty"] = handles({partyPanel, preview, customLeader, realParties, startCustomParty});
    screen.menuObjects["realLeader"] = handles({realLeaderPanel, customLeader, startRealLeader});
    screen.menuObjects["changeRealLeader"] = handles({realLeaderPanel, customLeader, continueGame});
    screen.menuObjects["realParty"] = handles({realPartyPanel, customParty, startRealParty});
    // The screen starts with no menu showing. Shared objects are switched off more than once,
    // which changes nothing.
    for (auto& [type, objects] : screen.menuObjects) {
        for (auto& o : objects) o->setActive(false);
    }
}

}  // namespace

void CustomizeLayout::build() {
    // The budget is shown only when there is a game to continue.
    const bool game = CurrentGame::canContinueGame();
    ScreenOptions options;
    // The camera looks straight ahead from x -0.7, so the leader at x 0 appears right of the
    // centre, clear of the panels on the left.
    options.camera = ScreenCamera{{-0.7f, 1, -6}, {-0.7f, 1, 0}, 45, Theme::Light::sky};
    options.goldVisible = true;
    options.budgetVisible = game;
    options.buyDialogBlocker = true;
    options.titleKey = "SELECT_LEADER";
    // The frame is built before the Customize component exists, so the callback can't capture it
    // and looks it up when pressed.
    options.onBack = [] {
        if (Customize* s = Customize::instance.get()) s->onBackButtonClick();
    };
    ScreenParts frame = ScreenFrame::build(options);

    GameObject* controller = GameObject::create("Customize");
    Customize* screen = controller->addComponent<Customize>();
    // The builders' listeners reach the screen through this, so it is set before anything
    // clickable of theirs is made.
    Customize::instance = screen;
    screen->mainCam = frame.camera;
    screen->selectTitleText = frame.title;
    // The stage and panels may fill the screen's fields in this order, but buildButtons has to
    // stay behind all the panels.
    buildStage(*screen);
    buildLeaderPanel(*frame.ui, *screen);
    buildPartyPanel(*frame.ui, *screen);
    buildRealLeaderPanel(*frame.ui, *screen);
    buildRealPartyPanel(*frame.ui, *screen);
    buildButtons(*frame.ui, *screen);
    SettingsDialog::createButton(*frame.ui, [] { SettingsDialog::show(""); });
    // Comes after all builders so that their keys are in place. Objects added later are not
    // covered, which is why the list items call Lang::text themselves.
    Lang::executeHierarchy(frame.canvas, false);
}

// Returns the strip, not its content: swatches belong in the child named "content", which lays
// them out in a column.
GameObject* CustomizeLayout::colorStrip(GameObject& holder, const std::string& table) {
    GameObject* strip = UiFactory::image(holder, "strip_" + table, Theme::glass, Theme::roundedRect());
    UiFactory::rect(*strip).place({0, 0}, {kStripWidth, kPanelHeight}, {0, 0}, {0, 0});
    GameObject* content = UiFactory::node(*strip, "content");
    auto* layout = content->addComponent<engine::VerticalLayoutGroup>();
    layout->spacing = 10;
    // With 13 on either side, 110 - 26 = 84 is left for the width of a swatch.
    layout->padding = {13, 13, 20, 20};
    layout->childAlignment = {0.5f, 1};
    return strip;
}

// Cell size and column count have to change together, since the content's height is worked out
// from the columns. Tiles of 150 x 150 fit in four columns, while a slider of 640 x 150 needs one.
// Content without a grid is left alone.
void CustomizeLayout::setDetailCells(GameObject& content, float width, float height, int columns) {
    if (auto* grid = content.getComponent<engine::GridLayoutGroup>()) {
        grid->cellSize = {width, height};
        grid->columns = columns;
    }
}

}  // namespace vorn
