#include "platform/window/WindowBackend.h"

#include "platform/window/SdlBackend.h"

namespace platform {

static WindowBackend* installed = nullptr;

WindowBackend& CurrentBackend() {
    if (installed != nullptr) {
        return *installed;
    }
    // Made on first use and kept to the end: windows may be destroyed from static destructors.
    static SdlBackend* sdl = new SdlBackend();
    return *sdl;
}

void InstallBackend(WindowBackend* backend) {
    installed = backend;
}

} // namespace platform
