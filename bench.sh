#!/bin/sh
# Builds the benchmarks (optimised) and runs them all, then the start-up
# benchmark of the whole game (bench/game/startup.py, measured from outside).
# Extra arguments go to every Google benchmark and skip the start-up benchmark,
# e.g. ./bench.sh --benchmark_filter=Octree
set -e
cd "$(dirname "$0")"

tools/install-deps.sh test
mkdir -p build-bench
if [ ! -f build-bench/build.ninja ]; then
    cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTORUNA_BENCH=ON \
        > build-bench/configure.log 2>&1 || { cat build-bench/configure.log >&2; exit 1; }
fi
cmake --build build-bench > build-bench/build.log 2>&1 || { tail -n 200 build-bench/build.log >&2; exit 1; }

cd build-bench/data
for b in ../bench/*; do
    [ -f "$b" ] && [ -x "$b" ] || continue
    echo "== $(basename "$b")"
    "$b" "$@"
done

if [ $# -eq 0 ]; then
    echo "== startup"
    /usr/bin/python3 ../../bench/game/startup.py --build ..
fi
