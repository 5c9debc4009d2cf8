#!/usr/bin/env bash
# The program killed (SIGKILL) at moments during the save of "Avsluta", with
# fields large enough that the save takes a while: setup.ini is afterwards
# the old file or the new one, whole, never a mix, a part or empty; and the
# next start reads it.
#   killed_save.sh PROGRAM
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/lib.sh"
fault_init "$1"
start_x
need sha256sum

folder="$(make_folder program)"
# Old: one 20 MB line. New: that line in all four fields, 80 MB.
head -c 20000000 /dev/zero | tr '\0' 'y' >"$work/line"
cp "$work/line" "$work/old"
for n in 1 2 3 4; do cat "$work/line"; printf '\r\n'; done >"$work/new"
old_sha="$(sha256sum <"$work/old" | cut -d' ' -f1)"
new_sha="$(sha256sum <"$work/new" | cut -d' ' -f1)"

saw_old=0 saw_new=0
for delay in 0.05 0.15 0.25 0.35 0.5 0.8; do
    cp "$work/old" "$folder/setup.ini"
    start_program "$folder"
    wait_window 20 || die "the window did not appear"
    sleep 0.3
    click "$window" Avsluta
    sleep "$delay"
    kill -KILL "$app_pid" 2>/dev/null
    wait_gone 10 || die "the program still runs after SIGKILL"
    sha="$(sha256sum <"$folder/setup.ini" | cut -d' ' -f1)"
    if [ "$sha" = "$old_sha" ]; then
        state=old
        saw_old=$((saw_old + 1))
    elif [ "$sha" = "$new_sha" ]; then
        state=new
        saw_new=$((saw_new + 1))
    else
        state="neither ($(stat -c %s "$folder/setup.ini") bytes)"
        fail "killed $delay s after Avsluta: setup.ini is neither the old nor the new file"
    fi
    echo "killed $delay s after Avsluta: setup.ini is $state; folder: $(cd "$folder" && ls -A | tr '\n' ' ')"
done
echo "old $saw_old times, new $saw_new times"

# A temporary file that a kill left behind is never taken for the settings:
# the next start reads setup.ini, and its Avsluta writes the new file.
cp "$work/old" "$folder/setup.ini"
start_program "$folder"
wait_window 20 || die "the window did not appear"
sleep 0.3
click "$window" Avsluta
wait_gone 20 || die "the program still runs 20 s after Avsluta"
[ "$(sha256sum <"$folder/setup.ini" | cut -d' ' -f1)" = "$new_sha" ] ||
    fail "after the kills, a normal Avsluta did not write the four fields"
finish
