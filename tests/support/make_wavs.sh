#!/usr/bin/env bash
# Writes a WAV file of each kind an alarm sound may be into a folder: a
# 440 Hz tone at half of full scale, one second long unless named otherwise,
# in every encoding and layout that a RIFF/WAVE file carries in practice.
#   make_wavs.sh DIR        prints one line per file: NAME DESCRIPTION
# Needs sox and lame; python3 for the headers sox cannot write.
set -euo pipefail
dir=$1
mkdir -p "$dir"
py=/usr/bin/python3
[ -x "$py" ] || py=python3

tone() {  # tone NAME DESCRIPTION SOX-OUTPUT-OPTIONS... [-- EFFECTS]
    local name=$1 what=$2
    shift 2
    local out=() fx=()
    while [ $# -gt 0 ] && [ "$1" != -- ]; do out+=("$1"); shift; done
    [ $# -gt 0 ] && shift && fx=("$@")
    sox -n "${out[@]}" "$dir/$name.wav" synth 1 sine 440 vol 0.5 "${fx[@]}"
    echo "$name $what"
}

tone pcm_u8       "PCM 8-bit unsigned, 8000 Hz mono"   -t wavpcm -r 8000 -c 1 -b 8 -e unsigned-integer
tone pcm_s16      "PCM 16-bit, 44100 Hz mono"          -t wavpcm -r 44100 -c 1 -b 16 -e signed-integer
tone pcm_s24      "PCM 24-bit, 48000 Hz mono"          -t wavpcm -r 48000 -c 1 -b 24 -e signed-integer
tone pcm_s32      "PCM 32-bit, 48000 Hz mono"          -t wavpcm -r 48000 -c 1 -b 32 -e signed-integer
tone float32      "IEEE float 32-bit, 44100 Hz mono"   -t wavpcm -r 44100 -c 1 -b 32 -e floating-point
tone float64      "IEEE float 64-bit, 44100 Hz mono"   -t wavpcm -r 44100 -c 1 -b 64 -e floating-point
tone ulaw         "G.711 mu-law, 8000 Hz mono"         -t wavpcm -r 8000 -c 1 -b 8 -e u-law
tone alaw         "G.711 A-law, 8000 Hz mono"          -t wavpcm -r 8000 -c 1 -b 8 -e a-law
tone ima_adpcm    "IMA ADPCM, 22050 Hz mono"           -t wav -r 22050 -c 1 -e ima-adpcm
tone ms_adpcm     "Microsoft ADPCM, 22050 Hz stereo"   -t wav -r 22050 -c 2 -e ms-adpcm
tone stereo_s16   "PCM 16-bit, 44100 Hz stereo"        -t wavpcm -r 44100 -c 2 -b 16 -e signed-integer
tone ext_s24      "EXTENSIBLE PCM 24-bit, 96000 Hz stereo" -t wav -r 96000 -c 2 -b 24 -e signed-integer
tone ext_51_s16   "EXTENSIBLE PCM 16-bit, 48000 Hz 5.1" -t wav -r 48000 -c 6 -b 16 -e signed-integer
tone ext_71_s16   "EXTENSIBLE PCM 16-bit, 44100 Hz 7.1" -t wav -r 44100 -c 8 -b 16 -e signed-integer
tone rate_11025   "PCM 16-bit, 11025 Hz mono"          -t wavpcm -r 11025 -c 1 -b 16 -e signed-integer
tone rate_7350    "PCM 16-bit, 7350 Hz mono"           -t wavpcm -r 7350 -c 1 -b 16 -e signed-integer
tone rate_192000  "PCM 16-bit, 192000 Hz mono"         -t wavpcm -r 192000 -c 1 -b 16 -e signed-integer

# MP3 in a WAV file (format tag 0x55, MPEGLAYER3WAVEFORMAT), as Windows'
# recorder and many converters write it.
sox -n -t raw -r 44100 -c 1 -b 16 -e signed-integer "$dir/mp3.raw" synth 1 sine 440 vol 0.5
lame --quiet -r -s 44.1 --bitwidth 16 --signed --little-endian -m m -b 64 --cbr "$dir/mp3.raw" "$dir/mp3.mp3" 2>/dev/null
"$py" - "$dir/mp3.mp3" "$dir/mp3.wav" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
rate, bitrate = 44100, 64000
block = 144 * bitrate // rate  # bytes in one frame, without padding
fmt = struct.pack("<HHIIHHH", 0x55, 1, rate, bitrate // 8, 1, 0, 12)
fmt += struct.pack("<HIHHH", 1, 2, block, 1, 1393)  # wID, fdwFlags, nBlockSize, nFramesPerBlock, nCodecDelay
body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt
body += b"fact" + struct.pack("<II", 4, rate)  # one second of samples
body += b"data" + struct.pack("<I", len(data)) + data + (b"\0" if len(data) % 2 else b"")
open(sys.argv[2], "wb").write(b"RIFF" + struct.pack("<I", len(body)) + body)
PY
rm -f "$dir/mp3.raw" "$dir/mp3.mp3"
echo "mp3 MPEG layer 3 in WAV, 44100 Hz mono"

# A header that claims more than the file holds: the RIFF and data sizes of
# a one-second file, cut after half a second of samples.
sox -n -t wavpcm -r 44100 -c 1 -b 16 -e signed-integer "$dir/full.wav" synth 1 sine 440 vol 0.5
head -c $((44 + 44100)) "$dir/full.wav" >"$dir/truncated.wav"
rm -f "$dir/full.wav"
echo "truncated PCM 16-bit, 44100 Hz mono, header says 1 s, 0.5 s of samples"
