/*
 * Throws Failures carrying the classic runtime messages, and turns whatever is being thrown into a
 * description, a number and a short missing text.
 */
#include "text/failure.h"

#include <exception>
#include <filesystem>
#include <new>

namespace brannoc {

namespace {
std::string WithDetail(const char* base, const std::string& detail) {
    // An empty detail leaves the bare message: "Overflow" alone, or "Overflow (x)" with detail x.
    return detail.empty() ? std::string(base) : std::string(base) + " (" + detail + ")";
}
}  // namespace

void ThrowInvalidArgument(const std::string& detail) {
    throw Failure(FailureCode::InvalidArgument,
                  WithDetail("Invalid procedure call or argument", detail));
}

void ThrowOverflow(const std::string& detail) {
    throw Failure(FailureCode::Overflow, WithDetail("Overflow", detail));
}

void ThrowTypeMismatch(const std::string& detail) {
    Failure failure(FailureCode::TypeMismatch, WithDetail("Type mismatch", detail));
    // The detail also becomes the missing text, so that short phrase is reported instead of the
    // whole description.
    throw failure.SetMissing(detail);
}

FailureInfo DescribeCurrentException() {
    try {
        // This must run inside a catch block. The rethrow brings back the exception being handled,
        // and the first handler that fits maps it.
        throw;
    } catch (const Failure& failure) {
        // Failure is caught before std::exception, its base through runtime_error, so it keeps its
        // own number.
        return {failure.description(), failure.number(),
                failure.missing().empty() ? failure.description() : failure.missing()};
    } catch (const std::filesystem::filesystem_error& error) {
        return {std::string("Path/File access error: ") + error.what(),
                static_cast<int>(FailureCode::PathFileAccess),
                std::string("Path/File access error: ") + error.what()};
    } catch (const std::bad_alloc&) {
        return {"Out of memory", 7, "Out of memory"};
    } catch (const std::out_of_range& error) {
        return {std::string("Subscript out of range: ") + error.what(),
                static_cast<int>(FailureCode::SubscriptOutOfRange),
                std::string("Subscript out of range: ") + error.what()};
    } catch (const std::exception& error) {
        // Other standard exceptions count as an invalid argument, and anything that is not a
        // std::exception gets number 0.
        return {error.what(), static_cast<int>(FailureCode::InvalidArgument), error.what()};
    } catch (...) {
        return {"Unknown failure", 0, "Unknown failure"};
    }
}

}  // namespace brannoc
