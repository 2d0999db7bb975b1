#!/bin/sh
# Starts the Xvfb that the OpenGL tests share, on a display number the server
# picks itself. Leaves its number in <state>/display and its pid in <state>/pid.
state=$1
mkdir -p "$state"
"$(dirname "$0")/xvfb-stop.sh" "$state"

: > "$state/display"
# The server must not hold on to ctest's output pipes, or ctest waits for it.
setsid Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp +extension GLX \
    > "$state/display" 2> "$state/xvfb.log" < /dev/null &
echo $! > "$state/pid"

tries=0
while [ ! -s "$state/display" ]; do
    tries=$((tries + 1))
    if [ $tries -gt 100 ]; then
        echo "Xvfb did not start within 10 s:" >&2
        cat "$state/xvfb.log" >&2
        exit 1
    fi
    sleep 0.1
done
echo "Xvfb running on :$(cat "$state/display")"
