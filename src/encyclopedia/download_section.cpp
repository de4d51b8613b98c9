#include "encyclopedia/download_section.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "encyclopedia/encyclopedia_fetch.h"
#include "files/path_text.h"
#include "files/text_file.h"
#include "text/failure.h"

namespace brannoc {

namespace {

constexpr const char* kPageUnreachable = "Page Unreachable";
constexpr std::string_view kPartEnd = ".part";

// Whether a file of the folder is one a section walk builds: a section file's name and ".part".
bool IsSectionPart(const std::string& name) {
    if (!name.ends_with(kPartEnd)) {
        return false;
    }
    const std::string_view file = std::string_view(name).substr(0, name.size() - kPartEnd.size());
    for (const SectionSettings& section :
         {UnitSection(), SpellSection(), ItemSection(), HeroSection(), BuildingSection()}) {
        if (section.twoLevel ? file.ends_with(section.fileSuffix) : file == section.fileName) {
            return true;
        }
    }
    return false;
}

// Removes what a walk that never ended left behind; a file that can't be removed stays.
void RemoveLeftoverParts(const std::string& folder) {
    std::error_code ec;
    std::filesystem::directory_iterator entries(NativePath(folder), ec);
    std::vector<std::filesystem::path> leftovers;
    for (; !ec && entries != std::filesystem::directory_iterator(); entries.increment(ec)) {
        const std::filesystem::file_status status = entries->symlink_status(ec);
        if (!ec && !std::filesystem::is_directory(status) &&
            IsSectionPart(PathText(entries->path().filename()))) {
            leftovers.push_back(entries->path());
        }
    }
    for (const std::filesystem::path& leftover : leftovers) {
        std::filesystem::remove(leftover, ec);
    }
}

// A section file being built beside the file it replaces. It takes the old file's place only
// when Commit is called; otherwise it is removed, and the old file stays as it was. Its name is
// the file's name and ".part", so a name too long for the folder fails before any commit.
class SectionFile {
  public:
    SectionFile(std::string folder, std::string fileName)
        : folder_(std::move(folder)),
          fileName_(std::move(fileName)),
          partName_(fileName_ + ".part") {
        SaveTextFile("", partName_, folder_, folder_);  // the empty first line
    }
    ~SectionFile() {
        if (!committed_) {
            std::error_code ignored;
            std::filesystem::remove(NativePath(folder_ + partName_), ignored);
        }
    }
    SectionFile(const SectionFile&) = delete;
    SectionFile& operator=(const SectionFile&) = delete;

    void Append(const std::string& page, const std::string& title, const std::string& stop) {
        AppendPageRecord(page, title, stop, partName_, folder_);
    }

    const std::string& FileName() const noexcept { return fileName_; }

    void Commit() {
        std::error_code ec;
        std::filesystem::rename(NativePath(folder_ + partName_), NativePath(folder_ + fileName_),
                                ec);
        if (ec) {
            throw Failure(FailureCode::PathFileAccess, "Path/File access error: " + folder_ +
                                                           fileName_ + " (" + ec.message() + ")");
        }
        committed_ = true;
    }

  private:
    std::string folder_;
    std::string fileName_;
    std::string partName_;
    bool committed_ = false;
};

// Drops the connection kept for the section, however the walk ends.
class ConnectionScope {
  public:
    explicit ConnectionScope(HttpClient& http) : http_(http) {}
    ~ConnectionScope() { http_.CloseConnections(); }
    ConnectionScope(const ConnectionScope&) = delete;
    ConnectionScope& operator=(const ConnectionScope&) = delete;

  private:
    HttpClient& http_;
};

// A page of the walk that could not be had whole: the walk stops and no file is replaced.
class PageFailed : public Failure {
  public:
    explicit PageFailed(const std::string& why) : Failure(FailureCode::PathFileAccess, why) {}
};

// Hides the progress however the walk ends.
class ProgressScope {
  public:
    explicit ProgressScope(WindowView& window) : window_(window) {}
    ~ProgressScope() { window_.SetProgress(0, 0); }
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;

  private:
    WindowView& window_;
};

class SectionWalk {
  public:
    SectionWalk(const EncyclopediaContext& context, const SectionSettings& settings)
        : context_(context),
          settings_(settings),
          // Pages of one walk come from one server, even when the user switches meanwhile.
          baseUrl_(context.EncyclopediaBaseUrl),
          folder_(context.ProgramFolder) {}

    bool Run() {
        RemoveLeftoverParts(folder_);
        ConnectionScope connection(context_.http);
        ProgressScope progress(context_.window);
        try {
            Walk();
        } catch (const Cancelled&) {
            // The player stopped it and knows why: no box, only the line saying nothing changed.
            files_.clear();
            context_.window.SetStatus(settings_.caption +
                                      " cancelled: the files were left as they were");
            return false;
        } catch (const PageFailed& failed) {
            // The temporaries are gone with files_; every old file stays as it was.
            files_.clear();
            context_.window.SetStatus(settings_.caption + " stopped: " + failed.description());
            context_.dialogs.MessageBox(std::string(kPageUnreachable) + "\n\n" +
                                        failed.description() + "\n\nThe files of " +
                                        settings_.caption + " were left as they were.");
            return false;
        }
        // Only now, with every page whole, do the new files take the old ones' places.
        for (const auto& file : files_) {
            file->Commit();
        }
        context_.window.SetStatus(settings_.caption + ": " + std::to_string(pages_) + " pages");
        return true;
    }

  private:
    void Walk() {
        ShowStep(settings_.indexPage);
        const std::string index = FetchListPage(settings_.indexPage);
        context_.events.ProcessPendingEvents();
        const std::vector<std::string> links =
            ListLinks(index, settings_.groupFind, settings_.groupStop);
        if (settings_.twoLevel) {
            RequireFewFiles(links);
            for (std::size_t i = 0; i + 1 < links.size(); i += 2) {
                WalkGroup(links[i], links[i + 1]);
            }
        } else {
            WalkEntries(links, false, "", StartFile(settings_.fileName));
        }
    }

    void WalkGroup(const std::string& address, const std::string& text) {
        SectionFile& file = StartFile(EncyclopediaFileName(text, settings_.fileSuffix));
        ShowStep(text);
        const std::string groupPage = FetchListPage(address);
        context_.events.ProcessPendingEvents();
        const std::vector<std::string> entries =
            ListLinks(groupPage, settings_.entryListFind(text), settings_.entryListStop);
        WalkEntries(entries, settings_.leaveOutLastEntry, text, file);
    }

    void WalkEntries(const std::vector<std::string>& entries, bool leaveOutLast,
                     const std::string& group, SectionFile& file) {
        std::size_t pairs = entries.size() / 2;
        if (leaveOutLast && pairs > 0) {
            --pairs;
        }
        const int total = static_cast<int>(pairs);
        ShowProgress(group, 0, total);
        for (std::size_t pair = 0; pair < pairs; ++pair) {
            const std::string& address = entries[2 * pair];
            const std::string& title = entries[2 * pair + 1];
            const std::string page = Fetch(address);
            context_.events.ProcessPendingEvents();
            file.Append(page, title, settings_.pageStop);
            ++pages_;
            ShowProgress(group, static_cast<int>(pair) + 1, total);
        }
    }

    // A hostile index could name any number of files: one naming more than a section writes
    // fails before a single one is started.
    void RequireFewFiles(const std::vector<std::string>& links) const {
        std::set<std::string> names;
        for (std::size_t i = 0; i + 1 < links.size(); i += 2) {
            names.insert(EncyclopediaFileName(links[i + 1], settings_.fileSuffix));
        }
        if (names.size() > kMaxSectionFiles) {
            throw PageFailed("The index " + baseUrl_ + settings_.indexPage + " names " +
                             std::to_string(names.size()) + " files, more than the " +
                             std::to_string(kMaxSectionFiles) + " a section writes");
        }
    }

    // The page at address (relative to the base address), whole, or PageFailed.
    std::string Fetch(const std::string& address) {
        try {
            return context_.http.Get(baseUrl_ + address);
        } catch (const Cancelled&) {
            throw;
        } catch (const Failure& failure) {
            throw PageFailed(failure.description());
        }
    }

    // An index or group page: an empty one lists nothing and would empty the section's files.
    std::string FetchListPage(const std::string& address) {
        std::string page = Fetch(address);
        if (page.empty()) {
            throw PageFailed("Cannot get " + baseUrl_ + address + ": the page is empty");
        }
        return page;
    }

    // A new temporary file for fileName. A name that comes up again starts its file afresh,
    // as the later group replaced the earlier one's file.
    SectionFile& StartFile(const std::string& fileName) {
        std::erase_if(files_, [&](const auto& file) { return file->FileName() == fileName; });
        files_.push_back(std::make_unique<SectionFile>(folder_, fileName));
        return *files_.back();
    }

    // "Get Units: Plain" while a group page is fetched.
    void ShowStep(const std::string& what) {
        context_.window.SetStatus(settings_.caption + ": " + what);
        context_.window.SetProgress(0, 1);
    }

    // "Get Units: Plain, 12 of 40 pages".
    void ShowProgress(const std::string& group, int done, int total) {
        std::string text = settings_.caption + ": ";
        if (!group.empty()) {
            text += group + ", ";
        }
        text += std::to_string(done) + " of " + std::to_string(total) + " pages";
        context_.window.SetStatus(text);
        context_.window.SetProgress(done, total);
    }

    const EncyclopediaContext& context_;
    const SectionSettings& settings_;
    const std::string baseUrl_;
    const std::string folder_;
    std::vector<std::unique_ptr<SectionFile>> files_;
    long long pages_ = 0;
};

}  // namespace

bool DownloadSection(const EncyclopediaContext& context, const SectionSettings& settings) {
    return SectionWalk(context, settings).Run();
}

}  // namespace brannoc
