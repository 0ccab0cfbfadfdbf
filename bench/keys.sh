#!/usr/bin/env bash
# Key-press benchmark at the end of a big page, Tagwright beside the editors users would pick
# instead (geany, bluefish, kwrite, gedit, from Debian's packages), interleaved round by round in
# one run. Each editor is launched with the page on a private Xvfb and waited for until it has
# read the file and is idle; Ctrl+End (through XTest) puts the caret at the end of the text, and
# then single key presses ("x") are sent through XTest by the X watcher's keys mode. Per press:
# the time from the press to the first screen update (XDamage on the editor's windows: the typed
# character shows) and to idle again (the program and the X server each under 5 % of a core for
# QUIET_MS), with the program's CPU time for the press.
#
#   bench/keys.sh [BUILD_DIR] [ROUNDS] [PAGES] [EDITORS] [PRESSES]
#       BUILD_DIR  default build
#       ROUNDS     default 3 (each round launches every editor once per page)
#       PAGES      default "w3 w5 w4": w3 = 20 MB, 398 743 lines; w4 = 5 MB on one line;
#                  w5 = the first 500 KB of w4 (how the cost grows with the length of a line)
#       EDITORS    default "tagwright geany bluefish kwrite gedit" (missing ones are skipped)
#       PRESSES    default 10 per launch
#   Environment: TIMEOUT (s, default 60) for loading and for each press; QUIET_MS (default 500).
#
# An editor that has not loaded a page within TIMEOUT is recorded as "not loaded" and is not
# launched with that page again in later rounds. Figures are medians over all presses of all
# rounds, with the spread (10th to 90th percentile); a press after which nothing on the screen
# changed (a program still busy loading, or one that opened the page read-only) is counted apart.
# The caret's blinking also updates the screen and keeps the X server busy: for presses that
# cost a few milliseconds, the program's CPU time is the steadier figure.
# Needs Xvfb, xdotool, dbus-run-session and the X development libraries (libx11-dev libxdamage-dev
# libxfixes-dev libxtst-dev); the pages and the X watcher (pbwatch.c) come from the shared
# benchmark folder.
set -euo pipefail
if [ -z "${TW_BENCH_IN_SESSION:-}" ] && command -v dbus-run-session >/dev/null; then
    export TW_BENCH_IN_SESSION=1
    exec dbus-run-session -- "$0" "$@"
fi
cd "$(dirname "$0")/.."
BUILD=${1:-build}
ROUNDS=${2:-3}
PAGES=${3:-w3 w5 w4}
EDITORS=${4:-tagwright geany bluefish kwrite gedit}
PRESSES=${5:-10}
TIMEOUT=${TIMEOUT:-60}
QUIET_MS=${QUIET_MS:-500}
SHARED=${SHARED_BENCH:-$(cd .. && pwd)/shared/bench}
APP=$(cd "$BUILD" && pwd)/tagwright

command -v xdotool >/dev/null || { echo "xdotool is missing (apt-get install xdotool)"; exit 1; }
# shellcheck source=bench/session.sh
source bench/session.sh

# One launch with the page and PRESSES key presses at its end. Appends one line per press to
# $WORK/PAGE.EDITOR.txt ("first_ms idle_ms cpu_ms"); returns 1 when the page did not load.
run_keys() {
    local editor=$1 page=$2 file program fifo=$WORK/fifo out=$WORK/watch.txt
    file=$(page_file "$page")
    program=$(editor_command "$editor")
    rm -f "$fifo" "$out"
    mkfifo "$fifo"
    "$WORK/pbwatch" launch "$editor" - "$(basename "$file")" "$XVFB_PID" "$fifo" 500 "$TIMEOUT" \
        "$(stat -c %s "$file")" 5 >"$out" &
    local watch=$!
    until grep -q READY "$out" 2>/dev/null; do sleep 0.01; done
    local t0
    t0=$(date +%s.%N)
    sh -c '"$0" "$1" >/dev/null 2>&1; true' "$program" "$file" &
    local launcher=$!
    echo "$t0 $launcher" >"$fifo"
    wait "$watch" || true
    local pid win idle
    pid=$(sed -n 's/^editor_pid=//p' "$out" | head -1)
    win=$(sed -n 's/^main_win=\([0-9]*\).*/\1/p' "$out" | head -1)
    idle=$(sed -n 's/^idle_loaded_s=//p' "$out")
    if [ -z "$pid" ] || [ -z "$win" ] || [ -z "$idle" ] || [ "${idle%%.*}" = -1 ]; then
        stop_editor "$pid" "$launcher"
        return 1
    fi
    xdotool windowfocus --sync "$win" 2>/dev/null || xdotool windowfocus "$win" || true
    xdotool key --clearmodifiers ctrl+End
    "$WORK/pbwatch" keys "$pid" "$XVFB_PID" "$win" x "$PRESSES" "$QUIET_MS" 5 "$TIMEOUT" \
        >"$WORK/keys.txt" || true
    stop_editor "$pid" "$launcher"
    sed -n 's/^press [0-9]* busy_end_ms=\([0-9.]*\) dmg_first_ms=\([-0-9.]*\) .*ed_cpu_ms=\([0-9.]*\) .*/\2 \1 \3/p' \
        "$WORK/keys.txt" >>"$WORK/$page.$editor.txt"
    grep -c '^press [0-9]* busy_end' "$WORK/keys.txt" >/dev/null || return 0
}

stat_of() {  # column of a file -> "median p10..p90", over the presses that showed something
    awk -v c="$2" '$1 >= 0 && $c >= 0 {print $c}' "$1" | sort -g | awk '
        {v[NR] = $1}
        END {
            if (NR == 0) { print "- -"; exit }
            m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
            lo = v[int(0.1 * (NR - 1)) + 1]; hi = v[NR - int(0.1 * (NR - 1))]
            printf "%.1f %.1f..%.1f\n", m, lo, hi
        }'
}

present=()
for e in $EDITORS; do
    if [ -n "$(editor_command "$e")" ]; then present+=("$e"); else echo "skipping $e: not installed"; fi
done

declare -A failed loads
for page in $PAGES; do
    for e in "${present[@]}"; do : >"$WORK/$page.$e.txt"; done
done
for round in $(seq "$ROUNDS"); do
    for page in $PAGES; do
        for e in "${present[@]}"; do
            [ -n "${failed[$page.$e]:-}" ] && continue
            if run_keys "$e" "$page"; then
                echo "round $round $page $e: $(wc -l <"$WORK/$page.$e.txt") presses so far (load $(cut -d' ' -f1 /proc/loadavg))"
            else
                failed[$page.$e]=1
                echo "round $round $page $e: not loaded within $TIMEOUT s"
            fi
            loads[$page]="${loads[$page]:-} $(cut -d' ' -f1 /proc/loadavg)"
        done
    done
done

echo
echo "key presses at the end of the text: medians over all presses of $ROUNDS rounds (ms),"
echo "spread = 10th..90th percentile; idle again = program and X server under 5 % for $QUIET_MS ms"
printf "%-5s %-10s %6s %10s %18s %10s %18s %9s\n" page editor presses shown "shown spread" idle "idle spread" "cpu"
for page in $PAGES; do
    best="" bestname=""
    for e in "${present[@]}"; do
        f=$WORK/$page.$e.txt
        if [ -n "${failed[$page.$e]:-}" ] && [ ! -s "$f" ]; then
            printf "%-5s %-10s %s\n" "$page" "$e" "not loaded within $TIMEOUT s"
            continue
        fi
        read -r sm ss <<<"$(stat_of "$f" 1)"
        read -r im is <<<"$(stat_of "$f" 2)"
        read -r cm _ <<<"$(stat_of "$f" 3)"
        printf "%-5s %-10s %6d %10s %18s %10s %18s %9s%s\n" "$page" "$e" "$(wc -l <"$f")" "$sm" "$ss" "$im" "$is" "$cm" \
            "$(n=$(awk '$1 < 0' "$f" | wc -l); [ "$n" -gt 0 ] && echo "  ($n with no screen update)")"
        if [ "$e" != tagwright ] && [ "$im" != - ] &&
            { [ -z "$best" ] || [ "$(awk -v a="$im" -v b="$best" 'BEGIN{print (a < b)}')" = 1 ]; }; then
            best=$im bestname=$e
        fi
    done
    tw=$(stat_of "$WORK/$page.tagwright.txt" 2 | cut -d' ' -f1)
    if [ -n "$best" ] && [ "$tw" != - ]; then
        awk -v p="$page" -v t="$tw" -v b="$best" -v n="$bestname" 'BEGIN {
            printf "  %s: fastest peer to idle %s %.1f ms; tagwright %.1f ms = %.2fx its time\n", p, n, b, t, t / b }'
    fi
    echo "  load average (1 min) at each launch:${loads[$page]:-}"
done
