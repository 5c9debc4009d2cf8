#!/usr/bin/env bash
# The real ringvaka.exe under Wine: it starts with its settings, shows its
# window, takes a changed field and writes setup.ini when "Avsluta" is pressed.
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

(cd "$app" && exec wine ./ringvaka.exe </dev/null >"$work/ringvaka.out" 2>&1) &
pid=$!
fail() {
    echo "FAIL: $*"
    kill "$pid" 2>/dev/null
    exit 1
}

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
[ "$code" -eq 0 ] || fail "exit code $code"

printf 'C:\\Ljud\\\xe5\xe4\xf6.wav\r\n06:45\r\n7\r\n1\r\n' >"$work/expected.ini"
cmp "$work/expected.ini" "$app/setup.ini" || { od -c "$app/setup.ini"; fail "setup.ini differs"; }
echo "ok: window shown, setup.ini written by Avsluta"
