/*
 * Drives start-up and restart. init() subscribes to the cloud service and waits for three reports
 * (service ready, sign-in outcome, data loaded), then logs in to the backend, caches the contents
 * it sends, merges the cloud's saves with the local ones and finally lifts the busy state.
 * isInitializing bars a second run meanwhile, and isInitialized unlocks saving at the end.
 * Sign-out and restart clear isInitialized and go down the same path again, with the service
 * already up.
 */
#include "core/startup/vorn_rules.h"

#include <clocale>
#include <locale>
#include <string>

#include "base/cloud_save.h"
#include "base/dev_switches.h"
#include "base/encryption.h"
#include "base/secured_player_prefs.h"
#include "core/ads_manager.h"
#include "core/analytics_utils.h"
#include "core/db_manager.h"
#include "core/rule_hooks_glue.h"
#include "core/startup/games_leaderboard_glue.h"
#include "core/startup/net_checker.h"
#include "engine/core/frame_loop.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/reset_registry.h"
#include "engine/core/time.h"
#include "engine/ui/image.h"
#include "services/cloud/cloud_save_service.h"
#include "state/contents_data.h"
#include "state/current_game.h"
#include "state/game_messages.h"
#include "state/lang.h"
#include "state/permanent.h"

namespace vorn {

AnalyticsUtils* VornRules::analytics = nullptr;
bool VornRules::testMode = false;
bool VornRules::isInitialized = false;
// Set once the service has come up, and kept over restarts; it selects between initialising the
// service and merely signing in again.
bool VornRules::cloudInit = false;
bool VornRules::cloudDataInit = false;
bool VornRules::cloudSigned = false;
// True from initClass() until loadContents() succeeds, so it stays set while a retry or update
// message is shown.
bool VornRules::isInitializing = false;
float VornRules::tempRealTime = 0.0f;
engine::Handle<VornRules> VornRules::mInstance;

namespace {

void log(std::string_view line) { engine::Log::info(line); }

services::CloudSaveService& cloud() { return services::CloudSaveService::current(); }

// Ids are never reused by one service, but a new service counts from 1 again: a spent id
// is forgotten so it cannot take someone else's subscription later.
template <class N>
void dropSubscription(N& notification, int& id) {
    if (id != 0) notification.unsubscribe(id);
    id = 0;
}

// The cloud variable that mirrors a secure-store document key.
std::string cloudKeyOf(std::string_view slotName) {
    // The profile is written and read under this same spelling further down; changing it in one
    // place would cut off existing saves.
    if (slotName == "Permanent") return "cloud_pemanent";
    return "cloud_" + std::string(slotName);
}

// Empty, unreadable and non-object texts all become an empty object, which is neither a game nor a
// profile, so callers need no separate error path.
JsonNode parseObject(const std::string& text) {
    if (text.empty()) return JsonNode::object();
    auto parsed = JsonNode::parse(text);
    return parsed && parsed.document->isObject() ? *parsed.document : JsonNode::object();
}

// The two kinds exclude each other: gold marks a profile, leaderName a game, and a document with
// both is neither.
bool isGameDocument(const JsonNode& document) {
    return document.isObject() && document.HasField("leaderName") && document.HasField("partyName") &&
           document.HasField("partyShortName") && !document.HasField("gold");
}

bool isProfile(const JsonNode& document) {
    return document.isObject() && document.HasField("gold") && !document.HasField("leaderName");
}

// A save slot holds a game, "Permanent" the profile; the other kind there is as good as none.
bool belongsUnder(std::string_view slotName, const JsonNode& document) {
    return slotName == "Permanent" ? isProfile(document) : isGameDocument(document);
}

const char* kindOf(const JsonNode& document) { return isProfile(document) ? "a permanent profile" : "a game document"; }

// Asking first keeps a never-stored key from being cached as present.
std::string storedText(std::string_view key) {
    return SecuredPlayerPrefs::HasKey(key) ? SecuredPlayerPrefs::GetString(key) : std::string();
}

void installCloudPush() {
    CloudSave::setPushHandler([](const std::map<std::string, std::string>& variables) {
        services::CloudSaveService& service = cloud();
        for (const auto& [name, value] : variables) service.setString(name, value);
        service.push();
    });
}

}  // namespace

VornRules* VornRules::instance() {
    if (mInstance) return mInstance.get();
    engine::GameObject* owner = engine::GameObject::create("VornRules");
    owner->dontDestroyOnLoad();
    mInstance = owner->addComponent<VornRules>();
    installCloudPush();
    return mInstance.get();
}

void VornRules::onFirstSceneLoaded() {
    log("RuntimeMethodLoad: After first Scene loaded");
    // Keeps number parsing and formatting on a decimal point whatever the device's language.
    std::locale::global(std::locale::classic());
    std::setlocale(LC_ALL, "C");
    engine::FrameLoop::setTargetFrameRate(60);
    setPlayTime(0.0f);
    init();
}

void VornRules::init() {
    // A second run would reset the report counter under the first one's waiting routine.
    if (isInitializing) return;
    instance()->initClass();
}

void VornRules::signOutAndRestart() {
    // Cleared first so initClass() will run again; the save below goes straight to DBManager
    // because saveData() refuses once the flag is off.
    isInitialized = false;
    DBManager::saveData();
    instance()->startRoutine(instance()->signOutAfterPush());
}

engine::Routine VornRules::signOutAfterPush() {
    // The copies just sent must reach the cloud before the player is gone, or the next
    // sign-in would bring back an older game.
    const float started = engine::Time::realtimeSinceStartup();
    co_await engine::WaitUntil{[started] {
        return cloud().pushesInFlight() == 0 || engine::Time::realtimeSinceStartup() - started > kSignOutPushSeconds;
    }};
    // The player must be signed out and the local copies wiped before init(), or the next player's
    // merge would find this player's games and could send them to the other account.
    cloud().signOut();
    Permanent::clearAll();
    CurrentGame::clearAll();
    SecuredPlayerPrefs::DeleteAll();
    CurrentGame::setGameIdDB(-1);
    init();
}

void VornRules::restart() {
    CurrentGame::setGameIdDB(-1);
    isInitialized = false;
    init();
}

float VornRules::playTime() { return SecuredPlayerPrefs::GetFloat("playTime"); }

void VornRules::setPlayTime(float seconds) { SecuredPlayerPrefs::SetFloat("playTime", seconds); }

void VornRules::awake() {
    RuleHooksGlue::install();
    GamesLeaderboardGlue::install();
    pauseSubscription_ = engine::AppServices::current().onPause([this](bool paused) {
        const float now = engine::Time::realtimeSinceStartup();
        if (paused) {
            // Counts only time in the foreground: a pause at 50 s stores 50, a resume at 80 moves
            // the mark, and a pause at 100 adds 20 for a total of 70.
            setPlayTime(playTime() + now - tempRealTime);
            tempRealTime = now;
            saveData();
        } else {
            tempRealTime = now;
        }
    });
}

void VornRules::onDestroy() {
    unsubscribeAll();
    // The pause callback captures the bare this, so it must be gone before the object is; the
    // cloud callbacks hold a handle instead.
    pauseSubscription_.disconnect();
}

void VornRules::initClass() {
    if (!analytics) {
        analytics = gameObject().addComponent<AnalyticsUtils>();
        AnalyticsUtils::setCurrent(analytics);
    }
    if (isInitialized) return;

    services::CloudSaveService& service = cloud();
    // Subscriptions left from an unfinished run are dropped and the counter is reset; the new ones
    // are made before the service is started so that an immediate report is counted.
    unsubscribeAll();
    cloudInitCounter = 0;
    engine::Handle<VornRules> self(this);
    signedInChangedId_ = service.signedInChanged.subscribe([self](bool signedIn) {
        if (self) self->SignedInChanged(signedIn);
    });
    signInFailedId_ = service.signInFailed.subscribe([self] {
        if (self) self->SignInFailed();
    });
    cloudLoadCompleteId_ = service.cloudLoadComplete.subscribe([self](bool success) {
        if (self) self->CloudLoadComplete(success);
    });
    if (cloudInit) {
        // A re-start after sign-out or sign-in: the service is up, only the sign-in is new.
        cloudInitCounter = 1;
        cloudSigned = false;
        cloudDataInit = false;
        CloudSave::setDataInit(false);
        service.signIn(true);
    } else {
        initializeCompleteId_ = service.initializeComplete.subscribe([self] {
            if (self) self->CloudInitializeComplete();
        });
        service.initialize(true, true, true);
    }
    isInitializing = true;
    startRoutine(waitForCloudService());
}

engine::Routine VornRules::waitForCloudService() {
    GameMessages::setBusy(true);
    // Failures count too: a failed sign-in and a failed load each add one, so start-up can go on
    // with local data.
    co_await engine::WaitUntil{[this] { return cloudInitCounter > 2; }};
    cloud().setCloudSaving(true);
    loginVornServer();
}

void VornRules::SignedInChanged(bool signedIn) {
    // Both outcomes are dropped so that one sign-in adds exactly one to the counter, whichever of
    // the two reports comes.
    dropSubscription(cloud().signedInChanged, signedInChangedId_);
    dropSubscription(cloud().signInFailed, signInFailedId_);
    ++cloudInitCounter;
    cloudSigned = signedIn;
    if (signedIn) {
        DBManager::setGamecenterUserId(cloud().playerId());
        DBManager::setGamecenterUserName(cloud().displayName());
    }
}

void VornRules::SignInFailed() {
    dropSubscription(cloud().signInFailed, signInFailedId_);
    dropSubscription(cloud().signedInChanged, signedInChangedId_);
    ++cloudInitCounter;
    cloudSigned = false;
}

void VornRules::CloudLoadComplete(bool success) {
    dropSubscription(cloud().cloudLoadComplete, cloudLoadCompleteId_);
    ++cloudInitCounter;
    cloudDataInit = success;
    CloudSave::setDataInit(success);
    // Emptied even on failure, so nothing from an earlier sign-in remains; the copy is refilled
    // here only after a successful load.
    CloudSave::clear();
    if (success) {
        for (int slot = 0; slot < CurrentGame::kSavedSlots; ++slot) {
            const std::string key = CurrentGame::cloudSlotKey(slot);
            CloudSave::setString(key, cloud().getString(key));
        }
        CloudSave::setString("cloud_pemanent", cloud().getString("cloud_pemanent"));
    }
}

void VornRules::CloudInitializeComplete() {
    dropSubscription(cloud().initializeComplete, initializeCompleteId_);
    ++cloudInitCounter;
    cloudInit = true;
}

void VornRules::unsubscribeAll() {
    services::CloudSaveService& service = cloud();
    dropSubscription(service.signedInChanged, signedInChangedId_);
    dropSubscription(service.signInFailed, signInFailedId_);
    dropSubscription(service.cloudLoadComplete, cloudLoadCompleteId_);
    dropSubscription(service.initializeComplete, initializeCompleteId_);
}

void VornRules::loginVornServer() {
    engine::Handle<VornRules> self(this);
    DBManager::login([self](JsonNode reply) {
        if (self) self->applyLoginReply(reply);
    });
}

void VornRules::storeIfNewer(const JsonNode& reply, std::string_view member, std::string_view storeKey,
                             int cachedVersion, std::string_view logName) {
    const JsonNode document = reply[member];
    // A reply without the document must not wipe the cached one.
    if (!document.isObject()) return;
    const int version = document["version"].i();
    // Compares for difference, not order: with version 12 cached, a reply of 11 replaces it and a
    // reply of 12 is skipped unless the developer switch is on.
    if (version == cachedVersion && !DevSwitches::alwaysReloadContents) return;
    log(std::string(logName) + " version updated:" + std::to_string(version));
    if (storeKey == "ContentsData") {
        ContentsData::setJson({});
    } else if (storeKey == "Map") {
        ContentsData::setJsonMap({});
    } else {
        Lang::setJson({});
    }
    SecuredPlayerPrefs::SetString(storeKey, document.dump());
}

void VornRules::applyLoginReply(const JsonNode& reply) {
    // No usable reply is not an error yet: cached contents from an earlier run may be enough to
    // play.
    if (!reply.isObject()) {
        startRoutine(loadContents());
        return;
    }
    storeIfNewer(reply, "data", "ContentsData", ContentsData::version(), "data");
    storeIfNewer(reply, "map", "Map", ContentsData::mapVersion(), "map");
    storeIfNewer(reply, "lang", "Lang", Lang::version(), "lang");

    const int userId = reply["userIdDB"].i();
    const bool askedToTake = reply["setFromDB"].isNumber() && reply["setFromDB"].i() == 1;
    // The backend's profile wins when this device last belonged to another user or the backend
    // asks for it. The ids are compared before setUserIdDB() below makes them equal, and setFromDB
    // then keeps the cloud's profile from overwriting this one.
    if ((DBManager::userIdDB() != userId || askedToTake) && reply.HasField("permanent")) {
        setFromDB = true;
        const JsonNode profile = reply["permanent"].deepCopy();
        Permanent::setJson(profile);
        SecuredPlayerPrefs::SetString("Permanent", profile.dump());
    }
    DBManager::setUserIdDB(userId);
    testMode = reply["testMode"].b();
    log("userid: " + std::to_string(userId) + " testmode: " + (testMode ? "True" : "False"));

    if (DBManager::appVersion() < reply["requiredVersion"].i()) {
        const std::string link = reply["androidLink"].str();
        // Start-up ends here for good: the busy indicator stays and the menu never opens.
        GameMessages::show("YOU_NEED_UPDATE", {}, {}, false, [link] { engine::AppServices::current().openUrl(link); });
        return;
    }
    startRoutine(loadContents());
}

// Finishes start-up when all three documents are available, cached or new. Otherwise it leaves the
// busy state on and offers a retry, which repeats only the backend login and not the cloud steps.
engine::Routine VornRules::loadContents() {
    if (ContentsData::json().exists() && ContentsData::jsonMap().exists() && Lang::json().exists()) {
        // The merge comes before isInitialized is set, so saveData() cannot send out games that
        // the cloud's copies are about to replace.
        loadDataFromCloud();
        const JsonNode content = ContentsData::json();
        if (content.HasField("Ads")) AdsManager::create(gameObject(), content["Ads"]);
        NetChecker::init();
        co_await engine::WaitForEndOfFrame{};
        // Cleared only on success: after a retry the user ids already match, and this flag alone
        // remembers that the profile came from the backend.
        setFromDB = false;
        isInitializing = false;
        isInitialized = true;
        GameMessages::setBusy(false);
        markSignInButton();
    } else {
        engine::Handle<VornRules> self(this);
        GameMessages::show("CONNECTION_ERROR_RETRY", {}, {}, false, [self] {
            if (self) self->loginVornServer();
        });
        co_await engine::WaitForEndOfFrame{};
    }
}

void VornRules::markSignInButton() const {
    for (engine::GameObject* root : engine::GameObject::roots()) {
        engine::GameObject* button = root->name() == "GGPSlogInOut" ? root : root->findDescendant("GGPSlogInOut");
        if (!button) continue;
        if (auto* image = button->getComponent<engine::Image>())
            image->setColor(cloudSigned ? engine::Color{0.0f, 1.0f, 0.0f, 1.0f} : engine::Color{1.0f, 0.0f, 0.0f, 1.0f});
        return;
    }
}

bool VornRules::validateGameData(const JsonNode& document) const {
    return isGameDocument(document) || isProfile(document);
}

// Settles one document between cloud and store. A sound cloud copy wins without comparing
// versions; failing that, a sound local one is sent up; failing both, a slot is cleared in the
// cloud, while the profile is sent from memory unless it is marked broken.
void VornRules::syncFromCloud(std::string_view slotName, std::string_view cloudData) {
    const std::string cloudText = cloudData.empty() ? std::string() : Encryption::Decrypt(cloudData);
    const JsonNode cloudDocument = parseObject(cloudText);
    const std::string cloudKey = cloudKeyOf(slotName);
    const std::string localText = storedText(slotName);
    const bool localSound = belongsUnder(slotName, parseObject(localText));
    if (belongsUnder(slotName, cloudDocument)) {
        // A local text that cannot be read is kept aside before the cloud's copy replaces it.
        if (!localSound && !SecuredPlayerPrefs::StoresNothing(slotName)) SecuredPlayerPrefs::KeepAside(slotName);
        SecuredPlayerPrefs::SetString(slotName, cloudText);
        return;
    }
    // Taken as it stands, a profile in a slot would become the active game (or a game the
    // profile); it is treated as no copy at all.
    if (validateGameData(cloudDocument))
        engine::Log::warning(cloudKey + " holds " + kindOf(cloudDocument) + ", not what " + std::string(slotName) +
                             " keeps; skipped");
    if (localSound) {
        CloudSave::setString(cloudKey, Encryption::Encrypt(localText));
    } else if (slotName != "Permanent") {
        CloudSave::setString(cloudKey, "");
    } else if (!Permanent::broken()) {
        // The stand-in for an unreadable profile must not become the cloud's copy.
        CloudSave::setString(cloudKey, Encryption::Encrypt(Permanent::json().dump()));
    }
}

void VornRules::loadDataFromCloud() {
    // After a failed load the cloud texts are empty and would pass for missing copies, so merging
    // would send local data over saves that may exist.
    if (!cloudDataInit) return;
    if (!setFromDB) syncFromCloud("Permanent", CloudSave::getString("cloud_pemanent"));
    for (int slot = 0; slot < CurrentGame::kSavedSlots; ++slot)
        syncFromCloud(CurrentGame::slotKey(slot), CloudSave::getString(CurrentGame::cloudSlotKey(slot)));

    // The merge may have replaced the active slot's text, so the game in memory is loaded again
    // from the store; -1 means no active game.
    const int active = CurrentGame::gameIdDB();
    if (active != -1) {
        const std::string text = storedText(CurrentGame::slotKey(active));
        if (auto parsed = JsonNode::parse(text); parsed && parsed.document->isObject()) {
            CurrentGame::setJson(*parsed.document);
            log("current game loaded from slot= " + std::to_string(active));
            log("current game loaded leader name= " + CurrentGame::leaderName());
        } else {
            engine::Log::warning("save slot " + std::to_string(active) + " does not hold a game document after the cloud merge");
        }
    }
    // Comes last because syncFromCloud() may still read Permanent::json(); after the merge the
    // profile in memory could be older than the store's.
    Permanent::clearAll();
    log("Permanent synced");
}

void VornRules::saveData() {
    if (!isInitialized) return;
    log("saving data: ...");
    DBManager::saveData([](JsonNode reply) { log("saveData: " + (reply.exists() ? reply.dump() : std::string("null"))); });
}

void VornRules::resetState() {
    analytics = nullptr;
    testMode = false;
    isInitialized = false;
    cloudInit = false;
    cloudDataInit = false;
    cloudSigned = false;
    isInitializing = false;
    tempRealTime = 0.0f;
    NetChecker::resetState();
}

namespace {
// Registered while static objects are built; the constant exists just for that side effect.
[[maybe_unused]] const bool kReset = engine::ResetRegistry::add("VornRules", [] { VornRules::resetState(); });
}  // namespace

}  // namespace vorn
