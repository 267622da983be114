#!/usr/bin/env bash
# Measures what the game costs while nobody plays: the share of one core the
# running program takes on the title screen and on the main menu.
#
#   tools/idle-cpu.sh [BINARY] [SECONDS] [WINDOW_SIZE]
#
# Needs an X display in $DISPLAY (Xvfb is fine) and xdotool. Runs the game on a
# data folder of its own with sound and music off; prints one line per screen.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
binary=${1:-$here/build/bin/morvane}
seconds=${2:-10}
size=${3:-1}
: "${DISPLAY:?set DISPLAY to an X server (Xvfb :NN)}"

data=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$data"' EXIT
cp "$here/data/clubs/Morvane.clb" "$here/data/clubs/Morvane.net" "$data/"
chmod 644 "$data"/Morvane.*
export MORVANE_DATA_DIR=$data

# A first run writes the settings file; it is then set to silence and the size.
"$binary" >/dev/null 2>&1 & pid=$!
for _ in $(seq 50); do [ -s "$data/Morvane.ini" ] && break; sleep 0.2; done
kill "$pid"; wait "$pid" 2>/dev/null || true
sed -i "2s/^\(.\)./\10/; 2s/^\(.\{8\}\)./\1$size/" "$data/Morvane.ini"

ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
measure() {
    local before after
    before=$(ticks "$pid")
    sleep "$seconds"
    after=$(ticks "$pid")
    awk -v t=$((after - before)) -v hz="$(getconf CLK_TCK)" -v s="$seconds" \
        'BEGIN { printf "%.1f", 100 * t / hz / s }'
}

"$binary" >/dev/null 2>&1 & pid=$!
sleep 4
echo "title: $(measure)% of one core over ${seconds}s"
window=$(xdotool search --pid "$pid" --onlyvisible 2>/dev/null | head -1 || true)
if [ -n "$window" ]; then
    xdotool mousemove --window "$window" 300 300 click 1
else
    xdotool mousemove 300 300 click 1
fi
sleep 3
echo "menu: $(measure)% of one core over ${seconds}s"
