#!/usr/bin/env bash
# Starts a copy of the built program from a fresh program folder on a private
# X display with a tray host, and checks: a window "Ringvaka" with a 239 x 351
# client area, the icon docked in the tray, and "Avsluta" (clicked with the
# mouse) ending the program after writing setup.ini byte for byte.
#   program_test.sh RINGVAKA ALARM_WAV
set -u
program="$1"
wav="$2"
for tool in Xvfb xdotool trayer xwininfo dbus-run-session; do
    command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool is not installed"; exit 77; }
done

work="$(mktemp -d)"
pids=()
cleanup() {
    local i
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[$i]}" 2>/dev/null || true; done
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do wait "${pids[$i]}" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

# A copy of the program in a folder of its own, with the sound beside it.
folder="$(cd "$work" && pwd -P)/program folder"
mkdir -p "$folder" "$work/home" "$work/run"
chmod 700 "$work/run"
cp "$program" "$folder/ringvaka"
cp "$wav" "$folder/alarm.wav"
export HOME="$work/home" XDG_RUNTIME_DIR="$work/run" LC_ALL=C.UTF-8
unset WAYLAND_DISPLAY QT_QPA_PLATFORM SESSION_MANAGER

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 200); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(tr -d '\n' <"$work/display")"

panel=""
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
[ -n "$panel" ] || fail "trayer did not start"

(cd / && exec dbus-run-session -- "$folder/ringvaka") >"$work/program.log" 2>&1 &
app=$!
pids+=($app)

window=""
for _ in $(seq 300); do
    window="$(xdotool search --onlyvisible --name '^Ringvaka$' 2>/dev/null | head -n 1)"
    [ -n "$window" ] && break
    kill -0 "$app" 2>/dev/null || { cat "$work/program.log"; fail "the program ended at start"; }
    sleep 0.05
done
[ -n "$window" ] || fail "no window titled Ringvaka"

size="$(xwininfo -id "$window" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')"
echo "window $window, client area $size"
[ "$size" = "239x351" ] || fail "the client area is $size, not 239x351"

docked=""
for _ in $(seq 200); do
    docked="$(xwininfo -tree -id "$panel" | grep -c '("ringvaka" "Ringvaka")')"
    [ "$docked" -gt 0 ] && break
    sleep 0.05
done
[ "$docked" -gt 0 ] || fail "the tray holds no icon of the program"
echo "tray icon docked in trayer"

mapped() { xwininfo -id "$window" | grep -q 'Map State: IsViewable'; }
# "Stäng" (2160, 4800, 1335 x 375 twips: its middle at 188, 332 pixels) hides
# the window; a press on the tray icon, with the right button, brings it back.
sleep 0.3
xdotool mousemove --window "$window" 188 332 click 1
for _ in $(seq 200); do mapped || break; sleep 0.05; done
mapped && fail "Stäng did not hide the window"
kill -0 "$app" 2>/dev/null || fail "Stäng ended the program"
read -r tray_x tray_y < <(xwininfo -tree -id "$panel" | awk '/\("ringvaka" "Ringvaka"\)/ {split($NF, a, "+"); print a[2] + 11, a[3] + 11; exit}')
xdotool mousemove "$tray_x" "$tray_y" click 3
for _ in $(seq 200); do mapped && break; sleep 0.05; done
mapped || fail "a press on the tray icon did not show the window"
echo "Stäng hid the window, the tray icon brought it back"

[ -e "$folder/setup.ini" ] && fail "setup.ini was written before Avsluta"
# "Avsluta": 120, 4800, 1335 x 375 twips; its middle is at 52, 332 pixels.
sleep 0.3
xdotool mousemove --window "$window" 52 332 click 1
for _ in $(seq 200); do kill -0 "$app" 2>/dev/null || break; sleep 0.05; done
kill -0 "$app" 2>/dev/null && fail "the program still runs after Avsluta"
wait "$app"
rc=$?
[ "$rc" -eq 0 ] || { cat "$work/program.log"; fail "the program ended with $rc"; }

printf '%s\r\n%s\r\n%s\r\n%s\r\n' "$folder/alarm.wav" "10:00" "20" "1" >"$work/expected.ini"
cmp "$work/expected.ini" "$folder/setup.ini" || {
    od -c "$folder/setup.ini" | head
    fail "setup.ini differs"
}
echo "setup.ini: $(wc -c <"$folder/setup.ini") bytes as expected"
echo PASS
