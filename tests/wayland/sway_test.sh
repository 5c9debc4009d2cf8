#!/usr/bin/env bash
# The program on a native Wayland session: sway started headless, swaybar as
# the notification area, the program on Qt's Wayland platform.
#   sway_test.sh PROGRAM ALARM_WAV POINTER SCREENSHOTS windows SCALE
#   sway_test.sh PROGRAM ALARM_WAV POINTER SCREENSHOTS no-watcher|close-button|no-qt-wayland|two-outputs|compositor-lost
# windows SCALE: at that output scale, the main window (app_id
#   org.ringvaka.Ringvaka, the focus on it), "Om...", "Välj ljud" and a
#   message box show, the dialogs floating at their fixed sizes, each
#   photographed to SCREENSHOTS/wayland-SCALE-WINDOW.png; at scale 2 each is
#   drawn at the output's pixels, not doubled. "Stäng" hides the main window;
#   the item's Activate and SecondaryActivate and a left and a middle press on
#   swaybar's icon each bring it back with the keyboard focus in it (a Space
#   typed then presses "Stäng" again); Activate on a window on another
#   workspace reaches sway as an activation request; the compositor's close
#   request hides it as the close box does; "Avsluta" ends the program and
#   writes setup.ini.
# no-watcher: with no StatusNotifierWatcher on the bus, "Stäng" leaves the
#   window on the screen and the program answers presses.
# close-button: with Qt's own title bar (sway's "border csd"), a press on its
#   close button hides the window, as the close box does.
# no-qt-wayland: with Qt's Wayland platforms missing, the program runs
#   through XWayland, with no error box.
# two-outputs: "Om..." moved from an output at scale 1 to one at scale 2
#   shows its picture exactly as an "Om..." made on the second does.
# compositor-lost: the compositor killed, the program ends by itself, as on a
#   lost X server: no hang, no signal, no core.
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/lib.sh"
wl_init "$1"
wav="$2"
pointer_client="$3"
shots="$4"
case_name="$5"
scale="${6:-1}"

start_session_bus
folder="$(wl_folder program "$wav")"

# hide_by WHAT: the main window must be gone from the screen.
gone() { wait_view Ringvaka no || fail "the main window stayed on the screen after $1"; }
# back WHAT: the main window is back, with the focus, and a Space typed
# reaches it: the focus is on "Stäng", which hides it again.
back() {
    wait_view Ringvaka yes || { fail "$1 did not bring the main window back"; return; }
    wait_focused Ringvaka || fail "the main window came back without the focus after $1"
    sleep 0.2
    type_keys -k space
    gone "a Space typed after $1 (the keyboard focus is not in the window)"
}

case "$case_name" in
windows)
    start_sway "$scale" bar
    start_input
    start_wl_program "$folder"
    wait_view Ringvaka yes || { cat "$app_log"; die "no main window"; }
    [ "$(field Ringvaka .app_id)" = org.ringvaka.Ringvaka ] || fail "the app_id is '$(field Ringvaka .app_id)'"
    [ "$(field Ringvaka .shell)" = xdg_shell ] || fail "the window is on '$(field Ringvaka .shell)', not native Wayland"
    wait_focused Ringvaka || fail "the main window does not have the focus"
    read -r x y w h < <(client Ringvaka)
    echo "main window: client area at $x,$y, ${w}x$h (tiled)"
    sleep 0.5
    # The table's client area, wherever the tiling put the window.
    shot "$shots/wayland-$scale-frmmain.png" "$x" "$y" 239 351
    [ "$scale" = 2 ] && sharp "$shots/wayland-$scale-frmmain.png" "the main window"
    wait_sni_item || die "no StatusNotifierItem of the program was registered with swaybar"

    # The dialogs: transient, fixed size, floating, with the focus.
    #        title        size     opened by   closed by    screenshot
    for row in "Om...;295x134;120 332;258 117;frmom" "Välj ljud;285x303;212 51;236 52;frmbladdra"; do
        IFS=';' read -r title size open close name <<<"$row"
        # shellcheck disable=SC2086
        press_in Ringvaka $open
        wait_view "$title" yes floating || { fail "'$title' did not show as a floating window"; continue; }
        got="$(field "$title" '"\(.window_rect.width)x\(.window_rect.height)"' floating)"
        [ "$got" = "$size" ] || fail "'$title' is $got, not $size"
        wait_focused "$title" floating || fail "'$title' does not have the focus"
        sleep 0.5
        read -r x y w h < <(client "$title" floating)
        shot "$shots/wayland-$scale-$name.png" "$x" "$y" "$w" "$h"
        [ "$scale" = 2 ] && sharp "$shots/wayland-$scale-$name.png" "'$title'"
        # shellcheck disable=SC2086
        press_in "$title" $close 1 floating
        wait_view "$title" no floating || fail "'$title' did not close"
    done

    # A message box: "Testa fil" with no file named.
    press_control Ringvaka Testa_fil
    if wait_view Ringvaka yes floating; then
        wait_focused Ringvaka floating || fail "the message box does not have the focus"
        sleep 0.5
        read -r x y w h < <(client Ringvaka floating)
        echo "message box: ${w}x$h"
        shot "$shots/wayland-$scale-message.png" "$x" "$y" "$w" "$h"
        [ "$scale" = 2 ] && sharp "$shots/wayland-$scale-message.png" "the message box"
        type_keys -k Return
        wait_view Ringvaka no floating || fail "Return did not close the message box"
    else
        fail "the message box did not show as a floating window"
    fi

    # Hidden and brought back, every way the notification area has.
    sleep 0.3
    press_control Ringvaka Stäng
    gone Stäng
    kill -0 "$app" 2>/dev/null || die "Stäng ended the program"
    sni_call Activate || fail "the item refused Activate"
    back Activate
    sni_call SecondaryActivate || fail "the item refused SecondaryActivate"
    back SecondaryActivate
    # swaybar's icon: the rightmost at the bottom of the output.
    read -r ow oh < <(swaymsg -t get_outputs | jq -r '.[0].rect | "\(.width) \(.height)"')
    bar_h=$((oh - $(swaymsg -t get_workspaces | jq -r '.[0].rect.height')))
    for button in 1 2; do
        press_at $((ow - bar_h / 2)) $((oh - bar_h / 2)) "$button"
        back "a press with button $button on swaybar's icon"
    done

    # Shown on a workspace not on the screen, without the focus: the
    # activation request brings the window and its workspace back.
    sni_call Activate
    wait_view Ringvaka yes || fail "Activate did not show the window"
    swaymsg workspace 2 >/dev/null
    for _ in $(seq 40); do focused Ringvaka || break; sleep 0.05; done
    focused Ringvaka && fail "the window kept the focus on another workspace"
    sni_call Activate
    wait_focused Ringvaka || fail "Activate on a shown window sent no activation request that sway took"
    [ "$(swaymsg -t get_workspaces | jq -r '.[] | select(.focused) | .name')" = 1 ] ||
        fail "the window's workspace did not come back"

    # The compositor's close request is the close box: the window hides.
    swaymsg "[pid=$app_pid] kill" >/dev/null
    gone "the compositor's close request"
    kill -0 "$app" 2>/dev/null || die "the close request ended the program"
    sni_call Activate
    wait_view Ringvaka yes || fail "Activate did not show the window"

    [ -e "$folder/setup.ini" ] && fail "setup.ini was written before Avsluta"
    sleep 0.3
    press_control Ringvaka Avsluta
    wait_gone 10 || die "the program still runs after Avsluta"
    [ "$app_rc" -eq 0 ] || { cat "$app_log"; fail "the program ended with $app_rc"; }
    printf '%s\r\n%s\r\n%s\r\n%s\r\n' "$folder/alarm.wav" "10:00" "20" "1" >"$work/expected.ini"
    cmp "$work/expected.ini" "$folder/setup.ini" || fail "setup.ini differs"
    ;;
no-watcher)
    start_sway "$scale" no-bar
    start_input
    start_wl_program "$folder"
    wait_view Ringvaka yes || { cat "$app_log"; die "no main window"; }
    has_bus_name org.kde.StatusNotifierWatcher && die "a StatusNotifierWatcher is on the bus"
    sleep 0.5
    press_control Ringvaka Stäng
    sleep 0.5
    [ -n "$(view Ringvaka)" ] || fail "Stäng took the window off the screen where nothing can bring it back"
    kill -0 "$app" 2>/dev/null || die "the program ended at Stäng"
    # It still answers: "Om" opens the About window.
    press_control Ringvaka Om
    wait_view "Om..." yes floating || fail "the window did not answer a press after Stäng"
    ;;
close-button)
    # Qt's own title bar, asked for through sway's "border csd": its close
    # button is the close box, which hides the window.
    start_sway "$scale" bar 'for_window [app_id="org.ringvaka.Ringvaka"] border csd'
    start_input
    start_wl_program "$folder"
    wait_view Ringvaka yes || { cat "$app_log"; die "no main window"; }
    wait_sni_item || die "no StatusNotifierItem of the program was registered with swaybar"
    sleep 0.5
    read -r x y w h < <(view Ringvaka | jq -r '.rect | "\(.x) \(.y) \(.width) \(.height)"')
    shot "$shots/wayland-$scale-frmmain-titlebar.png" "$x" "$y" "$w" 40
    # The close button: the title bar's rightmost, 18 pixels in from the
    # frame's right edge, in the middle of the title bar.
    press_at $((x + w - 18)) $((y + 15))
    gone "a press on the close button of Qt's title bar"
    kill -0 "$app" 2>/dev/null || die "the close button ended the program"
    sni_call Activate
    wait_view Ringvaka yes || fail "Activate did not bring the window back after its close button"
    ;;
no-qt-wayland)
    # As if qt6-wayland were not installed: Qt's Wayland platforms hidden
    # from this one program (a mount namespace of its own).
    [ "$(id -u)" -eq 0 ] || skip "hiding Qt's Wayland platforms needs root"
    need unshare mount
    platforms="$(qtpaths6 --query QT_INSTALL_PLUGINS 2>/dev/null || echo /usr/lib/x86_64-linux-gnu/qt6/plugins)/platforms"
    [ -d "$platforms" ] || skip "no Qt platform plugins at $platforms"
    mkdir "$work/platforms"
    for p in "$platforms"/*; do
        case "${p##*/}" in *wayland*) ;; *) cp "$p" "$work/platforms/" ;; esac
    done
    sway_xwayland=enable start_sway "$scale" bar
    # shellcheck disable=SC2016
    start_program "$folder" unshare --mount --propagation private -- \
        sh -c 'mount --bind "$0" "$1" && shift && exec "$@"' "$work/platforms" "$platforms" "${wl_as[@]}" env
    wait_view Ringvaka yes || { cat "$app_log"; die "no main window through XWayland"; }
    [ "$(field Ringvaka .shell)" = xwayland ] || fail "the window is on '$(field Ringvaka .shell)', not XWayland"
    sleep 2
    echo "the program's windows: $(views | jq -r '.name' | tr '\n' ' ')"
    [ "$(views | wc -l)" -eq 1 ] || fail "more windows than the main window showed: an error box?"
    kill -0 "$app" 2>/dev/null || fail "the program ended"
    ;;
two-outputs)
    # Outputs at scales 1 and 2, side by side. "Om..." made on the first and
    # moved to the second must show its picture as one made there does.
    export WLR_HEADLESS_OUTPUTS=2
    start_sway 1 bar 'output HEADLESS-2 resolution 2560x1600 position 1280,0 scale 2'
    start_input
    # The picture of "Om...", 32 pixels at 8,8 of its client area.
    picture() {
        local x y w h
        read -r x y w h < <(client "Om..." floating)
        shot "$1" $((x + 8)) $((y + 8)) 32 32
    }
    open_om() {
        press_control Ringvaka Om
        wait_view "Om..." yes floating || die "'Om...' did not show"
        sleep 0.5
    }
    swaymsg focus output HEADLESS-1 >/dev/null
    start_wl_program "$folder"
    wait_view Ringvaka yes || { cat "$app_log"; die "no main window"; }
    sleep 0.5
    open_om
    swaymsg '[title="Om..."] move container to output HEADLESS-2' >/dev/null
    sleep 1
    picture "$shots/wayland-1to2-frmom-picture.png"
    press_in "Om..." 257 117 1 floating
    wait_view "Om..." no floating || fail "'Om...' did not close"
    swaymsg "[pid=$app_pid title=\"^Ringvaka\$\"] move container to output HEADLESS-2" >/dev/null
    swaymsg focus output HEADLESS-2 >/dev/null
    sleep 1
    open_om
    picture "$work/made.png"
    differ="$(compare -metric AE "$work/made.png" "$shots/wayland-1to2-frmom-picture.png" null: 2>&1)"
    echo "the moved picture differs from one made at scale 2 in $differ pixels"
    [ "${differ%%.*}" = 0 ] || fail "the picture was not drawn again for the scale-2 output ($differ pixels differ)"
    ;;
compositor-lost)
    start_sway "$scale" bar
    start_wl_program "$folder"
    wait_view Ringvaka yes || { cat "$app_log"; die "no main window"; }
    kill -KILL "$sway_pid"
    wait_gone 10 || die "the program still runs 10 s after its compositor went away"
    echo "the program ended with $app_rc: $(tail -n 1 "$app_log")"
    [ "$app_rc" -ne 0 ] && [ "$app_rc" -lt 128 ] || fail "the program ended with $app_rc"
    [ -e "$folder/setup.ini" ] && fail "the lost compositor wrote setup.ini"
    ;;
*) die "no case $case_name" ;;
esac
finish
