/*
 * Runs HTTP GET and POST transfers without blocking, on one shared libcurl multi handle that is
 * driven from a frame hook. Start checks the URL and headers, sets up an easy handle and queues
 * it; Poll then moves the data along and hands each finished transfer to Complete, which sets the
 * result and frees the transfer. The caller owns the request, while the shared list and libcurl
 * hold plain pointers to it, so Dispose has to detach it before it goes away. A request that can't
 * be sent still comes back as an object, already finished and with a reason in its error.
 */
#include "engine/net/HttpClient.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <vector>

namespace engine {

// [SECTION] Transfer state
// What libcurl reads from and writes into while the transfer runs; freed when it ends.
struct HttpRequest::Transfer {
    CURL* Easy = nullptr;
    curl_slist* Headers = nullptr;
    std::string Body;            // POST body; libcurl reads it in place
    std::string Received;
    size_t MaxBodyBytes = HttpRequestOptions::DEFAULT_MAX_BODY_BYTES;
    // Set by WriteBody, because libcurl reports a refused write only as a general write error and
    // ResultOf needs to tell the two apart.
    bool OverCap = false;

    // The easy handle goes first: it still points at the header list and the body, so these must
    // outlive it.
    ~Transfer() {
        if (Easy != nullptr) curl_easy_cleanup(Easy);
        if (Headers != nullptr) curl_slist_free_all(Headers);
    }
};

namespace {

// The multi handle and the requests in flight. Main thread only.
struct Network {
    CURLM* Multi = nullptr;
    // Not owned. Start adds a request once it is queued and Dispose takes it out, so no entry
    // outlives its request.
    std::vector<HttpRequest*> Active;
    int HookId = -1;

    ~Network() {
        // Requests still alive at exit keep their objects but lose their transfers.
        if (Multi != nullptr) curl_multi_cleanup(Multi);
        Multi = nullptr;
    }
};

Network& Net() {
    static Network network;
    return network;
}

// Creates the multi handle on first use and returns null if libcurl can't start. The global init
// runs once and its outcome is kept, so a failed init is not tried again. The hook id guards
// against registering Poll twice.
CURLM* EnsureMulti() {
    Network& net = Net();
    if (net.Multi == nullptr) {
        static const bool initialized = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
        if (!initialized) return nullptr;
        net.Multi = curl_multi_init();
    }
    if (net.HookId < 0) net.HookId = Application::AddHook(FrameStage::PollEvents, 0, [] { HttpClient::Poll(); });
    return net.Multi;
}

// libcurl's write callback; returning anything other than the number of bytes offered makes it
// stop the transfer. The cap is inclusive: with a cap of 100 and 90 bytes held, 10 more are
// accepted, but 20 more would make 110, so the whole chunk is dropped and OverCap is set.
size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<HttpRequest::Transfer*>(user);
    const size_t bytes = size * count;
    if (transfer->Received.size() + bytes > transfer->MaxBodyBytes) {
        transfer->OverCap = true;
        return 0;   // aborts the transfer with a write error
    }
    transfer->Received.append(data, bytes);
    return bytes;
}

bool IsLoopbackHost(std::string_view host) {
    std::string lower(host);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (lower == "localhost" || lower == "[::1]" || lower == "::1") return true;
    // 127.0.0.0/8 written as a dotted address, not a name that merely starts with "127."
    if (lower.rfind("127.", 0) != 0) return false;
    return std::all_of(lower.begin(), lower.end(), [](unsigned char c) { return std::isdigit(c) || c == '.'; });
}

struct UrlParts {
    std::string Scheme;
    std::string Host;
    std::string Port;
};

// Splits a URL with libcurl's own parser, so the checks here see the same host the transfer will
// use. With no flags set, text without a scheme is an error rather than a guess. Port stays empty
// unless the URL names one, and a missing scheme or host counts as failure.
bool ReadUrl(std::string_view url, UrlParts& out) {
    CURLU* handle = curl_url();
    if (handle == nullptr) return false;
    const std::string text(url);
    bool ok = curl_url_set(handle, CURLUPART_URL, text.c_str(), 0) == CURLUE_OK;
    auto part = [&](CURLUPart which, std::string& into) {
        char* value = nullptr;
        if (curl_url_get(handle, which, &value, 0) == CURLUE_OK && value != nullptr) into = value;
        curl_free(value);
    };
    if (ok) {
        part(CURLUPART_SCHEME, out.Scheme);
        part(CURLUPART_HOST, out.Host);
        part(CURLUPART_PORT, out.Port);
        ok = !out.Scheme.empty() && !out.Host.empty();
    }
    curl_url_cleanup(handle);
    return ok;
}

// A header line libcurl can send as is; false for names or values that would break the request.
bool TryFormatHeader(const std::string& name, const std::string& value, std::string& outLine) {
    if (name.empty()) return false;
    // Rejects control characters, spaces, colons, DEL and non-ASCII bytes; a colon would end the
    // name early.
    for (const unsigned char c : name)
        if (c <= ' ' || c == ':' || c >= 0x7F) return false;
    // A line break in a value would start another header line, and a null would cut the text short
    // at c_str().
    for (const char c : value)
        if (c == '\r' || c == '\n' || c == '\0') return false;
    // "Name;" sends an empty header; "Name:" would remove it.
    outLine = value.empty() ? name + ";" : name + ": " + value;
    return true;
}

// Safety limits, the body and the headers; libcurl copies the URL, the transfer keeps the rest.
void ConfigureTransfer(HttpRequest::Transfer& t, std::string_view url, std::optional<std::string> body,
                       const HttpRequestOptions& options) {
    t.MaxBodyBytes = options.MaxBodyBytes;
    curl_easy_setopt(t.Easy, CURLOPT_URL, std::string(url).c_str());
    curl_easy_setopt(t.Easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are held to https even when the first URL was http on this machine.
    curl_easy_setopt(t.Easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(t.Easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(t.Easy, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(t.Easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(t.Easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // Keeps libcurl from using signals for its timeouts, which would affect the whole process.
    curl_easy_setopt(t.Easy, CURLOPT_NOSIGNAL, 1L);
    // At least 1 ms for both timeouts, since libcurl takes 0 as its default connect timeout here
    // and as no limit at all for the total.
    curl_easy_setopt(t.Easy, CURLOPT_CONNECTTIMEOUT_MS, std::max(1L, options.ConnectTimeoutMs));
    curl_easy_setopt(t.Easy, CURLOPT_TIMEOUT_MS, std::max(1L, options.TotalTimeoutMs));
    // Lets libcurl turn down an answer whose declared length is too large before reading it;
    // WriteBody covers answers that declare no length or grow past it.
    curl_easy_setopt(t.Easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.MaxBodyBytes));
    curl_easy_setopt(t.Easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(t.Easy, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl_easy_setopt(t.Easy, CURLOPT_WRITEDATA, &t);
    if (body.has_value()) {
        // No "Expect: 100-continue" round trip before larger bodies: servers that ignore it cost a second.
        t.Headers = curl_slist_append(t.Headers, "Expect:");
        t.Body = std::move(*body);
        curl_easy_setopt(t.Easy, CURLOPT_POST, 1L);
        // The explicit size lets a body contain null bytes; without it libcurl would measure the
        // text with strlen.
        curl_easy_setopt(t.Easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.Body.size()));
        curl_easy_setopt(t.Easy, CURLOPT_POSTFIELDS, t.Body.c_str());
    }
    // Set last because appending to an empty list creates its head, so an earlier call could have
    // passed null.
    if (t.Headers != nullptr) curl_easy_setopt(t.Easy, CURLOPT_HTTPHEADER, t.Headers);

}

// A completed transfer is judged by its status alone: 399 is Success, 404 is ProtocolError.
// Otherwise an oversized or undecodable body is DataError, and the remaining codes, timeouts
// included, become ConnectionError.
HttpResult ResultOf(CURLcode code, bool overCap, long status) {
    if (code == CURLE_OK) return status >= 400 ? HttpResult::ProtocolError : HttpResult::Success;
    if (overCap || code == CURLE_FILESIZE_EXCEEDED || code == CURLE_BAD_CONTENT_ENCODING) return HttpResult::DataError;
    return HttpResult::ConnectionError;
}

void Unregister(HttpRequest* request) {
    auto& active = Net().Active;
    active.erase(std::remove(active.begin(), active.end(), request), active.end());
}

}  // namespace

// [SECTION] HttpRequest

const char* HttpResultName(HttpResult result) {
    switch (result) {
        case HttpResult::InProgress: return "InProgress";
        case HttpResult::Success: return "Success";
        case HttpResult::ConnectionError: return "ConnectionError";
        case HttpResult::ProtocolError: return "ProtocolError";
        case HttpResult::DataError: return "DataError";
    }
    return "Unknown";
}

HttpRequest::~HttpRequest() { Dispose(); }

// Ends the transfer and may be called again, as a null transfer means there is nothing left to do.
// The handle must leave the multi handle before reset() cleans it up. A request still in progress
// becomes an aborted ConnectionError, while a result already set by Complete is kept.
void HttpRequest::Dispose() {
    if (transfer == nullptr) return;
    Unregister(this);
    if (Net().Multi != nullptr && transfer->Easy != nullptr) curl_multi_remove_handle(Net().Multi, transfer->Easy);
    transfer.reset();
    if (result == HttpResult::InProgress) {
        result = HttpResult::ConnectionError;
        error = "aborted";
    }
}

// [SECTION] HttpClient

namespace {

}  // namespace

std::unique_ptr<HttpRequest> HttpClient::Refuse(std::unique_ptr<HttpRequest> request, std::string_view url,
                                                const char* reason) {
    Debug::LogErrorFormat("HTTP {} {} not sent: {}", request->method, OriginForLog(url), reason);
    request->Dispose();
    // Set after Dispose, which would otherwise leave "aborted" as the error of a request still in
    // progress.
    request->error = reason;
    return request;
}

std::unique_ptr<HttpRequest> HttpClient::Get(std::string_view url, const HttpHeaders& headers,
                                             const HttpRequestOptions& options) {
    return Start("GET", url, std::nullopt, headers, options);
}

std::unique_ptr<HttpRequest> HttpClient::Post(std::string_view url, std::string body, const HttpHeaders& headers,
                                              const HttpRequestOptions& options) {
    return Start("POST", url, std::move(body), headers, options);
}

// Each failure returns through Refuse, so the caller gets an object and not null. The URL is
// checked before libcurl is started, and the request joins the active list only once the multi
// handle has accepted it.
std::unique_ptr<HttpRequest> HttpClient::Start(const char* method, std::string_view url,
                                               std::optional<std::string> body, const HttpHeaders& headers,
                                               const HttpRequestOptions& options) {
    std::unique_ptr<HttpRequest> request(new HttpRequest());
    request->method = method;
    request->transfer = std::make_unique<HttpRequest::Transfer>();
    HttpRequest::Transfer& t = *request->transfer;

    if (!IsAllowedUrl(url)) {
        return Refuse(std::move(request), url, "only https (or http to this machine) is allowed");
    }
    CURLM* multi = EnsureMulti();
    t.Easy = multi != nullptr ? curl_easy_init() : nullptr;
    if (t.Easy == nullptr) {
        return Refuse(std::move(request), url, "the network library could not start");
    }
    for (const auto& [name, value] : headers) {
        std::string line;
        if (!TryFormatHeader(name, value, line)) {
            return Refuse(std::move(request), url, "a header has an invalid name or value");
        }
        t.Headers = curl_slist_append(t.Headers, line.c_str());
    }

    ConfigureTransfer(t, url, std::move(body), options);
    // Poll finds the request again through this pointer. Moving the unique_ptr is fine because the
    // object itself stays where it is.
    curl_easy_setopt(t.Easy, CURLOPT_PRIVATE, request.get());
    if (curl_multi_add_handle(multi, t.Easy) != CURLM_OK) {
        return Refuse(std::move(request), url, "the transfer could not be queued");
    }
    Net().Active.push_back(request.get());
    return request;
}

void HttpClient::Complete(HttpRequest& request, int curlCode) {
    HttpRequest::Transfer& t = *request.transfer;
    const auto code = static_cast<CURLcode>(curlCode);
    long status = 0;
    curl_easy_getinfo(t.Easy, CURLINFO_RESPONSE_CODE, &status);
    char* effectiveUrl = nullptr;
    curl_easy_getinfo(t.Easy, CURLINFO_EFFECTIVE_URL, &effectiveUrl);
    // Copied now because the URL text belongs to the easy handle, which Dispose frees before the
    // function ends. After redirects this is the final origin, not the one first asked for.
    const std::string origin = OriginForLog(effectiveUrl != nullptr ? effectiveUrl : "");

    request.responseCode = status;
    request.result = ResultOf(code, t.OverCap, status);
    // An error status keeps its body, which often explains the failure; a partial body from a
    // broken transfer is dropped.
    if (request.result == HttpResult::Success || request.result == HttpResult::ProtocolError)
        request.text = std::move(t.Received);
    if (request.result == HttpResult::DataError) request.error = t.OverCap || code == CURLE_FILESIZE_EXCEEDED
                                                                      ? "the answer is larger than allowed"
                                                                      : curl_easy_strerror(code);
    else if (request.result == HttpResult::ConnectionError) request.error = curl_easy_strerror(code);
    else if (request.result == HttpResult::ProtocolError) request.error = "status " + std::to_string(status);

    if (request.result != HttpResult::Success)
        Debug::LogWarningFormat("HTTP {} {}: {} ({})", request.method, origin, HttpResultName(request.result),
                                request.error);
    // Must come last: it frees the transfer that t refers to, and the result set above keeps it
    // from being marked as aborted.
    request.Dispose();
}

// Does whatever work is ready without waiting, then drains the finished transfers. Completing one
// removes its easy handle, which also makes the message invalid, so nothing may read the message
// after Complete.
void HttpClient::Poll() {
    Network& net = Net();
    if (net.Multi == nullptr || net.Active.empty()) return;
    int running = 0;
    curl_multi_perform(net.Multi, &running);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(net.Multi, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        HttpRequest* request = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &request);
        const CURLcode code = message->data.result;   // read before the handle is removed
        if (request != nullptr && request->transfer != nullptr) Complete(*request, code);
    }
}

// Waits for network activity for up to timeoutMs, then polls once; a negative time counts as 0.
// With nothing in flight it skips the wait, which would otherwise last the full time.
void HttpClient::PollWait(int timeoutMs) {
    Network& net = Net();
    if (net.Multi != nullptr && !net.Active.empty()) curl_multi_poll(net.Multi, nullptr, 0, std::max(0, timeoutMs), nullptr);
    Poll();
}

int HttpClient::ActiveCount() { return static_cast<int>(Net().Active.size()); }

std::string HttpClient::OriginForLog(std::string_view url) {
    UrlParts parts;
    if (!ReadUrl(url, parts)) return "(invalid URL)";
    return parts.Scheme + "://" + parts.Host + (parts.Port.empty() ? "" : ":" + parts.Port);
}

bool HttpClient::IsAllowedUrl(std::string_view url) {
    UrlParts parts;
    if (!ReadUrl(url, parts)) return false;
    if (parts.Scheme == "https") return true;
    return parts.Scheme == "http" && IsLoopbackHost(parts.Host);
}

}  // namespace engine
