#!/bin/sh
# Builds the benchmarks (optimised) and runs them all, then the start-up
# benchmark of the whole game (bench/game/startup.py, measured from outside).
# Extra arguments go to every Google benchmark and skip the start-up benchmark,
# e.g. ./bench.sh --benchmark_filter=Octree
set -e
cd "$(dirname "$0")"

tools/install-deps.sh test
tools/build.sh build-bench "the benchmarks" -DCMAKE_BUILD_TYPE=Release -DTORUNA_BENCH=ON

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
