#!/usr/bin/env bash
# Makes (once) the Debian 13 root file system in which the Wayland test bed
# runs: weston, an XWayland that hands XTest input on to an emulated-input
# server, and what it takes to build the tests' recorder. Prints the root's
# path on standard output; what it did goes to standard error.
#
# The root is cached outside the source tree under a name keyed by a hash of
# this file, so a changed recipe makes a new root. A lock keeps two runs from
# building it at once, and a root is moved into place only when complete, so
# a build that was cut short is never taken for one.
set -euo pipefail

CACHE=${TUNZO_TEST_CACHE:-/var/cache/tunzo-test}
key=$(sha256sum "$0" | cut -c1-16)
root="$CACHE/wayland-root-$key"

mkdir -p "$CACHE"
exec 8>"$CACHE/wayland-root.lock"
flock 8
if [ -f "$root/.complete" ]; then
  echo "wayland root: cached, $root" >&2
  echo "$root"
  exit 0
fi

# The archive the machine itself uses: the root comes from the same place.
mirror=${TUNZO_DEBIAN_MIRROR:-$(apt-get indextargets --format '$(REPO_URI) $(RELEASE)' 2>/dev/null |
  awk '$2 !~ /-/ {print $1; exit}')}
[ -n "$mirror" ] || {
  echo "wayland root: the machine's apt sources name no Debian archive to build from; set TUNZO_DEBIAN_MIRROR" >&2
  exit 1
}

# Leftovers of a build that was cut short, and roots of other recipes that
# no run is using (nothing mounted in them). --one-file-system: never reach
# through a mount left behind into the host's /dev or /proc.
for old in "$CACHE"/wayland-root-*; do
  [ -d "$old" ] || continue
  findmnt -rn -o TARGET | grep -q "^$old/" && continue
  rm -rf --one-file-system "$old"
done

started=$SECONDS
partial=$(mktemp -d "$root.partial.XXXXXX")
chmod 0755 "$partial"  # apt's download user must reach the root's folders
unmount() {
  umount "$partial/proc" 2>/dev/null || true
  umount "$partial/dev" 2>/dev/null || true
}
trap unmount EXIT
trap 'exit 130' INT TERM

echo "wayland root: building from $mirror (debootstrap trixie)" >&2
debootstrap --variant=minbase trixie "$partial" "$mirror" >"$partial.log" 2>&1 ||
  { tail -n 20 "$partial.log" >&2; exit 1; }
rm -f "$partial.log"

# trixie's xwayland is built without the emulated-input connection; the
# unstable suite's has it. Unstable is pinned low so only what is asked for
# (and what that needs) comes from it.
cat >"$partial/etc/apt/sources.list" <<SOURCES
deb $mirror trixie main
deb $mirror sid main
SOURCES
cat >"$partial/etc/apt/preferences.d/sid" <<'PIN'
Package: *
Pin: release n=sid
Pin-Priority: 100
PIN

mount -t proc proc "$partial/proc"
mount --bind /dev "$partial/dev"
in_root() { chroot "$partial" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive "$@"; }
# Unstable's Release file reads as expired on a frozen archive.
APT=(apt-get -qq -o Acquire::Check-Valid-Until=false -o APT::Install-Recommends=false -o Dpkg::Use-Pty=false)
in_root "${APT[@]}" update
in_root "${APT[@]}" install -y weston libeis-dev gcc libc6-dev pkg-config >/dev/null
in_root "${APT[@]}" install -y -t sid xwayland >/dev/null
in_root apt-get clean
unmount

touch "$partial/.complete"
mv -T "$partial" "$root"
echo "wayland root: built in $((SECONDS - started)) s, $(du -sh --one-file-system "$root" | cut -f1), $root" >&2
echo "$root"
