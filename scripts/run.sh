#!/usr/bin/env bash
# Sets up, builds, and starts the game on the generated demo data.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" release
cd "$root/dist"
exec ./vorbrun
