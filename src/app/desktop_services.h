#pragma once

#include "platform/services.h"
#include "platform/settings_store.h"

namespace brannoc::app {

// Folders and external addresses open in the desktop's own file manager and browser.
class QtDesktopShell : public brannoc::DesktopShell {
  public:
    void OpenFolder(const std::string& path) override;
    void OpenExternalAddress(const std::string& address) override;
    void CopyToClipboard(const std::string& text) override;
    // A program is registered for folders (xdg-mime's answer for inode/directory).
    bool CanOpenFolders() const override;
};

// Lets the window handle its pending events from inside a long operation.
class QtEventPump : public brannoc::EventPump {
  public:
    void ProcessPendingEvents() override;
};

}  // namespace brannoc::app
