#pragma once

#include <string>
#include <vector>

namespace brannoc::cli {

// The arguments after the program's name as UTF-8 text. On Windows they are read from the
// wide command line, since argv holds them in the ANSI code page, and standard output and
// error are switched to binary, so that a page comes out byte for byte (no CR before each LF).
std::vector<std::string> ProgramArguments(int argc, char** argv);

#ifdef _WIN32
// UTF-16 text of the system as UTF-8.
std::string Utf8(const wchar_t* wide);
#endif

}  // namespace brannoc::cli
