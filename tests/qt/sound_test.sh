#!/usr/bin/env bash
# The sound service against a real sound server with a null sink: PulseAudio
# itself, or PipeWire with its PulseAudio service (pipewire, wireplumber and
# pipewire-pulse on a private runtime folder and session bus).
#   - every WAV encoding in the table below, made here, is heard at the sink
#     from the ring to its end, with no descriptor left behind;
#   - the stream is Ringvaka's, in the role "alarm";
#   - a non-WAV file and a missing file are silent; a new sound replaces the
#     one that plays;
#   - the server killed and started again between two rings: the second is
#     heard; frozen (SIGSTOP) while sounds are asked for: every play returns
#     at once, and once it runs again no stream of ours is left on it and
#     the next ring is heard;
#   - 200 plays of files that cannot play hold no descriptor;
#   - with no server at all the service neither hangs nor crashes.
#   sound_test.sh pulseaudio|pipewire PROBE WAV_MAKER
set -u
server="$1"
probe="$2"
maker="$3"
tools=(pactl pacat sox)
case "$server" in
    pulseaudio) tools+=(pulseaudio) ;;
    pipewire) tools+=(pipewire wireplumber pipewire-pulse dbus-daemon) ;;
    *) echo "unknown server $server"; exit 2 ;;
esac
for tool in "${tools[@]}"; do
    command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool is not installed"; exit 77; }
done

work="$(mktemp -d)"
pids=()
cleanup() {
    local i
    [ -n "${PROBE_PID:-}" ] && kill "$PROBE_PID" 2>/dev/null
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill -CONT "${pids[$i]}" 2>/dev/null; kill "${pids[$i]}" 2>/dev/null; done
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do wait "${pids[$i]}" 2>/dev/null; done
    rm -rf "$work"
}
trap cleanup EXIT

export XDG_RUNTIME_DIR="$work/run"
export HOME="$work/home"
mkdir -p "$XDG_RUNTIME_DIR" "$HOME"
chmod 700 "$XDG_RUNTIME_DIR"
unset PULSE_SERVER DISPLAY

fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }
# The sound servers, the silent stream and the probe (which plays and
# records) run at the priority a desktop's sound server takes (nice -11): on
# a machine loaded by other tests they would otherwise stall, and the
# tones here are timed.
sound_nice=(nice -n -11)

# The server that speaks PulseAudio's protocol (server_pid), its null sink
# "nullsink" as the default, and a silent stream that keeps recording of its
# monitor regular.
start_server() {
    case "$server" in
        pulseaudio)
            DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent \
                "${sound_nice[@]}" pulseaudio --daemonize=no --exit-idle-time=-1 -n --disallow-exit \
                --load="module-null-sink sink_name=nullsink" --load=module-native-protocol-unix \
                >>"$work/server.log" 2>&1 &
            server_pid=$!
            ;;
        pipewire)
            if [ -z "${pipewire_pid:-}" ]; then
                dbus-daemon --session --fork --print-address=3 --print-pid=4 3>"$work/bus.address" 4>"$work/bus.pid" ||
                    { echo "SKIP: no session bus"; exit 77; }
                pids+=("$(cat "$work/bus.pid")")
                DBUS_SESSION_BUS_ADDRESS="$(head -n 1 "$work/bus.address")"
                export DBUS_SESSION_BUS_ADDRESS
                "${sound_nice[@]}" pipewire >>"$work/server.log" 2>&1 &
                pipewire_pid=$!
                pids+=($!)
                sleep 0.5
                "${sound_nice[@]}" wireplumber >>"$work/server.log" 2>&1 &
                pids+=($!)
                sleep 0.5
            fi
            "${sound_nice[@]}" pipewire-pulse >>"$work/server.log" 2>&1 &
            server_pid=$!
            ;;
    esac
    pids+=("$server_pid")
    local _
    for _ in $(seq 100); do
        pactl info >/dev/null 2>&1 && break
        sleep 0.1
    done
    pactl info >/dev/null 2>&1 || { cat "$work/server.log"; echo "SKIP: $server did not start"; exit 77; }
    if [ "$server" = pipewire ]; then
        # Loading may fail silently in the first second.
        for _ in $(seq 20); do
            pactl list short sinks 2>/dev/null | grep -q nullsink && break
            pactl load-module module-null-sink sink_name=nullsink >/dev/null 2>&1
            sleep 0.3
        done
    fi
    for _ in $(seq 50); do
        pactl list short sinks 2>/dev/null | grep -q nullsink && break
        sleep 0.1
    done
    pactl set-default-sink nullsink >/dev/null 2>&1 || true
    "${sound_nice[@]}" pacat --playback --device=nullsink --latency-msec=20 /dev/zero 2>/dev/null &
    pids+=($!)
    echo "$(pactl info | grep 'Server Name')"
}
start_server

# The probe, driven a line at a time.
coproc PROBE { exec "${sound_nice[@]}" "$probe" nullsink.monitor 2>>"$work/probe.err"; }
# ask COMMAND: sets answer.
ask() {
    echo "$1" >&"${PROBE[1]}"
    IFS= read -r -t 90 answer <&"${PROBE[0]}" || answer="(no answer)"
}
# heard FILE SECONDS NAME: a ring of FILE is heard at once and for about
# SECONDS, the length of its tone.
heard() {
    ask "listen $1"
    echo "$3: $answer"
    local expect=$(awk -v s="$2" 'BEGIN { print int(s * 1000) }')
    if [[ "$answer" =~ ^heard\ after\ ([0-9]+)\ ms\ for\ ([0-9]+)\ ms$ ]]; then
        local after="${BASH_REMATCH[1]}" span="${BASH_REMATCH[2]}"
        [ "$after" -le 2000 ] || fail "$3: heard only after $after ms"
        [ "$span" -ge $((expect * 8 / 10)) ] && [ "$span" -le $((expect + 300)) ] ||
            fail "$3: heard for $span ms, the file holds $expect ms"
    else
        fail "$3: not heard"
    fi
}
silent() {
    ask "hear $1"
    echo "$2: $answer"
    [ "$answer" = silent ] || fail "$2: a sound was heard"
}
fds() { ask fds; echo "${answer#fds }"; }
ringvaka_streams() { pactl list sink-inputs 2>/dev/null | grep -c 'application.name = "Ringvaka"'; }

# The files: name, sox options (or a maker), seconds of tone.
sounds="$work/sounds"
mkdir -p "$sounds"
tone() { sox -n -r "${rate:-44100}" -c "${ch:-1}" "$@" synth "${secs:-0.5}" sine 440 vol 0.5; }
table=(
    "pcm-u8             -b 8 -e unsigned-integer"
    "pcm-s16            -b 16"
    "pcm-s24            -t wavpcm -b 24"
    "pcm-s32            -t wavpcm -b 32"
    "float32            -e floating-point -b 32"
    "float64            -e floating-point -b 64"
    "u-law              -e u-law"
    "a-law              -e a-law"
    "ima-adpcm          -e ima-adpcm"
    "ms-adpcm           -e ms-adpcm"
    "extensible-s24     -b 24"
    "extensible-5.1-s16 -b 16 ch=6"
    "stereo-96000       -b 16 ch=2 rate=96000"
    "mono-8000          -b 16 rate=8000"
    "float32-11025      -e floating-point -b 32 rate=11025"
    "float32-7.1-48000  -e floating-point -b 32 ch=8 rate=48000"
)
names=()
for row in "${table[@]}"; do
    read -r name opts <<<"$row"
    args=() rate="" ch=""
    for o in $opts; do
        case "$o" in rate=*) rate="${o#rate=}" ;; ch=*) ch="${o#ch=}" ;; *) args+=("$o") ;; esac
    done
    tone "${args[@]}" "$sounds/$name.wav" || fail "sox could not make $name"
    names+=("$name")
    rate="" ch=""
done
"$maker" mp3 "$sounds/mp3-in-wav.wav" 0.5 || fail "no MP3 inside WAV"
"$maker" lying "$sounds/pcm-s16.wav" "$sounds/header-claims-more.wav" || fail "no lying header"
names+=(mp3-in-wav header-claims-more)
# Cut off half-way through its data: the half that is there plays.
size=$(stat -c %s "$sounds/pcm-s16.wav")
head -c $(((size - 44) / 2 + 44)) "$sounds/pcm-s16.wav" >"$sounds/cut-in-data.wav"

ask "listen $sounds/pcm-s16.wav"  # the first ring loads the libraries
before=$(fds)
for name in "${names[@]}"; do heard "$sounds/$name.wav" 0.5 "$name"; done
heard "$sounds/cut-in-data.wav" 0.25 cut-in-data
after=$(fds)
echo "descriptors: $before after the first ring, $after after the table"
[ "$after" -le "$before" ] || fail "the table's rings left $((after - before)) descriptors open"

# The stream is Ringvaka's, in the role "alarm", with the program's id and
# icon: a muted "system sounds" volume (the role "event") does not silence it.
secs=8 tone -b 16 "$sounds/long.wav"
ask "ring $sounds/long.wav"
stream=""
for _ in $(seq 40); do
    stream="$(pactl list sink-inputs 2>/dev/null | awk '
        function flush() { if (b ~ /application\.name = "Ringvaka"/) printf "%s", b; b = "" }
        /^Sink Input #/ { flush() } { b = b $0 "\n" } END { flush() }')"
    [ -n "$stream" ] && break
    sleep 0.05
done
echo "stream: $(echo "$stream" | grep -E 'media.role|application.(name|id|icon_name)' | tr -s ' \t' ' ' | tr '\n' ';')"
for prop in 'media.role = "alarm"' 'application.id = "org.ringvaka.Ringvaka"' \
            'application.icon_name = "org.ringvaka.Ringvaka"'; do
    grep -qF "$prop" <<<"$stream" || fail "the stream lacks $prop"
done
# A new sound replaces the long one: only the short one's half second is heard.
heard "$sounds/pcm-s16.wav" 0.5 "replacing a sound that plays"
sleep 0.3
[ "$(ringvaka_streams)" -eq 0 ] || fail "a stream of Ringvaka is still on the server after its sound ended"

printf 'OggS this is no wave file at all, just bytes' >"$sounds/ogg.wav"
silent "$sounds/ogg.wav" "a non-WAV file"
silent "$sounds/missing.wav" "a missing file"

# 250 plays of files that cannot play, and 50 quick plays of one that can.
: >"$sounds/empty.wav"
head -c 30 "$sounds/pcm-s16.wav" >"$sounds/cut-in-header.wav"
mkfifo "$sounds/fifo.wav"
before=$(fds)
for i in $(seq 50); do
    for f in ogg missing empty cut-in-header fifo; do ask "play $sounds/$f.wav"; done
    ask "play $sounds/pcm-s16.wav"
done
# The last sound is half a second long; on a loaded machine its stream may
# take a while longer to drain and go. What stays after ten seconds stays.
for i in $(seq 40); do
    ask "sleep 0.25"
    after=$(fds)
    [ "$after" -le "$before" ] && [ "$(ringvaka_streams)" -eq 0 ] && break
done
echo "300 plays: descriptors $before before, $after after; $(ringvaka_streams) streams of Ringvaka left"
[ "$after" -le "$before" ] || fail "300 plays left $((after - before)) descriptors open"
[ "$(ringvaka_streams)" -eq 0 ] || fail "quick plays left streams on the server"

# The server ends and starts again between two rings: the second is heard.
for sig in KILL TERM; do
    kill -"$sig" "$server_pid"
    wait "$server_pid" 2>/dev/null
    sleep 0.3
    start_server >/dev/null
    heard "$sounds/pcm-s16.wav" 0.5 "after the server was stopped with SIG$sig and started again"
done

# Frozen: every play returns at once; running again, the server holds no
# stream of ours (the last sound asked for, 8 s long, is not left to play
# late: what the server did not start in time is given up), and the next
# ring is heard.
kill -STOP "$server_pid"
slow=0
for i in 1 2 3 4 5; do
    ask "play $sounds/long.wav"
    [[ "$answer" =~ ^played\ in\ ([0-9]+) ]] && [ "${BASH_REMATCH[1]}" -lt 100 ] || slow=$((slow + 1))
    ask "sleep 1"
done
ask "play $sounds/long.wav"
echo "frozen server: the last play $answer"
ask "sleep 4"
[ "$slow" -eq 0 ] || fail "$slow plays waited for the frozen server"
kill -CONT "$server_pid"
left=0
for _ in $(seq 25); do
    left=$(ringvaka_streams)
    [ "$left" -eq 0 ] && [ "$(pactl list clients 2>/dev/null | grep -c 'application.name = "Ringvaka"')" -le 1 ] && break
    sleep 0.1
done
echo "frozen server running again: $left streams of Ringvaka on it"
[ "$left" -eq 0 ] || fail "the streams asked for while the server was frozen stayed on it"
heard "$sounds/pcm-s16.wav" 0.5 "after the server was frozen"

exec {PROBE[1]}>&-
wait "$PROBE_PID" 2>/dev/null
rc=$?
[ "$rc" -eq 0 ] || fail "the probe ended with $rc: $(cat "$work/probe.err")"

# No server at all: plays return at once and the program ends.
start=$(date +%s%N)
printf 'play %s\nplay %s\nsleep 0.5\n' "$sounds/pcm-s16.wav" "$sounds/pcm-s16.wav" |
    XDG_RUNTIME_DIR="$work/none" PULSE_SERVER=unix:/nonexistent timeout 20 "$probe" nullsink.monitor \
    >"$work/none.log" 2>&1
rc=$?
elapsed=$((($(date +%s%N) - start) / 1000000))
echo "no server: exit $rc after $elapsed ms; $(head -n 1 "$work/none.log")"
[ "$rc" -eq 0 ] && [ "$elapsed" -lt 5000 ] || fail "without a server the sound service hung or failed"

[ "$fails" -eq 0 ] && echo "PASS" && exit 0
exit 1
