#!/usr/bin/env bash
# The notification area missing, appearing late, and shared by two copies.
#   tray_faults.sh PROGRAM late-tray|two-instances
# late-tray: started with no tray host, "Stäng" minimises the window instead
#   of hiding it (a hidden window could not be brought back); a tray host
#   started later gets the icon, a press on it shows the window, and from
#   then on "Stäng" hides it and a press brings it back.
# two-instances: two copies from one folder give two windows and two icons;
#   "Avsluta" in one ends that one alone, the other goes on and ends on its own
#   "Avsluta".
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/lib.sh"
fault_init "$1"
start_x
folder="$(make_folder program)"

# press_icon BUTTON: a press on the program's icon in the tray.
press_icon() {
    local x y
    read -r x y < <(icon_point)
    xdotool mousemove "${x:-12}" "${y:-12}" click "$1"
}

case "$2" in
late-tray)
    start_program "$folder"
    wait_window 20 || die "no window"
    stang_minimises "with no tray host"

    start_tray
    wait_icons 1 || fail "the icon did not dock in a tray host started later"
    press_icon 1
    wait_viewable "$window" yes || fail "a press on the late icon did not show the window"
    click "$window" Stäng
    wait_viewable "$window" no || fail "with a tray host, Stäng did not hide the window"
    press_icon 3
    wait_viewable "$window" yes || fail "a press on the icon did not bring the hidden window back"
    sleep 0.3
    click "$window" Avsluta
    wait_gone 10 || die "the program still runs 10 s after Avsluta"
    [ "$app_rc" -eq 0 ] || fail "the program ended with $app_rc"
    wait_icons 0 || fail "the icon stayed in the tray after the end"
    ;;
two-instances)
    start_tray
    start_program "$folder"
    first=$app first_pid=$app_pid
    wait_window 20 || die "no window of the first copy"
    first_window=$window
    start_program "$folder"
    second=$app
    wait_window 20 || die "no window of the second copy"
    second_window=$window
    [ "$first_window" != "$second_window" ] || fail "the two copies share one window"
    # Both open at the middle of the screen; with no window manager a click
    # goes to the one on top, so the second is moved aside.
    xdotool windowmove "$second_window" 20 300
    sleep 0.3
    wait_icons 2 || fail "the tray holds $(icons_docked) icons of the program, not 2"

    sleep 0.3
    click "$first_window" Avsluta
    app=$first
    wait_gone 10 || fail "the first copy still runs 10 s after its Avsluta"
    [ "${app_rc:-1}" -eq 0 ] || fail "the first copy ended with ${app_rc:-nothing}"
    kill -0 "$second" 2>/dev/null || fail "the second copy ended with the first"
    is_viewable "$second_window" || fail "the second copy's window went away with the first"
    wait_icons 1 || fail "the tray holds $(icons_docked) icons after the first Avsluta, not 1"
    kill -0 "$first_pid" 2>/dev/null && fail "the first copy's process is still there"

    click "$second_window" Avsluta
    app=$second
    wait_gone 10 || fail "the second copy still runs 10 s after its Avsluta"
    [ "${app_rc:-1}" -eq 0 ] || fail "the second copy ended with ${app_rc:-nothing}"
    wait_icons 0 || fail "an icon stayed in the tray after both ended"
    ;;
*) die "no case $2" ;;
esac
finish
