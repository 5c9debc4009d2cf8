#!/usr/bin/env bash
# "Avsluta" when setup.ini cannot be written whole: a file-size limit (64 KB)
# stands in for a full disk, and the fields hold 100 KB. The program ends
# normally, setup.ini keeps its old bytes and no partial file is left.
#   full_disk.sh PROGRAM
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/lib.sh"
fault_init "$1"
start_x

folder="$(make_folder program)"
head -c 100000 /dev/zero | tr '\0' 'x' >"$folder/setup.ini"
cp "$folder/setup.ini" "$work/setup.before"
(cd "$folder" && ls -A) >"$work/listing.before"

start_program "$folder" bash -c 'ulimit -f 64 && exec "$@"' limit
wait_window 20 || die "the window did not appear"
sleep 0.3
click "$window" Avsluta
wait_gone 10 || die "the program still runs 10 s after Avsluta"
[ "$app_rc" -eq 0 ] || { cat "$app_log"; fail "the program ended with $app_rc ($((app_rc - 128)) as a signal)"; }
cmp -s "$work/setup.before" "$folder/setup.ini" || fail "setup.ini changed"
(cd "$folder" && ls -A) | cmp -s "$work/listing.before" - ||
    fail "the folder now holds: $(cd "$folder" && ls -A | tr '\n' ' ')"
finish
