#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when missing.
# Usage: scripts/install-deps.sh [linux] [windows] [evidence] [package] [release] [wayland]   (default: all)
set -euo pipefail

declare -A groups=(
  [linux]="cmake ninja-build g++ python3 googletest libgtest-dev libx11-dev libxtst-dev libxfixes-dev libxi-dev strace jq libfltk1.3-dev xvfb xdotool x11-utils x11-xserver-utils imagemagick openbox i3lock xtrlock xsecurelock xscreensaver suckless-tools xcompmgr python3-tk gir1.2-gtk-3.0 libx11-xcb-dev libxcb1-dev dbus-daemon python3-dbus python3-gi"
  # The 32-bit release runs under Wine's 32-bit half, whose x86 code an
  # emulator (qemu's user mode) executes where the kernel cannot.
  # The installer (.msi) is made with msitools' wixl on a stopped clock
  # (faketime), from the .zip (unzip); its task file is read with xmllint.
  [windows]="python3 g++-mingw-w64-i686 g++-mingw-w64-x86-64 binutils-mingw-w64-i686 binutils-mingw-w64-x86-64 wine wine64 fonts-wine file googletest xvfb xdotool x11-utils imagemagick jq qemu-user-static wine32:i386 wine32-preloader:i386 wixl msitools faketime unzip libxml2-utils"
  [evidence]="clang libclang-rt-14-dev libbenchmark-dev hyperfine time python3"
  [package]="dpkg-dev binutils man-db groff-base bsdextrautils desktop-file-utils unzip file xvfb xdotool lintian devscripts diffoscope-minimal faketime git systemd wixl msitools libxml2-utils"
  # What scripts/release.sh needs to build every artefact (no test tools);
  # python3 renders the manual from its source in every build.
  [release]="cmake ninja-build g++ python3 git libx11-dev libx11-xcb-dev libxcb1-dev libxtst-dev libxfixes-dev libxi-dev libfltk1.3-dev dpkg-dev file g++-mingw-w64-i686 binutils-mingw-w64-i686 wixl msitools faketime unzip"
  # The Wayland test bed's root file system is made with debootstrap.
  [wayland]="debootstrap debian-archive-keyring x11-utils xdotool"
)
# Packages whose recommended ones are not wanted: devscripts (for
# hardening-check) and diffoscope would otherwise bring hundreds of
# megabytes of tools nothing here runs.
without_recommends=" devscripts diffoscope-minimal "
wanted=("$@")
[ ${#wanted[@]} -eq 0 ] && wanted=(linux windows evidence package release wayland)

missing=()
for group in "${wanted[@]}"; do
  for package in ${groups[$group]}; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
  done
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO=sudo
# Another apt run may hold the lock: wait for it rather than fail.
APT_WAIT=(-o DPkg::Lock::Timeout=600)
# Packages of another architecture (Wine's 32-bit half) need it known to dpkg.
for arch in $(printf '%s\n' "${missing[@]}" | sed -n 's/.*:\([a-z0-9]*\)$/\1/p' | sort -u); do
  dpkg --print-foreign-architectures | grep -qx "$arch" || $SUDO dpkg --add-architecture "$arch"
done
$SUDO apt-get "${APT_WAIT[@]}" update -qq
# With their recommended packages: Wine's fonts (fonts-wine) and the X
# libraries its display driver loads at run time come only that way.
lean=() full=()
for package in "${missing[@]}"; do
  if [[ "$without_recommends" == *" $package "* ]]; then lean+=("$package"); else full+=("$package"); fi
done
[ ${#full[@]} -eq 0 ] ||
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get "${APT_WAIT[@]}" install -y -qq "${full[@]}" >/dev/null
[ ${#lean[@]} -eq 0 ] ||
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get "${APT_WAIT[@]}" install -y -qq --no-install-recommends \
    "${lean[@]}" >/dev/null
