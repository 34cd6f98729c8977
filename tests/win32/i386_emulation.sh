# Lets this machine run 32-bit x86 programs (Wine's 32-bit half, and with it
# the i686 Tunzo.exe) for the length of a test or benchmark run, under qemu's
# user-mode emulator registered with binfmt_misc. Some kernels offer no
# 32-bit code segment at all, so nothing 32-bit runs natively there.
#
# Source it, then call enable_i386_emulation once, with an EXIT trap that
# calls disable_i386_emulation: it removes exactly what enable added (its own
# handler, and the binfmt_misc mount if it made it and nobody else's handler
# is left on it). Needs root to register a handler.

BINFMT_DIR=/proc/sys/fs/binfmt_misc
QEMU_I386=${QEMU_I386:-/usr/bin/qemu-i386-static}
# The suite's own handler: a name of its own, so that several runs at once
# (and the system's handlers) never remove each other's.
I386_HANDLER_PREFIX=tunzo-qemu-i386-
I386_HANDLER=
BINFMT_MOUNTED_HERE=

# True when 32-bit x86 programs run here: Wine's 32-bit loader answers.
i386_programs_run() {
  [ "$(timeout 20 /usr/lib/wine/wine --version 2>/dev/null)" != "" ]
}

# The names of enabled handlers for 32-bit x86 ELF programs (an ELF32,
# little-endian header whose machine field is 3), each on its own line.
i386_handlers() {
  local entry magic
  for entry in "$BINFMT_DIR"/*; do
    [ -f "$entry" ] && [ "$(head -n1 "$entry" 2>/dev/null)" == enabled ] || continue
    magic=$(sed -n 's/^magic //p' "$entry")
    [ "${magic:0:12}" == 7f454c460101 ] && [ "${magic:36:4}" == 0300 ] && basename "$entry"
  done
}

# Removes the handlers of earlier runs whose process is gone (killed before
# their EXIT trap could run): left behind, they would outlive every test run.
remove_orphaned_i386_handlers() {
  local entry pid
  for entry in "$BINFMT_DIR/$I386_HANDLER_PREFIX"*; do
    [ -e "$entry" ] || continue
    pid=${entry##*"$I386_HANDLER_PREFIX"}
    [[ "$pid" =~ ^[0-9]+$ ]] && ! kill -0 "$pid" 2>/dev/null && echo -1 >"$entry"
  done
  return 0
}

enable_i386_emulation() {
  [ -x /usr/lib/wine/wine ] || { echo "Wine's 32-bit half is not installed (scripts/install-deps.sh windows)" >&2; return 1; }
  if [ ! -e "$BINFMT_DIR/register" ]; then
    mount -t binfmt_misc binfmt_misc "$BINFMT_DIR" 2>/dev/null || {
      echo "cannot mount binfmt_misc at $BINFMT_DIR (needs root): 32-bit programs cannot run here" >&2
      return 1
    }
    BINFMT_MOUNTED_HERE=1
  fi
  remove_orphaned_i386_handlers
  # A handler that stays (the system's) serves; one of another test run
  # vanishes when that run ends, so this run then registers its own beside it.
  if i386_handlers | grep -qv "^$I386_HANDLER_PREFIX" && i386_programs_run; then return 0; fi
  [ -x "$QEMU_I386" ] || { echo "$QEMU_I386 is missing (scripts/install-deps.sh windows)" >&2; return 1; }
  I386_HANDLER=$I386_HANDLER_PREFIX$$
  # F: the emulator is opened now, so it serves in any mount namespace.
  printf '%s' ":$I386_HANDLER:M::\\x7fELF\\x01\\x01\\x01\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x02\\x00\\x03\\x00:\\xff\\xff\\xff\\xff\\xff\\xfe\\xfe\\x00\\xff\\xff\\xff\\xff\\xff\\xff\\xff\\xff\\xfe\\xff\\xff\\xff:$QEMU_I386:F" \
    >"$BINFMT_DIR/register" 2>/dev/null || {
    I386_HANDLER=
    echo "cannot register a binfmt_misc handler for 32-bit x86 programs (needs root)" >&2
    return 1
  }
  i386_programs_run || { echo "32-bit x86 programs still do not run under $QEMU_I386" >&2; return 1; }
}

disable_i386_emulation() {
  if [ -n "$I386_HANDLER" ] && [ -e "$BINFMT_DIR/$I386_HANDLER" ]; then
    echo -1 >"$BINFMT_DIR/$I386_HANDLER"
  fi
  I386_HANDLER=
  if [ -n "$BINFMT_MOUNTED_HERE" ] && [ -z "$(ls "$BINFMT_DIR" | grep -vxE 'register|status')" ]; then
    umount "$BINFMT_DIR" 2>/dev/null
  fi
  BINFMT_MOUNTED_HERE=
}
