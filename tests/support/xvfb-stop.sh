#!/bin/sh
# Stops the shared Xvfb started by xvfb-start.sh, if it runs and no other test
# run in this build folder still uses it.
state=$1
[ -d "$state" ] || exit 0
. "$(dirname "$0")/xvfb-users.sh"

exec 9> "$state/lock"
flock -w 30 9 || { echo "the test server's lock $state/lock is held for 30 s" >&2; exit 1; }

me=$(user_of "$PPID")
others=$(live_users "$state" | tr ' ' '\n' | grep -vx "$me" | tr '\n' ' ')
if [ -n "${others% }" ]; then
    echo "$others" > "$state/users"
    echo "Xvfb left running for another test run"
    exit 0
fi
stop_server "$state"
rm -f "$state/users"
exit 0
