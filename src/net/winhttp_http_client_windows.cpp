#include <windows.h>

#include <winhttp.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "files/file_encoding.h"
#include "net/winhttp_http_client.h"
#include "text/failure.h"

namespace brannoc {

namespace {

constexpr const wchar_t* kAgent = L"vb wininet";
constexpr DWORD kMaxRedirects = 10;

// Every failure reaches the caller under one Failure code, with the address as the caller gave it
// and a reason.
[[noreturn]] void Fail(const std::string& address, const std::string& why) {
    throw Failure(FailureCode::PathFileAccess, "Cannot get " + address + ": " + why);
}

std::wstring Wide(const std::string& utf8) {
    if (utf8.empty()) {
        return {};
    }
    // The first call only measures the UTF-16 length; the second fills a buffer of exactly that
    // size.
    const int size =
        ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(),
                          size);
    return wide;
}

std::string Narrow(const std::wstring& wide) {
    std::string text;
    for (const wchar_t c : wide) {
        // The result serves the loopback test, Location values and failure texts, with each
        // character outside ASCII turned into "?".
        text.push_back(c < 0x80 ? static_cast<char>(c) : '?');  // host names and headers: ASCII
    }
    return text;
}

// Why a WinHTTP call failed, in the words curl would use for the same.
std::string Reason(DWORD error) {
    switch (error) {
        case ERROR_WINHTTP_TIMEOUT:
            return "timed out";
        case ERROR_WINHTTP_CANNOT_CONNECT:
            return "could not connect to the server";
        case ERROR_WINHTTP_CONNECTION_ERROR:
            return "the connection was reset";
        case ERROR_WINHTTP_NAME_NOT_RESOLVED:
            return "could not resolve the host name";
        case ERROR_WINHTTP_INVALID_SERVER_RESPONSE:
            return "the server's answer is not HTTP";
        case ERROR_WINHTTP_REDIRECT_FAILED:
            return "the redirect failed";
        case ERROR_WINHTTP_SECURE_FAILURE:
            return "the secure connection failed";
        default:
            // Codes without their own words are reported by number.
            return "WinHTTP error " + std::to_string(error);
    }
}

// Closes a WinHTTP handle when it goes.
class Handle {
  public:
    explicit Handle(HINTERNET handle = nullptr) : handle_(handle) {}
    ~Handle() {
        if (handle_ != nullptr) {
            ::WinHttpCloseHandle(handle_);
        }
    }
    // Copying is removed so that one handle is never closed by two owners.
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HINTERNET get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }

  private:
    HINTERNET handle_;
};

struct UrlParts {
    std::wstring scheme;
    std::wstring host;
    std::wstring pathAndQuery;
    INTERNET_PORT port = 0;
    bool secure = false;
};

bool Crack(const std::wstring& url, UrlParts& parts) {
    URL_COMPONENTS components{};
    components.dwStructSize = sizeof components;
    // Lengths of -1 make WinHttpCrackUrl point into url itself rather than copy, so the parts are
    // copied out before url goes.
    components.dwSchemeLength = static_cast<DWORD>(-1);
    components.dwHostNameLength = static_cast<DWORD>(-1);
    components.dwUrlPathLength = static_cast<DWORD>(-1);
    components.dwExtraInfoLength = static_cast<DWORD>(-1);
    if (!::WinHttpCrackUrl(url.c_str(), static_cast<DWORD>(url.size()), 0, &components)) {
        return false;
    }
    parts.scheme.assign(components.lpszScheme, components.dwSchemeLength);
    parts.host.assign(components.lpszHostName, components.dwHostNameLength);
    parts.pathAndQuery.assign(components.lpszUrlPath, components.dwUrlPathLength);
    parts.pathAndQuery.append(components.lpszExtraInfo, components.dwExtraInfoLength);
    if (parts.pathAndQuery.empty()) {
        parts.pathAndQuery = L"/";
    }
    parts.port = components.nPort;
    parts.secure = components.nScheme == INTERNET_SCHEME_HTTPS;
    // The parts are filled even for another scheme, but only http and https report success.
    return components.nScheme == INTERNET_SCHEME_HTTP || parts.secure;
}

std::wstring Header(HINTERNET request, DWORD query) {
    DWORD size = 0;
    ::WinHttpQueryHeaders(request, query, WINHTTP_HEADER_NAME_BY_INDEX, WINHTTP_NO_OUTPUT_BUFFER,
                          &size, WINHTTP_NO_HEADER_INDEX);
    // The first query, without a buffer, is expected to fail with ERROR_INSUFFICIENT_BUFFER and
    // give the size in bytes; any other outcome, such as a missing header, gives an empty text.
    if (::GetLastError() != ERROR_INSUFFICIENT_BUFFER || size == 0) {
        return {};
    }
    std::wstring value(size / sizeof(wchar_t), L'\0');
    if (!::WinHttpQueryHeaders(request, query, WINHTTP_HEADER_NAME_BY_INDEX, value.data(), &size,
                               WINHTTP_NO_HEADER_INDEX)) {
        return {};
    }
    // On success, size counts the value without its closing null, so the resize trims that null.
    value.resize(size / sizeof(wchar_t));
    return value;
}

// The address a Location header sends a request at address to.
std::string RedirectTarget(const std::string& address, const std::string& location) {
    const std::size_t schemeEnd = address.find("://");
    const std::size_t pathStart = address.find('/', schemeEnd + 3);
    const std::string origin = address.substr(0, pathStart);
    const std::size_t colon = location.find(':');
    if (colon != std::string::npos && location.find('/') > colon) {
        return RequestAddress(location);  // absolute, whatever its scheme
    }
    if (location.starts_with("//")) {
        return address.substr(0, schemeEnd + 1) + RequestAddress(location);
    }
    if (location.starts_with("/")) {
        return origin + RequestAddress(location);
    }
    std::string path = pathStart == std::string::npos ? "/" : address.substr(pathStart);
    path = path.substr(0, path.find_first_of("?#"));
    return origin + path.substr(0, path.rfind('/') + 1) + RequestAddress(location);
}

}  // namespace

// The WinHTTP session: its pool holds the connections kept alive between pages.
struct WinHttpClient::Session {
    Handle handle;
    explicit Session(const Limits& limits)
        : handle(::WinHttpOpen(kAgent, WINHTTP_ACCESS_TYPE_NO_PROXY, WINHTTP_NO_PROXY_NAME,
                               WINHTTP_NO_PROXY_BYPASS, 0)) {
        if (handle) {
            // WinHttpSetTimeouts takes the resolve, connect, send and receive waits in
            // milliseconds; the connect limit serves the first two and the read limit the last
            // two.
            const int connect = static_cast<int>(limits.connect.count());
            const int read = static_cast<int>(
                std::chrono::duration_cast<std::chrono::milliseconds>(limits.read).count());
            ::WinHttpSetTimeouts(handle.get(), connect, connect, read, read);
        }
    }
};

WinHttpClient::WinHttpClient() : WinHttpClient(Limits{}) {}

WinHttpClient::WinHttpClient(Limits limits) : limits_(limits) {}

WinHttpClient::~WinHttpClient() = default;

void WinHttpClient::CloseConnections() {
    // Dropping the session closes its pooled connections, so the next Get opens a new one; a
    // pending Cancel is cleared as well.
    session_.reset();
    cancelled_ = false;
}

void WinHttpClient::Cancel() noexcept {
    cancelled_ = true;
}

std::string WinHttpClient::Get(const std::string& address) {
    if (cancelled_) {
        // A cancel stays in force for every Get until CloseConnections clears it.
        throw Cancelled("Cannot get " + address + ": cancelled");
    }
    try {
        return Fetch(address);
    } catch (...) {
        // A connection that failed once is not kept: the next page starts afresh.
        session_.reset();
        throw;
    }
}

std::string WinHttpClient::Fetch(const std::string& address) {
    if (!session_) {
        session_ = std::make_unique<Session>(limits_);
    }
    if (!session_->handle) {
        // WinHttpOpen failed; Get's catch discards the empty session, so the next Get tries again.
        Fail(address, "no HTTP session");
    }
    // Redirects are followed here, not by WinHTTP, so that one to another server or scheme
    // (file:, ftp:) is a failure on every Windows and under Wine alike.
    std::string current = RequestAddress(address);
    // hop counts the redirects taken: up to kMaxRedirects (10) are followed, and an eleventh
    // fails, after the same-server check.
    for (DWORD hop = 0;; ++hop) {
        std::string location;
        // address is passed along only for failure messages; current is the address actually asked
        // for.
        std::string body = FetchOne(address, current, location);
        if (location.empty()) {
            // A 3xx answer without a Location header also ends here, and its body is taken as the
            // page.
            return DecodeText(body);
        }
        const std::string target = RedirectTarget(current, location);
        if (!SameServer(current, target)) {
            Fail(address, "redirected to " + target + ", which is not on the same server");
        }
        if (hop == kMaxRedirects) {
            Fail(address, "more than " + std::to_string(kMaxRedirects) + " redirects");
        }
        current = target;
    }
}

std::string WinHttpClient::FetchOne(const std::string& address, const std::string& request,
                                    std::string& location) {
    UrlParts parts;
    if (!Crack(Wide(request), parts)) {
        // When request is still the caller's own address, that address itself is not http or
        // https; otherwise a redirect led there.
        Fail(address, request == RequestAddress(address) ? "not an http address"
                                                         : "redirected to " + request);
    }
    // Loopback names are ours to resolve (RFC 6761); the system's resolver may not know them.
    const bool loopback = IsLoopbackName(Narrow(parts.host));
    // The connect handle lives only for this request; the session handle is what outlives it.
    const Handle connection(::WinHttpConnect(
        session_->handle.get(), loopback ? L"127.0.0.1" : parts.host.c_str(), parts.port, 0));
    if (!connection) {
        Fail(address, Reason(::GetLastError()));
    }
    const Handle call(::WinHttpOpenRequest(
        connection.get(), L"GET", parts.pathAndQuery.c_str(), nullptr, WINHTTP_NO_REFERER,
        WINHTTP_DEFAULT_ACCEPT_TYPES, parts.secure ? WINHTTP_FLAG_SECURE : 0));
    if (!call) {
        Fail(address, Reason(::GetLastError()));
    }
    // The waits again on the request: the wait for the answer's headers has a limit of its own.
    const int connectWait = static_cast<int>(limits_.connect.count());
    const int readWait = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(limits_.read).count());
    ::WinHttpSetTimeouts(call.get(), connectWait, connectWait, readWait, readWait);
    DWORD headersWait = static_cast<DWORD>(readWait);
    ::WinHttpSetOption(call.get(), WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, &headersWait,
                       sizeof headersWait);
    // Both the redirect policy and the disabled feature are set, so WinHTTP hands every 3xx back
    // unfollowed and Fetch does the following.
    DWORD never = WINHTTP_OPTION_REDIRECT_POLICY_NEVER;
    ::WinHttpSetOption(call.get(), WINHTTP_OPTION_REDIRECT_POLICY, &never, sizeof never);
    DWORD noRedirects = WINHTTP_DISABLE_REDIRECTS;
    ::WinHttpSetOption(call.get(), WINHTTP_OPTION_DISABLE_FEATURE, &noRedirects,
                       sizeof noRedirects);
    if (loopback) {
        // The port is always written, as in "Host: guild.localhost:80", because the connection
        // itself goes to 127.0.0.1.
        const std::wstring host = L"Host: " + parts.host + L":" + std::to_wstring(parts.port);
        ::WinHttpAddRequestHeaders(call.get(), host.c_str(), static_cast<DWORD>(-1L),
                                   WINHTTP_ADDREQ_FLAG_ADD | WINHTTP_ADDREQ_FLAG_REPLACE);
    }
    if (!::WinHttpSendRequest(call.get(), WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA,
                              0, 0, 0) ||
        !::WinHttpReceiveResponse(call.get(), nullptr)) {
        Fail(address, Reason(::GetLastError()));
    }

    DWORD status = 0;
    DWORD statusSize = sizeof status;
    ::WinHttpQueryHeaders(call.get(), WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                          WINHTTP_HEADER_NAME_BY_INDEX, &status, &statusSize,
                          WINHTTP_NO_HEADER_INDEX);
    // Only a 3xx status looks for a Location; any other status, error pages among them, returns
    // its body as the page. If the status query fails, status stays 0 and no redirect is seen.
    if (status >= 300 && status < 400) {
        location = Narrow(Header(call.get(), WINHTTP_QUERY_LOCATION));
    }

    // Each read waits at most the read limit, so the page limit and a cancelling are looked at
    // between reads.
    const auto deadline = std::chrono::steady_clock::now() + limits_.page;
    std::string body;
    for (;;) {
        if (cancelled_) {
            throw Cancelled("Cannot get " + address + ": cancelled");
        }
        if (std::chrono::steady_clock::now() > deadline) {
            Fail(address,
                 "the page took longer than " + std::to_string(limits_.page.count()) + " seconds");
        }
        // Asked first how much has arrived, so that a read takes what is there rather than
        // waiting for a full buffer of a page that trickles in.
        DWORD available = 0;
        if (!::WinHttpQueryDataAvailable(call.get(), &available)) {
            Fail(address, Reason(::GetLastError()));
        }
        char buffer[16384];
        DWORD got = 0;
        // With nothing reported yet, one byte is asked for, so the read waits up to the read
        // limit; otherwise it takes at most the 16384-byte buffer.
        const DWORD wanted = std::min<DWORD>(std::max<DWORD>(available, 1), sizeof buffer);
        if (!::WinHttpReadData(call.get(), buffer, wanted, &got)) {
            // A read that breaks off is a failure too: the caller would take a part for the page.
            Fail(address, Reason(::GetLastError()));
        }
        if (got == 0) {
            // A read of zero bytes is the end of the body.
            break;
        }
        // Checked before appending, so the body never grows past maxBodyBytes.
        if (body.size() + got > limits_.maxBodyBytes) {
            Fail(address,
                 "the page is larger than " + std::to_string(limits_.maxBodyBytes) + " bytes");
        }
        body.append(buffer, got);
    }
    // WinHTTP ends a body cut short like a whole one; the announced length tells them apart.
    const std::wstring announced = Header(call.get(), WINHTTP_QUERY_CONTENT_LENGTH);
    // Example: an announced length of 1000 with 600 bytes read fails as cut short after 600 of
    // 1000 bytes. Without a Content-Length header the check is skipped.
    if (!announced.empty() && std::stoull(announced) != body.size()) {
        Fail(address, "the page was cut short after " + std::to_string(body.size()) + " of " +
                          Narrow(announced) + " bytes");
    }
    return body;
}

}  // namespace brannoc
