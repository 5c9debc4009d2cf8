#!/usr/bin/env bash
# The real ringvaka.exe under Wine: it starts with its settings, shows its
# window, takes a changed field and writes setup.ini when "Avsluta" is pressed;
# also while another program holds setup.ini open without letting it be
# deleted, and through a symbolic setup.ini (one that leads nowhere is left a
# link, and the settings are not saved).
# Usage: e2e.sh WINE_ENV_SH WINE_DIR RINGVAKA_EXE DRIVER_EXE WORK_DIR
set -u
wine_env=$1 wine_dir=$2 exe=$3 driver=$4 work=$5
# shellcheck disable=SC1090
source "$wine_env"
ringvaka_wine_env "$wine_dir"
[ -n "${DISPLAY:-}" ] || { echo "no display: the Wine setup did not run"; exit 1; }

rm -rf "$work" && mkdir -p "$work/Ringvaka \xe5"
app="$work/Ringvaka"
mkdir -p "$app"
cp "$exe" "$app/ringvaka.exe"
# A sound path with Swedish letters, in Windows-1252 as the program keeps it.
printf 'C:\\Ljud\\\xe5\xe4\xf6.wav\r\n06:45\r\n20\r\n1\r\n' >"$app/setup.ini"

# run_to_avsluta: starts the program in $app, changes the repeat count from
# 20 to 7, presses Avsluta and waits for the program to end.
run_to_avsluta() {
    (cd "$app" && exec wine ./ringvaka.exe </dev/null >"$work/ringvaka.out" 2>&1) &
    pid=$!
    wine "$driver" wait-window 30 </dev/null || fail "the main window did not appear"
    xdotool search --onlyvisible --name '^Ringvaka$' >/dev/null || fail "xdotool does not see the window"
    wine "$driver" set-edit 20 7 </dev/null || fail "no repeat-count field holding 20"
    wine "$driver" click Avsluta </dev/null || fail "no Avsluta button"
    for _ in $(seq 1 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && fail "the program did not end after Avsluta"
    wait "$pid"
    code=$?
    pid=
    [ "$code" -eq 0 ] || fail "exit code $code"
}
pid= holder=
fail() {
    echo "FAIL: $*"
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
    [ -n "$holder" ] && kill "$holder" 2>/dev/null
    exit 1
}

run_to_avsluta
printf 'C:\\Ljud\\\xe5\xe4\xf6.wav\r\n06:45\r\n7\r\n1\r\n' >"$work/expected.ini"
cmp "$work/expected.ini" "$app/setup.ini" || { od -c "$app/setup.ini"; fail "setup.ini differs"; }
echo "ok: window shown, setup.ini written by Avsluta"

# Held open by another program, which lets go only after the program has
# ended: the save waits a little, then rewrites the file in place.
printf 'C:\\ljud.wav\r\n06:45\r\n20\r\n1\r\n' >"$app/setup.ini"
app_w=$(winepath -w "$app")
wine "$driver" hold "$app_w\\setup.ini" 20 </dev/null >"$work/hold.out" 2>&1 &
holder=$!
for _ in $(seq 1 100); do
    grep -q held "$work/hold.out" && break
    sleep 0.1
done
grep -q held "$work/hold.out" || fail "the holder could not open setup.ini: $(cat "$work/hold.out")"
run_to_avsluta
kill -0 "$holder" 2>/dev/null || fail "the holder let go before Avsluta had saved"
printf 'C:\\ljud.wav\r\n06:45\r\n7\r\n1\r\n' >"$work/expected.ini"
cmp "$work/expected.ini" "$app/setup.ini" || { od -c "$app/setup.ini"; fail "held setup.ini: not saved"; }
[ "$(ls -A "$app")" = "$(printf 'ringvaka.exe\nsetup.ini')" ] || fail "held setup.ini: left $(ls -A "$app")"
kill "$holder" 2>/dev/null
wait "$holder" 2>/dev/null
holder=
echo "ok: setup.ini held open without delete sharing is saved"

# A symbolic setup.ini is written through and stays a link.
rm -f "$app/setup.ini"
mkdir -p "$work/real"
printf 'C:\\ljud.wav\r\n06:45\r\n20\r\n1\r\n' >"$work/real/setup.ini"
ln -s ../real/setup.ini "$app/setup.ini"
run_to_avsluta
[ -L "$app/setup.ini" ] || fail "the symbolic setup.ini became a plain file"
cmp "$work/expected.ini" "$work/real/setup.ini" || { od -c "$work/real/setup.ini"; fail "not written through the link"; }
echo "ok: a symbolic setup.ini is written through"

# One that leads nowhere: the program starts with the design texts, and its
# save leaves the link as it was.
rm -f "$app/setup.ini"
ln -s ../nowhere/setup.ini "$app/setup.ini"
run_to_avsluta
[ -L "$app/setup.ini" ] && [ "$(readlink "$app/setup.ini")" = ../nowhere/setup.ini ] ||
    fail "the dangling setup.ini link was replaced"
[ ! -e "$work/nowhere" ] || fail "the save made the link's folder"
[ "$(ls -A "$app")" = "$(printf 'ringvaka.exe\nsetup.ini')" ] || fail "dangling link: left $(ls -A "$app")"
echo "ok: a dangling setup.ini stays a link and is not saved"
