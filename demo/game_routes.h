#pragma once

#include <chrono>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace brannoc::demo {

struct DemoRequest {
    std::string method;                         // "GET", "HEAD" or "POST"
    std::string host;                           // the Host header as sent
    std::string path;                           // without the query
    std::map<std::string, std::string> params;  // query fields, or the posted form's
};

struct DemoResponse {
    int status = 200;
    std::string contentType = "text/html; charset=utf-8";
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
};

// Answers one request of the demo game, dispatched on the host: "www." (or a bare "localhost")
// serves the home page and its style sheet, "app.", "blitz." and "guild." a game server each.
// gameDomain is what the pages use to address the hosts ("localhost:PORT"); sinceStart is how
// long the demo has run, which fills the turns of a mage that fills them. changedLayout serves
// some pages with renamed labels (see WithChangedLayout).
DemoResponse Respond(const DemoRequest& request, std::string_view gameDomain,
                     std::chrono::seconds sinceStart = {}, bool changedLayout = false);

}  // namespace brannoc::demo
