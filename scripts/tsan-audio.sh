#!/usr/bin/env bash
# Runs the sound engine's tests (test_audio) under ThreadSanitizer:
#   scripts/tsan-audio.sh [gtest arguments...]      (or: make tsan)
# Configures build-tsan (BEATLARK_TSAN, RelWithDebInfo), builds test_audio
# there and runs it with tests/tsan.supp. Exits non-zero when a test fails
# or ThreadSanitizer reports anything that file does not suppress; the whole
# output is kept in build-tsan/tsan-audio.log.
#
# The private PulseAudio server and its recorder run outside the test
# program, started here and handed over in BEATLARK_TEST_PULSE_DIR (see
# tests/audio/HeadlessPulse.h), so the test program forks nothing. Qt starts
# a child process with clone(CLONE_VM | CLONE_VFORK): until it execs, the
# child runs in the parent's memory, and ThreadSanitizer's after-fork
# bookkeeping for the child then rewrites the parent's own record of its
# threads and locks. The parent dies at its next new thread ("starting new
# threads after multi-threaded fork"); with die_after_fork=0 it goes on
# with that wrong record and reports races on hand-overs that are correctly
# ordered (the clip ring's release/acquire pair), and the real-path tests
# fail. Neither says anything about our code.
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD=${TSAN_BUILD:-build-tsan}
JOBS=${JOBS:-4}
LOG="$BUILD/tsan-audio.log"

cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBEATLARK_TSAN=ON -DBEATLARK_SANITIZE=OFF >/dev/null
cmake --build "$BUILD" -j "$JOBS" --target test_audio

. scripts/headless-pulse.sh
RECORDER_PID=
cleanup() {
  [ -n "$RECORDER_PID" ] && kill "$RECORDER_PID" 2>/dev/null && wait "$RECORDER_PID" 2>/dev/null
  stop_headless_pulse || true
}
trap cleanup EXIT
start_headless_pulse
# The recording the tests read: the null sink's monitor, mono float at
# 44100 Hz, as HeadlessPulse records it itself.
parec --device="$PULSE_SINK.monitor" --raw --format=float32le --rate=44100 --channels=1 \
  --latency-msec=10 >"$PULSE_DIR/monitor.raw" 2>/dev/null &
RECORDER_PID=$!
export BEATLARK_TEST_PULSE_DIR="$PULSE_DIR"

# halt_on_error=0: every report of the run, not just the first.
export TSAN_OPTIONS="suppressions=$PWD/tests/tsan.supp halt_on_error=0 second_deadlock_stack=1 exitcode=66 ${TSAN_OPTIONS:-}"
export QT_QPA_PLATFORM=offscreen
set +e
"$BUILD/tests/test_audio" "$@" 2>&1 | tee "$LOG"
status=${PIPESTATUS[0]}
set -e

# Reports (races, lock-order inversions, ...) and the runtime's own errors
# (a fatal check, "starting new threads after multi-threaded fork").
reports=$(grep -c '^WARNING: ThreadSanitizer:' "$LOG" || true)
errors=$(grep 'ThreadSanitizer' "$LOG" |
  grep -cvE '^(WARNING|SUMMARY): ThreadSanitizer|^ThreadSanitizer: reported [0-9]+ warnings' || true)
if [ "$reports" -gt 0 ] || [ "$errors" -gt 0 ]; then
  echo "tsan-audio: $reports report(s) not suppressed, $errors error(s) of the runtime; see $LOG" >&2
  grep '^SUMMARY: ThreadSanitizer' "$LOG" | sort | uniq -c >&2 || true
  exit 1
fi
if [ "$status" -ne 0 ]; then
  echo "tsan-audio: test_audio failed (exit $status); see $LOG" >&2
  exit "$status"
fi
echo "tsan-audio: clean"
