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
mkdir -p build
if [ ! -f build/build.ninja ]; then
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release > build/configure.log 2>&1 ||
        { cat build/configure.log >&2; exit 1; }
fi
cmake --build build > build/build.log 2>&1 || { cat build/build.log >&2; exit 1; }

cd build/data
exec ../toruna "$@"
