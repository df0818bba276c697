#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a few seconds each: fuzz.sh BUILD_DIR SECONDS
set -euo pipefail
build=$(cd "$1" && pwd)
seconds=${2:-5}
shopt -s nullglob
targets=("$build"/fuzz/fuzz_*)
for t in "${targets[@]}"; do
    [[ -x $t && -f $t ]] || continue
    name=$(basename "$t")
    corpus="$build/fuzz/corpus/$name"
    mkdir -p "$corpus"
    echo "fuzz: $name for ${seconds}s"
    (cd "$build/fuzz" && "$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 "$corpus" \
        > "$build/fuzz/$name.log" 2>&1) || { tail -50 "$build/fuzz/$name.log"; exit 1; }
done
echo "fuzz: ${#targets[@]} targets clean"
