#!/usr/bin/env bash
# Benchmark of the sound path (a measurement, not a test): through a
# headless PulseAudio server, the delay from trigger to sound of 200 clicks
# and 200 note-ons, the stream's dropouts, the resident memory of the idle
# program, and a recording of `hi`, `low` and a note with its spectrogram.
#   scripts/bench-audio.sh [build-dir] [count] [period-size] [out-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}
COUNT=${2:-200}
PERIOD=${3:-96}  # the engine's short stream
OUT=${4:-$BUILD/bench-audio}
BENCH="$BUILD/tools/audio-bench/audio-bench"
. scripts/headless-pulse.sh

cmake --build "$BUILD" --target audio-bench beatlark >/dev/null || echo "(build failed; measuring the binaries already built)"
mkdir -p "$OUT"
start_headless_pulse
trap stop_headless_pulse EXIT

echo "== delay from trigger to sound ($COUNT each, period $PERIOD frames)"
"$BENCH" "$PULSE_SINK.monitor" "$COUNT" "$PERIOD" | grep -v '^  #'

echo "== hi, low and a piano note recorded from the sink (spectrogram: $OUT/sounds.png)"
AUDIO_BENCH_PERIOD=$PERIOD "$BENCH" "$PULSE_SINK.monitor" --play "$OUT/sounds.raw" \
  resources/sounds/hi.wav resources/sounds/low.wav | grep -v "^dropouts"
python3 tools/audio-bench/sound_picture.py "$OUT/sounds.raw" "$OUT/sounds.png"

if command -v xvfb-run >/dev/null; then
  echo "== resident memory of the idle program, 4 s after start (SoundFont: $(readlink -f /usr/share/sounds/sf2/default-GM.sf2))"
  xvfb-run -a -s "-screen 0 1280x800x24" bash -c "
    '$BUILD/beatlark' 2>/dev/null & pid=\$!
    sleep 4
    grep VmRSS /proc/\$pid/status
    kill \$pid; wait \$pid 2>/dev/null || true"
fi
