#!/usr/bin/env bash
# Runs the screen tests (those that start an X server or a compositor) beside busy loops, one a
# core, round after round, and says which tests failed in which round; exits non-zero if any did.
#   screen-stress.sh [BUILD_DIR] [ROUNDS] [COPIES] [CTEST_ARGS...]
# BUILD_DIR defaults to build, ROUNDS to 10; COPIES (default 1) runs that many ctest runs at once
# in each round; CTEST_ARGS replace the default "-L screen -j CORES",
# e.g. -R 'PlayError\..*/openbox' to try one desktop's case.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
rounds=${2:-10}
copies=${3:-1}
cores=$(nproc)
ctest_args=("${@:4}")
((${#ctest_args[@]})) || ctest_args=(-L screen -j "$cores")
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
unset DISPLAY WAYLAND_DISPLAY VORBEL_UPDATE_GOLDEN

busy=()
stop_busy() { ((${#busy[@]})) && kill "${busy[@]}" 2>/dev/null; wait 2>/dev/null || true; }
trap stop_busy EXIT
for ((i = 0; i < cores; ++i)); do
    (while :; do :; done) &
    busy+=($!)
done

logs=$(mktemp -d /tmp/screen-stress-XXXXXX)
failed=0
for ((round = 1; round <= rounds; ++round)); do
    runs=()
    for ((copy = 1; copy <= copies; ++copy)); do
        log="$logs/round$round-copy$copy.log"
        ctest --test-dir "$build" --output-on-failure "${ctest_args[@]}" >"$log" 2>&1 &
        runs+=($!)
    done
    for ((copy = 1; copy <= copies; ++copy)); do
        log="$logs/round$round-copy$copy.log"
        if wait "${runs[copy - 1]}"; then
            echo "round $round copy $copy: passed"
        else
            failed=1
            echo "round $round copy $copy: FAILED, see $log"
            sed -n '/The following tests FAILED/,$p' "$log" | tail -n +2
        fi
    done
done
echo "logs in $logs"
exit "$failed"
