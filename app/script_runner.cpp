/*
 * Plays a text script against the running game, one command per line, and writes one JSON object
 * for each step it executes. run feeds lines to runLine, which splits off the command word,
 * carries the step out through PathInput, the scene objects or the document registry, and reports
 * the outcome. A failing step throws inside runLine, is caught there and becomes failure_, which
 * also ends run. The scripted input source is installed by input() when a step first needs it, not
 * when the runner is made.
 */
#include "app/script_runner.h"

#include <cmath>
#include <istream>
#include <ostream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/frame_loop.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/text_component.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/core/time.h"
#include "engine/ui/path_input.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "campaign/text_fit.h"
#include "state/lang.h"
#include "ui/document_registry.h"

namespace vorn {
namespace {

using nlohmann::json;

// The rest of the line after the command word, trimmed.
std::string argument(const std::string& line, size_t commandLength) {
    // The std::min keeps substr from throwing when the length is past the end of the line. For
    // "tap  Canvas/Play " and a length of 3 the result is "Canvas/Play".
    std::string rest = line.substr(std::min(line.size(), commandLength));
    const auto first = rest.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    // The "\r" is dropped here too, so a step from a script with Windows line endings does not
    // carry it into a path or an expected text.
    const auto last = rest.find_last_not_of(" \t\r");
    return rest.substr(first, last - first + 1);
}

// A failed step; its reason is printed.
struct StepError {
    std::string reason;
};

void frames(int n) { engine::PathInput::frames(n); }

}  // namespace

ScriptRunner::ScriptRunner(std::ostream& out) : out_(out) {}

// Creates the scripted source on first use and hands out the same PathInput afterwards. script_
// has to be set first, because the PathInput is built on it.
engine::PathInput& ScriptRunner::input() {
    if (!input_) {
        script_ = &engine::Input::useScript();
        input_ = std::make_unique<engine::PathInput>(*script_);
    }
    return *input_;
}

bool ScriptRunner::run(std::istream& script) {
    std::string line;
    while (std::getline(script, line)) {
        // The lines after a failed step are neither run nor answered.
        if (!runLine(line)) return false;
    }
    return true;
}

bool ScriptRunner::runLine(const std::string& raw) {
    // Trimming comes first, so an indented "#" line is a comment too. Blank lines and comments
    // return before step_ is raised and get neither a number nor an answer.
    const std::string line = argument(raw, 0);
    if (line.empty() || line.front() == '#') return true;
    std::istringstream words(line);
    std::string command;
    words >> command;
    const std::string rest = argument(line, command.size());
    // Steps count from 1. Fields added before a throw are still printed, so a failed expect-text
    // also reports the text it found.
    json result = {{"step", ++step_}, {"command", command}};
    try {
        if (command == "load") {
            if (!engine::SceneRegistry::has(rest)) throw StepError{"no scene named " + rest};
            engine::SceneManager::load(rest);
            // Two frames pass before the active scene is read back, so the answer names the scene
            // that is active then, not simply the one asked for.
            frames(2);
            result["scene"] = engine::SceneManager::activeSceneName();
        } else if (command == "wait") {
            if (rest.empty()) throw StepError{"wait needs frames (10) or seconds (0.5s)"};
            int count = 0;
            // A trailing "s" means seconds, turned into frames at the target rate and rounded: at
            // 60 frames a second "0.5s" gives 30. Without it the number is the frame count itself.
            if (rest.back() == 's') {
                count = static_cast<int>(std::lround(std::stof(rest.substr(0, rest.size() - 1)) *
                                                     static_cast<float>(engine::FrameLoop::targetFrameRate())));
            } else {
                count = std::stoi(rest);
            }
            // Checked after both forms are converted, so "-5" and "-1s" fail alike.
            if (count < 0) throw StepError{"wait cannot go backwards"};
            frames(count);
            result["frames"] = count;
        } else if (command == "tap") {
            const engine::PathInput::Tap tap = input().tap(rest);
            result["x"] = tap.at.x;
            result["y"] = tap.at.y;
            result["hit"] = tap.hit.empty() ? json(nullptr) : json(tap.hit);
        } else if (command == "tap-world") {
            // A scene object (a room, a button in the building) where the screen's camera shows it.
            engine::GameObject& object = engine::PathInput::find(rest);
            engine::Camera* camera = nullptr;
            // Takes the camera with the greatest depth among those that do not draw into a
            // texture. The comparison is strict, so with equal depths the first one found stays.
            for (engine::Camera* c : engine::GameObject::findObjectsOfType<engine::Camera>()) {
                if (!c->targetTexture && (!camera || c->depth > camera->depth)) camera = c;
            }
            if (!camera) throw StepError{"no camera shows the scene"};
            const engine::Vector3 at = camera->worldToScreenPoint(object.transform().position());
            // The x and y of a point behind the camera name no visible place, so there is nothing
            // to click.
            if (at.z <= 0) throw StepError{rest + " is behind the camera"};
            // Called for its side effect: script_ is null until input() has run once.
            input();
            // The click is set for the frame after the current one, and the three frames run next
            // let it play out before the step answers.
            script_->click(engine::Time::frameCount() + 1, {at.x, at.y});
            frames(3);
            result["x"] = at.x;
            result["y"] = at.y;
        } else if (command == "drag") {
            std::string path;
            float dx = 0, dy = 0;
            std::istringstream args(rest);
            // All three parts must parse, or the step fails before anything is dragged. Reading
            // stops at blanks, so the path cannot contain one.
            if (!(args >> path >> dx >> dy)) throw StepError{"drag needs PATH DX DY"};
            const engine::Vector2 to = input().drag(path, {dx, dy});
            result["to"] = {to.x, to.y};
        } else if (command == "type") {
            input().type(rest);
        } else if (command == "key") {
            input().key(rest);
        } else if (command == "text") {
            engine::GameObject* object = &engine::PathInput::find(rest, false);
            auto* text = object->getComponentInChildren<engine::TextComponent>(true);
            if (!text) throw StepError{rest + " shows no text"};
            result["text"] = text->text();
        } else if (command == "expect-text") {
            std::istringstream args(rest);
            std::string path;
            args >> path;
            // Everything after the path is the wanted text, so it may contain spaces: "expect-text
            // Canvas/Title New game" looks for "New game".
            const std::string wanted = argument(rest, path.size());
            auto* text = engine::PathInput::find(path, false).getComponentInChildren<engine::TextComponent>(true);
            if (!text) throw StepError{path + " shows no text"};
            result["text"] = text->text();
            if (text->text() != wanted) throw StepError{path + " shows \"" + text->text() + "\", not \"" + wanted + "\""};
        } else if (command == "exists" || command == "absent") {
            const bool found = engine::GameObject::find(rest) != nullptr;
            result["exists"] = found;
            // One test serves both commands: "exists" fails when nothing was found, "absent" when
            // something was.
            if (found != (command == "exists")) throw StepError{rest + (found ? " is there" : " is not there")};
        } else if (command == "list") {
            json children = json::array();
            for (engine::GameObject* child : engine::PathInput::find(rest, false).children()) {
                children.push_back({{"name", child->name()}, {"active", child->activeSelf()}});
            }
            result["children"] = children;
        } else if (command == "language") {
            if (rest != "tr" && rest != "en") throw StepError{"language needs tr or en"};
            // Texts made from now on use it; load the scene again to see it everywhere.
            Lang::setSuffix(rest);
            result["language"] = rest;
        } else if (command == "fits") {
            engine::GameObject& root = engine::PathInput::find(rest.empty() ? "Canvas" : rest);
            // Layout is brought up to date first, since each text is judged against its box.
            engine::UiSystem::layoutNow();
            json overflowing = json::array();
            int checked = 0;
            for (engine::Text* label : root.getComponentsInChildren<engine::Text>()) {
                if (label->text().empty()) continue;
                ++checked;
                if (!textFits(*label)) {
                    overflowing.push_back({{"path", engine::PathInput::pathOf(&label->gameObject())}, {"text", label->text()}});
                }
            }
            result["checked"] = checked;
            // Stored before the throw below, so the failed answer still lists each overflowing
            // text with its path.
            result["overflowing"] = overflowing;
            if (!overflowing.empty()) throw StepError{std::to_string(overflowing.size()) + " text(s) do not fit their box"};
        } else if (command == "doc") {
            const auto text = DocumentRegistry::json(rest);
            if (!text) throw StepError{"no document named " + rest};
            // With exceptions turned off, a document that is not JSON comes back as a plain string
            // and does not fail the step.
            json parsed = json::parse(*text, nullptr, false);
            result["document"] = parsed.is_discarded() ? json(*text) : parsed;
        } else {
            throw StepError{"unknown step " + command};
        }
    } catch (const StepError& error) {
        failure_ = error.reason;
    } catch (const engine::PathInput::Error& error) {
        failure_ = error.what();
    } catch (const std::exception& error) {
        // Messages from library calls, such as std::stoi on something that is not a number, say
        // little alone, so the command goes in front.
        failure_ = command + ": " + error.what();
    }
    result["ok"] = failure_.empty();
    if (!failure_.empty()) result["error"] = failure_;
    // Without indentation the answer stays on one line. The replace handler writes U+FFFD for
    // invalid UTF-8, where the default would throw, and no catch covers this line.
    out_ << result.dump(-1, ' ', false, json::error_handler_t::replace) << '\n';
    // Flushed after each step, so a program reading through a pipe sees the answer at once.
    out_.flush();
    return failure_.empty();
}

}  // namespace vorn
