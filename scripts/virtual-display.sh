#!/usr/bin/env bash
# A virtual X display with a window manager, for the tests that need real
# windows, focus and message boxes, and for screenshots:
#   scripts/virtual-display.sh start DIR   prints DISPLAY=:N (Xvfb + openbox)
#   scripts/virtual-display.sh stop DIR
# DIR keeps the process ids; Xvfb picks a free display number itself.
set -euo pipefail
cmd=${1:?start or stop}
dir=${2:?folder}
case "$cmd" in
start)
    mkdir -p "$dir"
    : >"$dir/display"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp 3>"$dir/display" \
        >"$dir/xvfb.log" 2>&1 &
    echo $! >"$dir/xvfb.pid"
    for _ in $(seq 1 100); do [ -s "$dir/display" ] && break; sleep 0.1; done
    [ -s "$dir/display" ] || { cat "$dir/xvfb.log" >&2; exit 1; }
    display=":$(tr -d '[:space:]' <"$dir/display")"
    DISPLAY=$display openbox --sm-disable >"$dir/openbox.log" 2>&1 &
    echo $! >"$dir/openbox.pid"
    # The window manager is ready when it has claimed the root window.
    for _ in $(seq 1 100); do
        DISPLAY=$display xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        sleep 0.1
    done
    echo "DISPLAY=$display"
    ;;
stop)
    for p in openbox xvfb; do
        [ -f "$dir/$p.pid" ] || continue
        kill "$(cat "$dir/$p.pid")" 2>/dev/null || true
        rm -f "$dir/$p.pid"
    done
    ;;
*)
    echo "usage: $0 start|stop DIR" >&2
    exit 2
    ;;
esac
