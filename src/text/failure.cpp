#include "text/failure.h"

#include <exception>
#include <filesystem>
#include <new>

namespace brannoc {

namespace {
std::string WithDetail(const char* base, const std::string& detail) {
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
    throw Failure(FailureCode::TypeMismatch, WithDetail("Type mismatch", detail));
}

FailureInfo DescribeCurrentException() {
    try {
        throw;
    } catch (const Failure& failure) {
        return {failure.description(), failure.number()};
    } catch (const std::filesystem::filesystem_error& error) {
        return {std::string("Path/File access error: ") + error.what(),
                static_cast<int>(FailureCode::PathFileAccess)};
    } catch (const std::bad_alloc&) {
        return {"Out of memory", 7};
    } catch (const std::out_of_range& error) {
        return {std::string("Subscript out of range: ") + error.what(),
                static_cast<int>(FailureCode::SubscriptOutOfRange)};
    } catch (const std::exception& error) {
        return {error.what(), static_cast<int>(FailureCode::InvalidArgument)};
    } catch (...) {
        return {"Unknown failure", 0};
    }
}

}  // namespace brannoc
