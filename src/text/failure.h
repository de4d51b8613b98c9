#pragma once

#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>

namespace brannoc {

// Numbers shown where a message names a failure's code. They keep the classic runtime
// numbering so that logs from older installations read the same.
enum class FailureCode : int {
    InvalidArgument = 5,
    Overflow = 6,
    SubscriptOutOfRange = 9,
    DivisionByZero = 11,
    TypeMismatch = 13,
    FileNotFound = 53,
    InputPastEnd = 62,
    PathFileAccess = 75,
    PathNotFound = 76,
    Malformed = 1001,
    TooManyRecords = 1002,
};

// Every failure of the core: a description and a number. A failure of the file system also
// keeps the system's own error, so that a caller can tell a read-only folder from a full disk.
class Failure : public std::runtime_error {
  public:
    Failure(FailureCode code, const std::string& description, std::error_code cause = {})
        : std::runtime_error(description), code_(code), cause_(cause) {}

    FailureCode code() const noexcept { return code_; }
    int number() const noexcept { return static_cast<int>(code_); }
    std::string description() const { return what(); }
    // The system's error behind a file failure; empty for any other failure.
    const std::error_code& cause() const noexcept { return cause_; }
    // What a reading of a page could not find or convert, in a few words ("'Fortress' not
    // found", "'12a' is not a number"); empty for any other failure. The description stays as
    // it was, so that the error log reads the same.
    const std::string& missing() const noexcept { return missing_; }
    Failure& SetMissing(std::string missing) {
        missing_ = std::move(missing);
        return *this;
    }

  private:
    FailureCode code_;
    std::error_code cause_;
    std::string missing_;
};

// A long operation the player stopped. Nothing it would have replaced has been touched.
class Cancelled : public Failure {
  public:
    explicit Cancelled(const std::string& description)
        : Failure(FailureCode::PathFileAccess, description) {}
};

[[noreturn]] void ThrowInvalidArgument(const std::string& detail = {});
[[noreturn]] void ThrowOverflow(const std::string& detail = {});
[[noreturn]] void ThrowTypeMismatch(const std::string& detail = {});

// Description and number of anything thrown: a Failure keeps its own, other exceptions map
// onto the nearest code.
struct FailureInfo {
    std::string description;
    int number = 0;
    // What a page's reading missed (Failure::missing), or else the description.
    std::string missing = {};
};
FailureInfo DescribeCurrentException();

}  // namespace brannoc
