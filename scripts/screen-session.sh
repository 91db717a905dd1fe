# Sourced by the scripts that play the real program in a private X server
# and take screenshots of it:
#   . scripts/screen-session.sh; start_screen_session BUILD OUT; ...; shot SECONDS NAME
# start_screen_session starts Xvfb on a free display and the program in it on
# the real clock, with a fresh home folder (so a fresh data file) under OUT,
# and stops both, by their process ids, when the calling script exits.
# It sets XTAP (the XTest sender, tools/xtap) and the screen places of the
# controls the scripts click. Needs Xvfb and ImageMagick's import.

# The main window stands at 0,0 without a window manager, its form below
# the 19-pixel menu bar.
START="363 365"; OPTIONS="138 363"; RESULTS="593 363"
# In the options window: "Play right through".
PLAYTHROUGH="555 294"

start_screen_session() {
  local build=$1 app
  SCREEN_OUT=$2
  app=$(realpath "$build/beatlark")
  XTAP=$(realpath "$build/tools/xtap/xtap")
  rm -rf "$SCREEN_OUT/home"
  mkdir -p "$SCREEN_OUT/home"
  local display_no=:$((70 + RANDOM % 20))
  Xvfb "$display_no" -screen 0 1280x800x24 -nolisten tcp >"$SCREEN_OUT/xvfb.log" 2>&1 &
  SCREEN_XVFB=$!
  SCREEN_APP=""
  trap stop_screen_session EXIT
  unset XDG_DATA_HOME QT_QPA_PLATFORM
  export DISPLAY=$display_no HOME=$SCREEN_OUT/home
  sleep 1
  (cd "$SCREEN_OUT" && exec "$app") >"$SCREEN_OUT/app.log" 2>&1 &
  SCREEN_APP=$!
  sleep 3
}

stop_screen_session() {
  [ -n "${SCREEN_APP:-}" ] && kill "$SCREEN_APP" 2>/dev/null
  [ -n "${SCREEN_XVFB:-}" ] && kill "$SCREEN_XVFB" 2>/dev/null
  return 0
}

# shot SECONDS NAME [IMPORT ARGS...]: after SECONDS, the screen (or what the
# arguments choose, e.g. -crop) into OUT/NAME.png.
shot() {
  local wait=$1 name=$2
  shift 2
  sleep "$wait"
  import -window root "$@" "$SCREEN_OUT/$name.png"
}
