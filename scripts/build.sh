#!/usr/bin/env bash
# Configures and builds one flavour, whole or only the named targets:
#   build.sh [release|asan|fuzz] [TARGET...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
flavour=${1:-release}
targets=("${@:2}")
jobs=$(nproc)
case "$flavour" in
    release) cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo ;;
    asan)    cmake -S "$root" -B "$root/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORBEL_SANITIZE=ON \
                   -DVORBEL_DIST_DIR="$root/build-asan/dist" ;;
    fuzz)    cmake -S "$root" -B "$root/build-fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
                   -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang -DVORBEL_FUZZ=ON \
                   -DVORBEL_DIST_DIR="$root/build-fuzz/dist" ;;
    *) echo "build.sh: unknown flavour $flavour" >&2; exit 2 ;;
esac
dir=build; [[ $flavour != release ]] && dir=build-$flavour
cmake --build "$root/$dir" -j "$jobs" ${targets[@]:+--target "${targets[@]}"}
