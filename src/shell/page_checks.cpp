/*
 * Keeps this run's record, per feature, of where it was added to a page and where it failed. It
 * decides what a failure tells in the status line: the first failure of the run, then once more
 * when a feature that had worked fails kFailuresOfChangedPage times in a row. A failure may leave
 * a copy of the page in the program folder, and every outcome goes to a bounded list of recent
 * results.
 */
#include "shell/page_checks.h"

#include <utility>

#include "files/record_keeper.h"
#include "shell/loaded_page.h"
#include "shell/session_state.h"

namespace brannoc {

namespace {

struct FeatureWords {
    std::string_view name;
    std::string_view slug;
};

// Indexed by the PageFeature's value through IndexOf, so the order must follow the enum's.
constexpr std::array<FeatureWords, kPageFeatureCount> kWords = {{
    {"the main menu box", "main-menu-box"},
    {"the power breakdown", "power-breakdown"},
    {"the recruiting notes", "recruiting-notes"},
    {"the hero forecast", "hero-forecast"},
    {"the item shares", "item-shares"},
    {"the battle annotations", "battle-annotations"},
    {"the archive", "archive"},
    {"the login filling", "login-filling"},
}};

// Enough for the pages of one check of a folder to be read back; the window needs none.
constexpr std::size_t kRecentResults = 256;

std::size_t IndexOf(PageFeature feature) {
    return static_cast<std::size_t>(feature);
}

// The page as it was handled, kept beside the data folder's other pages under a name of the
// feature's own: nothing of the page's address or text becomes part of a path.
std::string KeepFailingCopy(SessionState& session, PageFeature feature, const LoadedPage& page) {
    // An empty name means no copy, as the view reads it: either copies are switched off or the
    // write failed.
    if (!session.settings.features.PageCopies) {
        return {};
    }
    // There is one name per feature, so each failure overwrites the copy left by that feature's
    // previous one.
    const std::string file = "PageCheck-" + std::string(FeatureSlug(feature)) + ".htm";
    Record copy{session.ProgramFolder + file, page.text};
    copy.pageCopy = true;
    try {
        WriteRecord(nullptr, std::move(copy));
    } catch (...) {
        return {};
    }
    return file;
}

}  // namespace

std::string_view FeatureName(PageFeature feature) {
    return kWords[IndexOf(feature)].name;
}

std::string_view FeatureSlug(PageFeature feature) {
    return kWords[IndexOf(feature)].slug;
}

void PageChecks::Worked(PageFeature feature, PageSeen page) {
    FeatureCheck& check = checks_[IndexOf(feature)];
    Remember({feature, page.address, true, {}});
    // A success clears the row count and lets the change be told again, but failureTold stays set.
    // After work, fail, work, the next failures say nothing until the third in a row, which tells
    // PageChanged. lastFailure is kept for the view.
    check.lastWorked = std::move(page);
    check.failuresInRow = 0;
    check.changeTold = false;
}

PageChecks::Tell PageChecks::Failed(PageFeature feature, FeatureFailure failure) {
    FeatureCheck& check = checks_[IndexOf(feature)];
    Remember({feature, failure.page.address, false, failure.missing});
    check.lastFailure = std::move(failure);
    ++check.failuresInRow;
    if (!check.failureTold) {
        check.failureTold = true;
        return Tell::FirstFailure;
    }
    // This needs lastWorked, so a feature that never worked never tells PageChanged.
    if (PageMayHaveChanged(feature) && !check.changeTold) {
        check.changeTold = true;
        return Tell::PageChanged;
    }
    return Tell::Nothing;
}

const FeatureCheck& PageChecks::Of(PageFeature feature) const {
    return checks_[IndexOf(feature)];
}

bool PageChecks::PageMayHaveChanged(PageFeature feature) const {
    const FeatureCheck& check = Of(feature);
    return check.lastWorked.has_value() && check.failuresInRow >= kFailuresOfChangedPage;
}

bool PageChecks::AnyFailure() const {
    for (const FeatureCheck& check : checks_) {
        if (check.lastFailure) {
            return true;
        }
    }
    return false;
}

void PageChecks::Remember(PageCheckResult result) {
    // The oldest result is dropped at 256, but resultCount_ still counts all, so a reader can tell
    // how many fell out.
    if (recent_.size() == kRecentResults) {
        recent_.pop_front();
    }
    recent_.push_back(std::move(result));
    ++resultCount_;
}

std::string PageCheckStatusLine(PageFeature feature, const FeatureFailure& failure,
                                PageChecks::Tell tell) {
    std::string line =
        failure.page.pageName + ": " + std::string(FeatureName(feature)) + " could not be added";
    if (tell == PageChecks::Tell::PageChanged) {
        // The changed-page line leaves out what was missed.
        line += " " + std::to_string(kFailuresOfChangedPage) +
                " times in a row: the game's page may have changed";
    } else {
        line += ": " + failure.missing;
    }
    return line + ". See Page Checks.";
}

void PageFeatureWorked(SessionState& session, PageFeature feature, const LoadedPage& page,
                       std::string_view pageName) {
    session.pageChecks.Worked(feature,
                              {session.platform.clock.Now(), std::string(pageName), page.address});
}

void PageFeatureFailed(SessionState& session, PageFeature feature, const LoadedPage& page,
                       std::string_view pageName, const std::string& missing) {
    try {
        // The copy is kept first, so the recorded failure carries its file name.
        FeatureFailure failure{{session.platform.clock.Now(), std::string(pageName), page.address},
                               missing,
                               KeepFailingCopy(session, feature, page)};
        const PageChecks::Tell tell = session.pageChecks.Failed(feature, std::move(failure));
        if (tell != PageChecks::Tell::Nothing) {
            // Read back from the checks, because failure was moved into them.
            session.platform.window.SetStatus(
                PageCheckStatusLine(feature, *session.pageChecks.Of(feature).lastFailure, tell));
        }
    } catch (...) {
        // Only memory can run out here; the page itself is handled either way.
    }
}

}  // namespace brannoc
