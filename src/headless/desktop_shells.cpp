/*
 * Implements shells that open nothing. HeadlessShell writes one line per request to its echo
 * stream, and only when it was given one. RecordingShell keeps each address it is asked to open,
 * unless addressesFail makes it throw instead.
 */
#include "headless/desktop_shells.h"

#include <ostream>

#include "text/failure.h"

namespace brannoc {

void HeadlessShell::OpenFolder(const std::string& path) {
    if (echo_ != nullptr) {
        *echo_ << "[shell] open folder " << path << "\n";
    }
}

void HeadlessShell::OpenExternalAddress(const std::string& address) {
    if (echo_ != nullptr) {
        *echo_ << "[shell] open address " << address << "\n";
    }
}

void HeadlessShell::CopyToClipboard(const std::string& text) {
    if (echo_ != nullptr) {
        *echo_ << "[clipboard] " << text << "\n";
    }
}

void RecordingShell::OpenExternalAddress(const std::string& address) {
    if (addressesFail) {
        throw Failure(FailureCode::FileNotFound, "Cannot open " + address);
    }
    openedAddresses.push_back(address);
}

}  // namespace brannoc
