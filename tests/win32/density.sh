#!/usr/bin/env bash
# The Win32 windows at another density: Wine takes the system's dots per inch
# from HKCU\Control Panel\Desktop\LogPixels, read as a program starts.
#   density.sh WINE_ENV WINE_DIR TESTS DPI SCREENSHOTS
# Runs the layout tests at DPI, keeps their screenshots as PNGs in
# SCREENSHOTS, and sets the prefix back to 96 dpi afterwards.
set -u
env_script=$1 dir=$2 tests=$3 dpi=$4 shots=$5
# shellcheck source=../../scripts/wine-env.sh
. "$env_script"
ringvaka_wine_env "$dir"
ringvaka_wine_prefix

set_dpi() {
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f </dev/null >/dev/null 2>&1
}
trap 'set_dpi 96' EXIT
set_dpi "$dpi" || { echo "FAIL: could not set LogPixels"; exit 1; }

mkdir -p "$shots"
rm -f "$shots"/win32-"$dpi"dpi-*
RINGVAKA_SCREENSHOTS=$(winepath -w "$shots" 2>/dev/null) wine "$tests" --gtest_filter='Density.*:MainWindow.*'
rc=$?
for bmp in "$shots"/win32-"$dpi"dpi-*.bmp; do
    [ -f "$bmp" ] || continue
    if command -v convert >/dev/null 2>&1 && convert "$bmp" "${bmp%.bmp}.png"; then rm -f "$bmp"; fi
done
exit $rc
