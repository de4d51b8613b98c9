/*
 * Fetches one web page at a time over a single reused curl easy handle. Get checks the scheme and
 * then loops. In each pass FetchOne resets the handle, sets timeouts, a body size cap, a cancel
 * check and a loopback name mapping, and performs one request without following redirects. A
 * redirect target comes back through location, and Get follows it only on the same server, up to
 * kMaxRedirects times. The handle is created on first use and dropped after a cancel or a transfer
 * error, so the next fetch opens a fresh connection.
 */
#include "net/curl_http_client.h"

#include <curl/curl.h>

#include <mutex>
#include <string_view>

#include "files/file_encoding.h"
#include "text/failure.h"

namespace brannoc {

namespace {

// Sent as the User-Agent of every request.
constexpr const char* kAgent = "vb wininet";
constexpr long kMaxRedirects = 10;

// call_once runs curl_global_init a single time per process, however many clients are made and
// from whichever threads.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The response body, filled by Collect up to limit bytes.
struct Body {
    std::string bytes;
    std::size_t limit = 0;
    bool tooLong = false;
};

// Returning fewer bytes than curl gave makes it stop with a write error; tooLong lets FetchOne
// report the size limit instead. With a limit of 1000 and 900 bytes held, a 200-byte chunk is
// refused whole, not cut to 100.
std::size_t Collect(char* data, std::size_t size, std::size_t count, void* user) {
    auto* body = static_cast<Body*>(user);
    const std::size_t bytes = size * count;
    if (body->bytes.size() + bytes > body->limit) {
        body->tooLong = true;
        return 0;  // ends the transfer
    }
    body->bytes.append(data, bytes);
    return bytes;
}

// Asked by curl at least once a second, and whenever data moves: a non-zero answer aborts.
int StopWhenCancelled(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // The user pointer is the client's cancelled_ flag.
    return static_cast<const std::atomic<bool>*>(user)->load() ? 1 : 0;
}

// Every failure to get a page comes out as this one Failure code, with the address and the reason
// in the message.
[[noreturn]] void Fail(const std::string& address, const std::string& why) {
    throw Failure(FailureCode::PathFileAccess, "Cannot get " + address + ": " + why);
}

struct UrlParts {
    std::string scheme;
    std::string host;
    std::string port;
};

// The scheme, host and port of an address, as curl reads it.
UrlParts PartsOf(const std::string& address) {
    UrlParts parts;
    CURLU* url = curl_url();
    // If curl can't make a URL handle or parse the address, the parts stay empty, and Get then
    // treats the address as not http.
    if (url == nullptr) {
        return parts;
    }
    // The port is asked for with CURLU_DEFAULT_PORT, so an address without one gets its scheme's
    // default.
    if (curl_url_set(url, CURLUPART_URL, address.c_str(), 0) == CURLUE_OK) {
        const auto get = [url](CURLUPart part, std::string& into, unsigned int flags) {
            char* text = nullptr;
            if (curl_url_get(url, part, &text, flags) == CURLUE_OK && text != nullptr) {
                into = text;
            }
            // curl_free accepts null, so text is freed whether or not the get succeeded.
            curl_free(text);
        };
        get(CURLUPART_SCHEME, parts.scheme, 0);
        get(CURLUPART_HOST, parts.host, 0);
        get(CURLUPART_PORT, parts.port, CURLU_DEFAULT_PORT);
    }
    curl_url_cleanup(url);
    return parts;
}

}  // namespace

// Owns the easy handle. curl_easy_init may return null, which FetchOne checks.
struct CurlHttpClient::Connection {
    CURL* handle = nullptr;
    Connection() : handle(curl_easy_init()) {}
    ~Connection() {
        if (handle != nullptr) {
            curl_easy_cleanup(handle);
        }
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
};

CurlHttpClient::CurlHttpClient() : CurlHttpClient(Limits{}) {}

CurlHttpClient::CurlHttpClient(Limits limits) : limits_(limits) {
    GlobalInit();
}

CurlHttpClient::~CurlHttpClient() = default;

// Dropping the handle closes its connection. Only this call clears cancelled_, so after a Cancel
// every fetch fails until it is called.
void CurlHttpClient::CloseConnections() {
    connection_.reset();
    cancelled_ = false;
}

void CurlHttpClient::Cancel() noexcept {
    cancelled_ = true;
}

std::string CurlHttpClient::Get(const std::string& address) {
    // Requests go to the form RequestAddress gives, while error messages name the address as the
    // caller passed it.
    std::string request = RequestAddress(address);
    const UrlParts parts = PartsOf(request);
    if (parts.scheme != "http" && parts.scheme != "https") {
        Fail(address, "not an http address");
    }
    // Redirects are followed here, not by curl, so that one to another server is never asked.
    for (long hop = 0;; ++hop) {
        std::string location;
        std::string body = FetchOne(address, request, location);
        if (location.empty()) {
            return DecodeText(body);
        }
        if (!SameServer(request, location)) {
            Fail(address, "redirected to " + location + ", which is not on the same server");
        }
        // hop 0 is the first request, so 10 redirects are followed and the 11th redirect answer
        // fails.
        if (hop == kMaxRedirects) {
            Fail(address, "more than " + std::to_string(kMaxRedirects) + " redirects");
        }
        request = location;
    }
}

std::string CurlHttpClient::FetchOne(const std::string& address, const std::string& request,
                                     std::string& location) {
    // A cancel made before the request throws at once, without touching the handle.
    if (cancelled_) {
        throw Cancelled("Cannot get " + address + ": cancelled");
    }
    if (!connection_) {
        connection_ = std::make_unique<Connection>();
    }
    CURL* curl = connection_->handle;
    if (curl == nullptr) {
        connection_.reset();
        Fail(address, "no HTTP session");
    }
    // Back to the defaults, keeping the open connection and the name cache.
    curl_easy_reset(curl);

    Body body;
    body.limit = limits_.maxBodyBytes;
    char error[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, request.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, kAgent);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");  // a direct connection, as the game expects
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits_.connect.count()));
    // A transfer slower than one byte per second for limits_.read's count of seconds (curl takes
    // LOW_SPEED_TIME in seconds) aborts, which bounds each wait for data.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, static_cast<long>(limits_.read.count()));
    // limits_.page is converted to milliseconds and bounds the whole transfer.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS,
                     static_cast<long>(std::chrono::milliseconds(limits_.page).count()));
    // Progress reporting must be on for the transfer callback to run at all.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, StopWhenCancelled);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &cancelled_);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);

    // Loopback names are ours to resolve (RFC 6761); the system's resolver may not know them.
    const UrlParts parts = PartsOf(request);
    curl_slist* resolve = nullptr;
    if (IsLoopbackName(parts.host) && !parts.port.empty()) {
        const std::string entry = parts.host + ":" + parts.port + ":127.0.0.1";
        resolve = curl_slist_append(nullptr, entry.c_str());
        curl_easy_setopt(curl, CURLOPT_RESOLVE, resolve);
    }

    const CURLcode result = curl_easy_perform(curl);
    // The list is unset before it is freed, because the handle is reused and would otherwise keep
    // a pointer to freed memory.
    curl_easy_setopt(curl, CURLOPT_RESOLVE, nullptr);
    curl_slist_free_all(resolve);

    // This check comes before the curl result, because a refused chunk also makes curl fail with a
    // write error. The connection is kept in this case.
    if (body.tooLong) {
        Fail(address, "the page is larger than " + std::to_string(body.limit) + " bytes");
    }
    // After a cancel the handle is dropped, since the transfer was cut off in the middle of a
    // response.
    if (result == CURLE_ABORTED_BY_CALLBACK) {
        connection_.reset();
        throw Cancelled("Cannot get " + address + ": cancelled");
    }
    if (result != CURLE_OK) {
        // A read that breaks off is a failure too: the caller would take a part for the page.
        connection_.reset();
        Fail(address, error[0] != '\0' ? error : curl_easy_strerror(result));
    }
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    char* target = nullptr;
    // The redirect's absolute address, as curl would have followed it.
    if (status >= 300 && status < 400 &&
        curl_easy_getinfo(curl, CURLINFO_REDIRECT_URL, &target) == CURLE_OK && target != nullptr) {
        location = target;
    }
    return std::move(body.bytes);
}

}  // namespace brannoc
