#!/usr/bin/env bash
# The program under weston, started headless: a compositor that draws no
# window decorations, so Qt draws its own.
#   weston_test.sh PROGRAM ALARM_WAV SCREENSHOTS decorations|compositor-lost
# decorations: the main window, "Om..." and "Välj ljud" each show with a
#   title bar above their client area that carries a caption (the windows
#   opened through the buttons' accessible actions, as weston's headless seat
#   has no input devices); each decorated window is photographed to
#   SCREENSHOTS/wayland-1-weston-WINDOW.png.
# compositor-lost: weston killed, the program ends by itself: no hang, no
#   signal, no core.
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/lib.sh"
fault_init "$1"
unset DISPLAY WAYLAND_DISPLAY XDG_SESSION_TYPE XDG_CURRENT_DESKTOP
shots="$3"
folder="$(wl_folder program "$2")"
start_session_bus
start_weston

# The screen below weston's panel, whose clock changes by the minute.
screen() { weston_shot "$work/full.png" && convert "$work/full.png" -crop 1280x768+0+32 +repage "$1"; }

# decorated NAME "W H X Y" SCREENSHOT WIDTH HEIGHT: the window in that box
# of the screenshot is its client area (WIDTH x HEIGHT) with a title bar
# above it that holds a caption, and a frame.
decorated() {
    local w h x y bar
    read -r w h x y <<<"$2"
    echo "$1: ${w}x$h at $x,$y on the screen"
    convert "$3" -crop "${w}x$h+$x+$y" +repage "$shots/wayland-1-weston-$1.png"
    [ "${w:-0}" -gt "$4" ] && [ "${h:-0}" -ge $(($5 + 20)) ] ||
        { fail "$1 has no frame and title bar around its ${4}x$5 client area (${w}x$h)"; return; }
    # The caption: the middle of the title bar is not one plain colour.
    bar=$((h - $5 - (w - $4) / 2))
    local spread
    spread="$(convert "$3" -crop "$((w / 3))x$((bar - 4))+$((x + w / 3))+$((y + 2))" -colorspace gray \
        -format '%[fx:int(standard_deviation * 1000)]' info:)"
    [ "${spread:-0}" -gt 20 ] || fail "the title bar of $1 carries no caption"
}

case "$4" in
decorations)
    start_a11y_bus
    start_program "$folder" env QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
    atspi_press Ringvaka || { cat "$app_log"; die "no main window"; }
    sleep 1
    screen "$work/main.png"
    # The window's own grey, and weston's background has none of it.
    decorated frmmain "$(colour_box "$work/main.png" 'srgb(239,239,239)')" "$work/main.png" 239 351
    #        title        opened by    closed by  client   screenshot
    for row in "Om...;Om;OK;295 134;frmom" "Välj ljud;Bläddra...;Avbryt;285 303;frmbladdra"; do
        IFS=';' read -r title open close size name <<<"$row"
        atspi_press Ringvaka "$open" && atspi_press "$title" || { fail "'$title' did not show"; continue; }
        sleep 1
        screen "$work/$name.png"
        # shellcheck disable=SC2086
        decorated "$name" "$(changed_box "$work/main.png" "$work/$name.png")" "$work/$name.png" $size
        atspi_press "$title" "$close" || fail "'$title' could not be closed"
        sleep 0.5
    done
    ;;
compositor-lost)
    start_program "$folder"
    # Its window is up well within this; weston shows no tree to wait on.
    sleep 2
    kill -0 "$app" 2>/dev/null || { cat "$app_log"; die "the program did not start"; }
    kill -KILL "$weston_pid"
    wait_gone 10 || die "the program still runs 10 s after its compositor went away"
    echo "the program ended with $app_rc: $(tail -n 1 "$app_log")"
    [ "$app_rc" -ne 0 ] && [ "$app_rc" -lt 128 ] || fail "the program ended with $app_rc"
    ;;
*) die "no case $4" ;;
esac
finish
