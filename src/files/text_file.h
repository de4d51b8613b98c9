#pragma once

#include <string>
#include <string_view>

namespace brannoc {

inline constexpr const char* kNewLine = "\r\n";

// Joins a file name to its folder the classic way: an empty folder means the records folder,
// one leading separator of the file name is dropped, and nothing is put between them (folder
// texts end with a separator).
std::string JoinFilePath(std::string_view fileName, std::string_view folder,
                         std::string_view recordsPath);

// The file holds the text followed by CR LF; an earlier file of that name is replaced, only once
// the new one is complete. Fails when the file can't be written; never creates folders.
void SaveTextFile(std::string_view text, std::string_view fileName, std::string_view folder,
                  std::string_view recordsPath);

// A new file holding the text followed by CR LF, written beside and given its name only once
// complete. A file (or anything else) already at path stays as it is: the write fails with the
// cause std::errc::file_exists.
void CreateTextFile(std::string_view text, const std::string& path);

// Whether the file holds exactly the text followed by CR LF, as SaveTextFile and CreateTextFile
// write it. A file that can't be read holds nothing.
bool FileHoldsText(const std::string& path, std::string_view text);

// The line and CR LF are added at the end of the file, which is created when missing.
void AppendTextFile(std::string_view line, std::string_view fileName, std::string_view folder,
                    std::string_view recordsPath);

// The file holds exactly content. It is written beside the old one and renamed over it, so a
// failed write (a full disk) leaves the old file whole and no partial file behind.
void ReplaceFile(const std::string& path, std::string_view content);

// The whole file as UTF-8 text (see DecodeText). Fails with "File not found" when missing.
std::string ReadTextFile(const std::string& path);

}  // namespace brannoc
