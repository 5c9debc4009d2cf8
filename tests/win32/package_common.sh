# Sourced by the installer tests (package.sh, installer.sh) after they set
#   wine_env wine_dir build driver work
# Gives: the Wine of the test run, fail/die and $fails, the built packages
# ($setup, $zip), the user's install folder ($inst_w as Windows names it,
# $inst on Linux), the Start-menu shortcut, the Uninstall key and the Run
# value, with whatever an earlier run left installed removed first, and
# helpers to start the program and end it with Avsluta.
# shellcheck shell=bash disable=SC2154
# shellcheck disable=SC1090
source "$wine_env"
ringvaka_wine_env "$wine_dir"
[ -n "${DISPLAY:-}" ] || { echo "no display: the Wine setup did not run"; exit 1; }
command -v makensis >/dev/null 2>&1 || { echo "SKIP: makensis is not installed"; exit 77; }

fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }
die() { echo "FAIL: $*"; exit 1; }
drive() { wine "$driver" "$@" </dev/null; }

# The other installer test builds them in this build folder too: one at a
# time (the second finds them made).
(flock 9 && cmake --build "$build" --target package 9>&-) 9>"$build/package.lock" >"$work.log" 2>&1 ||
    { cat "$work.log"; die "the packages were not built"; }
rm -f "$work.log"
setup=$(ls "$build"/ringvaka-*-setup.exe | head -n 1)
zip=$(ls "$build"/ringvaka-*-win64.zip | head -n 1)
[ -f "$setup" ] && [ -f "$zip" ] || die "no installer or zip in $build"
rm -rf "$work" && mkdir -p "$work"

# The user's folders as Windows names them, and as Linux paths.
winvar() { wine cmd /c echo "%$1%" </dev/null 2>/dev/null | tr -d '\r'; }
inst_w="$(winvar LOCALAPPDATA)\\Programs\\Ringvaka"
inst=$(winepath -u "$inst_w")
shortcut=$(winepath -u "$(winvar APPDATA)\\Microsoft\\Windows\\Start Menu\\Programs\\Ringvaka.lnk")
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Ringvaka'
run_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'
# The prefix is kept from run to run: what a run that stopped half-way left
# (a killed test, a failed uninstall) goes first, so it decides nothing here.
if [ -e "$inst" ] || [ -e "$shortcut" ] || wine reg query "$key" </dev/null >/dev/null 2>&1; then
    echo "removing what an earlier run left installed in this prefix"
    rm -rf "$inst" "$shortcut"
    wine reg delete "$key" /f </dev/null >/dev/null 2>&1
fi
wine reg delete "$run_key" /v Ringvaka /f </dev/null >/dev/null 2>&1
[ -e "$inst" ] && die "could not remove an earlier install: $inst"

# run_uninstaller ARGS...: uninstall.exe's starter, which copies itself to
# the temporary folder, starts the copy and returns at once. On a loaded
# machine Wine has been seen to fail that start (exit 2, nothing done): it
# is given one more try, said in the log. $uninstaller_wine, when set, is
# the command that runs it instead of wine.
run_uninstaller() {
    local w=${uninstaller_wine:-wine}
    "$w" "$@" </dev/null >/dev/null 2>&1 && return 0
    echo "note: the uninstaller's starter exited with $?; starting it once more"
    sleep 1
    "$w" "$@" </dev/null >/dev/null 2>&1
}

files_of() { (cd "$1" 2>/dev/null && ls -A | sort | tr '\n' ' '); }

# start_program WINDOWS_EXE N WHAT: starts the program and waits until N of
# its main windows are shown; $program_pid is its wine process.
start_program() {
    (cd / && exec wine "$1" </dev/null >>"$work/program.out" 2>&1) &
    program_pid=$!
    drive count-windows 30 "$2" || { fail "$3: the main window did not appear"; return 1; }
}

# avsluta_program PID WHAT: presses Avsluta in a main window and waits until
# PID (the one program shown, or one of two) has ended.
avsluta_program() {
    local _
    drive click Avsluta || fail "$2: no Avsluta button"
    for _ in $(seq 1 100); do
        kill -0 "$1" 2>/dev/null || return 0
        sleep 0.1
    done
    fail "$2: the program did not end after Avsluta"
    return 1
}

# run_to_avsluta WINDOWS_EXE WHAT: starts the program, waits for its window,
# presses Avsluta and waits for it to end.
run_to_avsluta() {
    start_program "$1" 1 "$2" || { kill "$program_pid" 2>/dev/null; return 1; }
    avsluta_program "$program_pid" "$2" || { kill "$program_pid" 2>/dev/null; return 1; }
    wait "$program_pid" || fail "$2: the program ended with $?"
}
