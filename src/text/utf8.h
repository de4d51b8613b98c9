#pragma once

#include <cstdint>
#include <string>

namespace brannoc {

// Appends a Unicode scalar value (at most 0x10FFFF, not a surrogate) as UTF-8.
void AppendUtf8(std::string& out, std::uint32_t code);

}  // namespace brannoc
