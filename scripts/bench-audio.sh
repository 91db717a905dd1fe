#!/usr/bin/env bash
# Benchmark of the sound path (a measurement, not a test): through a
# headless PulseAudio server, the delay from trigger to sound of 200 clicks
# and 200 note-ons, and the resident memory of the idle program.
#   scripts/bench-audio.sh [build-dir] [count] [period-size]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}
COUNT=${2:-200}
PERIOD=${3:-64}
. scripts/headless-pulse.sh

[ -x "$BUILD/tools/audio-bench/audio-bench" ] || cmake --build "$BUILD" --target audio-bench
start_headless_pulse
trap stop_headless_pulse EXIT

echo "== delay from trigger to sound ($COUNT each, period $PERIOD frames)"
"$BUILD/tools/audio-bench/audio-bench" "$PULSE_SINK.monitor" "$COUNT" "$PERIOD"

if [ -x "$BUILD/beatlark" ] && command -v xvfb-run >/dev/null; then
  echo "== resident memory of the idle program (SoundFont: $(readlink -f /usr/share/sounds/sf2/default-GM.sf2))"
  xvfb-run -a -s "-screen 0 1280x800x24" bash -c "
    '$BUILD/beatlark' & pid=\$!
    sleep 4
    grep VmRSS /proc/\$pid/status
    kill \$pid; wait \$pid 2>/dev/null || true"
fi
