#!/usr/bin/env bash
# "Testa ljud" in the real program with sounds that cannot be played, a
# private PulseAudio server's null sink recorded meanwhile: silence where
# there is nothing to play, the tone where there is one, and always a window
# that still answers ("Om" opens the About window) and an "Avsluta" that
# ends the program. Last, the same with no audio server at all.
#   sound_faults.sh PROGRAM ALARM_WAV
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/lib.sh"
fault_init "$1"
wav="$2"
[ -f "$wav" ] || die "no $wav"
start_x
start_pulse

sounds="$work/sounds"
mkdir -p "$sounds/folder.wav"
mkfifo "$sounds/fifo.wav"
: >"$sounds/empty.wav"
head -c 30 "$wav" >"$sounds/cut-in-header.wav"
head -c 20044 "$wav" >"$sounds/cut-in-data.wav"
# The header claims almost 4 GB of data; the file holds the tone alone,
# which plays.
{ head -c 4 "$wav"; printf '\360\377\377\377'; head -c 36 "$wav" | tail -c 28
  printf 'data\314\377\377\377'; tail -c +45 "$wav"; } >"$sounds/lying-header.wav"
# 300 MB: the tone, then silence.
data=$((300 * 1000 * 1000))
le32() { printf "\\$(printf '%03o' $(($1 & 255)))\\$(printf '%03o' $((($1 >> 8) & 255)))\\$(printf '%03o' $((($1 >> 16) & 255)))\\$(printf '%03o' $((($1 >> 24) & 255)))"; }
{ printf 'RIFF'; le32 $((data + 36)); head -c 36 "$wav" | tail -c 28; printf 'data'; le32 "$data"
  tail -c +45 "$wav"; head -c $((data - $(stat -c %s "$wav") + 44)) /dev/zero; } >"$sounds/huge.wav"

folder="$(make_folder program)"

# answers: "Om" opens the About window within 10 s; its OK closes it.
answers() {
    local about="" start
    start=$(ms_now)
    click "$window" Om
    for _ in $(seq 200); do
        about="$(xdotool search --all --onlyvisible --pid "$app_pid" --name '^Om\.\.\.$' 2>/dev/null | head -n 1)"
        [ -n "$about" ] && break
        sleep 0.05
    done
    [ -n "$about" ] || return 1
    answer_ms=$(($(ms_now) - start))
    sleep 0.1
    xdotool mousemove --window "$about" 256 116 click 1
    for _ in $(seq 100); do is_viewable "$about" || return 0; sleep 0.05; done
    return 1
}

# try NAME PATH EXPECT: EXPECT is "silent", "heard" (a sound that ends) or
# "any".
try() {
    local name="$1" path="$2" expect="$3" amp stream=""
    setup_ini "$folder" "$path" "10:00" "20" "1"
    start_program "$folder"
    wait_window 20 || { fail "$name: no window"; return; }
    record_start "$name"
    click "$window" Testa_ljud
    if [ "$expect" = heard ]; then
        # Heard once its stream has come and gone: on a loaded machine the
        # first sound may take a while to connect.
        played_out || fail "$name: no stream of the program's came and went within 10 s"
        stream="; its stream came and went ${played_ms} ms after the click"
        sleep 0.3
    else
        sleep 2
    fi
    answers || fail "$name: the window did not answer after Testa ljud"
    amp="$(record_stop)"
    click "$window" Avsluta
    if wait_gone 10; then
        [ "$app_rc" -eq 0 ] || { cat "$app_log"; fail "$name: the program ended with $app_rc"; }
    else
        fail "$name: the program still runs 10 s after Avsluta"
    fi
    echo "$name: maximum amplitude $amp$stream; About window ${answer_ms:-?} ms after the click"
    case "$expect" in
        silent) loud "$amp" 0.01 && fail "$name: a sound was heard" ;;
        heard) loud "$amp" 0.05 || { fail "$name: the tone was not heard"; cat "$app_log"; } ;;
    esac
}

try alarm.wav "$wav" heard  # the recording hears what plays
try folder "$sounds/folder.wav" silent
try fifo "$sounds/fifo.wav" silent
try empty "$sounds/empty.wav" silent
try cut-in-header "$sounds/cut-in-header.wav" silent
try cut-in-data "$sounds/cut-in-data.wav" any
try lying-header "$sounds/lying-header.wav" heard
try huge "$sounds/huge.wav" any

# While a sound plays, every descriptor the program opened is close-on-exec
# (O_CLOEXEC, 02000000 in fdinfo's octal flags), so nothing of it leaks into
# what it starts. Standard input, output and error, and what this script
# was itself given (the same number, the same file), are not the program's.
sox -n -r 44100 -c 1 -b 24 "$sounds/long-24bit.wav" synth 4 sine 440 vol 0.5
setup_ini "$folder" "$sounds/long-24bit.wav" "10:00" "20" "1"
start_program "$folder"
wait_window 20 || die "no window for the descriptors"
click "$window" Testa_ljud
sleep 1
leaky=""
for info in /proc/"$app_pid"/fdinfo/*; do
    fd="${info##*/}"
    [ "$fd" -le 2 ] && continue
    [ -e "/proc/$$/fd/$fd" ] && [ "$(readlink "/proc/$$/fd/$fd")" = "$(readlink "/proc/$app_pid/fd/$fd")" ] && continue
    flags="$(awk '/^flags:/ {print $2}' "$info" 2>/dev/null)"
    [ -n "$flags" ] || continue  # closed meanwhile
    (( (8#$flags & 8#2000000) != 0 )) || leaky+=" $fd($(readlink /proc/"$app_pid"/fd/"$fd"))"
done
echo "descriptors of the playing program: $(ls /proc/"$app_pid"/fd | wc -l)${leaky:+; not close-on-exec:$leaky}"
[ -z "$leaky" ] || fail "descriptors without close-on-exec:$leaky"

# The server frozen (SIGSTOP): "Testa ljud" again and again, and the window
# answers all the while; running again, the server holds no stream of the
# program's, and the next "Testa ljud" is heard.
kill -STOP "$pulse_pid"
for i in 1 2 3; do
    click "$window" Testa_ljud
    answers || fail "frozen server: the window did not answer after Testa ljud ($i)"
    echo "frozen server, Testa ljud $i: About window ${answer_ms:-?} ms after the click"
    sleep 1
done
sleep 3
kill -CONT "$pulse_pid"
for _ in $(seq 50); do
    left="$(program_streams)"
    [ "$left" -eq 0 ] && break
    sleep 0.1
done
echo "frozen server running again: $left streams of the program on it"
[ "$left" -eq 0 ] || fail "streams asked for while the server was frozen stayed on it"
setup_ini "$folder" "$wav" "10:00" "20" "1"
record_start after-freeze
click "$window" Testa_ljud
# The program first connects anew; on a loaded machine the server that has
# just run again may take a few seconds to answer that.
played_out || fail "after the freeze: no stream of the program's came and went within 10 s"
sleep 0.3
amp="$(record_stop)"
echo "after the freeze: maximum amplitude $amp; its stream came and went ${played_ms} ms after the click"
loud "$amp" 0.05 || fail "after the freeze, Testa ljud was not heard"
click "$window" Avsluta
wait_gone 10 || fail "the program still runs 10 s after Avsluta"

# No audio server: silence, and the program neither hangs nor fails.
setup_ini "$folder" "$wav" "10:00" "20" "1"
PULSE_SERVER=unix:/nonexistent XDG_RUNTIME_DIR="$work/none" start_program "$folder"
wait_window 20 || die "no window without an audio server"
click "$window" Testa_ljud
sleep 0.5
answers || fail "no server: the window did not answer after Testa ljud"
click "$window" Avsluta
if wait_gone 10; then
    [ "$app_rc" -eq 0 ] || { cat "$app_log"; fail "no server: the program ended with $app_rc"; }
else
    fail "no server: the program still runs 10 s after Avsluta"
fi
echo "no server: About window ${answer_ms} ms after the click, exit ${app_rc:-none}"
finish
