#!/bin/sh
# Builds Toruna with AddressSanitizer and UndefinedBehaviorSanitizer and runs every
# test (unit, OpenGL under Xvfb, end-to-end) through ctest.
# Extra arguments go to ctest, e.g. ./test.sh -L unit  or  ./test.sh -R Settings
set -e
cd "$(dirname "$0")"

tools/install-deps.sh test
tools/build.sh build-test "the sanitizer build with the tests" -DCMAKE_BUILD_TYPE=Debug \
    -DTORUNA_SANITIZE=ON -DTORUNA_TESTS=ON -DTORUNA_BENCH=ON

cd build-test
jobs=$(nproc)
exec ctest --output-on-failure --timeout 600 -j "$jobs" "$@"
