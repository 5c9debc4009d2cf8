# Shared pieces of the Wayland scripts: a headless compositor (sway or
# weston) on a private runtime folder and session bus, a virtual pointer and
# keyboard for sway's seat, which has neither, the program's windows as the
# compositor sees them, and screenshots. Builds on the fault scripts' library
# (work folder, program copies, clean-up by PID).
#   . lib.sh   (then: wl_init PROGRAM)
# shellcheck shell=bash

. "$(dirname "${BASH_SOURCE[0]}")/../faults/lib.sh"

# sway refuses to run as root; then the compositor, the program and
# everything that talks to them run as this user, added when missing.
wl_user=ringvaka-wayland
wl_as=()

# as_user CMD...: runs a command as the user the compositor runs as. (What
# runs in the background is started through "${wl_as[@]}" itself, so that
# $! is its PID.)
as_user() { "${wl_as[@]}" "$@"; }

# The session bus belongs to that user: it runs as that user (so the fault
# scripts' start_session_bus starts it so), and every call on it goes as
# that user.
dbus-daemon() { as_user /usr/bin/dbus-daemon "$@"; }
dbus-send() { as_user /usr/bin/dbus-send "$@"; }

# wl_init PROGRAM: the work folder, owned by the compositor's user.
wl_init() {
    fault_init "$1"
    need jq setpriv
    unset DISPLAY WAYLAND_DISPLAY SWAYSOCK XDG_SESSION_TYPE XDG_CURRENT_DESKTOP
    if [ "$(id -u)" -eq 0 ]; then
        if ! id -u "$wl_user" >/dev/null 2>&1; then
            # Several scripts may start at once: one adds the user.
            flock /tmp/ringvaka-wayland-user.lock sh -c \
                "id -u $wl_user >/dev/null 2>&1 || useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin $wl_user" ||
                skip "could not add the user $wl_user"
        fi
        wl_as=(setpriv "--reuid=$(id -u "$wl_user")" "--regid=$(id -g "$wl_user")" --clear-groups)
        chown -R "$wl_user:" "$work/home" "$work/run"
    fi
    # start_program's PID files, written by the program's side.
    pid_dir="$work/pids"
    mkdir -p "$pid_dir"
    own "$pid_dir"
}

# own FILE...: hands files made here to the compositor's user.
own() { [ ${#wl_as[@]} -eq 0 ] || chown -R "$wl_user:" "$@"; }

# wl_folder NAME ALARM_WAV: a program folder the program may write its
# settings into; prints it.
wl_folder() {
    local folder
    folder="$(make_folder "$1")"
    cp "$2" "$folder/alarm.wav"
    own "$folder"
    echo "$folder"
}

# wait_socket PID: waits for the compositor PID's Wayland socket in the
# runtime folder and sets WAYLAND_DISPLAY.
wait_socket() {
    local _ s
    for _ in $(seq 200); do
        for s in "$XDG_RUNTIME_DIR"/wayland-*; do
            [ -S "$s" ] && { export WAYLAND_DISPLAY="${s##*/}"; return 0; }
        done
        kill -0 "$1" 2>/dev/null || return 1
        sleep 0.05
    done
    return 1
}

# start_sway SCALE bar|no-bar [CONFIG LINE...]: sway on a headless output of
# 1280 x 800 logical pixels at the given scale; with "bar", swaybar as the
# StatusNotifierItem watcher and host. Sets sway_pid and SWAYSOCK. XWayland
# runs only with sway_xwayland=enable; then sets DISPLAY, the display that
# sway gives its X clients.
start_sway() {
    need sway swaymsg
    local scale="$1" bar="$2" conf="$work/sway.conf" line
    shift 2
    {
        # The mode is in the output's own pixels.
        echo "output HEADLESS-1 resolution $(awk -v s="$scale" 'BEGIN {printf "%dx%d", 1280 * s, 800 * s}') position 0,0 scale $scale"
        echo "xwayland ${sway_xwayland:-disable}"
        # An activation request focuses the window, so a request that
        # reaches sway shows in its tree.
        echo "focus_on_window_activation focus"
        [ "$bar" = bar ] && printf 'bar {\n    tray_output *\n    status_command true\n}\n'
        # sway's own children learn its X display from their environment.
        [ "${sway_xwayland:-}" = enable ] && echo "exec printenv DISPLAY >$XDG_RUNTIME_DIR/x-display"
        for line in "$@"; do echo "$line"; done
    } >"$conf"
    own "$conf"
    # Started straight, not through a function, so that $! is sway itself.
    "${wl_as[@]}" env WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
        sway -c "$conf" >"$work/sway.log" 2>&1 &
    sway_pid=$!
    pids+=($sway_pid)
    wait_socket "$sway_pid" || { tail -n 20 "$work/sway.log"; die "sway did not start"; }
    local _
    for _ in $(seq 100); do
        SWAYSOCK="$(ls "$XDG_RUNTIME_DIR"/sway-ipc.*."$sway_pid".sock 2>/dev/null | head -n 1)"
        [ -n "$SWAYSOCK" ] && swaymsg -t get_version >/dev/null 2>&1 && break
        sleep 0.05
    done
    export SWAYSOCK
    [ -n "$SWAYSOCK" ] || die "sway's IPC socket did not appear"
    if [ "${sway_xwayland:-}" = enable ]; then
        for _ in $(seq 100); do
            DISPLAY="$(cat "$XDG_RUNTIME_DIR/x-display" 2>/dev/null)"
            [ -n "$DISPLAY" ] && break
            sleep 0.05
        done
        [ -n "$DISPLAY" ] || { tail -n 20 "$work/sway.log"; die "sway started no XWayland"; }
        export DISPLAY
    fi
    if [ "$bar" = bar ]; then
        for _ in $(seq 200); do
            has_bus_name org.kde.StatusNotifierWatcher && return 0
            sleep 0.05
        done
        tail -n 20 "$work/sway.log"
        die "swaybar registered no StatusNotifierWatcher"
    fi
}

# start_input: a virtual keyboard (wtype, kept waiting) and the virtual
# pointer POINTER (the test client) on sway's seat.
start_input() {
    need wtype
    [ -x "${pointer_client:-}" ] || skip "no virtual pointer client"
    # The keyboard stays on the seat, so the program has one all along.
    "${wl_as[@]}" wtype -s 3600000 x >/dev/null 2>&1 &
    pids+=($!)
    mkfifo -m 600 "$work/pointer.in"
    own "$work/pointer.in"
    local size
    size="$(swaymsg -t get_outputs | jq -r '"\(map(.rect.x + .rect.width) | max) \(map(.rect.y + .rect.height) | max)"')"
    # shellcheck disable=SC2086
    "${wl_as[@]}" "$pointer_client" $size <>"$work/pointer.in" >"$work/pointer.out" 2>&1 &
    pids+=($!)
    pointer_sent=0
    local _
    for _ in $(seq 100); do grep -q ready "$work/pointer.out" && break; sleep 0.05; done
    grep -q ready "$work/pointer.out" || { cat "$work/pointer.out"; die "the virtual pointer did not start"; }
    exec 7>"$work/pointer.in"
}

# pointer COMMAND: one command to the virtual pointer; waits for its answer.
pointer() {
    echo "$*" >&7
    pointer_sent=$((pointer_sent + 1))
    local _
    for _ in $(seq 100); do
        [ "$(grep -c -e '^ok$' -e '^error$' "$work/pointer.out")" -ge "$pointer_sent" ] && return 0
        sleep 0.02
    done
    die "the virtual pointer did not answer '$*'"
}

# press_at X Y [BUTTON]: a press at a point of the output layout.
press_at() {
    pointer move "$1" "$2"
    sleep 0.05
    pointer click "${3:-1}"
}

# type_keys WTYPE-ARGS...: types through wtype.
type_keys() { as_user wtype "$@"; }

# views: every window of the program in sway's tree, one JSON object a line.
views() {
    swaymsg -t get_tree 2>/dev/null | jq -c --argjson pid "${app_pid:-0}" \
        '.. | objects | select((.type == "con" or .type == "floating_con") and .pid == $pid)'
}

# view TITLE [floating]: the program's window of that title.
view() {
    local kind=""
    [ "${2:-}" = floating ] && kind=floating_con
    views | jq -c --arg name "$1" --arg kind "$kind" 'select(.name == $name and ($kind == "" or .type == $kind))' |
        head -n 1
}

# wait_view TITLE yes|no [floating]: waits until the window is mapped, or
# no longer.
wait_view() {
    local _
    for _ in $(seq 200); do
        if [ -n "$(view "$1" "${3:-}")" ]; then [ "$2" = yes ] && return 0; else [ "$2" = no ] && return 0; fi
        sleep 0.05
    done
    return 1
}

# field TITLE JQ-PATH [floating]: one field of a window's tree entry.
field() { view "$1" "${3:-}" | jq -r "$2"; }

# client TITLE [floating]: the window's client area in the layout, "X Y W H".
client() {
    view "$1" "${2:-}" | jq -r '"\(.rect.x + .window_rect.x) \(.rect.y + .window_rect.y) \(.window_rect.width) \(.window_rect.height)"'
}

# press_in TITLE X Y [BUTTON] [floating]: a press at a point of a window's
# client area.
press_in() {
    local x y w h
    read -r x y w h < <(client "$1" "${5:-}")
    [ -n "${x:-}" ] || { fail "no window '$1' to press in"; return 1; }
    press_at $((x + $2)) $((y + $3)) "${4:-1}"
}

# press_control TITLE CONTROL: a press on a control of the main window
# (lib.sh's table of control points).
press_control() {
    # shellcheck disable=SC2086
    press_in "$1" ${at[$2]}
}

# focused TITLE: the window has the keyboard focus.
focused() { [ "$(field "$1" .focused "${2:-}")" = true ]; }

# wait_focused TITLE: waits until the window has the focus.
wait_focused() {
    local _
    for _ in $(seq 100); do focused "$@" && return 0; sleep 0.05; done
    return 1
}

# shot FILE X Y W H: a screenshot of a part of the layout, at the output's
# own pixels.
shot() {
    need grim
    mkdir -p "$(dirname "$1")"
    # The pointer out of the picture.
    [ -n "${pointer_sent:-}" ] && pointer move 0 0
    grim -g "$2,$3 ${4}x$5" "$1" || fail "grim could not take $1"
}

# pixel_doubled FILE: prints how many pixels of a picture differ from the
# picture made by repeating one pixel of each 2 x 2 block: about none for a
# drawing made at half the resolution and doubled.
pixel_doubled() {
    need convert compare
    local doubled="$work/doubled.$RANDOM.png"
    convert "$1" -sample 50% -sample 200% "$doubled"
    compare -metric AE "$1" "$doubled" null: 2>&1 | awk 'NR == 1 {print int($1)}'
    rm -f "$doubled"
}

# sharp FILE WHAT: at scale 2, the picture must not be a doubled 1x drawing.
sharp() {
    local differ
    differ="$(pixel_doubled "$1")"
    echo "$2: $differ pixels finer than 2 x 2 blocks"
    [ "${differ:-0}" -gt 200 ] || fail "$2 is drawn at 1x and doubled ($differ finer pixels)"
}

# start_wl_program FOLDER [ENV=VALUE...]: the program as the compositor's
# user, on the Wayland platform unless told otherwise.
start_wl_program() {
    local folder="$1"
    shift
    start_program "$folder" "${wl_as[@]}" env "$@"
}

# start_weston [SCALE]: weston's headless backend, drawing with pixman, on
# an output of 1280 x 800; its desktop shell draws no window decorations,
# so Qt draws its own. Runs as the user the script runs as. Sets weston_pid.
start_weston() {
    need weston weston-screenshooter
    weston --backend=headless-backend.so --use-pixman --width=1280 --height=800 --scale="${1:-1}" \
        --socket=wayland-ringvaka --idle-time=0 --debug >"$work/weston.log" 2>&1 &
    weston_pid=$!
    pids+=($weston_pid)
    wait_socket "$weston_pid" || { tail -n 20 "$work/weston.log"; die "weston did not start"; }
}

# weston_shot FILE: a screenshot of weston's whole output.
weston_shot() {
    local dir="$work/shots.$RANDOM"
    mkdir -p "$dir"
    (cd "$dir" && timeout 10 weston-screenshooter >/dev/null 2>&1) || { fail "weston took no screenshot"; return 1; }
    mv "$dir"/*.png "$1" && rmdir "$dir"
}

# changed_box BEFORE AFTER: the box around every pixel that differs between
# two screenshots, "W H X Y".
changed_box() {
    convert "$1" "$2" -alpha off -compose difference -composite -colorspace gray -threshold 3% \
        -format '%@' info: 2>/dev/null | tr 'x+' '  '
}

# colour_box FILE COLOUR: the box around every pixel of that colour, "W H X Y".
colour_box() {
    convert "$1" -alpha off -fill black +opaque "$2" -format '%@' info: 2>/dev/null | tr 'x+' '  '
}

# start_a11y_bus: the accessibility bus on the session bus, so that the
# program can be pressed through its accessible actions.
start_a11y_bus() {
    need /usr/bin/python3
    /usr/bin/python3 -c 'import pyatspi' 2>/dev/null || skip "python3-pyatspi is not installed"
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null ||
        skip "no accessibility bus (at-spi2-core)"
}

# atspi_press WINDOW [BUTTON]: presses a button through its accessible action.
atspi_press() { as_user /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/press.py" "$@"; }

# start_mutter: GNOME's compositor, headless, with one virtual monitor of
# 1280 x 800 and no X server; it draws no decorations and, without GNOME
# Shell's extensions, hosts no notification area. Sets mutter_pid.
start_mutter() {
    need mutter
    mutter --headless --wayland --no-x11 --virtual-monitor 1280x800 >"$work/mutter.log" 2>&1 &
    mutter_pid=$!
    pids+=($mutter_pid)
    wait_socket "$mutter_pid" || { tail -n 20 "$work/mutter.log"; skip "mutter does not run headless here"; }
}
