#!/bin/sh
# Installs the Debian packages Toruna needs that are missing, and nothing else.
# Usage: tools/install-deps.sh run|test
# Quiet when everything is there; says what it installs otherwise.
set -e

build="cmake ninja-build g++ pkg-config qt6-base-dev libglfw3-dev libglew-dev
liblua5.1-0-dev libfreetype-dev libopenal-dev libvorbis-dev libcurl4-openssl-dev
libglm-dev libxwiimote-dev libpng-dev fonts-dejavu-core libgl1-mesa-dri lld"
testing="libgtest-dev libgmock-dev libbenchmark-dev xvfb xdotool x11-apps x11-utils
python3 python3-xlib imagemagick locales"

case "$1" in
    run) wanted="$build" ;;
    test) wanted="$build $testing" ;;
    *) echo "usage: $0 run|test" >&2; exit 2 ;;
esac

missing=""
for p in $wanted; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
    [ "$status" = "installed" ] || missing="$missing $p"
done
[ -z "$missing" ] && exit 0

count=$(echo "$missing" | wc -w)
echo "Installing $count missing Debian packages (and what they need):$missing"
if [ "$(id -u)" -eq 0 ]; then
    sudo=""
elif command -v sudo > /dev/null; then
    sudo="sudo"
else
    echo "Please install as root:$missing" >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
log=/tmp/toruna-apt.log
echo "Updating the package lists, then downloading and installing (log: $log) ..."
started=$(date +%s)
# shellcheck disable=SC2086
{ $sudo apt-get update -qq && $sudo apt-get install -y --no-install-recommends $missing; } \
    > "$log" 2>&1 || {
    echo "Installing the packages failed; the end of $log:" >&2
    tail -n 200 "$log" >&2
    echo "The full log is $log." >&2
    exit 1
}
seconds=$(($(date +%s) - started))
echo "Installed $(grep -c '^Setting up ' "$log") packages in $((seconds / 60)) min $((seconds % 60)) s."
