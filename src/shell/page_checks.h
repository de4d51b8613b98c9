#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace brannoc {

struct SessionState;
struct LoadedPage;

// What Brannoc adds to the game's pages, one feature per switch that changes pages.
enum class PageFeature {
    MainMenuBox,
    PowerBreakdown,
    RecruitingNotes,
    HeroForecast,
    ItemShares,
    BattleAnnotations,
    Archive,
    LoginFilling,
};
inline constexpr std::size_t kPageFeatureCount = 8;

// "the power breakdown": how the player knows the feature.
std::string_view FeatureName(PageFeature feature);
// "power-breakdown": the feature in a file name.
std::string_view FeatureSlug(PageFeature feature);

// One page a feature was tried on: when, the page's name as the player knows it ("Status
// report") and its address.
struct PageSeen {
    std::int64_t moment = 0;
    std::string pageName;
    std::string address;
};

// A feature that could not be added: where, what the reading missed ("'Fortress' not found")
// and the file name of the copy of the page in the data folder (empty when none was kept).
struct FeatureFailure {
    PageSeen page;
    std::string missing;
    std::string copyFile;
};

// What this run knows of one feature.
struct FeatureCheck {
    std::optional<PageSeen> lastWorked;
    std::optional<FeatureFailure> lastFailure;
    int failuresInRow = 0;
    bool failureTold = false;
    bool changeTold = false;
};

// The outcome of one feature on one page, for a reader that walks the pages.
struct PageCheckResult {
    PageFeature feature = PageFeature::MainMenuBox;
    std::string address;
    bool added = false;
    std::string missing;
};

// Failures in a row after which a feature that worked before is taken for a changed page.
inline constexpr int kFailuresOfChangedPage = 3;

// Whether each feature was added to the pages of this run, and what it missed where it wasn't.
class PageChecks {
  public:
    // What a failure is to tell in the status line.
    enum class Tell { Nothing, FirstFailure, PageChanged };

    void Worked(PageFeature feature, PageSeen page);
    Tell Failed(PageFeature feature, FeatureFailure failure);

    const FeatureCheck& Of(PageFeature feature) const;
    // Whether the feature fails on the page in view, three times in a row after it worked.
    bool PageMayHaveChanged(PageFeature feature) const;
    bool AnyFailure() const;
    // The latest outcomes, oldest first; a bounded few.
    const std::deque<PageCheckResult>& Recent() const { return recent_; }
    // How many outcomes there were in all.
    std::size_t ResultCount() const { return resultCount_; }

  private:
    void Remember(PageCheckResult result);

    std::array<FeatureCheck, kPageFeatureCount> checks_{};
    std::deque<PageCheckResult> recent_;
    std::size_t resultCount_ = 0;
};

// The status line of a failure that is to be told: "Status report: the power breakdown could
// not be added: 'Fortress' not found. See Page Checks."
std::string PageCheckStatusLine(PageFeature feature, const FeatureFailure& failure,
                                PageChecks::Tell tell);

// The feature worked on the page.
void PageFeatureWorked(SessionState& session, PageFeature feature, const LoadedPage& page,
                       std::string_view pageName);

// The feature could not be added to the page: kept in the checks with a copy of the page (as
// the page copies are kept, never with a filled-in login), and told in the status line the
// first time this run, and again when the page seems to have changed. Never throws.
void PageFeatureFailed(SessionState& session, PageFeature feature, const LoadedPage& page,
                       std::string_view pageName, const std::string& missing);

}  // namespace brannoc
