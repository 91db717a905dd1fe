#!/usr/bin/env bash
# Runs a command (the acceptance harness) under a private X server and, when
# PulseAudio is installed, a private PulseAudio server whose only sink is a
# null sink; the command records that sink's monitor. Everything lives in a
# fresh temporary folder (also the program's data folder) and is stopped by
# its own process id at the end.
#   run-headless.sh COMMAND [ARGS...]
# Exits 77 when no X server can be had; otherwise with the command's status.
set -u
command -v xvfb-run >/dev/null && command -v Xvfb >/dev/null || { echo "NOTE xvfb-run/Xvfb not installed"; exit 77; }

work=$(mktemp -d /tmp/beatlark-acceptance.XXXXXX)
pulse_pid=""
cleanup() {
  if [ -n "$pulse_pid" ]; then kill "$pulse_pid" 2>/dev/null; wait "$pulse_pid" 2>/dev/null; fi
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/data" "$work/run/pulse" "$work/home"
export HOME="$work/home" XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/run"
export PULSE_RUNTIME_PATH="$work/run/pulse"
chmod 700 "$work/run"
unset PULSE_SERVER BEATLARK_MONITOR

if command -v pulseaudio >/dev/null; then
  socket="$work/native"
  pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no --log-level=0 \
    -L "module-native-protocol-unix auth-anonymous=1 socket=$socket" \
    -L "module-null-sink sink_name=beatlark_null rate=44100" >/dev/null 2>&1 &
  pulse_pid=$!
  for _ in $(seq 100); do [ -S "$socket" ] && break; kill -0 "$pulse_pid" 2>/dev/null || break; sleep 0.05; done
  if [ -S "$socket" ]; then
    export PULSE_SERVER="unix:$socket" BEATLARK_MONITOR="beatlark_null.monitor"
  else
    echo "NOTE PulseAudio did not start; running without sound"
    pulse_pid=""
  fi
else
  echo "NOTE PulseAudio not installed; running without sound"
fi

unset QT_QPA_PLATFORM
xvfb-run -a -s "-screen 0 1280x800x24 -nolisten tcp" "$@"
