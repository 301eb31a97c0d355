/*
 * Polls the network in a loop made of single waits: watch() sleeps once and calls checkNet(),
 * which starts a new watch() on success or shows a message whose button calls checkNet() again.
 * checkNet() starts no new wait when it shows the message.
 */
#include "core/startup/net_checker.h"

#include "engine/core/game_object.h"
#include "engine/platform/app_services.h"
#include "state/game_messages.h"

namespace vorn {

engine::RoutineHandle NetChecker::checkReachRoutine;
engine::Handle<NetChecker> NetChecker::mInstance;
bool NetChecker::started = false;

NetChecker* NetChecker::getInstance() {
    if (mInstance) return mInstance.get();
    engine::GameObject* owner = engine::GameObject::create("NetChecker");
    owner->dontDestroyOnLoad();
    mInstance = owner->addComponent<NetChecker>();
    return mInstance.get();
}

void NetChecker::init() {
    if (started) return;
    started = true;
    NetChecker* checker = getInstance();
    checkReachRoutine = checker->startRoutine(checker->watch());
}

engine::Routine NetChecker::watch() {
    co_await engine::WaitSeconds{kCheckSeconds};
    checkNet();
}

void NetChecker::checkNet() {
    if (engine::AppServices::current().isReachable()) {
        startRoutine(watch());
        return;
    }
    // The message can outlast this object, so the callback holds a handle that reads as empty once
    // the component is gone.
    engine::Handle<NetChecker> self(this);
    GameMessages::show("CHECK_CONNECTIVITY", {}, {}, false, [self] {
        if (self) self->checkNet();
    });
}

void NetChecker::resetState() {
    checkReachRoutine.stop();
    checkReachRoutine = {};
    started = false;
}

}  // namespace vorn
