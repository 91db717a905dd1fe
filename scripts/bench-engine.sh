#!/usr/bin/env bash
# Times a 16-bar test at 180 beats a minute in the real event loop, with a
# key tap every 60 ms, in a virtual X server and with sound going to a
# private PulseAudio server's null sink (so the synthesizer really runs).
#
#   scripts/bench-engine.sh [build dir] [listen]
# Prints tick lateness (p50, p99, max), run, repaint and key-down times and
# the CPU share. Without pulseaudio the test runs silent.
set -euo pipefail
BUILD=${1:-build}
MODE=${2:-}
BENCH=$(realpath "$BUILD/tools/engine-bench/engine-bench")
WORK=$(mktemp -d /tmp/beatlark-bench.XXXXXX)
PULSE=""
cleanup() { [ -n "$PULSE" ] && kill "$PULSE" 2>/dev/null; rm -rf "$WORK"; }
trap cleanup EXIT

if command -v pulseaudio >/dev/null; then
  pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no --log-level=0 \
    -L "module-native-protocol-unix auth-anonymous=1 socket=$WORK/native" \
    -L "module-null-sink sink_name=beatlark_null rate=44100" >"$WORK/pulse.log" 2>&1 &
  PULSE=$!
  export PULSE_SERVER=unix:$WORK/native
  for _ in $(seq 50); do [ -S "$WORK/native" ] && break; sleep 0.1; done
fi
mkdir -p "$WORK/home"
cd "$WORK"
HOME=$WORK/home xvfb-run -a -s "-screen 0 1280x800x24" "$BENCH" $MODE
