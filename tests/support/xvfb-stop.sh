#!/bin/sh
# Stops the shared Xvfb started by xvfb-start.sh, if it runs.
state=$1
if [ -s "$state/pid" ]; then
    pid=$(cat "$state/pid")
    kill "$pid" 2> /dev/null
    n=0
    while kill -0 "$pid" 2> /dev/null && [ $n -lt 50 ]; do
        sleep 0.1
        n=$((n + 1))
    done
    kill -9 "$pid" 2> /dev/null
fi
rm -f "$state/pid" "$state/display"
exit 0
