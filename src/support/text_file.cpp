/*
 * Joins a file name onto a folder, writes text followed by the two bytes of kNewLine by truncating
 * or appending, and reads a whole file back through DecodeText. A failure to open, write or read
 * becomes a Failure: a missing path gives PathNotFound, anything else PathFileAccess with the
 * system's message. Reading something that is not a regular file gives FileNotFound.
 */
#include "support/text_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "support/failure.h"
#include "support/file_encoding.h"

namespace brannoc {

namespace {

[[noreturn]] void ThrowFileFailure(const std::string& path) {
    // errno is copied at once, before building the message can overwrite it.
    const int error = errno;
    if (error == ENOENT) {
        throw Failure(FailureCode::PathNotFound, "Path not found: " + path);
    }
    throw Failure(FailureCode::PathFileAccess,
                  "Path/File access error: " + path + " (" + std::strerror(error) + ")");
}

void WriteFile(const std::string& path, std::string_view text, std::ios::openmode mode) {
    errno = 0;
    std::ofstream out(path, std::ios::binary | mode);
    if (!out) {
        ThrowFileFailure(path);
    }
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Each write ends with kNewLine, so AppendTextFile adds whole lines and a saved text ends with
    // a line break.
    out.write(kNewLine, 2);
    // Closing flushes the buffer. A failure while flushing, such as a full disk, only shows in the
    // stream's state after close.
    out.close();
    if (!out) {
        ThrowFileFailure(path);
    }
}

}  // namespace

std::string JoinFilePath(std::string_view fileName, std::string_view folder,
                         std::string_view recordsPath) {
    // An empty folder falls back to recordsPath. The folder is joined as it stands, so it must
    // carry its own trailing separator: folder "recs/" and name "/a.txt" give "recs/a.txt".
    if (folder.empty()) {
        folder = recordsPath;
    }
    if (!fileName.empty() && (fileName.front() == '\\' || fileName.front() == '/')) {
        fileName.remove_prefix(1);
    }
    std::string path(folder);
    path.append(fileName);
    return path;
}

void SaveTextFile(std::string_view text, std::string_view fileName, std::string_view folder,
                  std::string_view recordsPath) {
    WriteFile(JoinFilePath(fileName, folder, recordsPath), text, std::ios::trunc);
}

void AppendTextFile(std::string_view line, std::string_view fileName, std::string_view folder,
                    std::string_view recordsPath) {
    WriteFile(JoinFilePath(fileName, folder, recordsPath), line, std::ios::app);
}

std::string ReadTextFile(const std::string& path) {
    std::error_code ec;
    // The error_code keeps is_regular_file from throwing, so a missing path or a folder counts as
    // not found.
    if (!std::filesystem::is_regular_file(path, ec)) {
        throw Failure(FailureCode::FileNotFound, "File not found: " + path);
    }
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ThrowFileFailure(path);
    }
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        ThrowFileFailure(path);
    }
    // The buffer takes the size reported beforehand and is cut to what was actually read. Reaching
    // eof early is not an error; only bad() is.
    std::string bytes(static_cast<std::size_t>(size), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    if (in.bad()) {
        ThrowFileFailure(path);
    }
    return DecodeText(bytes);
}

}  // namespace brannoc
