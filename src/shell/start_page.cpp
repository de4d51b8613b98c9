#include "shell/start_page.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace brannoc {

namespace {

constexpr std::string_view kDomain = "@GAME_DOMAIN@";
constexpr std::string_view kFirstLabel = "@GAME_DOMAIN_FIRST_LABEL@";

void ReplaceAll(std::string& text, std::string_view placeholder, std::string_view value) {
    for (std::size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + value.size())) {
        text.replace(at, placeholder.size(), value);
    }
}

// Whether text is the template with some game domain filled in: each placeholder stands for
// the text up to the template's next fixed piece, every domain the same, every first label
// that domain's.
bool FilledFromTemplate(std::string_view templateText, std::string_view text) {
    std::string domain;
    std::vector<std::string> labels;
    std::size_t from = 0;
    std::size_t at = 0;
    while (true) {
        const std::size_t domainAt = templateText.find(kDomain, from);
        const std::size_t labelAt = templateText.find(kFirstLabel, from);
        const std::size_t next = std::min(domainAt, labelAt);
        const std::string_view fixed = templateText.substr(from, next - from);
        if (text.substr(at, fixed.size()) != fixed) {
            return false;
        }
        at += fixed.size();
        if (next == std::string_view::npos) {
            break;
        }
        const bool isDomain = next == domainAt;
        from = next + (isDomain ? kDomain : kFirstLabel).size();
        const std::size_t followingAt =
            std::min(templateText.find(kDomain, from), templateText.find(kFirstLabel, from));
        const std::string_view following = templateText.substr(from, followingAt - from);
        const std::size_t end = following.empty() ? text.size() : text.find(following, at);
        if (end == std::string_view::npos) {
            return false;
        }
        const std::string value(text.substr(at, end - at));
        at = end;
        if (!isDomain) {
            labels.push_back(value);
        } else if (domain.empty() || domain == value) {
            domain = value;
        } else {
            return false;
        }
    }
    const std::string label = domain.substr(0, domain.find('.'));
    return at == text.size() && !domain.empty() &&
           std::ranges::all_of(labels, [&label](const std::string& l) { return l == label; });
}

}  // namespace

std::string StartPageHtml(const std::string& templateText, const std::string& gameDomain) {
    std::string page = templateText;
    // The login filler finds each server's form by its key, ".", and the domain's first label.
    ReplaceAll(page, kFirstLabel, gameDomain.substr(0, gameDomain.find('.')));
    ReplaceAll(page, kDomain, gameDomain);
    return page;
}

std::string StartPageStamp(std::string_view html) {
    // FNV-1a: the same on every run and platform, unlike std::hash.
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char c : html) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

StartPagePlan PlanStartPage(const std::string& templateText, const std::string& gameDomain,
                            const std::optional<std::string>& onDisk, std::string_view lastStamp) {
    StartPagePlan plan;
    plan.html = StartPageHtml(templateText, gameDomain);
    plan.stamp = StartPageStamp(plan.html);
    if (onDisk && *onDisk == plan.html) {
        plan.keepStamp = plan.stamp != lastStamp;
        return plan;
    }
    // A page left as the template made it holds nothing of the player's, whatever its stamp.
    const bool brannocsOwn =
        onDisk && ((!lastStamp.empty() && StartPageStamp(*onDisk) == lastStamp) ||
                   FilledFromTemplate(templateText, *onDisk));
    plan.writePage = !onDisk || brannocsOwn;
    plan.keepStamp = plan.writePage;
    return plan;
}

}  // namespace brannoc
