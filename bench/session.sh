# Shared set-up of the benchmarks that launch editors beside Tagwright (peers.sh, keys.sh):
# sourced after BUILD, SHARED and APP are set. Makes a scratch folder ($WORK) removed at exit,
# builds the X watcher pbwatch, writes the pages, starts a private Xvfb and points HOME and the
# XDG folders into the scratch folder. Also defines page_file, editor_command and stop_editor.

command -v Xvfb >/dev/null || { echo "Xvfb is missing (apt-get install xvfb)"; exit 1; }
[ -x "$APP" ] || { echo "no $APP: build first (make build)"; exit 1; }

WORK=$(mktemp -d)
cleanup() {
    [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT

cc -O2 -o "$WORK/pbwatch" "$SHARED/pbwatch.c" -lX11 -lXdamage -lXfixes -lXtst
python3 "$SHARED/workloads.py" "$WORK/pages" >/dev/null
# A tenth of the one-line page: how the cost grows with the length of a line.
head -c 500000 "$WORK/pages/w4_oneline.html" >"$WORK/pages/w5_oneline500k.html"

# The file of a page (w1: none).
page_file() {
    case $1 in
        w1) echo "" ;;
        w2) echo "$WORK/pages/w2_page.html" ;;
        w3) echo "$WORK/pages/w3_big.html" ;;
        w4) echo "$WORK/pages/w4_oneline.html" ;;
        w5) echo "$WORK/pages/w5_oneline500k.html" ;;
        *) echo "unknown page $1" >&2; exit 2 ;;
    esac
}
# The command that starts an editor (empty when it is not installed).
editor_command() {
    case $1 in
        tagwright) echo "$APP" ;;
        # A bare Qt main window with one QScintilla editor: the floor for an empty start.
        bare) [ -x "$(dirname "$APP")/bench/startup_ref" ] && echo "$(dirname "$APP")/bench/startup_ref" ;;
        *) command -v "$1" || true ;;
    esac
}
# Ends the editor started by the last launch: the process pbwatch named, then its launcher.
stop_editor() {
    local pid=$1 launcher=$2
    [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
    sleep 0.3
    [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null || true
    wait "$launcher" 2>/dev/null || true
}

Xvfb -displayfd 6 -screen 0 1280x1024x24 -nolisten tcp 6>"$WORK/display" 2>/dev/null &
XVFB_PID=$!
for _ in $(seq 100); do [ -s "$WORK/display" ] && break; sleep 0.05; done
export DISPLAY=:$(cat "$WORK/display")
export HOME=$WORK/home XDG_CONFIG_HOME=$WORK/config XDG_RUNTIME_DIR=$WORK/run
export XDG_DATA_HOME=$WORK/data XDG_CACHE_HOME=$WORK/cache
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
chmod 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM
