#!/bin/sh
# Builds Toruna (installing missing Debian packages first) and starts it.
# Usage: ./run.sh [-debug] [-cheats] [-gamescom]
set -e
cd "$(dirname "$0")"

if [ -z "$DISPLAY" ]; then
    echo "Toruna needs a graphical display: DISPLAY is not set." >&2
    exit 1
fi

tools/install-deps.sh run
tools/build.sh build "the game" -DCMAKE_BUILD_TYPE=Release

cd build/data
exec ../toruna "$@"
