#pragma once
// The start-up: waits for the cloud-save service, logs in to the backend, stores newer
// content, map and language documents, merges the cloud copies of the save slots and the
// profile, and raises `isInitialized`, which the main menu waits for. It also saves
// everything when the application goes to the background and counts the play time.
//
//   not started --init--> waiting for the cloud service --3rd notification--> logging in
//   logging in --reply or none--> ready | retry offered ("CONNECTION_ERROR_RETRY", OK logs in
//   again) | update required ("YOU_NEED_UPDATE", for good)
//   ready --sign-out or sign-in from the main menu--> init again (two notifications needed)
#include <functional>
#include <string_view>

#include "base/json_node.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/platform/app_services.h"

namespace vorn {

class AnalyticsUtils;

class VornRules : public engine::Component {
public:
    // --- instance state ---
    // The last login reply replaced the permanent profile; cleared when start-up ends.
    bool setFromDB = false;
    // Cloud-save notifications received during the current start-up.
    int cloudInitCounter = 0;

    // --- class-wide state, all false, 0 or empty at process start ---
    static AnalyticsUtils* analytics;
    static bool testMode;
    static bool isInitialized;
    static bool cloudInit;      // the cloud service finished its initialisation in this run
    static bool cloudDataInit;  // the cloud load worked: cloud variables may be used
    static bool cloudSigned;
    static bool isInitializing;
    static float tempRealTime;  // real time of the last pause or resume
    static engine::Handle<VornRules> mInstance;

    // The object "VornRules", made on first use and kept across scene loads.
    static VornRules* instance();
    // Once per process, after the first scene loaded: invariant number format, 60 frames a
    // second, play time back to 0, then `init`.
    static void onFirstSceneLoaded();
    // Starts a start-up unless one is running.
    static void init();
    // The games sign-out of the main menu. The game and the profile are saved (locally, to the
    // cloud and in a request to the backend) while the player is still signed in and before
    // anything is cleared; once the cloud has them (or after a few seconds without an
    // answer) the service signs out, the local store is erased and the start-up runs again,
    // which signs in anew and refills the profile. `isInitialized` is false from the call on.
    static void signOutAndRestart();
    static constexpr float kSignOutPushSeconds = 10.0f;
    // Forgets the active game and runs the start-up again, which offers the sign-in.
    static void restart();
    // Seconds played, kept in the secure store under "playTime"; grows at each pause.
    static float playTime();
    static void setPlayTime(float seconds);

    void initClass();
    void loginVornServer();
    engine::Routine loadContents();
    void loadDataFromCloud();
    void syncFromCloud(std::string_view slotName, std::string_view cloudData);
    bool validateGameData(const JsonNode& document) const;
    // Saves locally, to the cloud and to the backend; nothing before start-up finished.
    void saveData();

    // Notifications of the cloud-save service.
    void SignedInChanged(bool signedIn);
    void SignInFailed();
    void CloudLoadComplete(bool success);
    void CloudInitializeComplete();

    // Back to the state of a fresh process (the object itself is left alone); for tests.
    static void resetState();

protected:
    void awake() override;
    void onDestroy() override;

private:
    engine::Routine waitForCloudService();
    engine::Routine signOutAfterPush();
    void applyLoginReply(const JsonNode& reply);
    void storeIfNewer(const JsonNode& reply, std::string_view member, std::string_view storeKey, int cachedVersion,
                      std::string_view logName);
    void unsubscribeAll();
    void markSignInButton() const;

    int signedInChangedId_ = 0;
    int signInFailedId_ = 0;
    int cloudLoadCompleteId_ = 0;
    int initializeCompleteId_ = 0;
    engine::PauseSubscription pauseSubscription_;
};

}  // namespace vorn
