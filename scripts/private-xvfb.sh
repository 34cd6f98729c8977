# A private X server for the scripts and tests that need a display. Source
# it; it defines one function.

# start_private_xvfb LOG [XVFB_OPTION...]
# Starts Xvfb (1280x1024, 24 bits, no TCP) on the first free display, waits
# until it is up, sets XVFB_PID and exports DISPLAY. Xvfb's messages go to
# LOG. Fails when no display came up. Within scripts/test.sh's run the
# display's number is noted, for the run's check that every display it
# started has gone with its lock file and socket.
start_private_xvfb() {
  local log=$1 fd_file deadline=$((SECONDS + 30))
  shift
  fd_file=$(mktemp)
  Xvfb -displayfd 7 -screen 0 1280x1024x24 -nolisten tcp "$@" 7>"$fd_file" >/dev/null 2>"$log" &
  XVFB_PID=$!
  until [ -s "$fd_file" ] || [ $SECONDS -ge $deadline ] || ! kill -0 "$XVFB_PID" 2>/dev/null; do
    sleep 0.05
  done
  DISPLAY=":$(head -n1 "$fd_file" | tr -d '\n')"
  export DISPLAY
  rm -f "$fd_file"
  [ "$DISPLAY" != ":" ] || return 1
  if [ -n "${TUNZO_SUITE_RUN:-}" ] && [ -d "$TUNZO_SUITE_RUN" ]; then
    echo "${DISPLAY#:}" >>"$TUNZO_SUITE_RUN/displays"
  fi
  return 0
}
