#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace brannoc {

// A name from a web page made fit to be part of a file name the way the records folders
// write mage names: path separators, "%", NUL and the other control characters become "%XX",
// so that no name reaches outside the folder it is written into and two names never meet; so
// do the characters a Windows file name can't hold (< > : " | ? *), on every system alike, so
// that a records tree moves from one system to another.
std::string EncodeForFileName(std::string_view name);

// Longest file or folder name most Linux file systems take, in bytes.
inline constexpr std::size_t kMaxFileNameBytes = 255;

// The encoded name in at most room bytes: a longer one keeps its start, never cut inside a
// character or an escape, and gets "%~" and a hash of the whole name, so that two long names
// that share their start still differ.
std::string EncodeForFileName(std::string_view name, std::size_t room);

// A whole file or folder name made acceptable to Windows the same way on every system: a name
// Windows keeps for a device (CON, PRN, AUX, NUL, COM1-COM9, LPT1-LPT9, in any case, alone or
// before a dot or blanks) gets its first character written as "%XX", and so does each dot
// and blank at its end, which Windows would drop. Other names stay as they are.
std::string PortableFileName(std::string name);

// Whether a file system that folds letter case may take the two names for one: they are
// equal but for the case of ASCII letters, and bytes outside ASCII (whose case the standard
// library can't tell) stand in the same places.
bool MayFoldTogether(std::string_view a, std::string_view b);

// "%^" and a hash of the exact spelling: it keeps apart names that differ only in case.
std::string CaseMark(std::string_view name);

// A UTF-8 path text as the system's file functions take it. On Windows the text is read as
// UTF-8 (not in the ANSI code page) and an absolute path longer than MAX_PATH allows gets the
// "\\?\" prefix, so that a deep records folder still opens; elsewhere the bytes stay as
// they are.
std::filesystem::path NativePath(std::string_view utf8);

// A path as UTF-8 text, the way the rest of the program holds paths.
std::string PathText(const std::filesystem::path& path);

}  // namespace brannoc
