#!/usr/bin/env bash
# Sets up, builds, and starts the game on the generated demo data.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
# Only what the game needs: the launcher, the game, the exit screen and the data set.
"$root/scripts/build.sh" release vorbrun grelldemo splash vorbel_content_data
cd "$root/dist"
exec ./vorbrun
