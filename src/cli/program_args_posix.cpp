/*
 * On POSIX, argv after the program's name is taken as is, with no conversion.
 */
#include "cli/program_args.h"

namespace brannoc::cli {

std::vector<std::string> ProgramArguments(int argc, char** argv) {
    return {argv + 1, argv + argc};
}

}  // namespace brannoc::cli
