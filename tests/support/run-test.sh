#!/bin/sh
# Runs one test process: a fresh HOME of its own, the sanitizer options, software
# OpenGL on the fixture's Xvfb (when it runs) and OpenAL Soft without a device.
# Usage: run-test.sh <test state folder> <program> [arguments...]
state=$1
shift
here=$(cd "$(dirname "$0")" && pwd)

home=$(mktemp -d "${TMPDIR:-/tmp}/toruna-home.XXXXXX") || exit 1
trap 'rm -rf "$home"' EXIT
export HOME="$home"

# intercept_tls_get_addr=0: this AddressSanitizer guesses where the thread-local
# block of a library loaded at run time (the OpenGL driver) begins from its
# place in a page; a block that the allocator put 16 bytes into a page is taken
# for one with a header, a range from near address 0 is read from it, and the
# leak checker crashes at exit ("Tracer caught signal 11"). Without the guess
# the leak checker still scans the stacks, the thread-local storage of the
# program and its libraries, and the globals.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1:intercept_tls_get_addr=0"
export LSAN_OPTIONS="suppressions=$here/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LIBGL_ALWAYS_SOFTWARE=1
export LP_NUM_THREADS="${LP_NUM_THREADS:-2}"
export ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}"
if [ -s "$state/display" ]; then
    DISPLAY=":$(cat "$state/display")"
    export DISPLAY
fi

"$@"
