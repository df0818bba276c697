/*
 * Looks up the single entry a path names, with no wildcards and no directory listing. The path is
 * resolved and stat'ed, and TSearchRec is filled with the entry's name, attributes, size,
 * modification seconds and file times converted from the Unix epoch.
 */
#include "platform/win/FileSearch.h"

#include "platform/win/PathResolver.h"

#include <cerrno>
#include <sys/stat.h>

namespace {

constexpr int64_t kTicksPerSecond = 10'000'000;
// The seconds between the two epochs. Unix time 0 becomes 11,644,473,600 × 10,000,000 ticks.
constexpr int64_t kSecondsFrom1601To1970 = 11'644'473'600;

int AttributesOf(const struct stat& st, const std::string& name) {
    int attr = S_ISDIR(st.st_mode) ? faDirectory : faArchive;
    // Read-only when the owner's write bit is clear. A leading dot counts as hidden.
    if ((st.st_mode & S_IWUSR) == 0) {
        attr |= faReadOnly;
    }
    if (!name.empty() && name[0] == '.') {
        attr |= faHidden;
    }
    return attr;
}

// Seconds since 1970 (UTC) and nanoseconds as a file time.
FILETIME UnixTimeToFileTime(int64_t seconds, int64_t nanoseconds) {
    const auto ticks = static_cast<uint64_t>((seconds + kSecondsFrom1601To1970) * kTicksPerSecond +
                                             nanoseconds / 100);
    return FILETIME{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

} // namespace

int FindFirst(const std::string& Path, int Attr, TSearchRec& F) {
    // F is reset first, so every error return leaves it empty.
    F = TSearchRec{};
    const std::string linuxPath = platform::ResolvePath(Path);
    struct stat st {};
    if (stat(linuxPath.c_str(), &st) != 0) {
        // Falls back to ENOENT should errno be zero, so a failure never returns 0.
        return errno != 0 ? errno : ENOENT;
    }
    std::string name = linuxPath;
    // Trailing slashes are stripped, but a lone "/" is kept. The name is whatever follows the last
    // slash, and the whole string if there is none.
    while (name.size() > 1 && name.back() == '/') {
        name.pop_back();
    }
    name = name.substr(name.rfind('/') + 1);
    const int attr = AttributesOf(st, name);
    // A folder is found only when the search asks for folders.
    if ((attr & faDirectory) != 0 && (Attr & faDirectory) == 0) {
        return ENOENT;
    }
    const auto size = static_cast<uint64_t>(st.st_size);
    F.Size = static_cast<int64_t>(size);
    F.Attr = attr;
    F.Name = name;
    // Records the attributes the caller did not ask for, within faAnyFile.
    F.ExcludeAttr = ~Attr & faAnyFile;
    F.Open = true;
    F.Time = static_cast<int>(st.st_mtim.tv_sec);
    F.FindData.dwFileAttributes = static_cast<DWORD>(attr);
    F.FindData.ftCreationTime = UnixTimeToFileTime(st.st_ctim.tv_sec, st.st_ctim.tv_nsec);
    F.FindData.ftLastAccessTime = UnixTimeToFileTime(st.st_atim.tv_sec, st.st_atim.tv_nsec);
    F.FindData.ftLastWriteTime = UnixTimeToFileTime(st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
    F.FindData.nFileSizeHigh = static_cast<DWORD>(size >> 32);
    F.FindData.nFileSizeLow = static_cast<DWORD>(size);
    F.FindData.cFileName = name;
    return 0;
}

void FindClose(TSearchRec& F) {
    F.Open = false;
}
