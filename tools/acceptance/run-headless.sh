#!/usr/bin/env bash
# Runs a command (the acceptance harness) under a private X server and, when
# PulseAudio is installed, a private PulseAudio server whose only sink is a
# null sink; the command records that sink's monitor. The program's data
# folder is a fresh temporary one. Servers are stopped by their process ids.
#   run-headless.sh COMMAND [ARGS...]
# Exits 77 when no X server can be had (xvfb-run missing, or its server
# would not start); otherwise with the command's status.
set -u
here=$(cd "$(dirname "$0")" && pwd)
command -v xvfb-run >/dev/null && command -v Xvfb >/dev/null || { echo "NOTE xvfb-run/Xvfb not installed"; exit 77; }

work=$(mktemp -d /tmp/beatlark-acceptance.XXXXXX)
pulse_started=0
cleanup() {
  [ "$pulse_started" = 1 ] && stop_headless_pulse
  rm -rf "$work"
}
trap cleanup EXIT
unset PULSE_SERVER BEATLARK_MONITOR QT_QPA_PLATFORM

if command -v pulseaudio >/dev/null; then
  . "$here/../../scripts/headless-pulse.sh"
  if start_headless_pulse; then
    pulse_started=1
    export BEATLARK_MONITOR="$PULSE_SINK.monitor" BEATLARK_PULSE_PID="$PULSE_PID"
  else
    echo "NOTE PulseAudio did not start; running without sound"
  fi
else
  echo "NOTE PulseAudio not installed; running without sound"
fi

mkdir -p "$work/data" "$work/run"
chmod 700 "$work/run"
export HOME="$work" XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/run"
# The X server and the program keep time for a player: give them the first
# call on the processors when we may (root may raise priority), so a busy
# machine (a parallel test run) does not push a key press into the next tick.
boost=()
nice -n -10 true 2>/dev/null && boost=(nice -n -10)
# xvfb-run runs the command only once its X server is up; the command marks
# that it started. Two xvfb-run started at once may pick the same display
# and one server then fails: try again a few times, then give up with 77.
started="$work/started"
for attempt in 1 2 3; do
  "${boost[@]}" xvfb-run -a -s "-screen 0 1280x800x24 -nolisten tcp" \
    bash -c 'touch "$0" && exec "$@"' "$started" "$@"
  status=$?
  [ -e "$started" ] && exit $status
  echo "NOTE the X server did not start (attempt $attempt, xvfb-run exit $status)"
  sleep 1
done
echo "NOTE no X server could be had"
exit 77
