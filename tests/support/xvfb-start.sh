#!/bin/sh
# Starts the Xvfb that the OpenGL tests share, on a display number the server
# picks itself. Leaves its number in <state>/display and its pid in <state>/pid.
#
# Two ctest runs in one build folder (a whole run and a "ctest -R" beside it)
# share one server: each run is noted in <state>/users, and xvfb-stop.sh stops
# the server only when no run that uses it is left. Restarting it would cut the
# other run's tests from their display in the middle of a test.
state=$1
mkdir -p "$state"
here=$(dirname "$0")
. "$here/xvfb-users.sh"

exec 9> "$state/lock"
flock -w 30 9 || { echo "the test server's lock $state/lock is held for 30 s" >&2; exit 1; }

others=$(live_users "$state")
if [ -n "$others" ] && [ -s "$state/pid" ] && kill -0 "$(cat "$state/pid")" 2> /dev/null &&
    [ -s "$state/display" ]; then
    echo "$others $(user_of "$PPID")" > "$state/users"
    echo "Xvfb running on :$(cat "$state/display") (shared with another test run)"
    exit 0
fi

stop_server "$state"
: > "$state/display"
# The server must not hold on to ctest's output pipes (nor to the lock), or ctest waits for it.
# -noreset: an X server resets when its last client leaves and drops every
# connection in the middle of being made while it does; a test that started
# just as the one before it ended then could not open the display.
setsid Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp -noreset +extension GLX \
    > "$state/display" 2> "$state/xvfb.log" < /dev/null 9>&- &
echo $! > "$state/pid"
user_of "$PPID" > "$state/users"

# Bounded (within the fixture's 60 s with the lock), and long enough for a busy machine.
tries=0
while [ ! -s "$state/display" ]; do
    tries=$((tries + 1))
    if [ $tries -gt 250 ]; then
        echo "Xvfb did not start within 25 s:" >&2
        cat "$state/xvfb.log" >&2
        exit 1
    fi
    sleep 0.1
done
echo "Xvfb running on :$(cat "$state/display")"
