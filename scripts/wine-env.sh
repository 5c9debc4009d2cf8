# A private, quiet Wine for running the Windows build's programs on Linux.
#
# Sourced:   source scripts/wine-env.sh
#            ringvaka_wine_setup DIR     # prefix, Xvfb, wineserver, desktop
#            wine some.exe ...
#            ringvaka_wine_cleanup DIR   # stops what the setup started
# Executed:  bash scripts/wine-env.sh setup|cleanup DIR
#            bash scripts/wine-env.sh prefix DIR   # only make the prefix
#            bash scripts/wine-env.sh run DIR PROGRAM [ARGS...]
#
# DIR (e.g. build-win/wine) holds everything: the Wine prefix, HOME and
# XDG_RUNTIME_DIR for Wine, and the state of what was started. The prefix is
# made once (about 10 s) and kept for later runs.
#
# "run" is CTest's emulator: it needs no setup, but uses the display and the
# desktop of a setup when one is running. Without one it makes the prefix if
# needed and starts a wineserver that ends by itself a minute after its last
# program, so a build or a test run never waits on it.
#
# Slots, for running the window tests side by side: a test that CTest gave a
# "wine" resource (ctest --resource-spec-file, the test's RESOURCE_GROUPS)
# runs in DIR/slot-ID instead, a Wine of its own: a copy of the prefix, its
# own wineserver, Xvfb display and desktop, so that no other test's windows
# take its focus or its foreground, and a density or an install changes only
# its own prefix. A slot is set up by the first test given it and stopped by
# the cleanup of DIR; the setup of DIR stops what an earlier run left.
#
# What this takes care of, each a way for a headless run to hang or to fail:
#  - a crash shows no debugger dialog (ShowCrashDialog=0); the program exits;
#  - windows live on Wine's own virtual desktop, so hiding or destroying a
#    top-level window does not wait for a window manager that is not there;
#  - the fonts of fonts-wine are copied into the prefix (else MS Sans Serif
#    is missing);
#  - wineserver and Wine's background programs are started with their output
#    on /dev/null, so they never hold the pipe of the caller (CTest, ninja);
#  - Xvfb takes a free display (-displayfd), never a fixed number;
#  - Wine's audio driver is PulseAudio's and nothing else, so no other sound
#    system prints errors; with no server reachable (none is, unless a test
#    starts one and names it in PULSE_SERVER) the programs have no wave
#    device and are silent.

# The slot CTest gave this test ("id:N,slots:1" in its "wine" resource), or
# nothing.
ringvaka_wine_slot() {
    local given=${CTEST_RESOURCE_GROUP_0_WINE:-}
    given=${given#id:}
    printf '%s' "${given%%,*}"
}

# The Wine of DIR, or of the test's slot under DIR (set up when it is not yet).
ringvaka_wine_env() {
    local dir=$1 slot
    slot=$(ringvaka_wine_slot)
    if [ -n "$slot" ]; then
        ringvaka_wine_slot_up "$dir" "$slot" ||
            echo "wine-env: slot $slot could not be set up" >&2
        dir=$dir/slot-$slot
    fi
    ringvaka_wine_use "$dir"
}

# The Wine of DIR itself.
ringvaka_wine_use() {
    local dir=$1
    mkdir -p "$dir/home" "$dir/xdg"
    chmod 700 "$dir/xdg"
    RINGVAKA_WINE_DIR=$(cd "$dir" && pwd)
    export WINEPREFIX=$RINGVAKA_WINE_DIR/prefix
    export WINEARCH=win64
    export WINEDEBUG=-all
    export WINEDLLOVERRIDES="winemenubuilder.exe=d"
    export HOME=$RINGVAKA_WINE_DIR/home
    export XDG_RUNTIME_DIR=$RINGVAKA_WINE_DIR/xdg
    export LANG=C.UTF-8
    unset LC_ALL
    if [ -f "$RINGVAKA_WINE_DIR/state" ]; then
        # shellcheck disable=SC1091
        . "$RINGVAKA_WINE_DIR/state"
        export DISPLAY=$RINGVAKA_DISPLAY
    else
        unset DISPLAY
    fi
}

# Makes the prefix when it is not there yet. One caller at a time.
ringvaka_wine_prefix() {
    local dir=$RINGVAKA_WINE_DIR
    [ -f "$dir/prefix.ready" ] && return 0
    (
        flock 9
        [ -f "$dir/prefix.ready" ] && exit 0
        rm -rf "$WINEPREFIX"
        wineserver -p </dev/null >/dev/null 2>&1 9>&-
        wineboot -i </dev/null >/dev/null 2>&1 9>&-
        cp /usr/share/wine/fonts/*.ttf /usr/share/wine/fonts/*.fon "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null
        cat >"$dir/settings.reg" <<'EOF'
REGEDIT4

[HKEY_CURRENT_USER\Software\Wine\WineDbg]
"ShowCrashDialog"=dword:00000000

[HKEY_CURRENT_USER\Software\Wine\Explorer]
"Desktop"="Default"

[HKEY_CURRENT_USER\Software\Wine\Explorer\Desktops]
"Default"="1024x768"

[HKEY_CURRENT_USER\Software\Wine\Drivers]
"Audio"="pulse"
EOF
        wine regedit /S "$(winepath -w "$dir/settings.reg" 2>/dev/null)" </dev/null >/dev/null 2>&1 9>&-
        wineserver -w </dev/null >/dev/null 2>&1
        wineserver -k </dev/null >/dev/null 2>&1
        wineserver -w </dev/null >/dev/null 2>&1
        touch "$dir/prefix.ready"
    ) 9>"$dir/prefix.lock"
}

# Starts a wineserver for the prefix unless one runs (a second one exits with
# 2 at once). A fresh one also gets Wine's background programs and the desktop
# started here, with their output on /dev/null: started later by a program,
# they would hold that program's output pipes open for as long as they live.
# One caller at a time, so that no program starts while they are coming up;
# what is started here must not keep the lock's descriptor (9>&-).
ringvaka_wine_server() {
    local linger=${1:-}
    (
        flock 9
        wineserver "-p$linger" </dev/null >/dev/null 2>&1 9>&- || exit 0
        wine cmd /c exit 0 </dev/null >/dev/null 2>&1 9>&-
        if [ -n "${DISPLAY:-}" ]; then
            setsid wine explorer /desktop=Default,1024x768 </dev/null >/dev/null 2>&1 9>&- &
            echo $! >"$RINGVAKA_WINE_DIR/explorer.pid"
        else
            setsid wine explorer /desktop </dev/null >/dev/null 2>&1 9>&- &
        fi
    ) 9>"$RINGVAKA_WINE_DIR/server.lock"
}

# Whether PID is a process of the Wine of PREFIX (it was started with that
# WINEPREFIX): a PID in the state of a run that ended long ago may be
# another program's by now, and is then left alone.
ringvaka_wine_ours() {
    [ -n "$1" ] && tr '\0' '\n' 2>/dev/null <"/proc/$1/environ" | grep -qxF "WINEPREFIX=$2"
}

# Sets up the slot SLOT of DIR unless it is up: the prefix copied from DIR's
# (made first if need be), then the setup of a Wine of its own.
ringvaka_wine_slot_up() {
    local base=$1 slot=$2
    local sdir=$base/slot-$slot
    mkdir -p "$sdir"
    sdir=$(cd "$sdir" && pwd)
    (
        flock 9
        if [ -f "$sdir/state" ]; then
            # shellcheck disable=SC1091
            . "$sdir/state"
            ringvaka_wine_ours "$RINGVAKA_XVFB_PID" "$sdir/prefix" && exit 0
        fi
        if [ ! -f "$sdir/prefix.ready" ]; then
            ringvaka_wine_use "$base"
            ringvaka_wine_prefix 9>&-
            rm -rf "$sdir/prefix" "$sdir/prefix.new"
            cp -a "$base/prefix" "$sdir/prefix.new" && mv "$sdir/prefix.new" "$sdir/prefix" || exit 1
            touch "$sdir/prefix.ready"
        fi
        ringvaka_wine_setup "$sdir" 9>&-
    ) 9>"$sdir/slot.lock"
}

# Stops the slots of DIR that are set up, all at once.
ringvaka_wine_slots_down() {
    local sdir pids=()
    for sdir in "$1"/slot-*; do
        [ -f "$sdir/state" ] || continue
        ( ringvaka_wine_cleanup "$sdir" ) &
        pids+=($!)
    done
    for sdir in "${pids[@]}"; do wait "$sdir"; done
    return 0
}

ringvaka_wine_setup() {
    local dir=$1
    ringvaka_wine_use "$dir"
    ringvaka_wine_prefix
    dir=$RINGVAKA_WINE_DIR
    # Slots an earlier run did not stop; they are set up again when used.
    ringvaka_wine_slots_down "$dir"
    if [ -f "$dir/state" ]; then
        # A setup that was not cleaned up: stop what it started first.
        ringvaka_wine_cleanup "$dir"
        ringvaka_wine_use "$dir"
    fi

    # Xvfb tells the display it took on a pipe; it runs in its own session so
    # that no terminal or CTest signal and no pipe ties it to us.
    local fifo=$dir/displayfd
    rm -f "$fifo"
    mkfifo "$fifo"
    setsid Xvfb -displayfd 7 -screen 0 1024x768x24 -nolisten tcp 7>"$fifo" </dev/null >/dev/null 2>&1 &
    local xvfb_pid=$!
    local display
    read -r -t 20 display <"$fifo" || display=
    rm -f "$fifo"
    if [ -z "$display" ]; then
        echo "wine-env: Xvfb did not start" >&2
        kill "$xvfb_pid" 2>/dev/null
        return 1
    fi
    export DISPLAY=:$display

    # A server left from programs run without a setup has a desktop with no
    # display: it goes first. Everything on this private prefix is ours.
    wineserver -k </dev/null >/dev/null 2>&1
    wineserver -w </dev/null >/dev/null 2>&1
    rm -f "$dir/explorer.pid"
    ringvaka_wine_server ""
    # The prefix is kept from run to run: a density test that was killed
    # before it could set the prefix back leaves its dots per inch behind.
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f </dev/null >/dev/null 2>&1
    # A prefix made before the sound tests had no audio driver at all.
    wine reg add 'HKCU\Software\Wine\Drivers' /v Audio /t REG_SZ /d pulse /f </dev/null >/dev/null 2>&1
    local explorer_pid
    explorer_pid=$(cat "$dir/explorer.pid" 2>/dev/null)
    cat >"$dir/state" <<EOF
RINGVAKA_DISPLAY=:$display
RINGVAKA_XVFB_PID=$xvfb_pid
RINGVAKA_EXPLORER_PID=$explorer_pid
EOF
    # The desktop is up once its window exists on the X display.
    local i
    for i in $(seq 1 100); do
        if xdotool search --name "Wine desktop" >/dev/null 2>&1 ||
           xdotool search --name "Default - Wine desktop" >/dev/null 2>&1; then
            break
        fi
        sleep 0.1
    done
    return 0
}

ringvaka_wine_cleanup() {
    local dir=$1
    ringvaka_wine_use "$dir"
    dir=$RINGVAKA_WINE_DIR
    ringvaka_wine_slots_down "$dir"
    # Every Wine program of this private prefix is ours.
    wineserver -k </dev/null >/dev/null 2>&1 || true
    wineserver -w </dev/null >/dev/null 2>&1 || true
    if [ -f "$dir/state" ]; then
        local pid
        for pid in "${RINGVAKA_EXPLORER_PID:-}" "${RINGVAKA_XVFB_PID:-}"; do
            ringvaka_wine_ours "$pid" "$WINEPREFIX" && kill "$pid" 2>/dev/null
        done
        local i
        for i in $(seq 1 50); do
            ringvaka_wine_ours "${RINGVAKA_XVFB_PID:-}" "$WINEPREFIX" || break
            sleep 0.1
        done
        rm -f "$dir/state"
    fi
    unset DISPLAY RINGVAKA_DISPLAY RINGVAKA_XVFB_PID RINGVAKA_EXPLORER_PID
    return 0
}

# CTest's emulator: runs one program under the prefix and passes its exit code.
ringvaka_wine_run() {
    local dir=$1
    shift
    ringvaka_wine_env "$dir"
    ringvaka_wine_prefix
    if [ ! -f "$RINGVAKA_WINE_DIR/state" ]; then
        if [ -n "$(ringvaka_wine_slot)" ]; then
            echo "wine-env: no Wine is set up in $RINGVAKA_WINE_DIR" >&2
            return 1
        fi
        ringvaka_wine_server 60
    fi
    # No program gets through Wine's start in under about 80 ms; a failure
    # sooner is Wine not starting it at all (seen rarely on a loaded
    # machine), and the program is given one more start.
    local started rc
    started=$(date +%s%N)
    wine "$@"
    rc=$?
    if [ "$rc" -ne 0 ] && [ $(( ($(date +%s%N) - started) / 1000000 )) -lt 60 ]; then
        echo "wine-env: Wine did not start $1 (exit $rc); starting it once more" >&2
        [ -f "$RINGVAKA_WINE_DIR/state" ] || ringvaka_wine_server 60
        wine "$@"
        rc=$?
    fi
    return "$rc"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    cmd=${1:-}
    case "$cmd" in
        prefix) ringvaka_wine_use "$2" && ringvaka_wine_prefix ;;
        setup) ringvaka_wine_setup "$2" ;;
        cleanup) ringvaka_wine_cleanup "$2" ;;
        run) shift; ringvaka_wine_run "$@" ;;
        *) echo "usage: $0 prefix|setup|cleanup DIR | run DIR PROGRAM [ARGS...]" >&2; exit 2 ;;
    esac
fi
