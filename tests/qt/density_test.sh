#!/usr/bin/env bash
# The density tests on a private X server.
#   density_test.sh TESTS SCREENSHOTS NAME RATIO DPI SCREEN_DPI [VAR=VALUE...]
# NAME names the density in the screenshots; RATIO and DPI are what the
# windows must see; SCREEN_DPI is the X server's resolution: at 192 the
# server also carries the Xft.dpi resource that desktops set for such a
# screen, which is what Qt reads. VAR=VALUE (QT_SCALE_FACTOR=2, ...) goes to
# the tests' environment.
# shellcheck source=../faults/lib.sh
. "$(dirname "$0")/../faults/lib.sh"

tests=$1 shots=$2 name=$3 ratio=$4 dpi=$5 screen_dpi=$6
shift 6
fault_init "$tests"
# No reset when a client leaves, so the resource set below stays.
start_x -noreset -dpi "$screen_dpi"
if [ "$screen_dpi" != 96 ]; then
    need xrdb
    printf 'Xft.dpi:\t%s\n' "$screen_dpi" >"$work/resources"
    xrdb -nocpp -merge "$work/resources" || die "xrdb could not set Xft.dpi"
fi
mkdir -p "$shots"
env "$@" QT_QPA_PLATFORM=xcb RINGVAKA_DENSITY="$name" RINGVAKA_RATIO="$ratio" RINGVAKA_DPI="$dpi" RINGVAKA_SCREENSHOTS="$shots" \
    dbus-run-session -- "$tests" || fail "density tests at $name"
finish
