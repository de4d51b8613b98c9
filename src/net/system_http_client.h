#pragma once

// The HTTP client of the system the program is built for.
#ifdef _WIN32
#include "net/winhttp_http_client.h"
#else
#include "net/curl_http_client.h"
#endif

namespace brannoc {

#ifdef _WIN32
using SystemHttpClient = WinHttpClient;
#else
using SystemHttpClient = CurlHttpClient;
#endif

}  // namespace brannoc
