/*
 * Draws four built-in 16 x 16 icons into one process-wide image list. SHGetFileInfoA answers with
 * the index of the icon that fits a path: folder, the file's own icon scaled to the list's size,
 * library, program or plain file. Icons taken from files are appended to the list, and an
 * identical image reuses its earlier index.
 */
#include "platform/win/ShellIcons.h"

#include "platform/win/IconGroup.h"
#include "platform/win/PathResolver.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <sys/stat.h>

namespace {

// The order matches the list's first four entries, so each value is also that icon's index.
enum Icon { kFolder, kProgram, kLibrary, kFile };

constexpr uint32_t kClear = 0x00000000;
constexpr uint32_t kOutline = 0xFF404040;

std::vector<uint32_t> Draw(Icon icon) {
    std::vector<uint32_t> p(16 * 16, kClear);
    // Rectangles are half-open: fill(1, 3, 7, 5, c) paints columns 1 to 6 of rows 3 and 4. frame
    // draws the one-pixel border of such a rectangle in kOutline.
    auto fill = [&](int x0, int y0, int x1, int y1, uint32_t c) {
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                p[static_cast<std::size_t>(y * 16 + x)] = c;
            }
        }
    };
    auto frame = [&](int x0, int y0, int x1, int y1) {
        fill(x0, y0, x1, y0 + 1, kOutline);
        fill(x0, y1 - 1, x1, y1, kOutline);
        fill(x0, y0, x0 + 1, y1, kOutline);
        fill(x1 - 1, y0, x1, y1, kOutline);
    };
    switch (icon) {
    case kFolder:
        fill(1, 3, 7, 5, 0xFFE0B040);
        fill(1, 5, 15, 14, 0xFFF0C850);
        frame(1, 5, 15, 14);
        break;
    case kProgram:
        fill(1, 2, 15, 14, 0xFFFFFFFF);
        fill(1, 2, 15, 5, 0xFF2050C0);
        frame(1, 2, 15, 14);
        break;
    case kLibrary:
        fill(3, 1, 13, 15, 0xFFFFFFFF);
        frame(3, 1, 13, 15);
        fill(5, 4, 11, 6, 0xFF808080);
        fill(5, 8, 11, 10, 0xFF808080);
        fill(6, 11, 10, 13, 0xFF4070D0);
        break;
    case kFile:
        fill(3, 1, 13, 15, 0xFFFFFFFF);
        frame(3, 1, 13, 15);
        fill(5, 4, 11, 5, 0xFFA0A0A0);
        fill(5, 7, 11, 8, 0xFFA0A0A0);
        fill(5, 10, 11, 11, 0xFFA0A0A0);
        break;
    }
    return p;
}

// A file's own icon is the first image of its first icon group at the list's size, or the
// image nearest that size sampled down or up to it.
std::vector<uint32_t> SmallIconOf(const platform::IconGroup& group, int size) {
    const auto distance = [size](const platform::IconImage& image) {
        return std::abs(image.width - size) + std::abs(image.height - size);
    };
    const platform::IconImage& image =
        *std::min_element(group.images.begin(), group.images.end(),
                          [&](const auto& a, const auto& b) { return distance(a) < distance(b); });
    std::vector<uint32_t> pixels(static_cast<std::size_t>(size * size));
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Nearest-neighbour sampling: for a 32 x 32 image at size 16, pixel (3, 2) reads row 2
            // * 32 / 16 = 4 and column 3 * 32 / 16 = 6, which is index 4 * 32 + 6 = 134.
            pixels[static_cast<std::size_t>(y * size + x)] = image.argb[static_cast<std::size_t>(
                y * image.height / size * image.width + x * image.width / size)];
        }
    }
    return pixels;
}

SystemImageList& TheList() {
    // The list is built on first use, when its constructor draws the four built-in icons.
    static SystemImageList list;
    return list;
}

} // namespace

SystemImageList::SystemImageList() {
    for (Icon icon : {kFolder, kProgram, kLibrary, kFile}) {
        icons_.push_back(Draw(icon));
    }
}

int SystemImageList::Add(const std::vector<uint32_t>& pixels) {
    // Only an exact pixel-for-pixel match is reused, and the list only grows.
    const auto known = std::find(icons_.begin(), icons_.end(), pixels);
    if (known != icons_.end()) {
        return static_cast<int>(known - icons_.begin());
    }
    icons_.push_back(pixels);
    return Count() - 1;
}

uintptr_t SHGetFileInfoA(LPCSTR pszPath, DWORD, SHFILEINFOA* psfi, UINT cbFileInfo, UINT uFlags) {
    if ((uFlags & SHGFI_SYSICONINDEX) == 0 || pszPath == nullptr) {
        return 0;
    }
    // psfi is cleared and filled only when the caller's size covers the whole structure.
    const bool fill = psfi != nullptr && cbFileInfo >= sizeof(SHFILEINFOA);
    if (fill) {
        *psfi = SHFILEINFOA{};
    }
    const std::string name = pszPath;
    if (name.empty()) {
        return reinterpret_cast<uintptr_t>(&TheList());
    }
    struct stat st {};
    if (stat(platform::ResolvePath(name).c_str(), &st) != 0) {
        return 0;
    }
    int icon = kFile;
    // The checks run in order, so a folder never gets a file's own icon, and ".so" anywhere in the
    // name, as in "libx.so.1", wins over the owner's execute bit.
    if (S_ISDIR(st.st_mode)) {
        icon = kFolder;
    } else if (const std::optional<platform::IconGroup> group = platform::LoadIconGroup(name, "")) {
        icon = TheList().Add(SmallIconOf(*group, TheList().Size()));
    } else if (name.find(".so") != std::string::npos) {
        icon = kLibrary;
    } else if ((st.st_mode & S_IXUSR) != 0) {
        icon = kProgram;
    }
    if (fill) {
        psfi->iIcon = icon;
    }
    return reinterpret_cast<uintptr_t>(&TheList());
}
