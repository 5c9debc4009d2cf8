#!/usr/bin/env bash
# The sound service against a private PulseAudio server with a null sink:
# alarm.wav is heard on the sink's monitor, from a stream of Ringvaka's in the
# role "alarm"; a non-WAV file and a missing file are silence; with no server
# at all the service neither hangs nor crashes.
#   sound_test.sh PROBE ALARM_WAV
set -u
probe="$1"
wav="$2"
for tool in pulseaudio pacat pactl parecord sox; do
    command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool is not installed"; exit 77; }
done
[ -f "$wav" ] || { echo "FAIL: no $wav"; exit 1; }

work="$(mktemp -d)"
pids=()
cleanup() {
    local p
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

export XDG_RUNTIME_DIR="$work/run"
export HOME="$work/home"
mkdir -p "$XDG_RUNTIME_DIR" "$HOME"
chmod 700 "$XDG_RUNTIME_DIR"
unset PULSE_SERVER DISPLAY

DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent \
    pulseaudio --daemonize=no --exit-idle-time=-1 -n --disallow-exit \
    --load="module-null-sink sink_name=nullsink" --load=module-native-protocol-unix \
    >"$work/pulse.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
    [ -S "$XDG_RUNTIME_DIR/pulse/native" ] && pactl info >/dev/null 2>&1 && break
    sleep 0.1
done
pactl info >/dev/null 2>&1 || { echo "SKIP: PulseAudio did not start"; cat "$work/pulse.log"; exit 77; }
pactl set-default-sink nullsink >/dev/null 2>&1 || true

# Recording the monitor is regular only while some stream plays: silence.
pacat --playback --device=nullsink --latency-msec=20 /dev/zero &
pids+=($!)

fails=0
# The largest amplitude heard while the probe plays the given files.
record() {
    local out="$work/rec-$1.wav"
    shift
    parecord --device=nullsink.monitor --file-format=wav --latency-msec=20 "$out" &
    local rec=$!
    sleep 1.5
    timeout 20 "$probe" 2 "$@" >"$work/probe.log" 2>&1
    local rc=$?
    sleep 0.3
    kill "$rec" 2>/dev/null
    wait "$rec" 2>/dev/null
    if [ "$rc" -ne 0 ]; then
        echo "FAIL: the probe ended with $rc"
        cat "$work/probe.log"
        fails=$((fails + 1))
    fi
    sox "$out" -n stat 2>&1 | awk '/Maximum amplitude/ {print $3}'
}
loud() { awk -v a="$1" -v t="$2" 'BEGIN { exit !(a + 0 > t) }'; }

amp="$(record tone "$wav")"
echo "alarm.wav: maximum amplitude $amp"
loud "$amp" 0.05 || { echo "FAIL: alarm.wav was not heard"; fails=$((fails + 1)); }

# The same tone, played by a ring of an armed alarm on its minute.
amp="$(record ring --ring "$wav")"
echo "a ring: maximum amplitude $amp"
loud "$amp" 0.05 || { echo "FAIL: the ring's tone was not heard"; fails=$((fails + 1)); }

# While the sound plays, the server sees a stream of Ringvaka's in the role
# "alarm": a muted "system sounds" volume (the role "event") does not
# silence it. Both for a test of the sound and for a ring.
stream_of_ringvaka() {
    pactl list sink-inputs 2>/dev/null | awk '
        function flush() { if (b ~ /application\.name = "Ringvaka"/) printf "%s", b; b = "" }
        /^Sink Input #/ { flush() }
        { b = b $0 "\n" }
        END { flush() }'
}
for how in test ring; do
    args=("$wav")
    [ "$how" = ring ] && args=(--ring "$wav")
    timeout 20 "$probe" 1.5 "${args[@]}" >"$work/role.log" 2>&1 &
    role_probe=$!
    stream=""
    for _ in $(seq 30); do
        stream="$(stream_of_ringvaka)"
        [ -n "$stream" ] && break
        sleep 0.05
    done
    wait "$role_probe"
    if [ -z "$stream" ]; then
        echo "FAIL: $how: no stream of Ringvaka while the sound played"
        pactl list sink-inputs | grep -E 'Sink Input|application.name|media.role'
        fails=$((fails + 1))
    else
        echo "$how: $(echo "$stream" | grep -E 'media.role|application.(name|id|icon_name)' | tr -s ' \t' ' ' | tr '\n' ';')"
        grep -q 'media.role = "alarm"' <<<"$stream" || { echo "FAIL: $how: the stream's role is not alarm"; fails=$((fails + 1)); }
    fi
done

printf 'OggS this is no wave file at all, just bytes' >"$work/fake.wav"
amp="$(record fake "$work/fake.wav")"
echo "a non-WAV file: maximum amplitude $amp"
loud "$amp" 0.01 && { echo "FAIL: a non-WAV file made a sound"; fails=$((fails + 1)); }

amp="$(record missing "$work/missing.wav")"
echo "a missing file: maximum amplitude $amp"
loud "$amp" 0.01 && { echo "FAIL: a missing file made a sound"; fails=$((fails + 1)); }

# The second sound replaces the first, and the program may end while it plays.
amp="$(record twice "$wav" "$wav")"
echo "played twice: maximum amplitude $amp"
loud "$amp" 0.05 || { echo "FAIL: a replacing sound was not heard"; fails=$((fails + 1)); }

# No audio server at all: the play call returns at once and the program ends.
start=$(date +%s%N)
XDG_RUNTIME_DIR="$work/none" PULSE_SERVER=unix:/nonexistent timeout 20 "$probe" 0.2 "$wav" >"$work/none.log" 2>&1
rc=$?
elapsed=$((($(date +%s%N) - start) / 1000000))
echo "no server: exit $rc after $elapsed ms; $(head -n 1 "$work/none.log")"
if [ "$rc" -ne 0 ] || [ "$elapsed" -gt 10000 ]; then
    echo "FAIL: without a server the sound service hung or failed"
    cat "$work/none.log"
    fails=$((fails + 1))
fi

[ "$fails" -eq 0 ] && echo "PASS" && exit 0
exit 1
