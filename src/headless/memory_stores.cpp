#include "headless/memory_stores.h"

#include "text/failure.h"

namespace brannoc {

std::string MemorySettings::Read(const std::string& application, const std::string& section,
                                 const std::string& key, const std::string& defaultValue) {
    const auto found = values.find({application, section, key});
    return found == values.end() ? defaultValue : found->second;
}

void MemorySettings::Write(const std::string& application, const std::string& section,
                           const std::string& key, const std::string& value) {
    values[{application, section, key}] = value;
}

bool MemorySecretStore::Read(const std::string& application, const std::string& section,
                             const std::string& key, std::string& value) {
    const auto found = values.find({application, section, key});
    if (found == values.end()) {
        return false;
    }
    value = found->second;
    return true;
}

void MemorySecretStore::Write(const std::string& application, const std::string& section,
                              const std::string& key, const std::string& value) {
    values[{application, section, key}] = value;
}

void MemorySecretStore::Remove(const std::string& application, const std::string& section,
                               const std::string& key) {
    // Erasing a triple that is not there does nothing.
    values.erase({application, section, key});
}

bool NoSecretService::Read(const std::string&, const std::string&, const std::string&,
                           std::string&) {
    // Throws before touching value, so value stays as the caller left it.
    throw Failure(FailureCode::PathFileAccess, "Path/File access error: no Secret Service");
}

void NoSecretService::Write(const std::string&, const std::string&, const std::string&,
                            const std::string&) {
    throw Failure(FailureCode::PathFileAccess, "Path/File access error: no Secret Service");
}

void NoSecretService::Remove(const std::string&, const std::string&, const std::string&) {
    throw Failure(FailureCode::PathFileAccess, "Path/File access error: no Secret Service");
}

}  // namespace brannoc
