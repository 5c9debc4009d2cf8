#!/usr/bin/env bash
# The program under GNOME's compositor, started headless, with no
# notification area (GNOME without an AppIndicator extension): "Stäng" asks
# the compositor to minimise the window instead of hiding it, and the
# program keeps answering (pressed through the accessible actions, as the
# headless seat has no input devices).
#   mutter_test.sh PROGRAM ALARM_WAV
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/lib.sh"
fault_init "$1"
unset DISPLAY WAYLAND_DISPLAY XDG_SESSION_TYPE
folder="$(wl_folder program "$2")"
start_session_bus
start_mutter
start_a11y_bus
# The requests the program sends to the compositor go to its log.
start_program "$folder" env XDG_CURRENT_DESKTOP=GNOME QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 WAYLAND_DEBUG=client
atspi_press Ringvaka || { tail -n 20 "$app_log"; die "no main window"; }
has_bus_name org.kde.StatusNotifierWatcher && die "a StatusNotifierWatcher is on the bus"
grep -q libQt6WaylandClient "/proc/$app_pid/maps" || fail "the program is not on Qt's Wayland platform"
grep -q 'xdg_toplevel@[0-9]*\.set_minimized' "$app_log" && die "minimised before Stäng"
sleep 0.5
atspi_press Ringvaka Stäng || fail "Stäng could not be pressed"
for _ in $(seq 40); do grep -q 'xdg_toplevel@[0-9]*\.set_minimized' "$app_log" && break; sleep 0.05; done
grep -q 'xdg_toplevel@[0-9]*\.set_minimized' "$app_log" || fail "Stäng did not ask the compositor to minimise the window"
grep -q 'xdg_toplevel@[0-9]*\.destroy' "$app_log" && fail "Stäng took the window away where nothing can bring it back"
kill -0 "$app" 2>/dev/null || die "the program ended at Stäng"
# Still answering: "Om" opens the About window.
atspi_press Ringvaka Om && atspi_press "Om..." || fail "the program did not answer after Stäng"
finish
