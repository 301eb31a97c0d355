/*
 * Runs one long coroutine, started with the component, that steps through the screen by looking up
 * UI objects by scene path and queueing clicks, drags and keys for coming frames. Queued input
 * takes effect later, so nearly every step is followed by a wait in frames or real seconds before
 * the next lookup. Smaller coroutines for pausing, typing and closing a message are awaited in
 * between. The outcome is kept in two members: a flag for a script that ran to its end, and a
 * count of messages closed.
 */
#include "party/customize/customize_bot.h"

#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/input/key.h"
#include "engine/render/utf8.h"
#include "engine/ui/input_field.h"
#include "engine/ui/path_input.h"
#include "party/avatar/leader.h"
#include "party/customize/customize.h"

namespace vorn {

namespace {

// Prefixes end in a slash so that an object name can be appended; kMessageOk is already a whole
// path.
constexpr const char* kPanel = "Canvas/Screen/leaderPanel/";
constexpr const char* kDetails = "Canvas/Screen/leaderPanel/propertiesPanelInside/details/viewport/content/";
constexpr const char* kCategories = "Canvas/Screen/leaderPanel/propertiesPanelInside/categoryBar/";
constexpr const char* kParty = "Canvas/Screen/partyArea/PartyCreator/";
constexpr const char* kPartyPanel = "Canvas/Screen/partyPanel/";
constexpr const char* kButtons = "Canvas/Screen/buttons/";
constexpr const char* kMessageOk = "Canvas/MessageDialog/insideBgr/buttons/okButton";

// Many of these names hold letters that take two bytes in UTF-8, so their byte length and letter
// count differ.
const std::vector<std::string> kFirstNames{"Deniz", "Ayşe", "Mert", "Elif", "Ilgın", "Çağan", "Şule", "Oğuz"};
const std::vector<std::string> kSurnames{"Aksoy", "Yıldırım", "Güneşli", "Özkan", "Işıklı", "Çelikkaya"};
// A party's name and its short name.
const std::vector<std::pair<std::string, std::string>> kParties{
    {"Umut Hareketi Partisi", "UHP"}, {"Gelecek Birliği", "GB"}, {"Yarının Sesi", "YS"},
    {"Çağdaş Işık Partisi", "ÇIP"},   {"Özgür Şehirler", "ÖŞ"},  {"Işıklı Yol Hareketi", "IYH"}};

// Events are dated one frame ahead, because the current frame is already running.
long long nextFrame() { return engine::Time::frameCount() + 1; }

}  // namespace

void CustomizeBot::start() { startRoutine(play()); }

// The object is looked up at the moment of the call, and the click is only queued. True therefore
// means that a target was found, not that the screen has reacted; callers wait before they rely on
// the result.
bool CustomizeBot::tap(const std::string& path) {
    engine::GameObject* object = engine::GameObject::find(path);
    if (!object) return false;
    input_->click(nextFrame(), engine::PathInput::screenPoint(*object));
    return true;
}

engine::Routine CustomizeBot::pause() {
    // A skilled player moves on at once; an unsure one looks a while first.
    const float seconds = 0.15f + (1.0f - skill_) * engine::Random::range(0.3f, 1.2f);
    co_await engine::WaitRealSeconds{seconds};
}

// Replaces the whole content of a field: click for focus, erase, type, Return. The strings are
// taken by value so that the coroutine owns them across its waits. If the object or its InputField
// is missing, it ends without typing and the caller is not told.
engine::Routine CustomizeBot::typeInto(std::string field, std::string text) {
    engine::GameObject* object = engine::GameObject::find(field);
    auto* input = object ? object->getComponent<engine::InputField>() : nullptr;
    if (!input || !tap(field)) co_return;
    for (int i = 0; i < 3; ++i) co_await engine::WaitForNextFrame{};
    // One key at a time, as fingers do: a press and its release before the next key.
    const int letters = static_cast<int>(engine::decodeUtf8(input->text()).size());
    // One Backspace is sent per decoded character, not per byte: "Çağan" needs 5, though it is 7
    // bytes long.
    for (int i = 0; i < letters; ++i) {
        input_->keyPress(nextFrame(), engine::Key::Backspace);
        for (int f = 0; f < 3; ++f) co_await engine::WaitForNextFrame{};
    }
    input_->type(nextFrame(), std::move(text));
    for (int f = 0; f < 3; ++f) co_await engine::WaitForNextFrame{};
    // Return comes three frames after the text was queued, so that the field can take the text
    // before the edit ends.
    input_->keyPress(nextFrame(), engine::Key::Return);
    for (int f = 0; f < 3; ++f) co_await engine::WaitForNextFrame{};
}

// Takes the presence of the message's OK button as the sign of a refusal. After an accepted save
// there is no button, and the call costs just the 0.4 s wait. The message has to be closed before
// the next step taps the screen again.
engine::Routine CustomizeBot::answerRefusal() {
    co_await engine::WaitRealSeconds{0.4f};
    if (engine::GameObject::find(kMessageOk)) {
        ++refusals_;
        co_await pause();
        tap(kMessageOk);
        co_await engine::WaitRealSeconds{0.5f};
    }
}

engine::Routine CustomizeBot::play() {
    // The order of the tests matters: each pointer is checked before it is used. The first colour
    // entry is awaited too, since the details list is tapped soon after.
    co_await engine::WaitUntil{[] {
        Customize* screen = Customize::instance.get();
        return screen && screen->menuType == "customLeader" && Leader::current && Leader::current->avatarCanUse &&
               engine::GameObject::find(std::string(kDetails) + "color_0");
    }};
    co_await pause();
    tap(std::string(kPanel) + (engine::Random::chance(0.5f) ? "genderButtons/femaleButton" : "genderButtons/maleButton"));
    co_await engine::WaitRealSeconds{0.6f};
    co_await pause();
    tap(std::string(kDetails) + "color_" + std::to_string(engine::Random::rangeInclusive(0, 6)));
    co_await pause();
    if (tap(std::string(kCategories) + "cat_shape")) {
        co_await engine::WaitRealSeconds{0.3f};
        if (engine::GameObject* track = engine::GameObject::find(std::string(kDetails) + "slider_height/track")) {
            const engine::Vector2 at = engine::PathInput::screenPoint(*track);
            const float dx = engine::Random::range(-150.0f, 150.0f);
            input_->press(nextFrame(), at);
            // No wait happens inside this block's queueing, so nextFrame() stays the same value N:
            // press at N, moves at N+1 to N+6, release at N+7. With dx = 90 the pointer advances
            // 15 per move.
            for (int i = 1; i <= 6; ++i) input_->move(nextFrame() + i, {at.x + dx * static_cast<float>(i) / 6, at.y});
            input_->release(nextFrame() + 7, {at.x + dx, at.y});
            // The release falls eight frames from now, so nine frames of waiting let the drag
            // finish before the next tap.
            for (int i = 0; i < 9; ++i) co_await engine::WaitForNextFrame{};
        }
    }
    co_await pause();
    tap("Canvas/Screen/leaderPanel/classBar/class_1");
    co_await engine::WaitRealSeconds{0.3f};
    tap(std::string(kCategories) + "cat_suit");
    co_await engine::WaitRealSeconds{0.3f};
    if (skill_ < 0.5f) {
        // Tries on a suit with a price and thinks better of it.
        if (tap(std::string(kDetails) + "detail_3")) {
            co_await engine::WaitRealSeconds{0.8f};
            tap("Canvas/BuyDialog/insideBgr/buttons/cancelButton");
            co_await engine::WaitRealSeconds{0.6f};
        }
    }
    co_await pause();
    // The results of taps like this one are ignored: if the entry is not there, the script simply
    // goes on.
    tap(std::string(kDetails) + "detail_" + std::to_string(engine::Random::rangeInclusive(0, 1)));
    co_await engine::WaitRealSeconds{0.6f};
    tap("Canvas/Screen/colorStrips/strip_Suit/content/color_" + std::to_string(engine::Random::rangeInclusive(0, 3)));
    co_await pause();

    if (skill_ < 0.5f) {
        co_await typeInto(std::string(kPanel) + "inputLeaderName", "Al");
        tap(std::string(kButtons) + "saveLeaderButton");
        co_await answerRefusal();
    }
    // The short name tried before needs no clearing here, because typeInto erases the field first.
    co_await typeInto(std::string(kPanel) + "inputLeaderName",
                      engine::Random::pick(kFirstNames) + " " + engine::Random::pick(kSurnames));
    tap(std::string(kButtons) + "saveLeaderButton");
    co_await answerRefusal();
    co_await engine::WaitRealSeconds{0.8f};
    // takeRealParty sets finished_ itself, so this branch returns without touching the custom
    // party steps.
    if (!realParty_.empty()) {
        co_await takeRealParty();
        co_return;
    }

    // A single pick supplies both strings, which keeps a short name with its own party.
    const auto& [partyName, shortName] = engine::Random::pick(kParties);
    co_await typeInto(std::string(kParty) + "inputPartyName", partyName);
    co_await typeInto(std::string(kParty) + "inputPartyShortName", shortName);
    for (const char* category : {"partyCat_logo", "partyCat_colorBgr", "partyCat_colorLogo"}) {
        co_await pause();
        tap(std::string(kPartyPanel) + "categoryBar/" + category);
        co_await engine::WaitRealSeconds{0.3f};
        tap(std::string(kPartyPanel) + "details/viewport/content/partyItem_" + std::to_string(engine::Random::rangeInclusive(0, 5)));
        co_await engine::WaitRealSeconds{0.3f};
    }
    co_await pause();
    tap(std::string(kButtons) + "saveStartCustomPartyButton");
    co_await answerRefusal();
    // Marks that the script reached its end, even if some taps on the way found no object.
    finished_ = true;
}

engine::Routine CustomizeBot::takeRealParty() {
    co_await pause();
    tap(std::string(kButtons) + "realPartiesButton");
    co_await engine::WaitRealSeconds{0.8f};
    co_await pause();
    // The tag is part of the list entry's object name. Without such an entry the coroutine stops
    // here and finished_ stays false.
    if (!tap("Canvas/Screen/realPartyPanel/list/viewport/content/party_" + realParty_)) co_return;
    co_await engine::WaitRealSeconds{0.5f};
    co_await pause();
    tap(std::string(kButtons) + "saveStartRealPartyButton");
    co_await engine::WaitRealSeconds{0.8f};
    // A party with a price asks before it is bought.
    if (tap("Canvas/BuyDialog/insideBgr/buttons/okButton")) co_await engine::WaitRealSeconds{0.8f};
    co_await answerRefusal();
    finished_ = true;
}

}  // namespace vorn
