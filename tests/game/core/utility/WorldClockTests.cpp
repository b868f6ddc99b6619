/*
 * Runs the online clock against a web server on this machine and checks what comes back for good,
 * broken, missing and slow answers. A request is a task stepped by the scene's frames: its text is
 * fetched first, then parsed into UTC ticks, and the device clock stands in when either step
 * yields nothing. The device clock is itself replaced by a fixed value, so a fallback can be
 * recognised. The text parser and the reading of the service address from the content folder are
 * tested on their own, without the server.
 */
#include "game/core/utility/TimeUtils.h"
#include "game/core/utility/UtilityManager.h"
#include "tests/engine/net/LoopbackServer.h"
#include "tests/support/ExpectLog.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestScene.h"

#include "engine/core/Application.h"
#include "engine/core/Clock.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

namespace kuvo {
namespace {

using engine::LogLevel;
using testing_support::ExpectLog;

class WorldClock : public ::testing::Test {
protected:
    void SetUp() override {
        auto& s = server.Raw();
        // The handlers run long after SetUp has returned, so they copy the status and body; the
        // reference to the server is used just while registering.
        auto serve = [&s](const char* path, int status, std::string body) {
            s.Get(path, [status, body](const httplib::Request&, httplib::Response& res) {
                res.status = status;
                res.set_content(body, "application/json");
            });
        };
        serve("/good", 200, R"({"abbreviation":"CET","datetime":"2026-03-05T12:00:00.500000+02:00","dst":false})");
        // The marker in this body lets a test prove that an answer's content doesn't reach the
        // log.
        serve("/garbage", 200, "<html>SECRET-BODY</html>");
        serve("/no-datetime", 200, R"({"utc_datetime":"2026-03-05T10:00:00Z"})");
        serve("/not-a-date", 200, R"({"datetime":"yesterday"})");
        serve("/missing", 404, R"({"error":"unknown location"})");
        server.Start();
        // The source reads deviceNow at each call and points into this fixture, so TearDown has to
        // remove it before the fixture is destroyed.
        engine::Clock::SetUtcNowSource([this] { return deviceNow; });
    }
    void TearDown() override { engine::Clock::SetUtcNowSource(nullptr); }

    // Runs a task to its end on the scene's frames.
    template <typename T> std::optional<T> Run(engine::Task<T> task) {
        // Stays empty until the task hands over its value. As GetOnlineTime itself yields an
        // optional, the outer level tells whether the task ended and the inner one whether it got
        // a text; reaching the step limit leaves the outer one empty.
        std::optional<T> result;
        engine::StartTask<T>(owner, std::move(task), [&](T value) { result = std::move(value); });
        scene.GetHost().StepUntil([&] {
            engine::HttpClient::PollWait(5);   // lets the loopback exchange progress between frames
            return result.has_value();
        }, 1000);
        return result;
    }

    testing_support::LoopbackServer server;
    testing_support::TestScene scene;
    // Initialised from scene, so it must stay declared after it.
    UtilityManager& owner = scene.Add<UtilityManager>();
    // Two months before the date the service reports, so the two sources can't be confused.
    int64_t deviceNow = engine::Clock::FromDateTime({2026, 1, 1, 8, 0, 0});
};

TEST_F(WorldClock, OnlineTimeGivesTheDatetimeText) {
    ExpectLog log;
    const auto text = Run(TimeUtils::GetOnlineTime(server.Url("/good")));
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, "2026-03-05T12:00:00.500000+02:00");
    EXPECT_EQ(log.CountAtLeast(LogLevel::Warning), 0);
    EXPECT_EQ(engine::HttpClient::ActiveCount(), 0);
}

TEST_F(WorldClock, BadAnswersGiveNothingAndOneLogLine) {
    struct Case { const char* Path; LogLevel Level; const char* Log; };
    // The 404 answer carries valid JSON, yet its status decides: it is logged as a warning, while
    // a successful answer with unusable content is an error.
    const Case cases[] = {
        {"/garbage", LogLevel::Error, "not JSON"},
        {"/no-datetime", LogLevel::Error, "no \"datetime\""},
        {"/missing", LogLevel::Warning, "ProtocolError"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Path);
        // Made anew for each case, so the count of one line isn't mixed with lines from the case
        // before.
        ExpectLog log(c.Level, c.Log);
        const auto text = Run(TimeUtils::GetOnlineTime(server.Url(c.Path)));
        ASSERT_TRUE(text.has_value()) << "the request never finished";
        EXPECT_FALSE(text->has_value());
        EXPECT_EQ(log.CountAtLeast(LogLevel::Warning), 1);
        for (const auto& [level, message] : log.Messages()) EXPECT_EQ(message.find("SECRET"), std::string::npos);
    }
    EXPECT_EQ(engine::HttpClient::ActiveCount(), 0);
}

TEST_F(WorldClock, DateUtcNowReadsTheServiceOrFallsBackToTheDevice) {
    // The service says 12:00:00.5 at +02:00, which is 10:00:00.5 in UTC; half a second of ticks
    // carries the fraction.
    const int64_t serviceUtc = engine::Clock::FromDateTime({2026, 3, 5, 10, 0, 0}) + engine::Clock::TICKS_PER_SECOND / 2;
    struct Case { std::string Url; int64_t Expected; };
    const Case cases[] = {
        {server.Url("/good"), serviceUtc},
        {server.Url("/not-a-date"), deviceNow},
        {server.Url("/garbage"), deviceNow},
        {"", deviceNow},                                  // no address authored
        {"http://time.example.org/now", deviceNow},       // plain http off this machine is refused
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Url);
        ExpectLog quiet;
        const auto ticks = Run(TimeUtils::GetDateUTCNow(c.Url));
        // The value is plain ticks, with no empty state for a failed lookup: a caller gets a time
        // either way and isn't told which clock it came from.
        ASSERT_TRUE(ticks.has_value());
        EXPECT_EQ(*ticks, c.Expected);
    }
}

TEST_F(WorldClock, StoppingTheOwnerReleasesTheRequest) {
    server.Raw().Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
        server.Nap(3000);
        res.set_content(R"({"datetime":"2026-03-05T10:00:00Z"})", "application/json");
    });
    bool finished = false;
    engine::StartTask<std::optional<std::string>>(owner, TimeUtils::GetOnlineTime(server.Url("/slow")),
                                                  [&](std::optional<std::string>) { finished = true; });
    // Enough frames for the request to be under way; the test doesn't use Run, which would wait
    // for the answer.
    scene.StepFrames(2);
    EXPECT_EQ(engine::HttpClient::ActiveCount(), 1);
    owner.StopAllRoutines();
    EXPECT_EQ(engine::HttpClient::ActiveCount(), 0);
    // Further frames show that the callback was dropped with the task and isn't merely late.
    scene.StepFrames(2);
    EXPECT_FALSE(finished);
}

TEST(WorldClockText, GeneralDateTimeParser) {
    const int64_t s = engine::Clock::TICKS_PER_SECOND;
    const int64_t base = engine::Clock::FromDateTime({2026, 3, 5, 10, 0, 0});
    struct Case { const char* Text; std::optional<int64_t> Ticks; };
    // An offset is subtracted to reach UTC: 12:00 at +02:00 and 07:30 at -0230 both give 10:00.
    // Text without an offset is read as UTC, a date alone means midnight, and slashes mean month
    // first. A tick is 100 ns, so .1234567 adds 1234567 ticks. Impossible dates are refused, not
    // rolled over into the next month.
    const Case cases[] = {
        {"2026-03-05T10:00:00Z", base},
        {"2026-03-05T12:00:00+02:00", base},
        {"2026-03-05T07:30:00-0230", base},
        {"2026-03-05T11:00:00+01", base},
        {"2026-03-05 10:00:00", base},
        {"2026-03-05T10:00:00.1234567+00:00", base + 1234567},
        {"2026-03-05T10:00:00.123456789Z", base + 1234567},   // beyond 100 ns is dropped
        {"2026-03-05T10:00", base},
        {"2026-03-05", base - 10 * 3600 * s},
        {"03/05/2026 10:00:00", base},
        {"", std::nullopt},
        {"yesterday", std::nullopt},
        {"2026-02-30T10:00:00Z", std::nullopt},
        {"2026-03-05T25:00:00Z", std::nullopt},
        {"2026-03-05T10:00:00+02:", std::nullopt},
        {"2026-03-05T10:00:00.Z", std::nullopt},
        {"2026-03-05T10:00:00 trailing", std::nullopt},
        {"0001-01-01T00:00:00+01:00", std::nullopt},           // before the first tick
    };
    for (const Case& c : cases) EXPECT_EQ(TimeUtils::ParseGeneralDateTime(c.Text), c.Ticks) << c.Text;
}

TEST(WorldClockText, AddressComesFromContent) {
    EXPECT_EQ(TimeUtils::WorldClockUrl().rfind("https://", 0), 0u);   // the shipped setting

    testing_support::TempDir dir;
    const std::string previous = engine::Application::ContentPath();
    engine::Application::SetContentPath(dir.Path());
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is read. A JSON array is valid JSON but has no named settings, hence the empty address.
    std::ofstream(dir.File(TimeUtils::WORLD_CLOCK_SETTINGS_FILE)) << "[1, 2]";
    {
        ExpectLog log(LogLevel::Error, "not an object");
        EXPECT_EQ(TimeUtils::WorldClockUrl(), "");
    }
    // The content path is shared by the whole process, so later tests need the former one back.
    engine::Application::SetContentPath(previous);
}

}  // namespace
}  // namespace kuvo
