/*
 * Tests the platform services: reading a device language from locale text or environment
 * variables, telling subscribers about pause and resume, overriding reachability and version, and
 * opening web or mail addresses. Each test of the services makes its own `AppServices`, so
 * handlers and overrides do not carry over. Outside effects are replaced where possible, by a
 * lookup function for the environment and a hook for opening addresses; only the last test goes
 * through a real process launch.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <thread>

#include "engine/core/log.h"
#include "engine/platform/app_services.h"
#include "tests/engine/platform/temp_dir.h"

using engine::AppServices;
using engine::Reachability;

namespace {

struct LocaleCase {
    const char* locale;
    const char* code;
    const char* name;
};

class LocaleParsing : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(LocaleParsing, GivesTheLanguage) {
    const auto language = engine::languageFromLocale(GetParam().locale);
    EXPECT_EQ(language.code, GetParam().code);
    EXPECT_EQ(language.name, GetParam().name);
}

// The part before `_`, `.` or `@` decides, in any letter case: `TR_tr` gives `tr`. Norwegian `nb`
// is reported as `no`. `C`, `POSIX`, an empty locale and unlisted codes all give an empty code and
// the name `Unknown`.
INSTANTIATE_TEST_SUITE_P(Cases, LocaleParsing,
                         ::testing::Values(LocaleCase{"tr_TR.UTF-8", "tr", "Turkish"}, LocaleCase{"tr", "tr", "Turkish"},
                                           LocaleCase{"TR_tr", "tr", "Turkish"}, LocaleCase{"en_GB@euro", "en", "English"},
                                           LocaleCase{"de_DE.ISO-8859-1", "de", "German"},
                                           LocaleCase{"nb_NO.UTF-8", "no", "Norwegian"},
                                           LocaleCase{"C.UTF-8", "", "Unknown"}, LocaleCase{"POSIX", "", "Unknown"},
                                           LocaleCase{"", "", "Unknown"}, LocaleCase{"xx_YY", "", "Unknown"}));

// `LC_ALL` beats `LC_MESSAGES`, which beats `LANG`.
TEST(DeviceLanguage, FollowsPosixPrecedence) {
    struct Case {
        std::map<std::string, std::string> environment;
        const char* expected;
    };
    const Case cases[] = {
        {{{"LANG", "tr_TR.UTF-8"}}, "Turkish"},
        {{{"LANG", "tr_TR.UTF-8"}, {"LC_MESSAGES", "en_US.UTF-8"}}, "English"},
        {{{"LANG", "en_US"}, {"LC_MESSAGES", "de_DE"}, {"LC_ALL", "tr_TR"}}, "Turkish"},
        {{{"LANG", "tr_TR"}, {"LC_ALL", ""}}, "Turkish"},  // an empty variable does not count
        {{}, "Unknown"},
    };
    for (const Case& c : cases) {
        // Reads from the case's map, leaving the real environment out of it. An unset variable
        // returns nullopt, distinct from one that is set but empty.
        const auto language = engine::languageFromEnvironment([&](const char* name) -> std::optional<std::string> {
            auto it = c.environment.find(name);
            if (it == c.environment.end()) return std::nullopt;
            return it->second;
        });
        EXPECT_EQ(language.name, c.expected);
    }
}

TEST(AppServices, LanguageOverrideWins) {
    AppServices services;
    services.setDeviceLanguageOverride(engine::DeviceLanguage{"tr", "Turkish"});
    EXPECT_EQ(services.deviceLanguage().name, "Turkish");
}

TEST(AppServices, PauseReachesLiveSubscribersOnly) {
    AppServices services;
    std::vector<std::string> heard;
    engine::PauseSubscription first = services.onPause([&](bool p) { heard.push_back(p ? "1:pause" : "1:resume"); });
    {
        // This subscription ends with its block, so it hears the pause but not the resume that
        // follows.
        engine::PauseSubscription scoped = services.onPause([&](bool p) { heard.push_back(p ? "2:pause" : "2:resume"); });
        services.notifyPause(true);
    }
    services.notifyPause(false);
    EXPECT_EQ(heard, (std::vector<std::string>{"1:pause", "2:pause", "1:resume"}));
    EXPECT_FALSE(services.paused());

    engine::PauseSubscription moved = std::move(first);
    // Moving hands the connection over: the source reads as disconnected, and only the new owner
    // can end it.
    EXPECT_FALSE(first.connected());
    EXPECT_TRUE(moved.connected());
    moved.disconnect();
    services.notifyPause(true);
    EXPECT_EQ(heard.size(), 3u);
    // The paused state follows each notification even when nobody is subscribed.
    EXPECT_TRUE(services.paused());
}

TEST(AppServices, AHandlerMayDropAnotherDuringNotification) {
    AppServices services;
    int secondCalls = 0;
    // Declared before the first handler, which captures it by reference and disconnects it while a
    // notification is under way. The count of 0 shows that a handler dropped before its turn is
    // skipped.
    engine::PauseSubscription second;
    engine::PauseSubscription first = services.onPause([&](bool) { second.disconnect(); });
    second = services.onPause([&](bool) { ++secondCalls; });
    services.notifyPause(true);
    EXPECT_EQ(secondCalls, 0);
}

TEST(AppServices, SubscriptionOutlivingTheServicesIsHarmless) {
    engine::PauseSubscription subscription;
    {
        AppServices services;
        subscription = services.onPause([](bool) {});
        EXPECT_TRUE(subscription.connected());
    }
    // The subscription notices that the services are gone, and disconnecting afterwards must do
    // nothing.
    EXPECT_FALSE(subscription.connected());
    subscription.disconnect();
}

TEST(AppServices, ReachabilityCanBeOverridden) {
    AppServices services;
    services.setReachabilityOverride(Reachability::NotReachable);
    EXPECT_FALSE(services.isReachable());
    services.setReachabilityOverride(Reachability::ViaCarrierDataNetwork);
    EXPECT_TRUE(services.isReachable());
}

TEST(AppServices, VersionTextIsSetAtBuildAndReplaceable) {
    AppServices services;
    EXPECT_FALSE(services.versionText().empty());
    services.setVersionText("1.4.2");
    EXPECT_EQ(services.versionText(), "1.4.2");
}

TEST(AppServices, OpensOnlyWebAndMailAddresses) {
    AppServices services;
    std::vector<std::string> opened;
    // The hook stands in for the launcher, so accepted addresses are recorded instead of opened.
    services.setOpenUrlHook([&](const std::string& address) { opened.push_back(address); });
    engine::Log::setQuiet(true);
    const std::pair<const char*, bool> cases[] = {
        {"https://play.example.test/store?id=1", true},
        {"HTTP://example.test", true},
        {"mailto:destek@example.test", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"--help", false},
        {"https://", false},
        {"https://example.test/a b", false},
        {"https://example.test/\nx", false},
        {"", false},
    };
    for (const auto& [address, allowed] : cases) EXPECT_EQ(services.openUrl(address), allowed) << address;
    engine::Log::setQuiet(false);
    EXPECT_EQ(opened, (std::vector<std::string>{"https://play.example.test/store?id=1", "HTTP://example.test",
                                                "mailto:destek@example.test"}));
}

// The real launcher, with a stand-in xdg-open first on PATH that records its arguments.
TEST(AppServices, LaunchPassesTheAddressAsOneArgumentWithoutAShell) {
    vorn_test::TempDir dir;
    const auto record = dir / "args.txt";
    const auto script = dir / "xdg-open";
    // Records the argument count and the first argument in a temporary file, then renames it, so
    // the wait loop below cannot see the record half written.
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << record.string() << ".tmp'\nmv '"
                          << record.string() << ".tmp' '" << record.string() << "'\n";
    chmod(script.c_str(), 0755);
    const char* oldPath = std::getenv("PATH");
    const std::string savedPath = oldPath ? oldPath : "";
    // The old entries stay behind the new one because the script still needs to find `mv`.
    setenv("PATH", (dir.path().string() + ":" + savedPath).c_str(), 1);

    AppServices services;
    // A shell would split this at `;` and `&` and expand `$(id)`, so getting it back unchanged as
    // one argument shows that none was involved.
    const std::string address = "https://example.test/?q=1;touch${IFS}/tmp/x&r=$(id)";
    const bool started = services.openUrl(address);
    // Restored before the assertion, which would otherwise leave the test early with the changed
    // PATH still in place.
    setenv("PATH", savedPath.c_str(), 1);
    ASSERT_TRUE(started);

    // The script may still be running when `openUrl` returns, so its record is awaited for up to
    // 500 pauses of 10 ms, about five seconds.
    for (int i = 0; i < 500 && !std::filesystem::exists(record); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(record);
    std::string count, argument;
    std::getline(in, count);
    std::getline(in, argument);
    EXPECT_EQ(count, "1");
    EXPECT_EQ(argument, address);
}

}  // namespace
