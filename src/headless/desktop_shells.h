#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "platform/services.h"

namespace brannoc {

// Opens nothing; with an echo stream, says what a window would have opened.
class HeadlessShell : public DesktopShell {
  public:
    explicit HeadlessShell(std::ostream* echo = nullptr) : echo_(echo) {}
    void OpenFolder(const std::string& path) override;
    void OpenExternalAddress(const std::string& address) override;
    void CopyToClipboard(const std::string& text) override;

  private:
    std::ostream* echo_;
};

// Records what it was asked to open.
class RecordingShell : public DesktopShell {
  public:
    void OpenFolder(const std::string& path) override { openedFolders.push_back(path); }
    // Throws the Failure of a desktop without a browser when addressesFail.
    void OpenExternalAddress(const std::string& address) override;
    void CopyToClipboard(const std::string& text) override { clipboard = text; }
    bool CanOpenFolders() const override { return fileManager; }
    bool fileManager = true;
    std::vector<std::string> openedFolders;
    std::string clipboard;
    std::vector<std::string> openedAddresses;
    bool addressesFail = false;
};

}  // namespace brannoc
