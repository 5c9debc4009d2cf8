#!/usr/bin/env bash
# The icon on a desktop whose notification area speaks StatusNotifierItem:
# Xfce's panel with its notification area plugin, on a private display and
# session bus, with no window manager.
#   sni_test.sh PROGRAM ALARM_WAV presses|panel-restart|no-host
# presses: the item registers with Id and Title "Ringvaka"; its icon has an
#   image for each size from 16 to 64 pixels a host asks for; its ToolTip
#   follows the armed state; a left and a middle press on the icon and the
#   host's calls Activate, SecondaryActivate and ContextMenu each bring the
#   hidden window back. A right press is the panel's to give: it hands it
#   only to an item's own menu, and opens its own menu for an item that has
#   none, as this one; either outcome is accepted, the press lost is not.
# panel-restart: while the panel is gone, "Stäng" minimises the window; the
#   panel started again registers the item again, and a press on it shows
#   the window.
# no-host: a session bus with neither a StatusNotifierItem host nor an
#   XEmbed tray: "Stäng" minimises the window, as there is nothing that
#   could bring a hidden window back. The panel started then takes the icon
#   as an XEmbed icon, and a press with any button brings the window back.
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/../faults/lib.sh"
fault_init "$1"
wav="$2"
start_x
start_session_bus
folder="$(make_folder program)"
cp "$wav" "$folder/alarm.wav"

# press_icon BUTTON: a press on the panel's notification area, which holds
# the one icon.
press_icon() {
    local x y
    read -r x y < <(xfce_icon_point)
    [ -n "${x:-}" ] || { fail "no notification area in the panel"; return; }
    xdotool mousemove "$x" "$y" click "$1"
    xdotool mousemove 1000 700
}
# A menu of the panel's own is open: a mapped top-level window of its plugin.
panel_menu_open() {
    local id
    for id in $(xwininfo -root -children | awk '/\("wrapper-2.0" "Wrapper-2.0"\)/ {split($(NF - 1), g, "x"); if (g[1] > 20) print $1}'); do
        is_viewable "$id" && return 0
    done
    return 1
}
hide() {
    click "$window" Stäng
    wait_viewable "$window" no || fail "Stäng did not hide the window ($1)"
}
tooltip() { sni_property ToolTip | grep -o 'Alarm ([a-z ]*)' | head -n 1; }
# The sizes of the item's icon images, one "WxH" a line.
icon_sizes() {
    dbus-send --session --print-reply --dest="$sni_service" "$sni_path" \
        org.freedesktop.DBus.Properties.Get string:org.kde.StatusNotifierItem string:IconPixmap |
        awk '/struct {/ {getline w; getline h; split(w, a, " "); split(h, b, " "); print a[2] "x" b[2]}'
}

case "$3" in
presses)
    start_xfce_panel
    start_program "$folder"
    wait_window 20 || die "no window"
    wait_sni_item || die "no StatusNotifierItem of the program was registered with the panel"
    for p in Id Title; do
        value="$(sni_property "$p" | sed 's/^ *variant *//')"
        [ "$value" = Ringvaka ] || fail "the item's $p is '$value', not Ringvaka"
    done
    [ "$(tooltip)" = "Alarm (ej aktiverad)" ] || fail "the idle tooltip is '$(tooltip)'"
    # The icon's images: one made for each size a host asks for, 16 to 48
    # pixels and the 2x forms up to 64. Qt sends no image larger than 64
    # pixels over the bus, so a host that wants 96 scales the 64 one.
    sizes=" $(icon_sizes | tr '\n' ' ')"
    echo "the item's icon images:$sizes"
    for n in 16 24 32 48 64; do
        case "$sizes" in *" ${n}x$n "*) ;; *) fail "the item has no ${n}x$n image (it has:$sizes)" ;; esac
    done
    sleep 0.3
    click "$window" Aktivera
    for _ in $(seq 100); do [ "$(tooltip)" = "Alarm (aktiverad)" ] && break; sleep 0.05; done
    [ "$(tooltip)" = "Alarm (aktiverad)" ] || fail "the armed tooltip is '$(tooltip)'"

    for button in 1 2; do
        hide "button $button"
        press_icon "$button"
        wait_viewable "$window" yes || fail "a press with button $button on the icon did not show the window"
    done
    for call in Activate SecondaryActivate ContextMenu; do
        hide "$call"
        sni_call "$call" || fail "the item refused $call"
        wait_viewable "$window" yes || fail "the host's $call did not show the window"
    done

    hide "button 3"
    press_icon 3
    for _ in $(seq 40); do
        is_viewable "$window" && break
        panel_menu_open && break
        sleep 0.05
    done
    if is_viewable "$window"; then
        echo "a right press on the icon showed the window"
    elif panel_menu_open; then
        echo "a right press on the icon opened the panel's own menu (the item has no menu)"
        xdotool key Escape
    else
        fail "a right press on the icon did nothing at all"
    fi
    kill -0 "$app" 2>/dev/null || fail "the program ended"

    # Back in the idle display, the tooltip says so again.
    press_icon 1
    wait_viewable "$window" yes || fail "a left press after the right one did not show the window"
    sleep 0.3
    click "$window" Avaktivera
    for _ in $(seq 100); do [ "$(tooltip)" = "Alarm (ej aktiverad)" ] && break; sleep 0.05; done
    [ "$(tooltip)" = "Alarm (ej aktiverad)" ] || fail "the tooltip after Avaktivera is '$(tooltip)'"
    ;;
panel-restart)
    start_xfce_panel
    start_program "$folder"
    wait_window 20 || die "no window"
    wait_sni_item || die "no StatusNotifierItem of the program was registered with the panel"
    stop_xfce_panel || fail "the panel's host stayed on the bus"
    stang_minimises "with the panel gone"

    start_xfce_panel
    wait_sni_item || die "the item did not register again with the restarted panel"
    hide "after the restart"
    press_icon 1
    wait_viewable "$window" yes || fail "a press on the icon in the restarted panel did not show the window"
    ;;
no-host)
    start_program "$folder"
    wait_window 20 || die "no window"
    has_bus_name org.kde.StatusNotifierWatcher && die "a StatusNotifierItem host is on the bus"
    stang_minimises "with no tray host"

    # A panel started later gets the icon, as an XEmbed icon in its
    # notification area, which hands on every button.
    start_xfce_panel
    sleep 1
    press_icon 1
    wait_viewable "$window" yes || fail "a press on the icon in a panel started later did not show the window"
    for button in 2 3; do
        hide "in a panel started later"
        press_icon "$button"
        wait_viewable "$window" yes || fail "a press with button $button on the icon did not bring the window back"
    done
    ;;
*) die "no case $3" ;;
esac
finish
