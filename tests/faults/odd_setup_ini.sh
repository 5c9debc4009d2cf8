#!/usr/bin/env bash
# The program started on a setup.ini that no program of ours wrote: it shows
# its window, answers a click, and "Avsluta" writes back exactly the four
# values it read, byte for byte.
#   odd_setup_ini.sh PROGRAM CASE
# CASE: long-line (100 MB with no line break), random (random bytes, NUL and
# LF included, then more random lines), nul (values of NUL bytes) or
# high-bytes (every byte 0x80 to 0xFF).
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/lib.sh"
fault_init "$1"
case_name="$2"
start_x

folder="$(make_folder program)"
ini="$folder/setup.ini"
expected="$work/expected"  # the four values, each followed by CR LF
mkdir -p "$expected"

# value N CONTENT-COMMAND: the Nth value the program must read.
value() { eval "$2" >"$expected/$1"; }
crlf() { printf '\r\n'; }

case "$case_name" in
long-line)
    # One line of 100 MB: every field gets all of it.
    head -c 100000000 /dev/zero | tr '\0' 'x' >"$ini"
    for n in 1 2 3 4; do ln -s "$ini" "$expected/$n"; done
    ;;
random)
    # Random values (no CR inside; LF, NUL and every other byte may be), one
    # that starts with the LF after its CR LF, then random lines that are
    # never read.
    value 1 "head -c 3000 /dev/urandom | tr -d '\r'"
    value 2 "{ printf '\n'; head -c 200 /dev/urandom | tr -d '\r'; }"
    # A short value may happen to be well-formed UTF-8 beyond ASCII: the
    # program writes such a text back in the code page where the code page
    # holds it (the same text in other bytes), so it is drawn again.
    while :; do
        value 3 "head -c 5 /dev/urandom | tr -d '\r'"
        iconv -f UTF-8 -t UTF-8 <"$expected/3" >/dev/null 2>&1 &&
            [ "$(LC_ALL=C tr -d '\000-\177' <"$expected/3" | wc -c)" -gt 0 ] || break
    done
    value 4 "head -c 20000 /dev/urandom | tr -d '\r'"
    { cat "$expected/1"; crlf; cat "$expected/2"; crlf; cat "$expected/3"; crlf; cat "$expected/4"; printf '\r'
      head -c 100000 /dev/urandom; } >"$ini"
    ;;
nul)
    value 1 "head -c 100 /dev/zero"
    value 2 "printf '10\0000'"
    value 3 "printf '\0002\0'"
    value 4 "printf '\000'"
    { cat "$expected/1"; crlf; cat "$expected/2"; crlf; cat "$expected/3"; crlf; cat "$expected/4"; } >"$ini"
    ;;
high-bytes)
    # Windows-1252 text, the five bytes it leaves undefined included.
    all=""
    for b in $(seq 128 255); do all+="\\$(printf '%03o' "$b")"; done
    value 1 "printf '$all'"
    value 2 "printf 'C:\\\\Ljud\\\\\\344ngel \\345\\366.wav'"
    value 3 "printf '\\201\\215\\217\\220\\235'"
    value 4 "printf '\\200'"
    { cat "$expected/1"; crlf; cat "$expected/2"; crlf; cat "$expected/3"; crlf; cat "$expected/4"; crlf; } >"$ini"
    ;;
*) die "no case $case_name" ;;
esac
for n in 1 2 3 4; do cat "$expected/$n"; crlf; done | sha256sum | cut -d' ' -f1 >"$work/expected.sha"
expected_size=$(( $(stat -L -c %s "$expected/1") + $(stat -L -c %s "$expected/2") \
                + $(stat -L -c %s "$expected/3") + $(stat -L -c %s "$expected/4") + 8 ))
echo "setup.ini: $(stat -c %s "$ini") bytes; Avsluta must write $expected_size"

start_program "$folder"
wait_window 20 || die "the window did not appear"
echo "window after $window_ms ms"

# Responsive: "Om" opens the About window, and its OK closes it again.
sleep 0.3
start=$(ms_now)
click "$window" Om
about=""
for _ in $(seq 200); do
    about="$(xdotool search --all --onlyvisible --pid "$app_pid" --name '^Om\.\.\.$' 2>/dev/null | head -n 1)"
    [ -n "$about" ] && break
    sleep 0.05
done
if [ -z "$about" ]; then
    fail "no About window 10 s after the click on Om"
else
    echo "About window after $(($(ms_now) - start)) ms"
    sleep 0.3
    xdotool mousemove --window "$about" 256 116 click 1
    for _ in $(seq 200); do is_viewable "$about" || break; sleep 0.05; done
    is_viewable "$about" && fail "the About window stayed open after its OK"
fi

sleep 0.3
start=$(ms_now)
click "$window" Avsluta
wait_gone 60 || die "the program still runs 60 s after Avsluta"
echo "ended $(($(ms_now) - start)) ms after Avsluta, exit $app_rc"
[ "$app_rc" -eq 0 ] || { cat "$app_log"; fail "the program ended with $app_rc"; }

size=$(stat -c %s "$ini")
[ "$size" -eq "$expected_size" ] || fail "setup.ini has $size bytes, not $expected_size"
sha="$(sha256sum "$ini" | cut -d' ' -f1)"
[ "$sha" = "$(cat "$work/expected.sha")" ] || {
    fail "setup.ini holds other bytes than were read"
    [ "$size" -lt 100000 ] && for n in 1 2 3 4; do cat "$expected/$n"; crlf; done | cmp - "$ini" | head -n 3
}
finish
