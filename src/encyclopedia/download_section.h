#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "platform/dialogs.h"
#include "platform/services.h"

namespace brannoc {

// What a section download needs: the pages' base address, the folder the files go to, the
// network, the "Page Unreachable" box, the window's pending events and its progress display.
struct EncyclopediaContext {
    const std::string& EncyclopediaBaseUrl;
    const std::string& ProgramFolder;
    HttpClient& http;
    Dialogs& dialogs;
    EventPump& events;
    WindowView& window;
};

// The settings of one encyclopedia command.
struct SectionSettings {
    std::string caption;    // the command as the progress text names it: "Get Units"
    std::string indexPage;  // "en_unit.html"
    std::string groupFind;
    std::string groupStop;
    // Two-level sections: one file per group, named by the group's link text + fileSuffix.
    bool twoLevel = true;
    std::string fileSuffix;
    std::function<std::string(const std::string& groupText)> entryListFind;
    std::string entryListStop;
    bool leaveOutLastEntry = false;
    // The one-level section: the entries stand on the index page and go to this one file.
    std::string fileName;
    std::string pageStop;
};

// "Get Units", "Get Spells", "Get Items", "Get Heros" and "Get Buildings".
SectionSettings UnitSection();
SectionSettings SpellSection();
SectionSettings ItemSection();
SectionSettings HeroSection();
SectionSettings BuildingSection();

// The most files one section writes: its index names one per group (the game's largest
// section has six). An index naming more fails as a page that can't be had, before any group
// page is asked for.
inline constexpr std::size_t kMaxSectionFiles = 2000;

// Walks a section: the index page, each group page and each entry page, and writes one record
// per entry page into the section's files in the program's folder. Every file is built beside
// its old one, and all take their places only when every page of the walk arrived whole. A
// page that can't be had whole (or an index or group page that is empty) stops the walk: the
// temporaries are removed, the status line and one "Page Unreachable" box name the page and
// the reason, and the result is false. A walk the player cancelled (the network's Cancelled)
// ends the same way without the box. An HTTP error page with its body is a page. The
// window's pending events run after every page. A failure to write a file passes to the
// caller, and no file is replaced then either. First, the ".part" files that an earlier walk of
// any section left in the folder (the program was killed meanwhile) are removed.
bool DownloadSection(const EncyclopediaContext& context, const SectionSettings& settings);

}  // namespace brannoc
