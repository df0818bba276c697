/*
 * Keeps a process-wide list of absolute Linux names behind one mutex and measures how much of a
 * path one of them covers. Names that do not start with '/' are dropped, as are repeats, and
 * nothing is ever removed.
 */
#include "platform/rtl/LinuxFileNames.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

namespace {

std::mutex namesGuard;

// Never destroyed: file names are still taken apart while other units' statics are destroyed.
std::vector<std::string>& RememberedNames() {
    static auto* names = new std::vector<std::string>();
    return *names;
}

} // namespace

void RememberLinuxFileName(std::string_view name) {
    if (name.empty() || name.front() != '/') {
        return;
    }
    const std::lock_guard lock(namesGuard);
    std::vector<std::string>& names = RememberedNames();
    if (std::find(names.begin(), names.end(), name) == names.end()) {
        names.emplace_back(name);
    }
}

std::size_t KnownLinuxPartLength(std::string_view path) {
    const std::lock_guard lock(namesGuard);
    std::size_t known = 0;
    for (const std::string& name : RememberedNames()) {
        if (path == name) {
            return path.size();
        }
        // Every remembered name starts with '/', so rfind always finds one; "/opt/app/prog" gives
        // 9, the length of "/opt/app/".
        const std::size_t folderLength = name.rfind('/') + 1;
        if (folderLength > known &&
            path.starts_with(std::string_view(name).substr(0, folderLength))) {
            known = folderLength;
        }
    }
    return known;
}

} // namespace platform
