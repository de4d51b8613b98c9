#pragma once

#include <ostream>
#include <vector>

#include "platform/unit_files_bar.h"

namespace brannoc {

// The unit files bar of a headless run: each notice shown is recorded and, with an echo stream,
// written as one line "[Unit files] TEXT [BUTTON]". Nobody clicks its button: a run downloads
// with its command (--command mnuGetUnits).
class RecordingUnitFilesBar : public UnitFilesBar {
  public:
    explicit RecordingUnitFilesBar(std::ostream* echo = nullptr) : echo_(echo) {}

    void Show(const UnitFilesNotice& notice) override;
    void Hide() override;

    std::vector<UnitFilesNotice> shown;
    int hidden = 0;
    bool visible = false;

  private:
    std::ostream* echo_;
};

}  // namespace brannoc
