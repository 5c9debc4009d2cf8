# Shared pieces of the fault scripts: a private work folder, a private X
# display, a tray host, an audio server, a copy of the program in a folder of
# its own, and clicks on its buttons. Everything started here is stopped by
# its PID when the script ends.
#   . lib.sh   (then: fault_init PROGRAM)
# shellcheck shell=bash

set -u

pids=()
programs=()  # "WRAPPER PROGRAM" PID pairs of start_program
work=""
fails=0

skip() { echo "SKIP: $*"; exit 77; }
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }
die() { echo "FAIL: $*"; exit 1; }
finish() {
    if [ "$fails" -eq 0 ]; then echo PASS; exit 0; fi
    echo "$fails failure(s)"
    exit 1
}

need() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null 2>&1 || skip "$tool is not installed"
    done
}

fault_cleanup() {
    local i entry
    # A program started through a wrapper (dbus-run-session, setpriv) first:
    # a wrapper that is stopped leaves its program running, and
    # dbus-run-session its bus too. Only a process that is still the
    # wrapper's child is stopped, never one that took a freed PID.
    for entry in "${programs[@]}"; do
        set -- $entry
        [ "$1" != "$2" ] && [ "$(ps -o ppid= -p "$2" 2>/dev/null | tr -d ' ')" = "$1" ] && kill "$2" 2>/dev/null
    done
    # The wrapper ends with its program, and dbus-run-session stops its bus.
    for entry in "${programs[@]}"; do
        set -- $entry
        for i in $(seq 100); do kill -0 "$1" 2>/dev/null || break; sleep 0.05; done
    done
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[$i]}" 2>/dev/null || true; done
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do wait "${pids[$i]}" 2>/dev/null || true; done
    if [ -n "$work" ]; then
        chmod -R u+w "$work" 2>/dev/null || true
        rm -rf "$work"
    fi
}

# fault_init PROGRAM: the work folder with a home and a runtime folder.
fault_init() {
    program="$1"
    [ -x "$program" ] || die "no program at $program"
    work="$(mktemp -d "${TMPDIR:-/tmp}/ringvaka-fault-XXXXXX")"
    work="$(cd "$work" && pwd -P)"
    chmod 755 "$work"
    trap fault_cleanup EXIT
    mkdir -p "$work/home" "$work/run"
    chmod 700 "$work/run"
    export HOME="$work/home" XDG_RUNTIME_DIR="$work/run" LC_ALL=C.UTF-8
    unset WAYLAND_DISPLAY QT_QPA_PLATFORM SESSION_MANAGER DBUS_SESSION_BUS_ADDRESS PULSE_SERVER
}

ms_now() { echo $(($(date +%s%N) / 1000000)); }

# start_x [XVFB ARGS...]: a private display, picked by the server itself.
start_x() {
    need Xvfb xdotool xwininfo dbus-run-session
    local fd="$work/display.$RANDOM"
    Xvfb -displayfd 3 "$@" -screen 0 1024x768x24 -nolisten tcp 3>"$fd" >/dev/null 2>&1 &
    pids+=($!)
    local _
    for _ in $(seq 200); do [ -s "$fd" ] && break; sleep 0.05; done
    [ -s "$fd" ] || die "Xvfb did not start"
    export DISPLAY=":$(tr -d '\n' <"$fd")"
}

# start_tray: an XEmbed tray host; sets tray_pid and panel (its window).
start_tray() {
    need trayer
    panel=""
    local _ attempt
    # On a loaded machine trayer may give up at start; it is started again.
    for attempt in 1 2 3; do
        trayer --edge top --align left --widthtype pixel --width 120 --height 24 \
               --SetDockType true --transparent false >/dev/null 2>&1 &
        tray_pid=$!
        pids+=($tray_pid)
        for _ in $(seq 400); do
            panel="$(xwininfo -root -tree 2>/dev/null | awk '/"panel": \("panel" "trayer"\)/ {print $1; exit}')"
            [ -n "$panel" ] && break 2
            kill -0 "$tray_pid" 2>/dev/null || break
            sleep 0.05
        done
    done
    [ -n "$panel" ] || die "trayer did not start"
}

# icons_docked: how many icons of the program the tray holds.
icons_docked() {
    xwininfo -tree -id "$panel" 2>/dev/null | grep -c '("ringvaka" "Ringvaka")'
}

# icon_point: the middle of the first icon of the program in the tray.
icon_point() {
    xwininfo -tree -id "$panel" | awk '/\("ringvaka" "Ringvaka"\)/ {split($NF, a, "+"); print a[2] + 11, a[3] + 11; exit}'
}

# wait_icons N: waits until the tray holds N icons of the program.
wait_icons() {
    local _
    for _ in $(seq 200); do
        [ "$(icons_docked)" -eq "$1" ] && return 0
        sleep 0.05
    done
    return 1
}

# start_session_bus: a session bus for the desktop's parts and the program
# (start_program then uses it); sets session_bus_pid.
start_session_bus() {
    need dbus-daemon dbus-send
    local info="$work/bus.$RANDOM"
    dbus-daemon --session --fork --print-address=3 --print-pid=4 3>"$info.address" 4>"$info.pid" ||
        die "no session bus"
    session_bus_pid="$(tr -d '\n' <"$info.pid")"
    pids+=("$session_bus_pid")
    DBUS_SESSION_BUS_ADDRESS="$(head -n 1 "$info.address")"
    # GTK programs would start an accessibility bus of their own.
    export DBUS_SESSION_BUS_ADDRESS NO_AT_BRIDGE=1
}

# bus_owner NAME: the PID of the process that owns a name on the session bus.
bus_owner() {
    dbus-send --session --print-reply=literal --dest=org.freedesktop.DBus / \
        org.freedesktop.DBus.GetConnectionUnixProcessID "string:$1" 2>/dev/null | awk '{print $2}'
}

# has_bus_name NAME: someone owns the name on the session bus.
has_bus_name() {
    dbus-send --session --print-reply=literal --dest=org.freedesktop.DBus / \
        org.freedesktop.DBus.NameHasOwner "string:$1" 2>/dev/null | grep -q true
}

# start_xfce_panel: Xfce's panel with one panel holding the notification
# area plugin, which hosts StatusNotifierItems (and XEmbed icons); needs
# start_session_bus. Sets xfce_panel_pid. Started again, it reads the same
# settings.
start_xfce_panel() {
    need xfce4-panel xfconf-query
    if [ -z "${xfce_configured:-}" ]; then
        xfconf-query -c xfce4-panel -p /panels -n -a -t int -s 1 &&
        xfconf-query -c xfce4-panel -p /panels/panel-1/position -n -t string -s "p=6;x=0;y=0" &&
        xfconf-query -c xfce4-panel -p /panels/panel-1/size -n -t uint -s 28 &&
        xfconf-query -c xfce4-panel -p /panels/panel-1/plugin-ids -n -a -t int -s 1 &&
        xfconf-query -c xfce4-panel -p /plugins/plugin-1 -n -t string -s systray ||
            die "could not configure the panel"
        xfce_configured=1
        # The settings daemon was started by the bus for the calls above.
        local settings
        settings="$(bus_owner org.xfce.Xfconf)"
        [ -n "$settings" ] && pids+=("$settings")
    fi
    # No window manager runs; the panel does without one when told so.
    xfce4-panel --disable-wm-check >>"$work/xfce-panel.log" 2>&1 &
    xfce_panel_pid=$!
    pids+=($xfce_panel_pid)
    local _
    for _ in $(seq 200); do
        has_bus_name org.kde.StatusNotifierWatcher && return 0
        kill -0 "$xfce_panel_pid" 2>/dev/null || break
        sleep 0.05
    done
    cat "$work/xfce-panel.log"
    die "the Xfce panel did not start"
}

# xfce_icon_point: the middle of the panel's notification area (with one
# icon in it, the icon's middle).
xfce_icon_point() {
    local panel_window
    panel_window="$(xdotool search --onlyvisible --pid "$xfce_panel_pid" --class Xfce4-panel 2>/dev/null | head -n 1)"
    [ -n "$panel_window" ] || return 0
    xwininfo -tree -id "$panel_window" | awk '/\("wrapper-2.0" "Wrapper-2.0"\)/ {
        split($(NF - 1), g, /[x+]/); split($NF, a, "+"); print a[2] + int(g[1] / 2), a[3] + int(g[2] / 2); exit }'
}

# stop_xfce_panel: ends the panel and waits until its host is gone.
stop_xfce_panel() {
    kill "$xfce_panel_pid" 2>/dev/null
    wait "$xfce_panel_pid" 2>/dev/null
    local _
    for _ in $(seq 100); do
        has_bus_name org.kde.StatusNotifierWatcher || return 0
        sleep 0.05
    done
    return 1
}

# sni_items: the StatusNotifierItems the host has registered, one a line.
sni_items() {
    dbus-send --session --print-reply=literal --dest=org.kde.StatusNotifierWatcher /StatusNotifierWatcher \
        org.freedesktop.DBus.Properties.Get string:org.kde.StatusNotifierWatcher \
        string:RegisteredStatusNotifierItems 2>/dev/null | tr -s ' ' '\n' | grep /
}

# wait_sni_item: waits until the host holds an item of the program (app_pid);
# sets sni_service and sni_path.
wait_sni_item() {
    local _ item
    for _ in $(seq 200); do
        for item in $(sni_items); do
            sni_service="${item%%/*}"
            sni_path="/${item#*/}"
            [ "$(bus_owner "$sni_service")" = "$app_pid" ] && return 0
        done
        sleep 0.05
    done
    sni_service="" sni_path=""
    return 1
}

# sni_property NAME: a property of the program's item, as dbus-send prints it.
sni_property() {
    dbus-send --session --print-reply=literal --dest="$sni_service" "$sni_path" \
        org.freedesktop.DBus.Properties.Get string:org.kde.StatusNotifierItem "string:$1"
}

# sni_call METHOD: what the host calls on the program's item for a press.
sni_call() {
    dbus-send --session --print-reply --dest="$sni_service" "$sni_path" \
        "org.kde.StatusNotifierItem.$1" int32:20 int32:14 >/dev/null
}

# start_pulse: a private audio server (pulse_pid) with a null sink
# "nullsink", and a silent stream that keeps recording of its monitor regular.
start_pulse() {
    need pulseaudio pacat parecord pactl sox
    DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent \
        pulseaudio --daemonize=no --exit-idle-time=-1 -n --disallow-exit \
        --load="module-null-sink sink_name=nullsink" --load=module-native-protocol-unix \
        >"$work/pulse.log" 2>&1 &
    pulse_pid=$!
    pids+=($!)
    local _
    for _ in $(seq 100); do
        [ -S "$XDG_RUNTIME_DIR/pulse/native" ] && pactl info >/dev/null 2>&1 && break
        sleep 0.1
    done
    pactl info >/dev/null 2>&1 || { cat "$work/pulse.log"; skip "PulseAudio did not start"; }
    pactl set-default-sink nullsink >/dev/null 2>&1 || true
    pacat --playback --device=nullsink --latency-msec=20 /dev/zero &
    pids+=($!)
    # A new server's null sink renders its first block of two seconds at
    # once, and its monitor gives a recording nothing until that time has
    # passed: waited out here, until a recording made and thrown away has
    # received a tenth of a second (44.1 kHz stereo 16-bit, after the header).
    rm -f "$work/prime.wav"
    parecord --device=nullsink.monitor --file-format=wav --latency-msec=20 "$work/prime.wav" &
    local prime_pid=$!
    for _ in $(seq 100); do
        [ "$(stat -c %s "$work/prime.wav" 2>/dev/null || echo 0)" -gt 17684 ] && break
        sleep 0.1
    done
    kill "$prime_pid" 2>/dev/null
    wait "$prime_pid" 2>/dev/null
    return 0
}

# program_streams: how many streams of the program the server holds.
program_streams() { pactl list sink-inputs 2>/dev/null | grep -c 'application.name = "Ringvaka"'; }

# played_out: waits up to 10 s for a stream of the program's to come on the
# server and go again; played_ms says when, in ms after the call ("came-went").
played_out() {
    local start came="" _
    start=$(ms_now)
    for _ in $(seq 200); do
        if [ "$(program_streams)" -gt 0 ]; then
            [ -n "$came" ] || came=$(($(ms_now) - start))
        elif [ -n "$came" ]; then
            played_ms="$came-$(($(ms_now) - start))"
            return 0
        fi
        sleep 0.05
    done
    played_ms="${came:-none}-"
    return 1
}

# record_start NAME / record_stop: records the null sink's monitor; the stop
# prints the largest amplitude heard.
record_start() {
    rec_file="$work/rec-$1.wav"
    parecord --device=nullsink.monitor --file-format=wav --latency-msec=20 "$rec_file" &
    rec_pid=$!
    pids+=($rec_pid)
    sleep 1.5
    # On a loaded machine the recorder may take longer to deliver: until it
    # has recorded a tenth of a second (48 kHz stereo 16-bit), up to 5 s more.
    local _
    for _ in $(seq 50); do
        [ "$(stat -c %s "$rec_file" 2>/dev/null || echo 0)" -gt 19244 ] && break
        sleep 0.1
    done
}
record_stop() {
    kill "$rec_pid" 2>/dev/null
    wait "$rec_pid" 2>/dev/null
    sox "$rec_file" -n stat 2>&1 | awk '/Maximum amplitude/ {print $3}'
}
loud() { awk -v a="$1" -v t="$2" 'BEGIN { exit !(a + 0 > t) }'; }

# make_folder NAME: a program folder with a copy of the program; prints it.
make_folder() {
    local folder="$work/$1"
    mkdir -p "$folder"
    cp "$program" "$folder/ringvaka"
    echo "$folder"
}

# start_program FOLDER [WRAPPER...]: runs FOLDER/ringvaka inside its own
# session bus, from the folder "/", optionally through a wrapper command
# (such as setpriv for another user). Sets app (the process to wait for),
# app_pid (the program's own PID) and app_log.
start_program() {
    local folder="$1"
    shift
    app_log="$work/program.$RANDOM.log"
    local pidfile="${pid_dir:-$work}/pid.$RANDOM"
    app_started=$(ms_now)
    # On the shared session bus (start_session_bus) when there is one, else
    # on a bus of its own.
    local bus=(dbus-run-session --)
    [ -n "${session_bus_pid:-}" ] && bus=()
    (cd / && exec "$@" "${bus[@]}" sh -c 'echo $$ >"$0"; exec "$1"' "$pidfile" "$folder/ringvaka") \
        >"$app_log" 2>&1 &
    app=$!
    pids+=($app)
    app_pid=""
    local _
    for _ in $(seq 400); do
        [ -s "$pidfile" ] && app_pid="$(cat "$pidfile")" && break
        kill -0 "$app" 2>/dev/null || break
        sleep 0.05
    done
    if [ -n "$app_pid" ]; then programs+=("$app $app_pid"); fi
}

# wait_window SECONDS: the visible main window of the program app_pid; sets
# window and window_ms (from the program's start). Fails when it does not
# appear in time.
wait_window() {
    local limit=$(($1 * 1000)) start=$app_started now
    window=""
    while :; do
        window="$(xdotool search --all --onlyvisible --pid "$app_pid" --name '^Ringvaka$' 2>/dev/null | head -n 1)"
        [ -n "$window" ] && break
        kill -0 "$app" 2>/dev/null || { cat "$app_log"; echo "the program ended at start"; return 1; }
        now=$(ms_now)
        [ $((now - start)) -gt "$limit" ] && { echo "no window after $1 s"; return 1; }
        sleep 0.02
    done
    window_ms=$(($(ms_now) - start))
    return 0
}

# Middle points of the main window's controls, in pixels of its client area.
declare -A at=(
    [Avsluta]="52 332" [Stäng]="188 332" [Om]="120 332"
    [txtljud]="76 49" [Testa_ljud]="168 51" [txtfil]="76 161" [Testa_fil]="168 163"
    [Aktivera]="60 204" [Avaktivera]="180 204"
)

# click WINDOW CONTROL
click() {
    # shellcheck disable=SC2086
    xdotool mousemove --window "$1" ${at[$2]} click 1
}

# is_viewable WINDOW: the window is mapped on the screen.
is_viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }

# wait_viewable WINDOW yes|no: waits until the window is mapped, or not.
wait_viewable() {
    local _
    for _ in $(seq 200); do
        if is_viewable "$1"; then [ "$2" = yes ] && return 0; else [ "$2" = no ] && return 0; fi
        sleep 0.05
    done
    return 1
}

# hint_state WINDOW: the initial state asked of the window manager in
# WM_HINTS ("Iconic" once the program minimised the window).
hint_state() { xprop -id "$1" WM_HINTS 2>/dev/null | awk '/Initial state is/ {print $4}'; }

# stang_minimises WHEN: with nothing to hide into, "Stäng" must leave the
# window on the screen, minimised, and the program running.
stang_minimises() {
    sleep 0.3
    click "$window" Stäng
    sleep 0.5
    is_viewable "$window" || fail "$1, Stäng hid the window where nothing can bring it back"
    [ "$(hint_state "$window")" = Iconic ] || fail "$1, Stäng did not minimise the window"
    kill -0 "$app" 2>/dev/null || fail "$1, the program ended at Stäng"
}

# wait_gone SECONDS: waits for the program (app) to end; sets app_rc.
wait_gone() {
    local _
    for _ in $(seq $(($1 * 20))); do
        kill -0 "$app" 2>/dev/null || break
        sleep 0.05
    done
    if kill -0 "$app" 2>/dev/null; then app_rc=""; return 1; fi
    wait "$app"
    app_rc=$?
    return 0
}

# setup_ini FOLDER LINE...: setup.ini as the program writes it.
setup_ini() {
    local folder="$1" line
    shift
    : >"$folder/setup.ini"
    for line in "$@"; do printf '%s\r\n' "$line" >>"$folder/setup.ini"; done
}
