/*
 * Turns the system's case-blind, backslash-separated paths into Linux paths. LinuxPartLength
 * splits off the leading part, which is taken as written. ResolvePath matches each remaining
 * component against folder listings without regard to ASCII case, and DisplayPath converts only
 * the Linux part to code page 1250.
 */
#include "platform/win/PathResolver.h"

#include "platform/rtl/Cp1250.h"
#include "platform/rtl/LinuxFileNames.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <memory>

namespace platform {

static bool Exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

static bool IsFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The entry of folder whose name equals name without regard to ASCII case; empty when none.
static std::string FindEntry(const std::string& folder, const std::string& name) {
    // The unique_ptr closes the listing on every return, and an empty folder lists the current
    // directory. The first match in readdir order wins.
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

static bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

std::size_t LinuxPartLength(std::string_view path) {
    if (const std::size_t known = KnownLinuxPartLength(path); known > 0) {
        return known;
    }
    if (path.empty() || path[0] != '/') {
        return 0;
    }
    const std::string whole(path);
    if (Exists(whole)) {
        return path.size();
    }
    // Walks back one '/' at a time to the longest leading folder that exists:
    // "/home/u/game/data/x", where only "/home/u/game/" exists, gives 13. The loop stops before
    // the leading '/', which is the fallback of 1.
    for (std::size_t slash = path.rfind('/'); slash != std::string_view::npos && slash > 0;
         slash = path.rfind('/', slash - 1)) {
        if (IsFolder(whole.substr(0, slash + 1))) {
            return slash + 1;
        }
    }
    return 1;
}

std::string ResolvePath(std::string_view systemPath) {
    const std::size_t linuxLength = LinuxPartLength(systemPath);
    std::string resolved(systemPath.substr(0, linuxLength));
    const std::string_view rest = systemPath.substr(linuxLength);
    bool matching = true;
    std::size_t start = 0;
    while (start < rest.size()) {
        if (IsSeparator(rest[start])) {
            ++start;
            continue;
        }
        std::size_t end = start;
        while (end < rest.size() && !IsSeparator(rest[end])) {
            ++end;
        }
        const std::string component(rest.substr(start, end - start));
        std::string next = component;
        // Once a component is not found, matching stays false and every later component is kept as
        // written, since nothing below it can be found. "." and ".." are never looked up.
        if (matching && component != "." && component != ".." && !Exists(resolved + component)) {
            const std::string found = FindEntry(resolved, component);
            matching = !found.empty();
            if (matching) {
                next = found;
            }
        }
        resolved += next;
        // Runs of separators collapse to one '/', and a trailing separator is kept as one '/'.
        if (end < rest.size()) {
            resolved += '/';
        }
        start = end;
    }
    return resolved;
}

std::string DisplayPath(std::string_view path) {
    const std::size_t linuxLength = LinuxPartLength(path);
    return Utf8ToCp1250(path.substr(0, linuxLength)) + std::string(path.substr(linuxLength));
}

} // namespace platform
