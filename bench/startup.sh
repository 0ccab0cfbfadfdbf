#!/usr/bin/env bash
# Start-up benchmark: time from launch to the main window's first map, and to "painted and
# quiet" (then neither the program nor the X server uses the CPU for 500 ms), with the
# resident memory once idle. A private Xvfb, N interleaved rounds of Tagwright and a bare Qt+QScintilla
# window (the floor), medians, and ratios to the peers' published figures.
#
#   bench/startup.sh [BUILD_DIR] [N]      (default: build, 5)
#
# The main window is told from the splash by its title "Tagwright" (the splash has none that
# matches); both share the window class "tagwright".
set -euo pipefail
# A private D-Bus session for the whole run, ended with it (as the peers were measured).
if [ -z "${TW_BENCH_IN_SESSION:-}" ] && command -v dbus-run-session >/dev/null; then
    export TW_BENCH_IN_SESSION=1
    exec dbus-run-session -- "$0" "$@"
fi
cd "$(dirname "$0")/.."
BUILD=${1:-build}
N=${2:-5}
APP=$BUILD/tagwright
REF=$BUILD/bench/startup_ref

command -v Xvfb >/dev/null || { echo "Xvfb is missing (apt-get install xvfb)"; exit 1; }
[ -x "$APP" ] || { echo "no $APP: build first (make build)"; exit 1; }
if [ ! -x "$REF" ]; then
    cmake --build "$BUILD" --target startup_ref >/dev/null
fi

WORK=$(mktemp -d)
cleanup() {
    [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT

cc -O2 -o "$WORK/edwatch" "${EDWATCH_SRC:-/work/shared/bench/edwatch.c}" -lX11 2>/dev/null ||
    cc -O2 -o "$WORK/edwatch" "$(dirname "$0")/../../shared/bench/edwatch.c" -lX11

Xvfb -displayfd 6 -screen 0 1280x1024x24 -nolisten tcp 6>"$WORK/display" 2>/dev/null &
XVFB_PID=$!
for _ in $(seq 100); do [ -s "$WORK/display" ] && break; sleep 0.05; done
export DISPLAY=:$(cat "$WORK/display")
export HOME=$WORK/home XDG_CONFIG_HOME=$WORK/config XDG_RUNTIME_DIR=$WORK/run
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM

# One timed start: prints "map quiet hwm_kb rss_kb cpu_ms".
run_once() {
    local program=$1 title=$2 fifo=$WORK/fifo out=$WORK/watch.txt
    rm -f "$fifo"
    mkfifo "$fifo"
    "$WORK/edwatch" tagwright "$title" "$XVFB_PID" "$fifo" 500 20 >"$out" &
    local watch=$!
    until grep -q READY "$out" 2>/dev/null; do sleep 0.01; done
    local t0
    t0=$(date +%s.%N)
    # The launcher's child is the program (the watcher follows it from the launcher).
    sh -c '"$0" >/dev/null 2>&1; true' "$program" &
    local launcher=$!
    echo "$t0 $launcher" >"$fifo"
    wait "$watch" || true
    # The program ran until the watcher was done; now end it, by its own process id.
    local editor
    editor=$(sed -n 's/^editor_pid=//p' "$out")
    [ -n "$editor" ] && kill "$editor" 2>/dev/null || true
    wait "$launcher" 2>/dev/null || true
    local map idle hwm rss
    # The main window's first map: the mapped window carrying exactly the program's title.
    map=$(awk -v want="title=$title" '/^event_map/ && $NF == want { sub("t=", "", $2); print $2; exit }' "$out")
    # Painted and quiet: the end of the last busy sample before 500 ms without CPU use by the
    # program or the X server. (The watcher's own idle time waits for the splash to close,
    # which it takes for a dialog.)
    idle=$(awk -v m="${map:-0}" '/^cpu / { sub("t=", "", $2); t = $2 + 0
            if (t >= m) { if (last != "" && t - last >= 0.5) { print last; done = 1; exit } last = t } }
          END { if (!done && last != "") print last }' "$out")
    # The program's own CPU time up to that point: less disturbed by a busy machine.
    cpu=$(awk -v q="${idle:-0}" '/^cpu / { t = $2; sub("t=", "", t); e = $3; sub("ed_ms=", "", e)
            if (t + 0 <= q + 0) s += e } END { printf "%.1f", s }' "$out")
    hwm=$(sed -n 's/^idle_VmHWM_kb=//p' "$out")
    rss=$(sed -n 's/^idle_VmRSS_kb=//p' "$out")
    echo "${map:--1} ${idle:--1} ${hwm:-0} ${rss:-0} ${cpu:-0}"
}

median() { sort -g | awk '{v[NR]=$1} END {print (NR%2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'; }

# One untimed start first, so that both read their libraries from the page cache.
run_once "$APP" Tagwright >/dev/null
run_once "$REF" Tagwright-ref >/dev/null

: >"$WORK/app.txt"
: >"$WORK/ref.txt"
for round in $(seq "$N"); do
    run_once "$APP" Tagwright | tee -a "$WORK/app.txt" | sed "s/^/round $round tagwright: /"
    run_once "$REF" Tagwright-ref | tee -a "$WORK/ref.txt" | sed "s/^/round $round reference: /"
done

col() { awk -v c="$2" '{print $c}' "$1" | median; }
app_map=$(col "$WORK/app.txt" 1); app_idle=$(col "$WORK/app.txt" 2)
app_hwm=$(col "$WORK/app.txt" 3); app_rss=$(col "$WORK/app.txt" 4); app_cpu=$(col "$WORK/app.txt" 5)
ref_map=$(col "$WORK/ref.txt" 1); ref_idle=$(col "$WORK/ref.txt" 2)
ref_hwm=$(col "$WORK/ref.txt" 3); ref_cpu=$(col "$WORK/ref.txt" 5)

awk -v am="$app_map" -v ai="$app_idle" -v ah="$app_hwm" -v ar="$app_rss" \
    -v rm="$ref_map" -v ri="$ref_idle" -v rh="$ref_hwm" -v n="$N" \
    -v ac="$app_cpu" -v rc="$ref_cpu" -v load="$(cut -d' ' -f1-3 /proc/loadavg)" 'BEGIN {
    printf "\nmedians of %d rounds (W1: no file)\n", n
    printf "  tagwright:  main window mapped %.3f s, painted and quiet %.3f s, VmHWM %.1f MB, VmRSS %.1f MB\n", am, ai, ah/1024, ar/1024
    printf "  bare Qt + QScintilla window: mapped %.3f s, quiet %.3f s, VmHWM %.1f MB\n", rm, ri, rh/1024
    printf "  CPU time of the program until quiet: tagwright %.0f ms, bare window %.0f ms\n", ac, rc
    printf "  tagwright / bare window: %.2fx map, %.2fx CPU, %.2fx memory\n", am/rm, ac/rc, ah/rh
    printf "  load average during the run: %s (times grow with it; compare the ratios)\n", load
    printf "\nratio of our map time to the peers published figures (below 1 is faster)\n"
    split("gedit 0.16 kwrite 0.20 geany 0.23 bluefish 0.35", p, " ")
    for (i = 1; i < 8; i += 2) printf "  %-9s %.2f s  -> %.2f\n", p[i], p[i+1], am / p[i+1]
    printf "  goal: map <= 0.08 s (half of gedit): %s\n", (am <= 0.08) ? "met" : "NOT met"
    printf "  peak memory vs geany (41 MB): %.2f -> %s\n", ah/1024/41, (ah/1024 <= 41) ? "met" : "NOT met"
}'
