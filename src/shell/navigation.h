#pragma once

#include <string>

#include "files/file_address.h"

namespace brannoc {

struct SessionState;

// Before the browser follows address: carries out "prog:" pseudo-links, sends the game's home
// page back to the start page, switches the server profile and, in page playback, serves saved
// copies. Setting cancel stops the browser from following address. Never throws.
void BeforeNavigate2(SessionState& session, const std::string& address, bool& cancel);

}  // namespace brannoc
