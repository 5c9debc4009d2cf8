#!/usr/bin/env bash
# Starts a copy of the built program from a fresh program folder on a private
# X display with a tray host, and checks: a window "Ringvaka" with a 239 x 351
# client area, the icon docked in the tray, "Stäng" hiding the window and a
# press on the tray icon bringing it back, and "Avsluta" (clicked with the
# mouse) ending the program after writing setup.ini byte for byte.
#   program_test.sh RINGVAKA ALARM_WAV
wav="$2"
. "$(dirname "$0")/../faults/lib.sh"
fault_init "$1"
start_x
start_tray

# A copy of the program in a folder of its own, with the sound beside it.
folder="$(make_folder "program folder")"
cp "$wav" "$folder/alarm.wav"
start_program "$folder"
wait_window 15 || die "no window titled Ringvaka"

size="$(xwininfo -id "$window" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')"
echo "window $window, client area $size"
[ "$size" = "239x351" ] || fail "the client area is $size, not 239x351"

wait_icons 1 || die "the tray holds no icon of the program"
echo "tray icon docked in trayer"

# "Stäng" hides the window; a press on the tray icon, with the right button,
# brings it back.
sleep 0.3
click "$window" Stäng
wait_viewable "$window" no || fail "Stäng did not hide the window"
kill -0 "$app" 2>/dev/null || die "Stäng ended the program"
read -r tray_x tray_y < <(icon_point)
xdotool mousemove "$tray_x" "$tray_y" click 3
wait_viewable "$window" yes || die "a press on the tray icon did not show the window"
echo "Stäng hid the window, the tray icon brought it back"

[ -e "$folder/setup.ini" ] && fail "setup.ini was written before Avsluta"
sleep 0.3
click "$window" Avsluta
wait_gone 10 || die "the program still runs after Avsluta"
[ "$app_rc" -eq 0 ] || { cat "$app_log"; die "the program ended with $app_rc"; }

printf '%s\r\n%s\r\n%s\r\n%s\r\n' "$folder/alarm.wav" "10:00" "20" "1" >"$work/expected.ini"
cmp "$work/expected.ini" "$folder/setup.ini" || {
    od -c "$folder/setup.ini" | head
    fail "setup.ini differs"
}
echo "setup.ini: $(wc -c <"$folder/setup.ini") bytes as expected"
finish
