# Shell functions of xvfb-start.sh and xvfb-stop.sh (sourced, not run).

# A process named by its pid and its start time, so that a pid the system has
# given to another process since does not count as the same run.
user_of() {
    echo "$1:$(sed 's/.*) //' "/proc/$1/stat" 2> /dev/null | cut -d' ' -f20)"
}

# The runs noted in <state>/users whose process still lives.
live_users() {
    [ -s "$1/users" ] || return 0
    for user in $(cat "$1/users"); do
        [ "$(user_of "${user%%:*}")" = "$user" ] && printf '%s ' "$user"
    done
}

# Stops the server named in <state>/pid, if it runs, and forgets it.
stop_server() {
    if [ -s "$1/pid" ]; then
        pid=$(cat "$1/pid")
        kill "$pid" 2> /dev/null
        n=0
        while kill -0 "$pid" 2> /dev/null && [ $n -lt 100 ]; do
            sleep 0.1
            n=$((n + 1))
        done
        kill -9 "$pid" 2> /dev/null
    fi
    rm -f "$1/pid" "$1/display"
}
