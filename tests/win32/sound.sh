#!/usr/bin/env bash
# The Windows program's sound service under Wine, against a real PulseAudio
# server with a null sink (Wine's audio driver "pulse"):
#  1. every kind of WAV file is heard at the sink, each to its end; files that
#     cannot be played are silent and the next file is heard;
#  2. 200 plays of a file, playable or not, leave no handle behind;
#  3. the server killed while idle and while a sound plays, then started
#     again: the next sound is heard; frozen: the play calls still return at
#     once, and once it answers again the next sound is heard and no stream
#     is left on it.
# Each part runs alone when PART (table, handles or restarts) is given, each
# with a server of its own, so that the three can run side by side.
# Usage: sound.sh WINE_ENV_SH WINE_DIR PROBE_EXE MAKE_WAVS_SH WORK_DIR [PART]
set -u
wine_env=$1 wine_dir=$2 probe=$3 make_wavs=$4 work=$5 part=${6:-all}
case "$part" in
    all | table | handles | restarts) ;;
    *) echo "sound.sh: no part named '$part'" >&2; exit 2 ;;
esac
runs() { [ "$part" = all ] || [ "$part" = "$1" ]; }
for tool in pulseaudio pacat pactl parecord sox lame; do
    command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool is not installed"; exit 77; }
done
py=/usr/bin/python3
[ -x "$py" ] || py=python3
# shellcheck disable=SC1090
source "$wine_env"
ringvaka_wine_env "$wine_dir"

rm -rf "$work" && mkdir -p "$work/run" "$work/wavs"
chmod 700 "$work/run"
pulse_pid="" keep_pid="" serve_pid=""
cleanup() {
    exec 8>&- 2>/dev/null
    local p
    for p in $serve_pid $keep_pid; do kill "$p" 2>/dev/null; done
    [ -n "$pulse_pid" ] && kill -CONT "$pulse_pid" 2>/dev/null && kill "$pulse_pid" 2>/dev/null
    for p in $serve_pid $keep_pid $pulse_pid; do wait "$p" 2>/dev/null; done
}
trap cleanup EXIT

# The server's socket, for Wine's programs and for the tools alike.
export PULSE_SERVER=unix:$work/run/pulse/native
# What plays and what records run at the priority a desktop's sound server
# takes (nice -11): on a machine loaded by other tests their output and
# recording would otherwise stall, and the tones here are timed.
sound_nice=(nice -n -11)
# Wine's programs wait on their server for every event: it too.
for proc in /proc/[0-9]*; do
    tr '\0' '\n' 2>/dev/null <"$proc/environ" | grep -qxF "WINEPREFIX=$WINEPREFIX" &&
        renice -n -11 -p "${proc#/proc/}" >/dev/null 2>&1
done
start_pulse() {
    XDG_RUNTIME_DIR=$work/run HOME=$work DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent \
        "${sound_nice[@]}" pulseaudio --daemonize=no --exit-idle-time=-1 -n --disallow-exit --use-pid-file=no \
        --load="module-null-sink sink_name=nullsink" --load=module-native-protocol-unix \
        </dev/null >>"$work/pulse.log" 2>&1 &
    pulse_pid=$!
    local _
    for _ in $(seq 100); do
        pactl info >/dev/null 2>&1 && break
        sleep 0.1
    done
    pactl info >/dev/null 2>&1 || return 1
    # Recording the monitor is regular only while some stream plays: silence.
    "${sound_nice[@]}" pacat --playback --device=nullsink --latency-msec=20 /dev/zero </dev/null >/dev/null 2>&1 &
    keep_pid=$!
    for _ in $(seq 100); do
        [ "$(pactl list sink-inputs short 2>/dev/null | wc -l)" -ge 1 ] && break
        sleep 0.1
    done
    # A new server's null sink renders its first block of two seconds at
    # once, and its monitor gives a recording nothing until that time has
    # passed: waited out here, until a recording made and thrown away has
    # received a tenth of a second (44.1 kHz stereo 16-bit, after the header).
    rm -f "$work/prime.wav"
    "${sound_nice[@]}" parecord --device=nullsink.monitor --file-format=wav --latency-msec=20 "$work/prime.wav" &
    local prime_pid=$!
    for _ in $(seq 100); do
        [ "$(stat -c %s "$work/prime.wav" 2>/dev/null || echo 0)" -gt 17684 ] && break
        sleep 0.1
    done
    kill "$prime_pid" 2>/dev/null
    wait "$prime_pid" 2>/dev/null
    return 0
}
# record FILE: records the sink's monitor from when the recorder is connected.
record() {
    "${sound_nice[@]}" parecord --device=nullsink.monitor --file-format=wav --latency-msec=20 "$1" &
    rec_pid=$!
    local _
    for _ in $(seq 100); do
        [ "$(pactl list source-outputs short 2>/dev/null | wc -l)" -ge 1 ] && break
        sleep 0.05
    done
    sleep 0.5
}
# stop_pulse SIGNAL: ends the server (and the silence it played) at once.
stop_pulse() {
    kill "-$1" "$pulse_pid"
    wait "$pulse_pid" 2>/dev/null
    kill "$keep_pid" 2>/dev/null
    wait "$keep_pid" 2>/dev/null
    pulse_pid="" keep_pid=""
}
start_pulse || { echo "SKIP: PulseAudio did not start"; cat "$work/pulse.log"; exit 77; }

fails=0
fail() {
    echo "FAIL: $*"
    fails=$((fails + 1))
}

# The stretches of tone in a recording, one "START SECONDS" line each: where
# the signal passes a tenth of full scale, gaps under BRIDGE seconds (50 ms
# unless given) bridged.
tones() {
    "$py" - "$1" "${2:-0.05}" <<'PY'
import struct, sys, wave
bridge = float(sys.argv[2])
w = wave.open(sys.argv[1])
rate, ch = w.getframerate(), w.getnchannels()
raw = w.readframes(w.getnframes())
s = struct.unpack("<%dh" % (len(raw) // 2), raw)
loud = [max(abs(v) for v in s[i:i + ch]) > 3277 for i in range(0, len(s), ch)]
start = last = None
for i, l in enumerate(loud):
    if not l:
        continue
    if start is not None and i - last > rate * bridge:
        print("%.3f %.3f" % (start / rate, (last - start) / rate))
        start = None
    if start is None:
        start = i
    last = i
if start is not None:
    print("%.3f %.3f" % (start / rate, (last - start) / rate))
PY
}

# The probe, fed one path a line through a pipe; it answers each with the
# time the play call took.
rm -f "$work/feed"
mkfifo "$work/feed"
start_serve() {
    "${sound_nice[@]}" wine "$probe" serve <"$work/feed" >"$work/serve.out" 2>"$work/serve.err" &
    serve_pid=$!
    exec 8>"$work/feed"
}
end_serve() {
    echo quit >&8
    exec 8>&-
    local _
    for _ in $(seq 100); do
        kill -0 "$serve_pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$serve_pid" 2>/dev/null; then
        fail "the probe did not end: a play call hangs"
        kill "$serve_pid" 2>/dev/null
    fi
    wait "$serve_pid" 2>/dev/null
    serve_pid=""
}
winpath() { winepath -w "$1" 2>/dev/null; }
# Every call answered so far, and none took long: the window would answer.
calls_answered() {
    local want=$1 got
    for _ in $(seq 40); do
        got=$(grep -c '^call_ms' "$work/serve.out")
        [ "$got" -ge "$want" ] && break
        sleep 0.05
    done
    [ "$got" -ge "$want" ] || { fail "$2: only $got of $want play calls returned"; return; }
    awk -v what="$2" '$1 == "call_ms" && $2 > 2000 { print "FAIL: " what ": a play call took " $2 " ms"; bad = 1 }
                      END { exit bad }' "$work/serve.out" || fails=$((fails + 1))
}

# ---- The files, and the device they are played on ---------------------------
bash "$make_wavs" "$work/wavs" >"$work/wavs.txt" || { echo "FAIL: the WAV files were not made"; exit 1; }
printf 'this is no wave file\r\n' >"$work/wavs/text.wav"
: >"$work/wavs/empty.wav"
# A codec no system has: the 16-bit file with another format tag.
cp "$work/wavs/pcm_s16.wav" "$work/wavs/unknown_codec.wav"
printf '\x34\x12' | dd of="$work/wavs/unknown_codec.wav" bs=1 seek=20 conv=notrunc status=none

devices=$(wine "$probe" devices </dev/null 2>/dev/null | awk '$1 == "waveout" { print $2 }')
echo "wave output devices through Wine's pulse driver: ${devices:-none}"
[ "${devices:-0}" -ge 1 ] || { echo "FAIL: Wine's pulse driver sees no device"; exit 1; }

# ---- 1. The table of files ------------------------------------------------
if runs table; then
# NAME SECONDS-HEARD (0: silent). The first is heard: the others are timed from it.
table="
pcm_s16 1
pcm_u8 1
pcm_s24 1
pcm_s32 1
float32 1
float64 1
ulaw 1
alaw 1
ima_adpcm 1
ms_adpcm 1
mp3 1
stereo_s16 1
ext_s24 1
ext_51_s16 1
ext_71_s16 1
rate_11025 1
rate_7350 1
rate_192000 1
text 0
truncated 0.5
empty 0
missing 0
unknown_codec 0
pcm_s16 1
"
record "$work/table.wav"
start_serve
: >"$work/sent.txt"
n=0
declare -A path_of
while read -r name seconds; do
    [ -n "$name" ] && path_of[$name]=$(winpath "$work/wavs/$name.wav")
done <<<"$table"
while read -r name seconds; do
    [ -n "$name" ] || continue
    echo "$(date +%s%N) $name $seconds" >>"$work/sent.txt"
    echo "${path_of[$name]}" >&8
    n=$((n + 1))
    sleep 1.5
done <<<"$table"
sleep 0.5
kill "$rec_pid"
wait "$rec_pid" 2>/dev/null
calls_answered "$n" "the table"
end_serve
tones "$work/table.wav" >"$work/table-tones.txt"
# Each file's tone must start where its play was asked for (within 0.6 s:
# the plays are 1.5 s apart), as timed from the first file's, and last as long as the file's samples (or a little
# longer).
"$py" - "$work/sent.txt" "$work/table-tones.txt" <<'PY' || fails=$((fails + 1))
import sys
sent = [l.split() for l in open(sys.argv[1])]
tones = [tuple(map(float, l.split())) for l in open(sys.argv[2])]
if not tones:
    print("FAIL: nothing was heard at all"); sys.exit(1)
t0, origin = tones[0][0], int(sent[0][0])
bad = 0
plays = [(t0 + (int(stamp) - origin) / 1e9, name, float(seconds)) for stamp, name, seconds in sent]
# Each stretch of tone belongs to the last play asked for before it began
# (allowing 0.6 s either way). Under load Wine's output may stall for a
# moment inside a tone, which splits it in two or lengthens it: both parts
# still count for their own play; cut short, played twice or silent fails.
owner = {}
for i, (s, d) in enumerate(tones):
    asked = [j for j, (at, _, _) in enumerate(plays) if at - 0.6 <= s]
    if asked:
        owner[i] = asked[-1]
for j, (at, name, want) in enumerate(plays):
    here = [i for i in owner if owner[i] == j]
    heard = sum(tones[i][1] for i in here)
    ok = want - 0.15 < heard < want + 0.5 if want else all(tones[i][1] < 0.05 for i in here)
    print("%-14s %s: heard %.3f s, expected %.1f s" % (name, "ok  " if ok else "FAIL", heard, want))
    bad += not ok
for i, (s, d) in enumerate(tones):
    if i not in owner:
        # Wine's output sometimes clicks for a few milliseconds after a sound.
        if d < 0.05:
            print("a click of %.3f s at %.3f s" % (d, s))
        else:
            print("FAIL: a tone of %.3f s at %.3f s that no file asked for" % (d, s)); bad += 1
sys.exit(1 if bad else 0)
PY
fi

# ---- 2. Handles -------------------------------------------------------------
if runs handles; then
for name in pcm_s16 mp3 pcm_s32 truncated text empty missing unknown_codec; do
    out=$(wine "$probe" handles 200 5 "$(winpath "$work/wavs/$name.wav")" </dev/null 2>/dev/null)
    before=$(awk '$1 == "handles_before" { print $2 }' <<<"$out")
    after=$(awk '$1 == "handles_after" { print $2 }' <<<"$out")
    seen=$(awk '$1 == "handles_seen_of_10" { print $2 }' <<<"$out")
    echo "200 plays of $name: handles $before before, $after after"
    [ "$seen" = 10 ] || { fail "$name: the handle count does not see new handles ($seen of 10)"; continue; }
    [ -n "$before" ] && [ -n "$after" ] && [ $((after - before)) -le 3 ] ||
        fail "$name: $before handles before 200 plays, $after after"
done
fi

# ---- 3. A server that goes away ---------------------------------------------
if runs restarts; then
s16=$(winpath "$work/wavs/pcm_s16.wav")
calls=0
# The streams that play on the sink, one index a line. Wine's audio driver
# opens a corked "format test stream" of its own when a process first uses
# the server (again after the server restarted): that one is not a sound.
playing_streams() {
    LC_ALL=C pactl list sink-inputs 2>/dev/null | awk '
        /^Sink Input #/ { if (id != "" && !test) print id; id = substr($3, 2); test = 0 }
        /^[ \t]*media.name = "format test stream"$/ { test = 1 }
        END { if (id != "" && !test) print id }'
}
# heard WHAT: one play of the 16-bit file is heard in full, from a stream of
# the probe's that appears on the sink and goes again; also the first play
# after the server restarted, when Wine's client connects anew.
heard() {
    local out=$work/rec-$calls.wav
    record "$out"
    local before
    before=$(playing_streams)
    echo "$s16" >&8
    calls=$((calls + 1))
    # The play's streams: those that were not there before the call. Once
    # one has come, the sound is done when none has been there for half a
    # second (Wine may open another one for the same play).
    local seen=0 gone=0 quiet=0 now _
    for _ in $(seq 80); do
        now=$(playing_streams)
        if [ -n "$(comm -13 <(sort <<<"$before") <(sort <<<"$now"))" ]; then
            seen=1 quiet=0
        elif [ "$seen" = 1 ]; then
            quiet=$((quiet + 1))
            [ "$quiet" -ge 10 ] && { gone=1; break; }
        fi
        sleep 0.05
    done
    kill "$rec_pid"
    wait "$rec_pid" 2>/dev/null
    # How long the tone was heard: under load Wine's output stutters, with
    # gaps of up to 50 ms inside the tone, so they are not bridged here
    # (5 ms bridges a 440 Hz tone's own quiet moments).
    local got
    tones "$out" 0.005 >"$out.txt"
    got=$(awk '{ t += $2 } END { printf "%.3f", t }' "$out.txt")
    echo "$1: heard $got s; the stream appeared: $seen, went when done: $gone"
    [ "$seen" = 1 ] && [ "$gone" = 1 ] || fail "$1: no stream of the probe's came and went on the sink"
    awk -v t="$got" 'BEGIN { exit !(t > 0.85 && t < 1.5) }' || fail "$1: the sound was not heard in full"
}
start_serve
heard "the first sound"
heard "the next sound"

stop_pulse KILL
echo "$s16" >&8  # while there is no server
calls=$((calls + 1))
sleep 0.3
start_pulse || fail "PulseAudio did not start again"
heard "the first sound after a restart while idle"
heard "the next sound"

echo "$s16" >&8
calls=$((calls + 1))
sleep 0.4
stop_pulse KILL  # while the sound plays
echo "$s16" >&8
calls=$((calls + 1))
sleep 0.3
calls_answered "$calls" "a server killed while playing"
start_pulse || fail "PulseAudio did not start again"
heard "the first sound after a restart while a sound played"
heard "the next sound"

stop_pulse TERM
start_pulse || fail "PulseAudio did not start again"
heard "the first sound after a server ended with SIGTERM"

echo "$s16" >&8
calls=$((calls + 1))
sleep 0.3
kill -STOP "$pulse_pid"  # frozen while the sound plays
for _ in 1 2 3; do
    echo "$s16" >&8
    calls=$((calls + 1))
    sleep 0.3
done
calls_answered "$calls" "a frozen server"
sleep 2
kill -CONT "$pulse_pid"
sleep 3
heard "after a frozen server answers again"
sleep 1.5
streams=$(pactl list sink-inputs short 2>/dev/null | wc -l)
echo "streams on the sink after the last sound ended: $streams (one of them the silence)"
[ "$streams" -le 1 ] || { fail "streams were left on the server"; pactl list sink-inputs short; }
calls_answered "$calls" "the restarts"
end_serve
fi

[ "$fails" -eq 0 ] && echo "PASS" && exit 0
exit 1
