#!/bin/sh
# Runs one test process: a fresh HOME of its own, the sanitizer options, software
# OpenGL on the fixture's Xvfb (when it runs) and OpenAL Soft without a device.
# Usage: run-test.sh <test state folder> <program> [arguments...]
state=$1
shift
here=$(cd "$(dirname "$0")" && pwd)

home=$(mktemp -d "${TMPDIR:-/tmp}/toruna-home.XXXXXX") || exit 1
logs=$(mktemp -d "${TMPDIR:-/tmp}/toruna-logs.XXXXXX") || exit 1
trap 'rm -rf "$home" "$logs"' EXIT
export HOME="$home"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1"
export LSAN_OPTIONS="suppressions=$here/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LIBGL_ALWAYS_SOFTWARE=1
export LP_NUM_THREADS="${LP_NUM_THREADS:-2}"
export ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}"
if [ -s "$state/display" ]; then
    DISPLAY=":$(cat "$state/display")"
    export DISPLAY
fi

# LeakSanitizer stops every thread of the process at exit to look for leaks. With
# Mesa's worker threads about, its tracer now and then crashes ("Tracer caught signal
# 11") and fails a test that passed. That is the sanitizer failing, not the test: run
# such a test again (at most twice). Any other failure stands as it is.
out="$logs/stdout"
err="$logs/stderr"
"$@" > "$out" 2> "$err"
status=$?
cat "$out"
cat "$err" >&2
tries=1
while [ "$status" -ne 0 ] && [ "$tries" -lt 3 ] && grep -q "Tracer caught signal" "$err"; do
    echo "run-test.sh: the leak checker's tracer crashed at exit; running the test again" >&2
    "$@" > "$out" 2> "$err"
    status=$?
    cat "$out"
    cat "$err" >&2
    tries=$((tries + 1))
done
exit "$status"
