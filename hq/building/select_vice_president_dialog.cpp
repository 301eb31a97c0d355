/*
 * Lets the player step through the employees of one type and answers with the chosen one. show
 * filters the content, creates the dialog from its template, and builds a separate stage whose
 * camera draws into a texture used as the dialog's picture. Arrow clicks change selectedId, and
 * showSelected then replaces the avatar and text; drags turn the node the avatar stands on. Select
 * and Cancel both go through close, which plays the closing animation, destroys the dialog and
 * then calls the result action. The stage is not a child of the dialog, so onDestroy has to remove
 * it.
 */
#include "hq/building/select_vice_president_dialog.h"

#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/texture.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/ui_factory.h"
#include "hq/building/hq_people.h"
#include "hq/building/hq_shapes.h"
#include "hq/rooms/room_works.h"
#include "state/contents_data.h"
#include "state/current_game.h"
#include "state/lang.h"
#include "ui/dialog_support.h"
#include "ui/message_dialog.h"
#include "ui/theme.h"

namespace vorn {

namespace {

using engine::GameObject;
using engine::UiFactory;

// The picture of the stage: a drag on it turns the avatar.
class StagePicture : public engine::Component, public engine::DragHandler {
public:
    engine::Handle<SelectVicePresidentDialog> owner;
    // The picture receives the pointer events, so it passes them on to the dialog, which owns the
    // stage. The handle is tested because the owner may already be gone.
    void onDrag(engine::PointerEventData& event) override {
        if (owner) owner->onCameraRawImageDrag(event);
    }
};

// The frame is made of two nested images: the inner one is inset by the rim on each side, so the
// outer colour shows as a border.
GameObject* framedPanel(GameObject& parent, const char* name) {
    GameObject* panel = UiFactory::image(parent, name, Theme::primary, Theme::roundedRect());
    GameObject* inner = UiFactory::image(*panel, "face", Theme::panel, Theme::roundedRect());
    auto& rt = UiFactory::rect(*inner);
    rt.setOffsetMin({Theme::Spacing::rim, Theme::Spacing::rim});
    rt.setOffsetMax({-Theme::Spacing::rim, -Theme::Spacing::rim});
    // The face covers most of the panel; without this it would take the pointer hits meant for the
    // panel behind it.
    inner->getComponent<engine::Image>()->raycastTarget = false;
    return panel;
}

GameObject* arrowButton(GameObject& parent, const char* name, const char* glyph, engine::Vector2 at) {
    GameObject* button = UiFactory::button(parent, name, "label", glyph, Theme::primary, Theme::lightText, Theme::circle());
    UiFactory::rect(*button).place({0, 0.5f}, {96, 96}, at);
    button->findChild("label")->getComponent<engine::Text>()->fontSize = Theme::FontSize::number;
    return button;
}

// Child names matter here: show finds the picture through "insideBgr" and "cameraRawImage", so
// renaming either breaks that lookup.
void buildTemplate(GameObject& root) {
    UiFactory::rect(root).stretchToParent();
    root.addComponent<engine::Image>(Theme::backdrop);
    auto* dialog = root.addComponent<SelectVicePresidentDialog>();
    // Listeners capture this handle rather than the raw pointer, so a click that arrives after the
    // dialog is destroyed does nothing.
    engine::Handle<SelectVicePresidentDialog> self(dialog);

    GameObject* panel = framedPanel(root, "insideBgr");
    UiFactory::rect(*panel).place({0.5f, 0.5f}, {1240, 760});
    dialog->insideBgr = engine::Handle<GameObject>(panel);

    GameObject* title = UiFactory::text(*panel, "SELECT_EMPLOYEE_TITLE", "SELECT_EMPLOYEE_TITLE", Theme::FontSize::title,
                                        Theme::primary);
    UiFactory::rect(*title).place({0.5f, 1}, {1100, 90}, {0, -30}, {0.5f, 1});
    title->getComponent<engine::Text>()->font = Theme::boldFont();

    GameObject* picture = UiFactory::image(*panel, "cameraRawImage", engine::Color::white());
    // Measured from the panel's left edge, the picture covers 150 to 590 and the info text 730 to
    // 1210 of the 1240 units; the right arrow is placed between them.
    UiFactory::rect(*picture).place({0, 0.5f}, {440, 440}, {150, 20}, {0, 0.5f});
    picture->addComponent<StagePicture>()->owner = self;

    arrowButton(*panel, "leftButton", "‹", {40, 20})->getComponent<engine::Button>()->addListener([self] {
        if (self) self->onLeftClick();
    });
    GameObject* right = arrowButton(*panel, "rightButton", "›", {610, 20});
    right->getComponent<engine::Button>()->addListener([self] {
        if (self) self->onRightClick();
    });

    GameObject* info = UiFactory::text(*panel, "infoText", "", Theme::FontSize::body, Theme::text, engine::TextAnchor::UpperLeft);
    UiFactory::rect(*info).place({0, 0.5f}, {480, 440}, {730, 20}, {0, 0.5f});
    dialog->infoText = engine::Handle<engine::Text>(info->getComponent<engine::Text>());

    GameObject* row = UiFactory::node(*panel, "buttons");
    UiFactory::rect(*row).place({0.5f, 0}, {900, 110}, {0, 36}, {0.5f, 0});
    auto* layout = row->addComponent<engine::HorizontalLayoutGroup>();
    layout->spacing = Theme::Spacing::buttons;
    layout->childAlignment = {0.5f, 0.5f};
    Theme::button(*row, "cancelButton", "CANCEL", Theme::cancelButton)->getComponent<engine::Button>()->addListener([self] {
        if (self) self->onCancelClick();
    });
    Theme::button(*row, "selectButton", "SELECT", Theme::okButton)->getComponent<engine::Button>()->addListener([self] {
        if (self) self->onSelectClick();
    });
}

// The stage: a floor, a light backdrop and a camera drawing into the dialog's picture.
GameObject* buildStage(const std::shared_ptr<engine::RenderTexture>& target) {
    // Created without a parent, so it is a root object of its own and is not laid out, scaled or
    // destroyed with the dialog.
    GameObject* stage = GameObject::create("SelectEmployeeStage");
    stage->transform().setPosition(SelectVicePresidentDialog::kStagePosition);
    // Has to be created before the floor, backdrop and camera: show takes the stage's first child
    // as the place for the avatar.
    GameObject* node = GameObject::create("employeeNode", stage);
    // Centred at -0.05 and 0.1 thick, the floor has its top at y 0, level with the node the avatar
    // stands on.
    hq::block(*stage, "floor", {3, 0.1f, 3}, {0, -0.05f, 0}, engine::Color::fromBytes(200, 196, 188));
    hq::block(*stage, "backdrop", {6, 4, 0.1f}, {0, 1.5f, 1.6f}, CurrentGame::partyColor());
    GameObject* camera = GameObject::create("stageCamera", stage);
    camera->transform().setLocalPosition({0, 1.15f, -3.4f});
    // lookAt takes a world position, hence the added stage position, while the camera's own place
    // is local. It aims from where the camera is now, so the position must be set first.
    camera->transform().lookAt(SelectVicePresidentDialog::kStagePosition + engine::Vector3{0, 1.0f, 0});
    auto* cam = camera->addComponent<engine::Camera>();
    cam->targetTexture = target;
    cam->fieldOfView = 38;
    cam->backgroundColor = Theme::Light::sky;
    (void)node;  // the employee stands on the stage's first child
    return stage;
}

}  // namespace

void SelectVicePresidentDialog::registerTemplate() { engine::Resources::addTemplate(kTemplate, buildTemplate); }

SelectVicePresidentDialog* SelectVicePresidentDialog::show(std::string_view employeeType, ResultAction resultAction) {
    JsonNode candidates = JsonNode::array();
    for (const JsonNode& employee : ContentsData::json()["HQ"]["employee"]) {
        if (employee["type"].str() == employeeType) candidates.add(employee);
    }
    if (candidates.count() == 0) {
        // Nobody to step through: say so rather than show an empty chooser.
        auto answer = std::make_shared<ResultAction>(std::move(resultAction));
        // The action is kept behind a shared pointer, so copies of this callback refer to the same
        // one. An empty action is skipped. Returning here also means that no stage is built
        // without an avatar to show.
        MessageDialog::show("NO_EMPLOYEE_TO_SELECT", [answer] {
            if (*answer) (*answer)(JsonNode());
        });
        return nullptr;
    }
    // Registers the template on first use, unless registerTemplate has been called before; it must
    // be there before the dialog is created.
    if (!engine::Resources::hasTemplate(kTemplate)) registerTemplate();
    GameObject* root = DialogSupport::create("SelectVicePresidentDialog", true);
    if (!root) return nullptr;
    auto* dialog = root->getComponent<SelectVicePresidentDialog>();
    dialog->resultAction = std::move(resultAction);
    dialog->json = candidates;
    dialog->selectedId = 0;
    // The texture is square like the 440 by 440 picture, so the avatar is not stretched.
    auto target = engine::RenderTexture::create(512, 512);
    GameObject* stage = buildStage(target);
    dialog->selectEmployeeCameraTemplate = engine::Handle<GameObject>(stage);
    dialog->employeeNode = engine::Handle<GameObject>(stage->children().front());
    if (GameObject* picture = root->findChild("insideBgr")->findChild("cameraRawImage")) {
        picture->getComponent<engine::Image>()->sprite = engine::Sprite::fromTexture(target);
    }
    // Needs json, selectedId and employeeNode, so it comes after they are filled in.
    dialog->showSelected();
    DialogSupport::scaleIn(*dialog->insideBgr, 0.0f);
    return dialog;
}

void SelectVicePresidentDialog::showSelected() {
    // The old avatar goes at once, before the new one is spawned on the same node; otherwise the
    // two could be seen together.
    if (avatar_) avatar_->destroyImmediate();
    if (!employeeNode) return;
    // Undoes the turning left by earlier drags, so each candidate starts out facing the camera.
    employeeNode->transform().setLocalEulerAngles({0, 0, 0});
    const JsonNode employee = json[selectedId];
    GameObject* person = HqPeople::spawnPerson(employee["id"].str(), *employeeNode);
    // The stage camera looks along +z: the avatar turns to face it.
    person->transform().setLocalEulerAngles({0, 180, 0});
    avatar_ = engine::Handle<GameObject>(person);
    if (infoText) infoText->setText(Lang::text(employee["duty"].str()) + "\n" + Lang::text(employee["info"].str()));
}

void SelectVicePresidentDialog::onLeftClick() {
    if (closing_ || json.count() == 0) return;
    // The count is added before the remainder because % keeps the sign of a negative number in
    // C++. With three candidates, going left from 0 gives (0 - 1 + 3) % 3 = 2.
    selectedId = (selectedId - 1 + json.count()) % json.count();
    showSelected();
}

void SelectVicePresidentDialog::onRightClick() {
    if (closing_ || json.count() == 0) return;
    // Wraps from the last to the first: with three candidates, 2 becomes 0.
    selectedId = (selectedId + 1) % json.count();
    showSelected();
}

void SelectVicePresidentDialog::onSelectClick() { close(json[selectedId]); }

void SelectVicePresidentDialog::onCancelClick() {
    selectedId = -1;
    close(JsonNode());
}

void SelectVicePresidentDialog::onCameraRawImageDrag(const engine::PointerEventData& e) {
    if (!employeeNode) return;
    // Turns the node and not the avatar, whose own half turn toward the camera stays as it is. A
    // drag of 30 to the right turns the node by -30 about the vertical axis.
    employeeNode->transform().rotate({0, -e.delta.x, 0});
}

// The flag is set before the animation starts, so a second click on Select or Cancel while it runs
// cannot produce another answer, and the arrows stop working too.
void SelectVicePresidentDialog::close(JsonNode answer) {
    if (closing_) return;
    closing_ = true;
    engine::Handle<SelectVicePresidentDialog> self(this);
    auto finish = [self, answer] {
        SelectVicePresidentDialog* dialog = self.get();
        if (!dialog) return;
        // The action is moved out first because it belongs to the dialog about to be destroyed. It
        // is called last, from the local copy, so it may open another dialog without relying on
        // this one.
        ResultAction action = std::move(dialog->resultAction);
        dialog->resultAction = nullptr;
        dialog->gameObject().destroy();
        if (action) action(answer);
    };
    if (insideBgr) {
        DialogSupport::scaleOut(*insideBgr).onComplete(finish);
    } else {
        // Without a panel there is nothing to animate, and the answer is given immediately.
        finish();
    }
}

void SelectVicePresidentDialog::onDestroy() {
    // Takes the stage's camera and the avatar along, as both are below it.
    if (selectEmployeeCameraTemplate) selectEmployeeCameraTemplate->destroy();
}

void chooseEmployee(std::string_view employeeType, SelectVicePresidentDialog::ResultAction done) {
    SelectVicePresidentDialog::show(employeeType, [done = std::move(done)](JsonNode employee) {
        // Cancel and an empty candidate list both answer null; nobody is hired then, but `done`
        // still runs.
        if (employee.exists() && !employee.isNull()) RoomWorks::hire(employee);
        if (done) done(employee);
    });
}

}  // namespace vorn
