# Shared by the desktop benches (sourced, not run): the processes they start and stop, CPU and wake-up
# readings from /proc, and the steps that give scrivlet a running job on a document window.
# Callers set `build` (the build dir) before sourcing.

[ -n "${SCRIVLET_TEST_DESKTOP:-}" ] || { echo "run under scripts/test-desktop" >&2; exit 2; }
bin="$PWD/$build/bin"
benchName=${0##*/}

fail() { echo "$benchName: $*" >&2; exit 1; }
needBinaries() {
    for f in "$@"; do
        [ -x "$bin/$f" ] || [ -f "$bin/$f" ] || fail "missing $bin/$f (build first)"
    done
}

work=$(mktemp -d /tmp/scrivlet-bench.XXXXXX)
pids=()
scrivletEnv=()
workraveEnv=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    # scrivlet closes as on a logout and writes its settings: let it finish before its folder goes.
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null; done
    [ -n "${busPid:-}" ] && kill "$busPid" 2>/dev/null
    [ -n "${SCRIVLET_BENCH_KEEP:-}" ] && echo "kept $work" >&2 || rm -rf "$work"
}
trap cleanup EXIT

cpu() { # on-CPU nanoseconds of one thread: pid/task/tid
    awk '{ print $1 }' "/proc/$1/schedstat"
}
wakes() { # voluntary context switches of one thread: how often it slept and was woken
    awk '/^voluntary_ctxt_switches/ { print $2 }' "/proc/$1/status"
}
# A process's use is the sum over its threads. Taken per thread and compared thread by thread, so that a
# pool thread ending between two readings takes its past with it instead of making the difference negative.
usage() { # per thread: tid, CPU ns, wake-ups
    for task in /proc/"$1"/task/*; do
        printf '%s %s %s\n' "${task##*/}" "$(cpu "$1/task/${task##*/}" 2>/dev/null)" "$(wakes "$1/task/${task##*/}" 2>/dev/null)"
    done
}
usageDelta() { # $1 before, $2 after (from usage): CPU ns and wake-ups since, threads started since counted whole
    awk 'NR == FNR { c[$1] = $2; w[$1] = $3; next } $2 != "" { tc += $2 - c[$1]; tw += $3 - w[$1] } END { print tc + 0, tw + 0 }' \
        <(printf '%s\n' "$1") <(printf '%s\n' "$2")
}
threads() { # per thread of a process: tid, name, CPU ns, wake-ups
    for task in /proc/"$1"/task/*; do
        printf '%s %s %s %s\n' "${task##*/}" "$(tr ' ' '_' <"$task/comm")" "$(cpu "$1/task/${task##*/}")" \
            "$(wakes "$1/task/${task##*/}")"
    done
}
threadDelta() { # $1 before, $2 after (from threads), $3 divisor: per thread CPU s and wake-ups
    join <(sort <<<"$1") <(sort <<<"$2") | awk -v n="${3:-1}" '{
        printf "  %-16s %.3f s CPU %8.1f wake-ups\n", $2, ($6 - $3) / 1e9 / n, ($7 - $4) / n }'
}
median() { # of the numbers on stdin
    sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
minimum() { sort -g | head -n 1; }

# The window manager has taken a window in once it names its desktop; activating it before then fails.
waitManaged() {
    for _ in $(seq 1 100); do
        xprop -id "$1" _NET_WM_DESKTOP 2>/dev/null | grep -q '= ' && return 0
        sleep 0.05
    done
    fail "the window manager did not take window $1 in"
}

documentTitle="Bench document - Editor"
startDocument() {
    "$bin/scrivlet-testwindow" --title "$documentTitle" >"$work/document.out" &
    pids+=($!)
    document=$(xdotool search --sync --onlyvisible --limit 1 --name "^${documentTitle}\$") ||
        fail "the document window did not appear"
    waitManaged "$document"
}

# The main window: scrivlet's tray icon bears the same name, but it is an embedded override-redirect window.
mainWindowOf() {
    local w
    for w in $(xdotool search --onlyvisible --pid "$1" --name '^Scrivlet$' 2>/dev/null); do
        xwininfo -id "$w" 2>/dev/null | grep -q 'Override Redirect State: no' && { echo "$w"; return 0; }
    done
    return 1
}

# Scrivlet writes its settings and log folder beside itself: run a copy, with its own data folder.
# scrivletEnv (an array of NAME=value) adds to its environment.
startScrivlet() {
    cp "$bin/scrivlet" "$bin/libScrivletHook.so" "$work/"
    env "${scrivletEnv[@]}" XDG_DATA_HOME="$work/data" "$work/scrivlet" >"$work/scrivlet.log" 2>&1 &
    scrivlet=$!
    pids+=($scrivlet)
    for _ in $(seq 1 200); do main=$(mainWindowOf "$scrivlet") && break; sleep 0.05; done
    [ -n "$main" ] || fail "the main window did not appear"
    waitManaged "$main"
}

# Choose the document and start the job, as a reviewer would.
startJob() {
    # The first link of the navigation bar opens the chooser; the chooser's list finds the title by its
    # first letters; Enter confirms.
    xdotool windowactivate --sync "$main"
    xdotool mousemove --window "$main" 40 20 click 1
    sleep 1
    local chooser
    chooser=$(xdotool getactivewindow)
    [ "$chooser" != "$main" ] || fail "the document chooser did not open (the first navigation link at 40,20)"
    xdotool type --delay 20 "Bench document"
    xdotool key Return
    sleep 1
    [ "$(xdotool getactivewindow)" != "$chooser" ] || xdotool key Tab Return
    sleep 1
    xdotool windowactivate --sync "$main"
    xdotool key alt+F5
    for _ in $(seq 1 100); do grep -q libScrivletHook "/proc/$scrivlet/maps" && break; sleep 0.1; done
    grep -q libScrivletHook "/proc/$scrivlet/maps" || fail "no running job: the hook library is not loaded after Alt+F5"
    # The document in front for the monitor's next tick.
    xdotool windowactivate --sync "$document"
    sleep 1.5
}

# Workrave, the break reminder, as the reference for a desktop-wide input monitor. scripts/install-deps
# installs it (for the benches only).
ensureWorkrave() {
    command -v workrave >/dev/null && return 0
    echo "$benchName: installing workrave for the comparison (scripts/install-deps)" >&2
    scripts/install-deps >"$work/apt.log" 2>&1 && command -v workrave >/dev/null ||
        { cat "$work/apt.log" >&2; fail "could not install workrave"; }
}

# A throwaway home and settings: quiet mode (it monitors and times but shows no break windows), its own
# session bus (its timers answer there), and no accessibility bridge unless workraveEnv (an array of
# NAME=value that adds to its environment) names an accessibility bus.
startWorkrave() {
    ensureWorkrave
    local home="$work/workrave"
    mkdir -p "$home/config/glib-2.0/settings" "$home/data" "$home/cache"
    printf '[org/workrave/general]\noperation-mode=2\n' >"$home/config/glib-2.0/settings/keyfile"
    # A bus that starts no services: a query made before workrave owns its name must not start a second one.
    cat >"$work/bus.conf" <<'CONF'
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
    local bus
    bus=$(dbus-daemon --config-file="$work/bus.conf" --fork --nopidfile --print-address=1 --print-pid=1 2>/dev/null) ||
        fail "could not start a session bus for workrave"
    workraveBus=$(sed -n 1p <<<"$bus")
    busPid=$(sed -n 2p <<<"$bus")
    HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache" \
        GSETTINGS_BACKEND=keyfile NO_AT_BRIDGE=1 DBUS_SESSION_BUS_ADDRESS="$workraveBus" \
        env "${workraveEnv[@]}" workrave >"$work/workrave.log" 2>&1 &
    workrave=$!
    pids+=($workrave)
    for _ in $(seq 1 100); do [ -n "$(workraveElapsed)" ] && break; sleep 0.1; done
    [ -n "$(workraveElapsed)" ] || { cat "$work/workrave.log" >&2; fail "workrave did not come up on its bus"; }
    # Its input monitor starts after the main loop; give it time before anything is measured.
    sleep 3
    workraveAlive
}
workraveAlive() {
    kill -0 "$workrave" 2>/dev/null && return 0
    cat "$work/workrave.log" >&2
    fail "workrave has ended"
}
workraveElapsed() { # seconds of activity its micro-pause timer has counted: proof that it saw the typing
    DBUS_SESSION_BUS_ADDRESS="$workraveBus" dbus-send --session --print-reply --dest=org.workrave.Workrave \
        /org/workrave/Workrave/Core org.workrave.CoreInterface.GetTimerElapsed string:microbreak 2>/dev/null |
        awk '/int32/ { print $2 }'
}
