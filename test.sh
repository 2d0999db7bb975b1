#!/bin/sh
# Builds Toruna with AddressSanitizer and UndefinedBehaviorSanitizer and runs every
# test (unit, OpenGL under Xvfb, end-to-end) through ctest.
# Extra arguments go to ctest, e.g. ./test.sh -L unit  or  ./test.sh -R Settings
set -e
cd "$(dirname "$0")"

tools/install-deps.sh test
mkdir -p build-test
if [ ! -f build-test/build.ninja ]; then
    cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTORUNA_SANITIZE=ON \
        -DTORUNA_TESTS=ON -DTORUNA_BENCH=ON > build-test/configure.log 2>&1 ||
        { cat build-test/configure.log >&2; exit 1; }
fi
cmake --build build-test > build-test/build.log 2>&1 || { tail -n 200 build-test/build.log >&2; exit 1; }

cd build-test
jobs=$(nproc)
exec ctest --output-on-failure --timeout 600 -j "$jobs" "$@"
