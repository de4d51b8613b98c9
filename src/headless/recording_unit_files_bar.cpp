/*
 * Records each notice and whether the bar stands shown; Hide only counts, and only Show echoes.
 */
#include "headless/recording_unit_files_bar.h"

namespace brannoc {

void RecordingUnitFilesBar::Show(const UnitFilesNotice& notice) {
    shown.push_back(notice);
    visible = true;
    if (echo_ != nullptr) {
        *echo_ << "[Unit files] " << notice.text << " [" << notice.button << "]\n";
    }
}

void RecordingUnitFilesBar::Hide() {
    ++hidden;
    visible = false;
}

}  // namespace brannoc
