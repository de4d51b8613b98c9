#pragma once

#include <string_view>

namespace brannoc {

// Whether an address is a page of the game's own hosts: an http or https address whose host is
// the game domain or a name under it ("guild." + domain, "www." + domain), in any letter case,
// on the domain's port (its written one, or 80 / 443 by the scheme where none is written).
// User information before an "@" is not the host, a "\" ends the host as a "/" does, and a
// host that is no plain name (empty labels, "%", blanks...) is no game host. The domain may
// carry a port ("localhost:8080"); an empty domain has no hosts.
bool IsGameAddress(std::string_view address, std::string_view gameDomain);

}  // namespace brannoc
