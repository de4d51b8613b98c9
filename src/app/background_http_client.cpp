/*
 * Runs each blocking fetch of the wrapped HttpClient on a worker thread while a local event loop
 * keeps the window handling its events. The page, or the worker's exception rethrown, then comes
 * back on the calling thread. A busy flag, cleared on every exit, turns a second Get asked from a
 * handler during the wait into a Failure.
 */
#include "app/background_http_client.h"

#include <QEventLoop>
#include <QMetaObject>

#include <atomic>
#include <exception>
#include <thread>
#include <utility>

#include "text/failure.h"

namespace brannoc::app {

BackgroundHttpClient::BackgroundHttpClient(std::unique_ptr<brannoc::HttpClient> network)
    : network_(std::move(network)) {}

std::string BackgroundHttpClient::Get(const std::string& address) {
    if (busy_) {
        throw Failure(FailureCode::PathFileAccess,
                      "Cannot get " + address + ": another page is on its way");
    }
    busy_ = true;
    // Clears busy_ on every return or throw, the rethrown worker failure included.
    struct NotBusy {
        bool& busy;
        ~NotBusy() { busy = false; }
    } notBusy{busy_};

    QEventLoop loop;
    std::string page;
    std::exception_ptr failure;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        try {
            page = network_->Get(address);
        } catch (...) {
            failure = std::current_exception();
        }
        done = true;
        // Queued, so the quit reaches the loop on its own thread; one posted before exec starts
        // still ends the loop once exec runs.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    if (!done) {
        // The application is quitting and ended every event loop: the page is not waited for.
        network_->Cancel();
    }
    // Joined even after Cancel, because the worker's lambda refers to the locals of this call.
    worker.join();
    if (failure) {
        std::rethrow_exception(failure);
    }
    return page;
}

void BackgroundHttpClient::CloseConnections() {
    network_->CloseConnections();
}

void BackgroundHttpClient::Cancel() noexcept {
    network_->Cancel();
}

}  // namespace brannoc::app
