#pragma once
// HTTP requests over libcurl's multi interface, driven once per frame on the main thread (the
// PollEvents stage), so a routine can start a request and wait for `IsDone()`:
//
//   std::unique_ptr<HttpRequest> request = HttpClient::Get(url);
//   co_await WaitUntil([r = request.get()] { return r->IsDone(); });
//   if (request->GetResult() == HttpResult::Success) Use(request->GetText());
//
// Only https is allowed, and plain http to loopback hosts (tests, local tools). TLS peers and
// host names are verified. Time-outs and the body cap come from HttpRequestOptions. Nothing
// here logs request headers, bodies or the query part of a URL: they may carry tokens or keys.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

enum class HttpResult : uint8_t {
    InProgress,        // not done yet
    Success,           // an answer with a status below 400
    ConnectionError,   // no answer: refused, unresolved, TLS failure, time-out, refused URL
    ProtocolError,     // an answer with a status of 400 or more
    DataError,         // the answer could not be received whole (over the body cap, broken encoding)
};

const char* HttpResultName(HttpResult result);

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpRequestOptions {
    static constexpr long DEFAULT_CONNECT_TIMEOUT_MS = 10'000;
    static constexpr long DEFAULT_TOTAL_TIMEOUT_MS = 30'000;
    static constexpr size_t DEFAULT_MAX_BODY_BYTES = 1024 * 1024;

    long ConnectTimeoutMs = DEFAULT_CONNECT_TIMEOUT_MS;   // > 0
    long TotalTimeoutMs = DEFAULT_TOTAL_TIMEOUT_MS;       // > 0, the whole exchange
    size_t MaxBodyBytes = DEFAULT_MAX_BODY_BYTES;         // answer body, after decoding
};

// One exchange. Made by HttpClient; destroying it (or Dispose) aborts a transfer in flight.
class HttpRequest {
public:
    ~HttpRequest();
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    bool IsDone() const { return result != HttpResult::InProgress; }
    HttpResult GetResult() const { return result; }
    // The answer's status code; 0 while in progress or when no answer came.
    long GetResponseCode() const { return responseCode; }
    // The answer body (empty until done; what arrived so far for an over-cap answer is dropped).
    const std::string& GetText() const { return text; }
    // A short reason for a failure, safe to log (no URL query, headers or body).
    const std::string& GetError() const { return error; }
    const std::string& GetMethod() const { return method; }

    // Aborts the transfer if still running and frees its resources. A disposed request that was
    // not done reads as a ConnectionError. Safe to call more than once.
    void Dispose();

    struct Transfer;   // libcurl's state while the transfer runs (opaque)

private:
    friend class HttpClient;
    HttpRequest() = default;

    HttpResult result = HttpResult::InProgress;
    long responseCode = 0;
    std::string method;
    std::string text;
    std::string error;
    std::unique_ptr<Transfer> transfer;   // null once done or disposed
};

class HttpClient {
public:
    // Start a request at once; it advances on each frame (or each Poll).
    static std::unique_ptr<HttpRequest> Get(std::string_view url, const HttpHeaders& headers = {},
                                            const HttpRequestOptions& options = {});
    // `body` is sent as is; give its Content-Type among the headers.
    static std::unique_ptr<HttpRequest> Post(std::string_view url, std::string body, const HttpHeaders& headers = {},
                                             const HttpRequestOptions& options = {});

    // Advances every transfer without blocking and completes the finished ones. The frame loop
    // calls it; tests that run no frames may call it themselves.
    static void Poll();
    // Like Poll, but first waits up to `timeoutMs` for network activity (tests and tools).
    static void PollWait(int timeoutMs);
    // Transfers in flight now.
    static int ActiveCount();

    // Scheme and host (and port) of a URL, for logs; "(invalid URL)" when it can't be read.
    static std::string OriginForLog(std::string_view url);
    // True for https, and for http to localhost, 127.0.0.0/8 or ::1.
    static bool IsAllowedUrl(std::string_view url);

private:
    static std::unique_ptr<HttpRequest> Start(const char* method, std::string_view url, std::optional<std::string> body,
                                              const HttpHeaders& headers, const HttpRequestOptions& options);
    // A request that is done at once, as a ConnectionError, with the reason logged.
    static std::unique_ptr<HttpRequest> Refuse(std::unique_ptr<HttpRequest> request, std::string_view url,
                                               const char* reason);
    static void Complete(HttpRequest& request, int curlCode);
};

}  // namespace engine
