#!/usr/bin/env bash
# Sets up, builds and runs every test: the normal build, the sanitizer build and the fuzz targets.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
# Tests never use the caller's display: a test that needs an X server starts its own.
unset DISPLAY WAYLAND_DISPLAY
# Golden pictures are compared here, never rewritten, whatever the caller's environment holds.
unset VORBEL_UPDATE_GOLDEN
"$root/scripts/setup.sh"
jobs=$(nproc)

"$root/scripts/build.sh" release
ctest --test-dir "$root/build" --output-on-failure -j "$jobs"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
"$root/scripts/build.sh" asan
ctest --test-dir "$root/build-asan" --output-on-failure -j "$jobs"

"$root/scripts/build.sh" fuzz
"$root/scripts/fuzz.sh" "$root/build-fuzz" 5
