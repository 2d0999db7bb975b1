#!/bin/sh
# Runs a test command; when it failed and what it printed says that the leak
# checker's tracer crashed ("Tracer caught signal"), runs it again, at most twice
# more. LeakSanitizer stops every thread of a process at exit to look for leaks;
# with Mesa's and OpenAL's threads about, its tracer now and then crashes and
# fails a test that passed. That is the sanitizer failing, not the test. Any
# other failure stands as it is.
# Usage: retry-tracer-crash.sh <program> [arguments...]
logs=$(mktemp -d "${TMPDIR:-/tmp}/toruna-logs.XXXXXX") || exit 1
trap 'rm -rf "$logs"' EXIT
out="$logs/stdout"
err="$logs/stderr"
"$@" > "$out" 2> "$err"
status=$?
cat "$out"
cat "$err" >&2
tries=1
while [ "$status" -ne 0 ] && [ "$tries" -lt 3 ] && grep -q "Tracer caught signal" "$out" "$err"; do
    echo "retry-tracer-crash.sh: the leak checker's tracer crashed at exit; running the test again" >&2
    "$@" > "$out" 2> "$err"
    status=$?
    cat "$out"
    cat "$err" >&2
    tries=$((tries + 1))
done
exit "$status"
