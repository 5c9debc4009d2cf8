#!/usr/bin/env bash
# The program as a screen-reader user meets it: a copy of the program runs on
# a private X display (or, with "wayland", on Qt's Wayland platform under a
# headless weston) with its own session bus and accessibility bus, and
# a11y_reader.py walks its windows over AT-SPI and drives it through the
# accessible actions only. The accessibility bus does not depend on the
# display: the reader hears the same on both.
#   a11y_test.sh RINGVAKA ALARM_WAV [x11|wayland]
here="$(cd "$(dirname "$0")" && pwd)"
if [ "${3:-x11}" = wayland ]; then
    . "$here/../wayland/lib.sh"
else
    . "$here/../faults/lib.sh"
fi
fault_init "$1"
need dbus-daemon dbus-send /usr/bin/python3
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || skip "python3-pyatspi is not installed"
if [ "${3:-x11}" = wayland ]; then
    unset DISPLAY
    start_weston
else
    start_x
fi

folder="$(make_folder program)"
cp "$2" "$folder/alarm.wav"

# One session bus for the program, the accessibility bus and the reader.
# The daemon itself, not the Wayland library's wrapper function, so that $!
# is the daemon's PID and the clean-up stops it.
bus_file="$work/bus"
command dbus-daemon --session --nofork --print-address=3 3>"$bus_file" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -s "$bus_file" ] && break; sleep 0.05; done
[ -s "$bus_file" ] || die "the session bus did not start"
export DBUS_SESSION_BUS_ADDRESS="$(head -n 1 "$bus_file")"
# The accessibility bus starts on its first request; the program asks for it
# at start, so it must already answer then.
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null ||
    skip "no accessibility bus (at-spi2-core)"

# The buttons of the message boxes speak the user's language: Swedish here.
(cd / && QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 LANG=sv_SE.UTF-8 LANGUAGE=sv exec "$folder/ringvaka") \
    >"$work/program.log" 2>&1 &
app=$!
pids+=($app)

/usr/bin/python3 "$here/a11y_reader.py" || fail "the reader's checks"
if [ "${3:-x11}" = wayland ]; then
    grep -q libQt6WaylandClient "/proc/$app/maps" 2>/dev/null || fail "the program did not run on Qt's Wayland platform"
fi
kill -0 "$app" 2>/dev/null || fail "the program ended: $(cat "$work/program.log")"
finish
