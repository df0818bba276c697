#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when any is missing.
set -euo pipefail
packages=(cmake ninja-build g++ clang libclang-rt-14-dev pkg-config libsdl2-dev libsdl2-mixer-dev
          libsdl2-ttf-dev libstb-dev fonts-dejavu-core libgtest-dev libgmock-dev libbenchmark-dev
          nlohmann-json3-dev xvfb xdotool libfontconfig-dev fonts-liberation2 fonts-dejavu-extra)
# Locale sources: a test compiles a locale whose date text lies outside code page 1250.
packages+=(locales)
# The window backend tells X11 window managers which caption buttons a frame has; the screen tests
# read their X server's pixels and try the programs under a window manager that sizes windows.
packages+=(libx11-dev matchbox-window-manager)
# The screen tests record what the programs ask of their X server (its RECORD extension).
packages+=(libxtst-dev)
# SDL draws a message box itself when the X server has core fonts (as most desktops' servers do)
# and starts zenity only when it has none: with these fonts the screen tests try both ways.
packages+=(xfonts-base)
# On Wayland SDL draws windows through EGL and OpenGL, here with Mesa's software rasterizer (no
# graphics card needed); the Wayland tests run the programs under weston, nested in their X server.
packages+=(libegl1 libegl-mesa0 libgl1 libgl1-mesa-dri weston)
# The desktops the screen tests try the programs on besides matchbox: openbox, which draws caption
# buttons whatever a window asks, and i3, which keeps windows of nobody's behind a full-screen one;
# and on Wayland the title bars that apt installs with SDL (libdecor's default plugin).
packages+=(openbox i3-wm libdecor-0-plugin-1-cairo)
# The window managers of two more desktops, which stack a window that belongs to a full-screen one
# under it unless it is typed as a dialog: metacity and marco, each run standalone on a session bus
# of its own (dbus-run-session, which dbus brings); marco reads its settings' schemas from the two
# MATE packages.
packages+=(metacity marco mate-settings-daemon-common mate-desktop-common dbus)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
    if [[ $(id -u) -ne 0 ]]; then
        echo "setup: missing packages: ${missing[*]} (run as root to install them)" >&2
        exit 1
    fi
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
