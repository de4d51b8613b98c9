/*
 * Reads and writes whole text files whose lines end in CR LF, and throws Failure on any error.
 * Saves and creations go through WriteWithPieces, which writes a dot-prefixed file beside the
 * target and renames it onto the target only after it has closed cleanly. Appends go through
 * WriteFile, which writes in place. Both clear errno before opening, so ThrowFileFailure can turn
 * a stream failure into a not-found or access Failure. FileHoldsText checks a file against the
 * text plus CR LF that these writers produce, and ReadTextFile passes the raw bytes to
 * DecodeOwnedText.
 */
#include "files/text_file.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <utility>

#include "files/file_encoding.h"
#include "files/file_system.h"
#include "files/path_text.h"
#include "text/failure.h"

namespace brannoc {

namespace {

// A missing path gets its own code, so callers can tell it apart from other access errors; every
// other cause carries the system's message for it in parentheses after the path.
[[noreturn]] void ThrowFileFailure(const std::string& path, const std::error_code& cause) {
    if (cause == std::errc::no_such_file_or_directory) {
        throw Failure(FailureCode::PathNotFound, "Path not found: " + path, cause);
    }
    throw Failure(FailureCode::PathFileAccess,
                  "Path/File access error: " + path + " (" + cause.message() + ")", cause);
}

// Reads errno at the moment of the call, so each caller clears it before the failing stream call
// and throws straight after, before anything else can overwrite it.
[[noreturn]] void ThrowFileFailure(const std::string& path) {
    ThrowFileFailure(path, std::error_code(errno, std::generic_category()));
}

void WriteFile(const std::string& path, std::string_view text, std::ios::openmode mode) {
    // Cleared so the Failure reports this open's errno and not one left over from an earlier call.
    errno = 0;
    std::ofstream out(NativePath(path), std::ios::binary | mode);
    if (!out) {
        ThrowFileFailure(path);
    }
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Every appended line ends with CR LF; the 2 is the length of kNewLine.
    out.write(kNewLine, 2);
    // Closing flushes the buffer, so a flush that fails, for example on a full disk, shows up in
    // the check below.
    out.close();
    if (!out) {
        ThrowFileFailure(path);
    }
}

// Writes the pieces to a new file beside path and renames it over path: the old file stays
// whole until the new one is complete, whatever stops the write (a full disk, a crash). Unless
// replace, a file already at path stays as it is and the write fails.
void WriteWithPieces(const std::string& path, std::initializer_list<std::string_view> pieces,
                     bool replace) {
    namespace fs = std::filesystem;
    const fs::path target = NativePath(path);
    fs::path temporary = target;
    // The new file sits in the target's folder under a dot, the target's name and .brannoc-new:
    // records/log.txt is first written as records/.log.txt.brannoc-new, so the rename below stays
    // within one folder.
    temporary.replace_filename(fs::path(".") += target.filename());
    temporary += ".brannoc-new";
    errno = 0;
    // trunc drops anything an earlier, interrupted write left in the temporary file.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) {
        ThrowFileFailure(path);
    }
    for (const std::string_view piece : pieces) {
        out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
    }
    out.close();
    std::error_code ec;
    if (!out) {
        // errno is saved because remove may change it, then restored so the Failure names the
        // write's own cause.
        const int error = errno;
        fs::remove(temporary, ec);
        errno = error;
        ThrowFileFailure(path);
    }
    // With replace, the rename goes over whatever is at target; otherwise RenameWithoutReplacing
    // returns an error when something is already there, and the target is left untouched.
    if (replace) {
        fs::rename(temporary, target, ec);
    } else {
        ec = RenameWithoutReplacing(PathText(temporary), path);
    }
    if (ec) {
        // Copied out because remove reuses ec; the temporary file is removed so no partial file
        // stays beside the target.
        const std::error_code failed = ec;
        fs::remove(temporary, ec);
        ThrowFileFailure(path, failed);
    }
}

}  // namespace

void ReplaceFile(const std::string& path, std::string_view content) {
    WriteWithPieces(path, {content}, true);
}

std::string JoinFilePath(std::string_view fileName, std::string_view folder,
                         std::string_view recordsPath) {
    // For example, fileName "/a.txt" with an empty folder and recordsPath "rec/" gives
    // "rec/a.txt"; only one leading separator is dropped.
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
    // The text and CR LF go in as two pieces, written one after the other into the same temporary
    // file.
    WriteWithPieces(JoinFilePath(fileName, folder, recordsPath), {text, kNewLine}, true);
}

void CreateTextFile(std::string_view text, const std::string& path) {
    WriteWithPieces(path, {text, kNewLine}, false);
}

void AppendTextFile(std::string_view line, std::string_view fileName, std::string_view folder,
                    std::string_view recordsPath) {
    // Opens the file itself in append mode, creating it when it is missing, and adds CR LF after
    // the line.
    WriteFile(JoinFilePath(fileName, folder, recordsPath), line, std::ios::app);
}

bool FileHoldsText(const std::string& path, std::string_view text) {
    std::error_code ec;
    const std::filesystem::path native = NativePath(path);
    const auto size = std::filesystem::file_size(native, ec);
    // A size other than the text's length plus the 2 bytes of CR LF settles the answer without
    // reading; a missing file or a failed size query gives false.
    if (ec || size != text.size() + 2) {
        return false;
    }
    std::ifstream in(native, std::ios::binary);
    std::string bytes(text.size() + 2, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // in is false when fewer bytes could be read than the size promised, for example when the file
    // shrank after file_size.
    return in && std::string_view(bytes).substr(0, text.size()) == text &&
           bytes.ends_with(kNewLine);
}

std::string ReadTextFile(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path native = NativePath(path);
    // Anything other than a regular file counts as not found, including a folder or a path whose
    // status cannot be read.
    if (!std::filesystem::is_regular_file(native, ec)) {
        throw Failure(FailureCode::FileNotFound, "File not found: " + path);
    }
    errno = 0;
    std::ifstream in(native, std::ios::binary);
    if (!in) {
        ThrowFileFailure(path);
    }
    const auto size = std::filesystem::file_size(native, ec);
    if (ec) {
        ThrowFileFailure(path);
    }
    std::string bytes(static_cast<std::size_t>(size), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Trimmed to the bytes actually read in case the file shrank after file_size; an early end of
    // file sets only eof and fail, so only bad() counts as an error.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    if (in.bad()) {
        ThrowFileFailure(path);
    }
    return DecodeOwnedText(std::move(bytes));
}

}  // namespace brannoc
