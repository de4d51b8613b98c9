#pragma once

#include <cstdint>
#include <string>

namespace brannoc {

// HTTP GET of a page body. Throws a Failure, whose text names the address and the reason, when
// the page can't be fetched whole; an error page the server sent with its body is a page.
class HttpClient {
  public:
    virtual ~HttpClient() = default;
    virtual std::string Get(const std::string& address) = 0;
    // Ends the connections kept alive between the pages of one long operation, and with it a
    // cancelling. Never throws.
    virtual void CloseConnections() {}
    // Stops the long operation under way: the Get running now, on any thread, and every later
    // one until CloseConnections, throw Cancelled. Never throws; safe from any thread.
    virtual void Cancel() noexcept {}
};

// Opens things in windows of their own, never through a command line. Both throw a Failure
// (File not found) when nothing could be opened.
class DesktopShell {
  public:
    virtual ~DesktopShell() = default;
    virtual void OpenFolder(const std::string& path) = 0;
    virtual void OpenExternalAddress(const std::string& address) = 0;
    // Whether the desktop has a program that opens folders (a file manager).
    virtual bool CanOpenFolders() const { return true; }
    // Puts text on the desktop's clipboard.
    virtual void CopyToClipboard(const std::string& text) = 0;
};

// A broken-down local date and time.
struct LocalDateTime {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;   // 0..23
    int minute = 0;
    int second = 0;
};

// The time, replaceable in tests. Never throws.
class Clock {
  public:
    virtual ~Clock() = default;
    // Seconds since the epoch; local date and time of any such moment.
    virtual std::int64_t Now() const = 0;
    virtual LocalDateTime ToLocal(std::int64_t secondsSinceEpoch) const = 0;
};

// Lets the window handle its pending events from inside a long operation. Never throws: the
// handlers it runs deal with their own failures.
class EventPump {
  public:
    virtual ~EventPump() = default;
    virtual void ProcessPendingEvents() = 0;
};

// The visible state of the main window that the core changes. Never throws.
class WindowView {
  public:
    virtual ~WindowView() = default;
    virtual void SetBackColor(int red, int green, int blue) = 0;
    virtual void SetProgStatus(const std::string& text) = 0;  // lblProgStatus
    virtual void SetStatus(const std::string& text) = 0;      // lblStatus
    // How far a long operation has come: done of total steps; a total of 0 hides the bar.
    virtual void SetProgress(int done, int total) {
        static_cast<void>(done);
        static_cast<void>(total);
    }
    // A bar at the top of the window that says why records are kept unwritten, until
    // HideRecordsProblem: once everything kept is written.
    virtual void ShowRecordsProblem(const std::string& text) { static_cast<void>(text); }
    virtual void HideRecordsProblem() {}
};

}  // namespace brannoc
