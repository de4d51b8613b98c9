/*
 * Turns SIGTERM, SIGHUP and SIGINT into a Qt signal. The handler writes the signal's number as one
 * byte into one end of a socket pair. A socket notifier on the other end wakes the event loop,
 * which reads the bytes and emits endWanted once for each. The handler reaches the pair through a
 * file-level descriptor, which the constructor sets and the destructor clears after putting back
 * the default handlers.
 */
#include "app/end_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDebug>
#include <array>
#include <cerrno>

namespace brannoc::app {

namespace {

constexpr std::array kEndSignals{SIGTERM, SIGHUP, SIGINT};

// Written only by the handler, which may do no more than write(2).
int writeEnd = -1;

void OnEndSignal(int signalNumber) {
    // write may change errno, and the code the signal interrupted may still be about to read it.
    const int savedErrno = errno;
    const auto byte = static_cast<unsigned char>(signalNumber);
    // A full pipe already holds a wish to end: the byte may be lost.
    [[maybe_unused]] const ssize_t written = ::write(writeEnd, &byte, 1);
    errno = savedErrno;
}

}  // namespace

EndSignals::EndSignals() {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds_) != 0) {
        qWarning() << "The end signals can't be caught: no socket pair";
        return;
    }
    ::fcntl(fds_[0], F_SETFL, O_NONBLOCK);
    ::fcntl(fds_[1], F_SETFL, O_NONBLOCK);
    writeEnd = fds_[1];
    notifier_ = new QSocketNotifier(fds_[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &EndSignals::ReadSignal);

    struct sigaction action = {};
    action.sa_handler = OnEndSignal;
    sigemptyset(&action.sa_mask);
    // System calls interrupted by these signals resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    for (const int signalNumber : kEndSignals) {
        ::sigaction(signalNumber, &action, nullptr);
    }
}

EndSignals::~EndSignals() {
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    for (const int signalNumber : kEndSignals) {
        ::sigaction(signalNumber, &action, nullptr);
    }
    writeEnd = -1;
    for (const int fd : fds_) {
        if (fd >= 0) {
            ::close(fd);
        }
    }
}

void EndSignals::ReadSignal() {
    unsigned char byte = 0;
    // Drains every queued byte, so two signals that arrive before the loop wakes give two
    // endWanted.
    while (::read(fds_[0], &byte, 1) == 1) {
        emit endWanted(byte);
    }
}

}  // namespace brannoc::app
