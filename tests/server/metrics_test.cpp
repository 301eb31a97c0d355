// The operator's view of an instance: the Prometheus text, request ids and their log lines.
#include "server/metrics.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "server_process.h"
#include "store_fixture.h"

namespace vorn::server::testing {
namespace {

// The value of the sample line `name{labels}`, or -1 when there is none.
double sampleValue(const std::string& text, const std::string& series) {
    std::istringstream lines(text);
    std::string line;
    // Comparing one character past the name, the space, makes the match exact: a longer series
    // name with the same beginning does not count, nor do lines starting with '#'.
    while (std::getline(lines, line))
        if (line.compare(0, series.size() + 1, series + " ") == 0)
            return std::stod(line.substr(series.size() + 1));
    // None of the values expected in these tests is negative, so a missing series cannot pass for
    // one that stands at 0.
    return -1;
}

TEST(Metrics, HistogramBucketsAreCumulativeAndBoundsInclusive) {
    LatencyHistogram histogram;
    // 0.0005 lies exactly on a bound and must count there, giving 2 with 0.0001. Nothing is added
    // at 0.001; the two 0.003 make 4 at 0.005, 7.0 makes 5 at 10, and 60.0 is found only under
    // +Inf.
    for (double seconds : {0.0001, 0.0005, 0.003, 0.003, 7.0, 60.0}) histogram.observe(seconds);
    std::string text;
    // The labels are passed without braces, because the bucket lines add their own le label after
    // them.
    histogram.render(text, "t", "endpoint=\"x\"");
    const std::pair<const char*, double> expected[] = {
        {"t_bucket{endpoint=\"x\",le=\"0.0005\"}", 2}, {"t_bucket{endpoint=\"x\",le=\"0.001\"}", 2},
        {"t_bucket{endpoint=\"x\",le=\"0.005\"}", 4},  {"t_bucket{endpoint=\"x\",le=\"5\"}", 4},
        {"t_bucket{endpoint=\"x\",le=\"10\"}", 5},     {"t_bucket{endpoint=\"x\",le=\"+Inf\"}", 6},
        {"t_count{endpoint=\"x\"}", 6},
    };
    for (const auto& [series, value] : expected) {
        SCOPED_TRACE(series);
        EXPECT_EQ(sampleValue(text, series), value);
    }
    // Compared with a tolerance, as the sum of decimal fractions is not exact in binary.
    EXPECT_NEAR(sampleValue(text, "t_sum{endpoint=\"x\"}"), 67.0066, 1e-6);
}

TEST(Metrics, UnknownLabelsCountAsOther) {
    Metrics metrics(3);
    // The only endpoint registered here, so /no/such below is counted as "other" instead of
    // getting a series of its own.
    metrics.addEndpoint("login.php");
    metrics.recordRequest("login.php", 200, 0.001);
    metrics.recordRequest("login.php", 403, 0.001);
    metrics.recordRequest("/no/such", 404, 0.001);
    metrics.recordRequest("login.php", 500, 0.001);
    metrics.recordStore("login", 0.002, false);
    // The last argument marks a failed call: this one appears in the store's error count, under
    // "other" because its operation name is not a known one.
    metrics.recordStore("something new", 0.002, true);
    std::string text = metrics.render();
    EXPECT_EQ(sampleValue(text, R"(vorn_http_requests_total{endpoint="login.php",status="2xx"})"), 1);
    EXPECT_EQ(sampleValue(text, R"(vorn_http_requests_total{endpoint="login.php",status="4xx"})"), 1);
    EXPECT_EQ(sampleValue(text, R"(vorn_http_requests_total{endpoint="other",status="4xx"})"), 1);
    // Only the 500 counts as an error; the 403 shows up just as a 4xx request.
    EXPECT_EQ(sampleValue(text, R"(vorn_http_errors_total{endpoint="login.php"})"), 1);
    EXPECT_EQ(sampleValue(text, R"(vorn_store_operation_duration_seconds_count{operation="login"})"), 1);
    EXPECT_EQ(sampleValue(text, R"(vorn_store_errors_total{operation="other"})"), 1);
    EXPECT_EQ(sampleValue(text, "vorn_worker_threads"), 3);
}

Document loginRequest(const std::string& deviceId) {
    return Document{{"userIdDB", -1}, {"deviceId", deviceId}, {"gameUserId", "none"},
                    {"userSecret", ""}};
}

// Each test needs its own settings, so the server is made by start() and not in SetUp. Call
// start() before get(), which uses the server pointer.
class MetricsRoute : public StoreTest {
protected:
    void start(const std::string& settings) {
        auto path = dir.path() / "settings.json";
        // The unnamed stream is closed at the end of this statement, so the file is complete
        // before the server process is started with it.
        std::ofstream(path) << settings;
        server = std::make_unique<ServerProcess>(
            dir.path(), withStore({"--config", path.string()}));
    }
    // Extra headers must each end in \r\n, because the Connection header is appended directly
    // after them.
    RawReply get(const std::string& path, const std::string& extraHeaders = "") {
        return rawRequest(server->port(), "GET " + path + " HTTP/1.1\r\nHost: x\r\n" + extraHeaders +
                                              "Connection: close\r\n\r\n");
    }
    std::unique_ptr<ServerProcess> server;
};

TEST_P(MetricsRoute, CountsRequestsRefusalsAndStoreCallsPerEndpoint) {
    start(R"({"metrics": true})");
    ASSERT_EQ(server->post("login.php", loginRequest("d1")).status, 200);
    ASSERT_EQ(server->post("login.php", loginRequest("d2")).status, 200);
    // Refused after the store's access check and before any write: the table below expects
    // userAccess 1 and savePermanent 0.
    ASSERT_EQ(server->post("saveData.php", Document{{"userIdDB", 1}, {"permanent", Document::object()}})
                  .status,
              403);
    ASSERT_EQ(get("/health").status, 200);

    // Scraped last, so that the requests above are already counted.
    RawReply reply = get("/metrics");
    ASSERT_EQ(reply.status, 200);
    // The content type of the Prometheus text format.
    EXPECT_NE(reply.headers.find("text/plain; version=0.0.4"), std::string::npos);
    const std::string& text = reply.body;
    // An expected 0 also demands that the series is present, since sampleValue gives -1 for a
    // missing one.
    const std::pair<const char*, double> expected[] = {
        {R"(vorn_http_requests_total{endpoint="login.php",status="2xx"})", 2},
        {R"(vorn_http_requests_total{endpoint="saveData.php",status="4xx"})", 1},
        {R"(vorn_http_requests_total{endpoint="saveData.php",status="2xx"})", 0},
        {R"(vorn_http_requests_total{endpoint="health",status="2xx"})", 1},
        {R"(vorn_http_request_duration_seconds_count{endpoint="login.php"})", 2},
        {R"(vorn_http_request_duration_seconds_bucket{endpoint="login.php",le="+Inf"})", 2},
        {R"(vorn_http_errors_total{endpoint="login.php"})", 0},
        {R"(vorn_store_operation_duration_seconds_count{operation="login"})", 2},
        {R"(vorn_store_operation_duration_seconds_count{operation="userAccess"})", 1},
        {R"(vorn_store_operation_duration_seconds_count{operation="savePermanent"})", 0},
        {R"(vorn_store_operation_duration_seconds_count{operation="ping"})", 1},
        {"vorn_worker_threads", 4},
        // This scrape is the one request being handled.
        {"vorn_requests_in_flight", 1},
        {R"(vorn_store_connections{state="in_use"})", 0},
    };
    for (const auto& [series, value] : expected) {
        SCOPED_TRACE(series);
        EXPECT_EQ(sampleValue(text, series), value);
    }
    // Lower bounds, because the exact number of connections is not fixed by this test. The
    // scrape's own connection makes at least one open.
    EXPECT_GE(sampleValue(text, R"(vorn_store_connections{state="idle"})"), 1);
    EXPECT_GE(sampleValue(text, "vorn_open_connections"), 1);
    // Every sample line is a series name, optional labels and a number.
    std::istringstream lines(text);
    std::string line;
    // Values may hold only digits and the characters . e + -, so NaN or Inf as a value would fail,
    // while "+Inf" passes as a quoted label. Names are limited to lower-case letters and
    // underscores.
    const std::regex sample(R"(^[a-z_]+(\{[a-z_]+="[^"]*"(,[a-z_]+="[^"]*")*\})? [0-9.e+-]+$)");
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] == '#') continue;
        EXPECT_TRUE(std::regex_match(line, sample)) << line;
    }
}

TEST_P(MetricsRoute, OffUnlessTheOperatorTurnsItOn) {
    // With empty settings the route answers 404, as an unknown path does.
    start("{}");
    EXPECT_EQ(get("/metrics").status, 404);
}

TEST_P(MetricsRoute, RequestIdsComeFromTheProxyOrAreMadeAndEndEveryLineAboutTheRequest) {
    start(R"({"access_log": true})");
    // Drops the lines logged during startup, so the waits below match only what these requests
    // write.
    server->clearLog();
    RawReply given = get("/mp3/missing.mp3", "X-Request-Id: 3f2a9c0d41b7e6a5\r\n");
    EXPECT_EQ(given.status, 404);
    EXPECT_NE(given.headers.find("X-Request-Id: 3f2a9c0d41b7e6a5"), std::string::npos);
    EXPECT_TRUE(server->waitForLog("mp3 refused (404): /mp3/missing.mp3 request_id=3f2a9c0d41b7e6a5"));
    // The text stops before the duration, which differs from run to run.
    EXPECT_TRUE(server->waitForLog(
        "request method=GET path=/mp3/missing.mp3 status=404 duration_ms="));

    // An id that is not a short plain token (here with a space and a quote) is replaced.
    for (const char* bad : {"", "X-Request-Id: a b\"c\r\n"}) {
        SCOPED_TRACE(bad);
        // The first round sends no id at all, the second one that must not be taken over.
        RawReply made = get("/health", bad);
        std::smatch id;
        // The \r after the group fixes the length at exactly 16 hex digits. The match points into
        // made.headers, so made has to outlive id.
        ASSERT_TRUE(std::regex_search(made.headers, id, std::regex("X-Request-Id: ([0-9a-f]{16})\r")))
            << made.headers;
        EXPECT_TRUE(server->waitForLog("path=/health status=200"));
        // The new id ties the log line to this very request, where the path and status alone would
        // fit both rounds.
        EXPECT_TRUE(server->waitForLog("request_id=" + id[1].str()));
    }
}

INSTANTIATE_TEST_SUITE_P(Stores, MetricsRoute, kBothBackends, backendName);

}  // namespace
}  // namespace vorn::server::testing
