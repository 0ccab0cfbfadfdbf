#!/usr/bin/env bash
# Launch-with-a-file benchmark, Tagwright beside the editors users would pick instead (geany,
# bluefish, kwrite, gedit, from Debian's packages), interleaved round by round in one run:
# the time from just before the launch until the main window is mapped, until the program has
# read the file, and until it is idle (the program and the X server each under 5 % of a core
# for 500 ms after the file was read), and the peak resident memory (VmHWM) when it is ended.
#
#   bench/peers.sh [BUILD_DIR] [ROUNDS] [PAGES] [EDITORS]
#       BUILD_DIR  default build
#       ROUNDS     default 5
#       PAGES      default "w2 w3 w4" (w1 = no file; w5 = a 500 KB one-line page)
#       EDITORS    default "tagwright bare geany bluefish kwrite gedit" (missing ones are
#                  skipped); "bare" is a bare Qt window with one QScintilla editor
#                  (bench/startup_ref), started for w1 only: the floor for an empty start
#
# The pages come from the workload generator beside the shared benchmark notes
# (workloads.py); the X watcher is pbwatch.c from the same folder. A private Xvfb, a private
# D-Bus session, and HOME/XDG folders in a scratch folder, one untimed start of each editor
# first. An editor still busy after TIMEOUT seconds (default 60) is recorded as not idle.
set -euo pipefail
if [ -z "${TW_BENCH_IN_SESSION:-}" ] && command -v dbus-run-session >/dev/null; then
    export TW_BENCH_IN_SESSION=1
    exec dbus-run-session -- "$0" "$@"
fi
cd "$(dirname "$0")/.."
BUILD=${1:-build}
ROUNDS=${2:-5}
PAGES=${3:-w2 w3 w4}
EDITORS=${4:-tagwright bare geany bluefish kwrite gedit}
TIMEOUT=${TIMEOUT:-60}
SHARED=${SHARED_BENCH:-$(cd .. && pwd)/shared/bench}
APP=$(cd "$BUILD" && pwd)/tagwright

# shellcheck source=bench/session.sh
source bench/session.sh

# One timed start: prints "map_s loaded_s idle_s hwm_kb cpu_ms".
run_once() {
    local editor=$1 file=$2 fifo=$WORK/fifo out=$WORK/watch.txt program class bytes=0 base
    program=$(editor_command "$editor")
    class=$editor  # each editor's window class is its own name; the bare window shares ours
    [ "$editor" = bare ] && class=tagwright
    rm -f "$fifo" "$out"
    mkfifo "$fifo"
    if [ -n "$file" ]; then
        bytes=$(stat -c %s "$file")
        base=$(basename "$file")
        "$WORK/pbwatch" launch "$class" - "$base" "$XVFB_PID" "$fifo" 500 "$TIMEOUT" "$bytes" 5 >"$out" &
    else
        "$WORK/pbwatch" launch "$class" - - "$XVFB_PID" "$fifo" 500 "$TIMEOUT" >"$out" &
    fi
    local watch=$!
    until grep -q READY "$out" 2>/dev/null; do sleep 0.01; done
    local t0
    t0=$(date +%s.%N)
    if [ -n "$file" ]; then
        sh -c '"$0" "$1" >/dev/null 2>&1; true' "$program" "$file" &
    else
        sh -c '"$0" >/dev/null 2>&1; true' "$program" &
    fi
    local launcher=$!
    echo "$t0 $launcher" >"$fifo"
    wait "$watch" || true
    stop_editor "$(sed -n 's/^editor_pid=//p' "$out" | head -1)" "$launcher"
    local map loaded idle hwm cpu
    map=$(sed -n 's/^map_s=//p' "$out")
    if [ -n "$file" ]; then
        loaded=$(sed -n 's/^loaded_s=//p' "$out")
        idle=$(sed -n 's/^idle_loaded_s=//p' "$out")
    else
        loaded=0
        idle=$(sed -n 's/^idle_main_s=//p' "$out")
    fi
    hwm=$(sed -n 's/^exit_VmHWM_kb=//p' "$out")
    cpu=$(sed -n 's/^cpu_ms_editor=//p' "$out")
    echo "${map:--1} ${loaded:--1} ${idle:--1} ${hwm:-0} ${cpu:-0}"
}

median() { sort -g | awk '{v[NR]=$1} END {if (NR == 0) print -1; else print (NR%2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'; }
spread() { sort -g | awk '{v[NR]=$1} END {if (NR == 0) print "-"; else printf "%s..%s", v[1], v[NR]}'; }

present=()
for e in $EDITORS; do
    if [ -n "$(editor_command "$e")" ]; then present+=("$e"); else echo "skipping $e: not installed"; fi
done

# The editors that take part for a page: the bare window opens no file.
takes_part() { [ "$1" != bare ] || [ "$2" = w1 ]; }

for page in $PAGES; do
    file=$(page_file "$page")
    for e in "${present[@]}"; do takes_part "$e" "$page" && run_once "$e" "$file" >/dev/null; done  # untimed
    for round in $(seq "$ROUNDS"); do
        for e in "${present[@]}"; do
            takes_part "$e" "$page" || continue
            r=$(run_once "$e" "$file")
            echo "$r" >>"$WORK/$page.$e.txt"
            echo "$page round $round $e: $r"
        done
    done
done

echo
echo "medians of $ROUNDS rounds (seconds; idle = file read, then program and X server under 5 % for 500 ms;"
echo "-1 = not reached within ${TIMEOUT} s); peak memory VmHWM in MB"
printf "%-6s %-10s %8s %8s %8s %14s %8s\n" page editor mapped loaded idle "idle spread" "VmHWM"
for page in $PAGES; do
    best=""
    for e in "${present[@]}"; do
        takes_part "$e" "$page" || continue
        f=$WORK/$page.$e.txt
        idle=$(awk '$3 >= 0 {print $3}' "$f" | median)
        [ "$e" != tagwright ] && [ "$e" != bare ] && [ "$(awk -v i="$idle" 'BEGIN{print (i > 0)}')" = 1 ] &&
            { [ -z "$best" ] || [ "$(awk -v a="$idle" -v b="$best" 'BEGIN{print (a < b)}')" = 1 ]; } &&
            best=$idle && bestname=$e
        notidle=$(awk '$3 < 0' "$f" | wc -l)
        printf "%-6s %-10s %8s %8s %8s %14s %8.1f%s\n" "$page" "$e" \
            "$(awk '{print $1}' "$f" | median)" "$(awk '{print $2}' "$f" | median)" "$idle" \
            "$(awk '$3 >= 0 {print $3}' "$f" | spread)" \
            "$(awk '{print $4/1024}' "$f" | median)" \
            "$([ "$notidle" -gt 0 ] && echo "  ($notidle of $ROUNDS not idle)")"
    done
    tw=$(awk '$3 >= 0 {print $3}' "$WORK/$page.tagwright.txt" 2>/dev/null | median)
    if [ -s "$WORK/$page.bare.txt" ]; then
        awk -v t="$(awk '{print $1}' "$WORK/$page.tagwright.txt" | median)" \
            -v b="$(awk '{print $1}' "$WORK/$page.bare.txt" | median)" \
            -v tm="$(awk '{print $4/1024}' "$WORK/$page.tagwright.txt" | median)" \
            -v bm="$(awk '{print $4/1024}' "$WORK/$page.bare.txt" | median)" 'BEGIN {
            printf "  mapped: tagwright %.3f s, bare window %.3f s = %.2fx; peak memory %.1f / %.1f MB\n",
                t, b, t / b, tm, bm }'
    fi
    if [ -n "$best" ]; then
        awk -v p="$page" -v t="$tw" -v b="$best" -v n="$bestname" 'BEGIN {
            printf "  %s: fastest peer %s %.3f s; tagwright %.3f s = %.2fx its time (%.1fx as fast)\n",
                p, n, b, t, t / b, b / t }'
    fi
done
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
