/*
 * Compares the store's write state with the one last told to the player and shows a failure
 * message only when the problem changes. One shared record carries that memory from save to save.
 * The start-up check reports a store that was set aside and then runs the same check as a save.
 */
#include "state/save_health.h"

#include "engine/core/log.h"
#include "engine/core/reset_registry.h"
#include "engine/platform/prefs_store.h"
#include "state/game_messages.h"

namespace vorn {
namespace {

using WriteProblem = engine::PrefsHealth::WriteProblem;

// `problem` clears when writing works again; `failed` and `lastFailure` stay until a reset.
struct Told {
    WriteProblem problem = WriteProblem::None;
    bool failed = false;
    std::string lastFailure;
};

Told& told() {
    static Told state;
    return state;
}

const char* messageKey(WriteProblem problem) {
    switch (problem) {
        case WriteProblem::ReadOnly:
            return "SAVE_FAILED_READ_ONLY";
        case WriteProblem::DiskFull:
            return "SAVE_FAILED_DISK_FULL";
        default:
            return "SAVE_FAILED";
    }
}

}  // namespace

void SaveHealth::checkAfterSave() {
    const engine::PrefsHealth health = engine::PrefsStore::current().health();
    Told& state = told();
    if (health.writesReachFile()) {
        if (state.problem != WriteProblem::None) engine::Log::info("saving reaches the disk again");
        state.problem = WriteProblem::None;
        return;
    }
    // Recorded before the early return below, so the newest detail is kept even when no message is
    // shown.
    state.failed = true;
    state.lastFailure = health.writeDetail;
    // DiskFull on three saves in a row gives one message; DiskFull, a good save, then DiskFull
    // gives two.
    if (health.writes == state.problem) return;
    state.problem = health.writes;
    engine::Log::error("saving fails (" + health.writeDetail + "); the game keeps trying at every save");
    GameMessages::show(messageKey(health.writes), {health.writeDetail});
}

void SaveHealth::checkAtStart() {
    const engine::PrefsHealth health = engine::PrefsStore::current().health();
    if (!health.setAside.empty()) GameMessages::show("SAVE_FILE_SET_ASIDE", {health.setAside.string(), health.damage});
    checkAfterSave();
}

bool SaveHealth::failedThisRun() { return told().failed; }
const std::string& SaveHealth::lastFailure() { return told().lastFailure; }
void SaveHealth::reset() { told() = Told{}; }

namespace {
[[maybe_unused]] const bool kReset = engine::ResetRegistry::add("SaveHealth", [] { SaveHealth::reset(); });
}  // namespace

}  // namespace vorn
