#!/usr/bin/env bash
# The program's timing beside Debian's desktop metronome, gtick, on the same
# private PulseAudio null sink in one run (a measurement, not a test):
#   - each click heard after its beat's tick began, on the program's clock,
#     and the click-to-click spread (sd) and largest deviation, at 60, 120
#     and 180 bpm;
#   - dropouts in a 16-bar test at 180 bpm, idle and with every core busy
#     (stress-ng --cpu $(nproc)): in the clicks (a test without taps, its
#     clicks' stream recorded apart) and in the tap sounds (the same test
#     with a tap every 60 ms, the synthesizer's stream recorded apart); gaps
#     in a 12-s stretch of the clicks' stream, busy; the busy clicks once
#     more with the sound server's main thread at real-time priority;
#   - CPU of program + sound server while idle (30 s) and during a test;
#   - key press to the tap's sound; the tap-timing figures of the
#     acceptance benchmark (taps on the tick pressed, taps stamped late); a
#     player pressing with every click heard ("Most accurate"); the
#     start-up to the first painted window;
#   - the host's steal over the run and the load average.
#
#   scripts/bench-timing.sh [build-dir]
#
# Installs what it needs (scripts/install-deps.sh --bench: Xvfb, PulseAudio,
# gtick, stress-ng); prints "== what" headers and the harness's FIGURE lines.
set -u
cd "$(dirname "$0")/.."
BUILD=${1:-build}
if [ "${BENCH_TIMING_INSIDE:-}" != 1 ]; then
  scripts/install-deps.sh --bench || exit 1
  for tool in gtick stress-ng; do
    command -v "$tool" >/dev/null || { echo "$tool is not installed (apt-get install $tool)"; exit 1; }
  done
  cmake --build "$BUILD" --target beatlark beatlark-acceptance engine-bench xtap >/dev/null || exit 1
  BENCH_TIMING_INSIDE=1 exec bash tools/acceptance/run-headless.sh bash "$0" "$BUILD"
fi

H="$BUILD/tools/acceptance/beatlark-acceptance"
figures() { grep -E "^(FIGURE|CHECK .*(target|clicks_found|FAIL))" | sed 's/^/  /'; }
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null || echo 0; }
# Context switches of all of a process's threads: how often they slept and woke.
switches() { cat /proc/"$1"/task/*/status 2>/dev/null | awk '/ctxt_switches/ { n += $2 } END { print n + 0 }'; }
# CPU of a process and of the sound server over the given seconds, in % of
# one core, and their threads' context switches a second.
cpu_share() {
  local pid=$1 secs=$2 a s b t c d e f
  a=$(cpu_ticks "$pid"); s=$(cpu_ticks "$BEATLARK_PULSE_PID")
  c=$(switches "$pid"); d=$(switches "$BEATLARK_PULSE_PID")
  sleep "$secs"
  b=$(cpu_ticks "$pid"); t=$(cpu_ticks "$BEATLARK_PULSE_PID")
  e=$(switches "$pid"); f=$(switches "$BEATLARK_PULSE_PID")
  awk -v p=$((b - a)) -v q=$((t - s)) -v n="$secs" -v hz="$(getconf CLK_TCK)" -v x=$((e - c)) -v y=$((f - d)) \
    'BEGIN { printf "  program %.2f %%, sound server %.2f %%; context switches a second: program %.0f, sound server %.0f\n",
             100 * p / hz / n, 100 * q / hz / n, x / n, y / n }'
}
# The share of time the virtual machine's processors waited for the host
# ("steal"), over the whole run: the figures below are only as quiet as it.
steal_start=$(awk '/^cpu / { print $9, $2 + $3 + $4 + $5 + $6 + $7 + $8 + $9 }' /proc/stat)
load_start=$(cut -d' ' -f1-3 /proc/loadavg)
report_steal() {
  awk -v a="$steal_start" '/^cpu / { split(a, s, " "); t = $2 + $3 + $4 + $5 + $6 + $7 + $8 + $9
    printf "== steal (processor time taken by the host) over the run: %.1f %%\n", 100 * ($9 - s[1]) / (t - s[2]) }' /proc/stat
  echo "== load average (1, 5, 15 min): at the start $load_start, at the end $(cut -d' ' -f1-3 /proc/loadavg)"
}
gtick_home=$(mktemp -d /tmp/beatlark-gtick.XXXXXX)
trap 'rm -rf "$gtick_home"' EXIT
printf 'SampleFilename = <default>\nSoundDevice = <pulseaudio>\nSpeed = 120\nVolume = 100\nMeter = 1\n' \
  >"$gtick_home/.gtickrc"

for bpm in 60 120 180; do
  tempo=$((3600 / bpm)); bars=$((bpm == 60 ? 4 : bpm == 120 ? 8 : 16))
  echo "== $bpm bpm: gtick, then Beatlark ($bars bars of 4)"
  "$H" bench-gtick --bpm "$bpm" --seconds 20 | figures
  "$H" bench-metronome --tempo "$tempo" --bars "$bars" | figures
done

echo "== 180 bpm, 16 bars, a tap every 60 ms"
"$H" bench-dropouts --tempo 20 --bars 16 --tap-every 60 | figures

echo "== 180 bpm, 16 bars, every core busy (stress-ng --cpu $(nproc))"
stress-ng --cpu "$(nproc)" --timeout 400 >/dev/null 2>&1 &
stress=$!
sleep 2
"$H" bench-gtick --bpm 180 --seconds 20 | figures
"$H" bench-metronome --tempo 20 --bars 16 | figures
echo "== the same, a tap every 60 ms"
"$H" bench-dropouts --tempo 20 --bars 16 --tap-every 60 | figures
echo "== a 12-s stretch of clicks (9 bars at 180 bpm): gaps in the clicks' stream"
"$H" bench-metronome --tempo 20 --bars 9 | figures
# Part of where the busy dropouts come from: the sound server hands every
# client's data to its sink through its main thread, which is not a
# real-time one (the host's steal is the other part). The same test with
# that thread at real-time priority (root only; the server is set back
# afterwards).
if chrt -f -p 10 "$BEATLARK_PULSE_PID" 2>/dev/null; then
  echo "== the same, the sound server's main thread at real-time priority"
  "$H" bench-metronome --tempo 20 --bars 16 | figures
  chrt -o -p 0 "$BEATLARK_PULSE_PID"
  renice -n -11 -p "$BEATLARK_PULSE_PID" >/dev/null
fi
kill "$stress" 2>/dev/null; wait "$stress" 2>/dev/null

echo "== idle CPU over 30 s (after 8 s for the start-up and the sound to rest)"
"$BUILD/beatlark" 2>/dev/null & prog=$!
sleep 8; echo " Beatlark:"; cpu_share "$prog" 30
kill "$prog"; wait "$prog" 2>/dev/null
HOME="$gtick_home" gtick >/dev/null 2>&1 & prog=$!
sleep 8; echo " gtick, stopped:"; cpu_share "$prog" 30
kill "$prog"; wait "$prog" 2>/dev/null

echo "== CPU during a test, nothing recording"
"$BUILD/tools/engine-bench/engine-bench" >"$gtick_home/engine.txt" 2>&1 & prog=$!
sleep 4; echo " Beatlark (16 bars at 180 bpm, a tap every 60 ms):"; cpu_share "$prog" 12
wait "$prog"
HOME="$gtick_home" gtick >/dev/null 2>&1 & prog=$!
sleep 2; "$BUILD/tools/xtap/xtap" click 212 253; sleep 2
echo " gtick, running at 120 bpm:"; cpu_share "$prog" 12
kill "$prog"; wait "$prog" 2>/dev/null

echo "== key press to the tap's sound (10 bars at 60 bpm)"
"$H" bench-sound --bars 10 | figures
echo "== tap timing (180 bpm semiquavers)"
"$H" bench-taps | figures
echo "== a player pressing 1 ms after every click heard (three 4-bar tests at 60 bpm, \"Most accurate\")"
"$H" bench-player --tests 3 --bars 4 --after 1000 | figures

echo "== start to the first painted window (5 starts)"
for _ in 1 2 3 4 5; do
  t=$(python3 -c 'import time; print(time.monotonic_ns() // 1000)')
  BEATLARK_STARTUP_TIMES=1 timeout 4 "$BUILD/beatlark" 2>&1 |
    awk -v t="$t" '/^startup/ { printf " %s %.0f", $2, ($3 - t) / 1000 } END { print " (ms after the start)" }'
done
report_steal
