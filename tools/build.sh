#!/bin/sh
# Configures (the first time) and builds one build folder, saying what it does
# and how far it is: in a terminal Ninja's [n/N] count on one updating line,
# otherwise (a CI log, a file) a line at every tenth of the way. The full
# output goes to configure.log and build.log in the folder; on failure the end
# of the log is shown.
# Usage: tools/build.sh <folder> <what is built> [cmake configure options...]
# (the folder relative to the source folder, which this script's parent is).
set -e
cd "$(dirname "$0")/.."

dir=$1
what=$2
shift 2
mkdir -p "$dir"

show_failure() {
    echo "$1 failed; the end of $2:" >&2
    tail -n 200 "$2" >&2
    echo "The full log is $2." >&2
}

if [ ! -f "$dir/build.ninja" ]; then
    echo "Configuring $what in $dir/ (log: $dir/configure.log) ..."
    cmake -S . -B "$dir" -G Ninja "$@" > "$dir/configure.log" 2>&1 || {
        # A half-made configuration would be taken for a finished one next time.
        rm -f "$dir/build.ninja"
        show_failure "Configuring" "$dir/configure.log"
        exit 1
    }
fi

if [ -t 1 ]; then terminal=yes; else terminal=no; fi
log="$dir/build.log"
status="$dir/build.status"
started=$(date +%s)
echo "Building $what in $dir/ (log: $log) ..."

# Ninja writes a "[n/N] what" line for every step; the log keeps them all.
# CMake's own steps before the build proper (checking its globs, configuring
# again) have a count of their own and are not shown.
rm -f "$status"
{ cmake --build "$dir" 2>&1; echo "$?" > "$status"; } | {
    shown=-1
    updating=no
    while IFS= read -r line; do
        printf '%s\n' "$line"
        case "$line" in
            *"] Re-checking globbed directories"* | *"] Re-running CMake"*) continue ;;
            \[*/*\]*) ;;
            *) continue ;;
        esac
        done_steps=${line#\[}
        done_steps=${done_steps%%/*}
        total=${line#*/}
        total=${total%%\]*}
        case "$done_steps$total" in
            *[!0-9]*|'') continue ;;
        esac
        [ "$total" -gt 0 ] || continue
        percent=$((done_steps * 100 / total))
        if [ "$terminal" = yes ]; then
            # The count as wide as the total, so that the line never shrinks.
            printf "\r  [%${#total}d/%d] %3d %%  " "$done_steps" "$total" "$percent" >&3
            updating=yes
        else
            tenth=$((done_steps * 10 / total))
            if [ "$tenth" -gt "$shown" ]; then
                shown=$tenth
                echo "  $percent % ($done_steps of $total steps)" >&3
            fi
        fi
    done > "$log"
    [ "$updating" = no ] || echo >&3
} 3>&1

code=$(cat "$status" 2>/dev/null || echo 1)
rm -f "$status"
if [ "$code" -ne 0 ]; then
    show_failure "Building $what" "$log"
    exit 1
fi
seconds=$(($(date +%s) - started))
if grep -q '^ninja: no work to do' "$log"; then
    echo "Nothing to build: $dir/ is up to date."
else
    echo "Built $what in $((seconds / 60)) min $((seconds % 60)) s."
fi
