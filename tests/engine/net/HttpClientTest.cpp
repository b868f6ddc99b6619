/*
 * Runs HttpClient against an HTTP server on this machine and checks how each exchange ends:
 * result, status code, text, log lines and the count of active requests. The fixture registers the
 * routes, then starts the server on its own thread. The tests start requests and poll the client
 * from the test thread, since a transfer needs that polling to move on. The last test needs no
 * server and covers only the URL helpers.
 */
#include "engine/net/HttpClient.h"
#include "tests/engine/net/LoopbackServer.h"
#include "tests/support/ExpectLog.h"
#include "tests/support/TestScene.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace engine {
namespace {

using testing_support::ExpectLog;
using testing_support::LoopbackServer;
using testing_support::PollUntil;

// Taken from the client itself, so the bodies below stay exactly at and one byte over the limit if
// the default changes.
constexpr size_t CAP = HttpRequestOptions::DEFAULT_MAX_BODY_BYTES;

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& s = server.Raw();
        s.Get("/ok", [](const httplib::Request&, httplib::Response& res) { res.set_content("hello", "text/plain"); });
        s.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("nope", "text/plain");
        });
        // Together with the next route this pins the limit as inclusive: CAP bytes are accepted,
        // CAP + 1 are not.
        s.Get("/exactly-cap", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(CAP, 'x'), "text/plain");
        });
        s.Get("/over-cap", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(CAP + 1, 'x'), "text/plain");
        });
        // No Content-Length: the cap has to be enforced while the body streams in.
        s.Get("/over-cap-chunked", [](const httplib::Request&, httplib::Response& res) {
            // Called again and again with the bytes sent so far as offset. It ends by itself once
            // offset is over CAP, so the body is sure to be too long but still finite if the
            // client reads on.
            res.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
                if (offset > CAP) { sink.done(); return true; }
                const std::string chunk(64 * 1024, 'y');
                sink.write(chunk.data(), chunk.size());
                return true;
            });
        });
        // Longer than the 300 ms limit of the time-out case. Nap returns early when the server
        // stops, so teardown doesn't wait for the rest of the 3 seconds.
        s.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            server.Nap(3000);
            res.set_content("late", "text/plain");
        });
        // Packs what arrived into one string, so a single comparison checks method, both headers
        // and body. The 201 shows that the server's own status is passed on, not a fixed 200.
        s.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.status = 201;
            res.set_content(req.method + "|" + req.get_header_value("X-Game") + "|" +
                                req.get_header_value("Content-Type") + "|" + req.body,
                            "text/plain");
        });
        server.Start();
    }

    // PollUntil gives up after 5 seconds of real time. A failed ASSERT leaves only this function,
    // so the calling test goes on to its own checks.
    static void Finish(HttpRequest& request) { ASSERT_TRUE(PollUntil([&] { return request.IsDone(); })); }

    // Built anew for each test, with its own port. Its destructor stops the server and joins the
    // thread.
    LoopbackServer server;
};

TEST_F(HttpClientTest, GetReturnsStatusAndText) {
    auto request = HttpClient::Get(server.Url("/ok"));
    // Nothing has polled the client since Get, so the request must still be open and counted as
    // active.
    EXPECT_FALSE(request->IsDone());
    EXPECT_EQ(HttpClient::ActiveCount(), 1);
    Finish(*request);
    EXPECT_EQ(request->GetResult(), HttpResult::Success);
    EXPECT_EQ(request->GetResponseCode(), 200);
    EXPECT_EQ(request->GetText(), "hello");
    EXPECT_EQ(HttpClient::ActiveCount(), 0);
}

TEST_F(HttpClientTest, PostSendsRawBodyAndHeaders) {
    // Larger than libcurl's threshold for "Expect: 100-continue", which must not stall the exchange.
    const std::string body = R"({"query":"{ me { id } }","pad":")" + std::string(4000, 'p') + "\"}";
    auto request = HttpClient::Post(server.Url("/echo"), body,
                                    {{"Content-Type", "application/json"}, {"X-Game", "kuvo"}});
    Finish(*request);
    EXPECT_EQ(request->GetResult(), HttpResult::Success);
    EXPECT_EQ(request->GetResponseCode(), 201);
    // The body must come back byte for byte, which shows that it was sent raw and not
    // form-encoded.
    EXPECT_EQ(request->GetText(), "POST|kuvo|application/json|" + body);
}

TEST_F(HttpClientTest, OutcomesOfFailedExchanges) {
    const std::string refused = "http://127.0.0.1:" + std::to_string(testing_support::ClosedLoopbackPort()) + "/ok";
    struct Case {
        const char* Name;
        std::string Url;
        long TotalTimeoutMs;
        HttpResult Result;
        long Status;
        // Null means that the text is checked by length against CAP instead of being spelled out.
        const char* Text;
    };
    // A status of 0 means that no response came. Over the cap the 200 has already been received
    // and is kept, but the text is empty: a cut-off body is not handed out.
    const Case cases[] = {
        {"not found", server.Url("/missing"), 5000, HttpResult::ProtocolError, 404, "nope"},
        {"exactly the cap", server.Url("/exactly-cap"), 5000, HttpResult::Success, 200, nullptr},
        {"over the cap", server.Url("/over-cap"), 5000, HttpResult::DataError, 200, ""},
        {"over the cap, streamed", server.Url("/over-cap-chunked"), 5000, HttpResult::DataError, 200, ""},
        {"refused port", refused, 5000, HttpResult::ConnectionError, 0, ""},
        {"slow server", server.Url("/slow"), 300, HttpResult::ConnectionError, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // One capture per case, so the single warning counted below belongs to this request alone.
        ExpectLog log;
        HttpRequestOptions options;
        options.TotalTimeoutMs = c.TotalTimeoutMs;
        auto request = HttpClient::Get(c.Url, {}, options);
        Finish(*request);
        EXPECT_EQ(request->GetResult(), c.Result) << HttpResultName(request->GetResult()) << " " << request->GetError();
        EXPECT_EQ(request->GetResponseCode(), c.Status);
        if (c.Text != nullptr) EXPECT_EQ(request->GetText(), c.Text);
        else EXPECT_EQ(request->GetText().size(), CAP);
        if (c.Result != HttpResult::Success) {
            EXPECT_FALSE(request->GetError().empty());
            EXPECT_EQ(log.Count(LogLevel::Warning, "HTTP GET http://127.0.0.1"), 1);
        }
    }
    EXPECT_EQ(HttpClient::ActiveCount(), 0);
}

// The refusal is immediate: the request comes back finished, with no polling, and never counts as
// active.
TEST_F(HttpClientTest, UnsafeRequestsAreRefusedBeforeSending) {
    struct Case {
        std::string Url;
        HttpHeaders Headers;
    };
    // The first three rows fail on the URL. The last two have a good URL, so only the header value
    // or the header name can be the cause.
    const Case cases[] = {
        {"http://example.com/time", {}},                                  // plain http off this machine
        {"ftp://127.0.0.1/file", {}},
        {"not a url", {}},
        {server.Url("/ok"), {{"X-Evil", "a\r\nX-Injected: SECRET"}}},   // header injection
        {server.Url("/ok"), {{"Bad Name", "v"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Url);
        ExpectLog log(LogLevel::Error, "not sent");
        auto request = HttpClient::Get(c.Url, c.Headers);
        EXPECT_TRUE(request->IsDone());
        EXPECT_EQ(request->GetResult(), HttpResult::ConnectionError);
        // The error may say that a header is bad but must not repeat its value.
        for (const auto& [level, text] : log.Messages()) EXPECT_EQ(text.find("SECRET"), std::string::npos) << text;
    }
    EXPECT_EQ(HttpClient::ActiveCount(), 0);
}

TEST_F(HttpClientTest, LogsNeverCarryQueryHeadersOrBody) {
    ExpectLog log;
    // The same marker sits in the query, a header and the body, so one search covers all three.
    auto request = HttpClient::Post(server.Url("/missing?key=SECRET"), "password=SECRET",
                                    {{"Authorization", "Bearer SECRET"}});
    Finish(*request);
    EXPECT_EQ(request->GetResult(), HttpResult::ProtocolError);   // no POST route at that path
    // Without this an empty log would let the loop below pass without checking anything.
    ASSERT_FALSE(log.Messages().empty());
    for (const auto& [level, text] : log.Messages()) EXPECT_EQ(text.find("SECRET"), std::string::npos) << text;
}

TEST_F(HttpClientTest, DisposeAbortsATransferInFlight) {
    auto request = HttpClient::Get(server.Url("/slow"));
    // Lets the exchange get under way, while the handler naps far longer than 50 ms, so Dispose
    // meets an unfinished transfer.
    HttpClient::PollWait(50);
    request->Dispose();
    EXPECT_TRUE(request->IsDone());
    EXPECT_EQ(request->GetResult(), HttpResult::ConnectionError);
    EXPECT_EQ(HttpClient::ActiveCount(), 0);
    request->Dispose();   // twice is harmless

    auto dropped = HttpClient::Get(server.Url("/slow"));
    dropped.reset();      // destroying an unfinished request aborts it too
    EXPECT_EQ(HttpClient::ActiveCount(), 0);
    // With both requests gone, a poll must still run without touching either of them.
    HttpClient::Poll();
}

// Finish is not used here because it polls the client itself; stepping frames alone has to bring
// the request to its end.
TEST_F(HttpClientTest, FramesAdvanceRequests) {
    testing_support::TestScene scene;
    auto request = HttpClient::Get(server.Url("/ok"));
    // Real time has to pass for the loopback exchange; frames only poll.
    const bool done = scene.GetHost().StepUntil([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return request->IsDone();
    }, 2000);
    ASSERT_TRUE(done);
    EXPECT_EQ(request->GetResult(), HttpResult::Success);
}

TEST(HttpClientUrls, OriginsAndAllowedSchemes) {
    EXPECT_EQ(HttpClient::OriginForLog("https://time.example.org/api/now?key=abc#x"), "https://time.example.org");
    EXPECT_EQ(HttpClient::OriginForLog("http://127.0.0.1:8080/a?token=t"), "http://127.0.0.1:8080");
    // Input that can't be parsed gives a fixed text, so nothing of it reaches the log.
    EXPECT_EQ(HttpClient::OriginForLog("::::"), "(invalid URL)");
    EXPECT_TRUE(HttpClient::IsAllowedUrl("https://time.example.org/now"));
    EXPECT_TRUE(HttpClient::IsAllowedUrl("http://localhost:9000/"));
    EXPECT_TRUE(HttpClient::IsAllowedUrl("http://[::1]:9000/"));
    EXPECT_FALSE(HttpClient::IsAllowedUrl("http://time.example.org/now"));
    // Plain http is for loopback hosts only, and a name that merely begins with "127." is not one.
    // A check of the prefix alone would let it through.
    EXPECT_FALSE(HttpClient::IsAllowedUrl("http://127.evil.example/"));
    EXPECT_FALSE(HttpClient::IsAllowedUrl("file:///etc/passwd"));
}

}  // namespace
}  // namespace engine
