# Sourced by scripts that need a private PulseAudio server:
#   . scripts/headless-pulse.sh; start_headless_pulse; ...; stop_headless_pulse
# The server runs in a fresh runtime folder with a null sink as its default
# sink (record its monitor, "$PULSE_SINK.monitor", to hear what came out).
# It is found through PULSE_SERVER and stopped by its process id.

PULSE_SINK=beatlark_null

start_headless_pulse() {
  PULSE_DIR=$(mktemp -d /tmp/beatlark-pulse.XXXXXX)
  mkdir -p "$PULSE_DIR/run/pulse"
  HOME="$PULSE_DIR" XDG_RUNTIME_DIR="$PULSE_DIR/run" PULSE_RUNTIME_PATH="$PULSE_DIR/run/pulse" \
    pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no --log-level=0 \
      -L "module-null-sink sink_name=$PULSE_SINK rate=44100" \
      -L "module-native-protocol-unix auth-anonymous=1 socket=$PULSE_DIR/native" >/dev/null 2>&1 &
  PULSE_PID=$!
  # The sink is loaded before the socket appears. A busy machine may take
  # a while: wait up to 20 s.
  for _ in $(seq 400); do
    [ -S "$PULSE_DIR/native" ] && break
    kill -0 "$PULSE_PID" 2>/dev/null || break  # the server gave up
    sleep 0.05
  done
  if [ ! -S "$PULSE_DIR/native" ]; then
    echo "headless PulseAudio did not start" >&2
    return 1
  fi
  export PULSE_SERVER="unix:$PULSE_DIR/native"
}

stop_headless_pulse() {
  [ -n "${PULSE_PID:-}" ] && kill "$PULSE_PID" 2>/dev/null && wait "$PULSE_PID" 2>/dev/null
  [ -n "${PULSE_DIR:-}" ] && rm -rf "$PULSE_DIR"
  unset PULSE_SERVER PULSE_PID PULSE_DIR
}
