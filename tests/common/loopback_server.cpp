#include "common/loopback_server.h"

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#include <cctype>
#include <stdexcept>

namespace brannoc::testing {

namespace {

#ifdef _WIN32
using Socket = SOCKET;
using Length = int;
void CloseSocket(Socket socket) {
    ::closesocket(socket);
}
// Winsock wants its start-up once per process.
void StartSockets() {
    // The static local is initialised once, on first call, even when several threads call at once;
    // a failed start-up is not reported here.
    static const bool started = [] {
        WSADATA data;
        return ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    static_cast<void>(started);
}
#else
using Socket = int;
using Length = socklen_t;
void CloseSocket(Socket socket) {
    ::close(socket);
}
void StartSockets() {}
#endif

Socket ToSocket(std::intptr_t value) {
    return static_cast<Socket>(value);
}

// Whether the socket has something to read within 50 ms.
bool Readable(Socket socket) {
    fd_set set;
    FD_ZERO(&set);
    FD_SET(socket, &set);
    timeval wait{0, 50000};
    // select takes the highest descriptor plus one, and Winsock ignores that argument. The 50 ms
    // timeout lets callers' loops return often to check stopping_.
    return ::select(static_cast<int>(socket) + 1, &set, nullptr, nullptr, &wait) > 0;
}

// A socket listening on 127.0.0.1 at a port of the system's choosing; its port in port.
Socket Listen(int& port) {
    StartSockets();
    // The address stays zero apart from family and host, so port 0 lets the system choose a port,
    // and getsockname then reads the chosen port back. Any failure closes the socket and throws.
    const Socket listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    Length length = sizeof address;
    if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener, 8) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        CloseSocket(listener);
        throw std::runtime_error("cannot listen on 127.0.0.1");
    }
    port = ntohs(address.sin_port);
    return listener;
}

// Only lines after a CRLF are checked, so the request line never matches. The name is compared
// case-insensitively and must be followed directly by a colon, and a missing header gives an empty
// string. Example: from "GET / HTTP/1.1\r\nhost:  a:1\r\n" the name "Host" gives "a:1".
std::string HeaderValue(const std::string& head, const std::string& name) {
    std::size_t at = 0;
    while ((at = head.find("\r\n", at)) != std::string::npos) {
        at += 2;
        if (head.size() - at > name.size() && head[at + name.size()] == ':') {
            bool same = true;
            for (std::size_t i = 0; i < name.size() && same; ++i) {
                same = std::tolower(static_cast<unsigned char>(head[at + i])) ==
                       std::tolower(static_cast<unsigned char>(name[i]));
            }
            if (same) {
                std::size_t start = at + name.size() + 1;
                while (start < head.size() && head[start] == ' ') {
                    ++start;
                }
                return head.substr(start, head.find("\r\n", start) - start);
            }
        }
    }
    return {};
}

}  // namespace

// The reason phrase is always "Answer". Each extra header must end in CRLF, because the blank line
// follows it directly. Example: status 200 with body "hi" gives "HTTP/1.1 200
// Answer\r\nContent-Type: text/html\r\nContent-Length: 2\r\n\r\nhi".
LoopbackReply HttpAnswer(int status, const std::string& body, const std::string& extraHeaders) {
    LoopbackReply reply;
    reply.bytes = "HTTP/1.1 " + std::to_string(status) + " Answer\r\nContent-Type: text/html\r\n" +
                  "Content-Length: " + std::to_string(body.size()) + "\r\n" + extraHeaders +
                  "\r\n" + body;
    return reply;
}

LoopbackServer::LoopbackServer(Handler handler) : handler_(std::move(handler)) {
    // port_ is set by Listen before the acceptor starts, so Address works as soon as construction
    // ends.
    listener_ = static_cast<std::intptr_t>(Listen(port_));
    acceptor_ = std::thread([this] { AcceptLoop(); });
}

LoopbackServer::~LoopbackServer() {
    // The acceptor is joined before the listener closes, so no connection thread is added after
    // that point. Connection threads see the flag within one of their waits and finish.
    stopping_ = true;
    acceptor_.join();
    CloseSocket(ToSocket(listener_));
    const std::lock_guard lock(mutex_);
    for (std::thread& connection : connections_) {
        connection.join();
    }
}

std::string LoopbackServer::Address(const std::string& path, const std::string& host) const {
    return "http://" + host + ":" + std::to_string(port_) + path;
}

// The socket is closed right after binding, so the returned port has nothing listening on it,
// unless the system hands the port out again.
int LoopbackServer::ClosedPort() {
    int port = 0;
    CloseSocket(Listen(port));
    return port;
}

void LoopbackServer::AcceptLoop() {
    const Socket listener = ToSocket(listener_);
    while (!stopping_) {
        // accept is only called after select reports the listener readable, so the loop never
        // blocks for long and rechecks stopping_ every 50 ms.
        if (!Readable(listener)) {
            continue;
        }
        sockaddr_in peer{};
        Length length = sizeof peer;
        const Socket client = ::accept(listener, reinterpret_cast<sockaddr*>(&peer), &length);
        if (client == static_cast<Socket>(-1)) {
            continue;
        }
        const int remotePort = ntohs(peer.sin_port);
        const std::lock_guard lock(mutex_);
        // Each connection thread gets the client's port, which the handler sees as
        // request.remotePort.
        connections_.emplace_back(
            [this, client, remotePort] { Serve(static_cast<std::intptr_t>(client), remotePort); });
    }
}

// Sleeps in 10 ms steps and returns false as soon as stopping_ is set, so a long delay cannot hold
// up the destructor. A zero delay returns true at once unless the server is stopping.
bool LoopbackServer::Wait(std::chrono::milliseconds delay) {
    const auto end = std::chrono::steady_clock::now() + delay;
    while (std::chrono::steady_clock::now() < end) {
        if (stopping_) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return !stopping_;
}

void LoopbackServer::Serve(std::intptr_t handle, int remotePort) {
    const Socket client = ToSocket(handle);
    std::string pending;
    bool open = true;
    while (open && !stopping_) {
        // Bytes are read until a blank line ends a request head. Request bodies are not read, and
        // bytes past the head stay in pending for the next request.
        const std::size_t end = pending.find("\r\n\r\n");
        if (end == std::string::npos) {
            if (!Readable(client)) {
                continue;
            }
            char buffer[4096];
            const auto got = ::recv(client, buffer, sizeof buffer, 0);
            if (got <= 0) {
                break;
            }
            pending.append(buffer, static_cast<std::size_t>(got));
            continue;
        }
        // The head keeps its final CRLF, so HeaderValue still finds the end of the last header
        // line. The erase also drops the blank line.
        const std::string head = pending.substr(0, end + 2);
        pending.erase(0, end + 4);
        LoopbackRequest request;
        // The target is the text between the first two spaces of the request line; for example,
        // "GET /a?b HTTP/1.1" gives "/a?b".
        const std::size_t targetStart = head.find(' ') + 1;
        request.target = head.substr(targetStart, head.find(' ', targetStart) - targetStart);
        request.host = HeaderValue(head, "Host");
        request.remotePort = remotePort;
        const LoopbackReply reply = handler_(request);
        if (!Wait(reply.delay)) {
            break;
        }
        const std::size_t blankLine = reply.bytes.find("\r\n\r\n");
        // With a trickle, the headers go out at once and the body one byte per trickle wait.
        // Without a trickle, or when the reply has no blank line, headEnd is the whole reply and
        // everything is sent without waits.
        const std::size_t headEnd = reply.trickle.count() > 0 && blankLine != std::string::npos
                                        ? blankLine + 4
                                        : reply.bytes.size();
        std::size_t sent = 0;
        bool gone = false;
        while (sent < reply.bytes.size() && !gone) {
            // Before headEnd, each send asks for all that is left of the head part, so a partial
            // send just loops. A failed send marks the connection gone.
            const std::size_t chunk = sent < headEnd ? headEnd - sent : 1;
            if (sent >= headEnd && !Wait(reply.trickle)) {
                break;
            }
            const auto wrote =
                ::send(client, reply.bytes.data() + sent, static_cast<int>(chunk), 0);
            gone = wrote <= 0;
            sent += gone ? 0 : static_cast<std::size_t>(wrote);
        }
        if (gone) {
            break;
        }
        // A reply with close set ends the connection; otherwise the loop waits for the next
        // request on the same connection.
        open = !reply.close;
    }
    CloseSocket(client);
}

}  // namespace brannoc::testing
