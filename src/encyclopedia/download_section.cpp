#include "encyclopedia/download_section.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "encyclopedia/encyclopedia_fetch.h"
#include "text/failure.h"
#include "files/text_file.h"

namespace brannoc {

namespace {

constexpr const char* kPageUnreachable = "Page Unreachable";

// A section file being built beside the file it replaces. It takes the old file's place only
// when Commit is called; otherwise it is removed, and the old file stays as it was.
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
            std::filesystem::remove(folder_ + partName_, ignored);
        }
    }
    SectionFile(const SectionFile&) = delete;
    SectionFile& operator=(const SectionFile&) = delete;

    void Append(const std::string& page, const std::string& title, const std::string& stop) {
        AppendPageRecord(page, title, stop, partName_, folder_);
    }

    void Commit() {
        std::error_code ec;
        std::filesystem::rename(folder_ + partName_, folder_ + fileName_, ec);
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

class SectionWalk {
  public:
    SectionWalk(const EncyclopediaContext& context, const SectionSettings& settings)
        : context_(context),
          settings_(settings),
          // Pages of one walk come from one server, even when the user switches meanwhile.
          baseUrl_(context.EncyclopediaBaseUrl),
          folder_(context.ProgramFolder) {}

    bool Run() {
        ConnectionScope connection(context_.http);
        ShowStep(settings_.indexPage);
        const std::string index = GetUrl(context_.http, baseUrl_ + settings_.indexPage);
        if (index.empty()) {
            context_.window.SetProgress(0, 0);
            context_.window.SetStatus("");
            context_.dialogs.MessageBox(kPageUnreachable);
            return false;
        }
        context_.events.ProcessPendingEvents();

        if (settings_.twoLevel) {
            const std::vector<std::string> groups =
                ListLinks(index, settings_.groupFind, settings_.groupStop);
            for (std::size_t i = 0; i + 1 < groups.size(); i += 2) {
                WalkGroup(groups[i], groups[i + 1]);
            }
        } else {
            SectionFile file(folder_, settings_.fileName);
            const std::vector<std::string> entries =
                ListLinks(index, settings_.groupFind, settings_.groupStop);
            WalkEntries(entries, false, "", file);
            file.Commit();
        }
        context_.window.SetProgress(0, 0);
        context_.window.SetStatus(settings_.caption + ": " + std::to_string(pages_) + " pages");
        return true;
    }

  private:
    void WalkGroup(const std::string& address, const std::string& text) {
        SectionFile file(folder_, EncyclopediaFileName(text, settings_.fileSuffix));
        ShowStep(text);
        const std::string groupPage = GetUrl(context_.http, baseUrl_ + address);
        context_.events.ProcessPendingEvents();
        const std::vector<std::string> entries =
            ListLinks(groupPage, settings_.entryListFind(text), settings_.entryListStop);
        WalkEntries(entries, settings_.leaveOutLastEntry, text, file);
        file.Commit();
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
            const std::string page = GetUrl(context_.http, baseUrl_ + address);
            context_.events.ProcessPendingEvents();
            file.Append(page, title, settings_.pageStop);
            ++pages_;
            ShowProgress(group, static_cast<int>(pair) + 1, total);
        }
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
    long long pages_ = 0;
};

}  // namespace

bool DownloadSection(const EncyclopediaContext& context, const SectionSettings& settings) {
    return SectionWalk(context, settings).Run();
}

}  // namespace brannoc
