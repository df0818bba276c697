#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build, one after another on one core, from its kept inputs:
#   fuzz.sh BUILD_DIR [SECONDS [FOUND_DIR]]
# What a target finds is kept in FOUND_DIR/<target>/ (default BUILD_DIR/fuzz/found): new corpus
# entries in corpus/, and the inputs that crash it in crashes/. Copy a crash input into the
# target's regressions/ folder once its fault is fixed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
# As in the tests: never the caller's display, and no report of the leaks inside system libraries.
unset DISPLAY WAYLAND_DISPLAY
export LSAN_OPTIONS="${LSAN_OPTIONS:-}:suppressions='$root/tests/lsan.supp'"
seconds=${2:-5}
found=$(mkdir -p "${3:-$build/fuzz/found}" && cd "${3:-$build/fuzz/found}" && pwd)
shopt -s nullglob
targets=("$build"/fuzz/fuzz_*)
count=0
for t in "${targets[@]}"; do
    [[ -x $t && -f $t ]] || continue
    name=$(basename "$t")
    mkdir -p "$found/$name/corpus" "$found/$name/crashes"
    kept=()
    if [[ -f $build/fuzz/$name.cases ]]; then
        mapfile -t kept < <(grep -v '^$' "$build/fuzz/$name.cases")
    fi
    echo "fuzz: $name for ${seconds}s"
    if ! (cd "$build/fuzz" && "$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$found/$name/crashes/" "$found/$name/corpus" "${kept[@]}" \
        > "$found/$name/log" 2>&1); then
        tail -50 "$found/$name/log"
        echo "fuzz: $name failed; its input is in $found/$name/crashes/" >&2
        exit 1
    fi
    grep -E '^(#[0-9]+.*DONE|Done [0-9]+ runs)' "$found/$name/log" | tail -1 || true
    count=$((count + 1))
done
echo "fuzz: $count targets clean; findings in $found"
