#include "platform/win/PathResolver.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <memory>

namespace platform {

static bool Exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// The entry of folder whose name equals name without regard to ASCII case; empty when none.
static std::string FindEntry(const std::string& folder, const std::string& name) {
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.empty() ? "." : folder.c_str()),
                                            ::closedir);
    if (!dir) {
        return {};
    }
    while (const dirent* entry = ::readdir(dir.get())) {
        if (::strcasecmp(entry->d_name, name.c_str()) == 0) {
            return entry->d_name;
        }
    }
    return {};
}

std::string ResolvePath(std::string_view systemPath) {
    std::string path(systemPath);
    for (char& c : path) {
        if (c == '\\') {
            c = '/';
        }
    }
    if (path.empty() || Exists(path)) {
        return path;
    }
    std::string resolved;
    std::size_t start = 0;
    if (path[0] == '/') {
        resolved = "/";
        start = 1;
    }
    bool matching = true;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) {
            end = path.size();
        }
        const std::string component = path.substr(start, end - start);
        if (!component.empty()) {
            std::string next = component;
            if (matching && component != "." && component != "..") {
                const std::string folder = resolved.empty() ? "." : resolved;
                if (!Exists((resolved.empty() ? std::string() : resolved) + component)) {
                    const std::string found = FindEntry(folder, component);
                    if (found.empty()) {
                        matching = false;
                    } else {
                        next = found;
                    }
                }
            }
            resolved += next;
            if (end < path.size()) {
                resolved += '/';
            }
        } else if (end < path.size() && !resolved.empty() && resolved.back() != '/') {
            resolved += '/';
        }
        start = end + 1;
    }
    return resolved;
}

} // namespace platform
