#!/usr/bin/env bash
# Makes every file a release ships, from this checkout, into OUTDIR:
#   tunzo_<version>_<arch>.deb     the Linux package (release build)
#   Tunzo-<version>-win32.zip      the i686 release: Tunzo.exe, TunzoCheck.exe,
#                                  README.txt, LICENSE.txt, TunzoTask.xml
#   Tunzo-<version>-win32.msi      the Windows installer of the same files
#   SHA256SUMS                     the files above, for `sha256sum -c SHA256SUMS`
#
# The files are a function of the commit: two runs on the same commit give
# the same bytes wherever the checkout lies, whenever they run, and whatever
# the umask, time zone, locale or compiler flags of the shell that starts
# them. Dates come from the commit (SOURCE_DATE_EPOCH); the build happens in
# fresh folders, so nothing of an earlier build takes part. Uncommitted
# changes are built too, with a warning: such files belong to no commit.
#
# Usage: scripts/release.sh OUTDIR
#   TUNZO_RELEASE_BUILD=DIR keeps the build folders in DIR (linux/,
#   mingw-i686/) instead of a scratch folder removed at the end; the package
#   tests look into them.
set -euo pipefail

usage() { echo "usage: scripts/release.sh OUTDIR" >&2; exit 2; }
[ $# -eq 1 ] && [ -n "$1" ] || usage
mkdir -p "$1"
out=$(cd "$1" && pwd)
source_dir=$(cd "$(dirname "$0")/.." && pwd)
cd "$source_dir"

scripts/install-deps.sh release

# What the shell brings must not reach the files: compiler flags that CMake
# would pick up at the first configure, the language of the tools' messages
# and of sorting, the time zone of archive dates, and the umask, which CPack
# writes into the .deb's outer archive as the modes of its three members
# (the package's folders are 0755 whatever the umask; packaging/ sees to
# that for any cpack run).
unset CFLAGS CXXFLAGS CPPFLAGS LDFLAGS MAKEFLAGS CMAKE_GENERATOR CMAKE_BUILD_TYPE \
  CMAKE_TOOLCHAIN_FILE CMAKE_BUILD_PARALLEL_LEVEL
export LC_ALL=C.UTF-8 TZ=UTC
umask 022
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
export SOURCE_DATE_EPOCH
commit=$(git rev-parse HEAD)
if [ -n "$(git status --porcelain --untracked-files=no)" ]; then
  echo "warning: the checkout has uncommitted changes: these files are not those of $commit" >&2
fi

if [ -n "${TUNZO_RELEASE_BUILD:-}" ]; then
  mkdir -p "$TUNZO_RELEASE_BUILD"
  build=$(cd "$TUNZO_RELEASE_BUILD" && pwd)
  # Only its own folders are made anew, never what else DIR holds.
  rm -rf "$build/linux" "$build/mingw-i686"
else
  build=$(mktemp -d "${TMPDIR:-/tmp}/tunzo-release.XXXXXX")
  trap 'rm -rf "$build"' EXIT
fi

# Builds the preset's release into $build/NAME and packs it with GENERATOR
# into $build/NAME/packages; the build's output is kept in a log, shown when
# a step fails.
build_and_pack() {  # build_and_pack NAME PRESET GENERATOR
  local name=$1 preset=$2 generator=$3 dir="$build/$1" log="$build/$1.log"
  echo "building $name ($preset, release)"
  if ! { cmake --preset "$preset" -B "$dir" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF &&
    cmake --build "$dir" &&
    (cd "$dir" && cpack -G "$generator" -B packages); } >"$log" 2>&1; then
    tail -n 40 "$log" >&2
    echo "release: building $name failed (log above)" >&2
    exit 1
  fi
}

build_and_pack linux linux DEB
build_and_pack mingw-i686 mingw-i686 ZIP

artefacts=("$build"/linux/packages/*.deb "$build"/mingw-i686/packages/*.zip)

# The Windows installer, made from the .zip so that it installs exactly its
# files, dated SOURCE_DATE_EPOCH like the rest.
zip=("$build"/mingw-i686/packages/*.zip)
msi="$build/mingw-i686/packages/$(basename "${zip[0]}" .zip).msi"
if ! packaging/windows/build-msi.sh "${zip[0]}" "$msi" >"$build/msi.log" 2>&1; then
  tail -n 40 "$build/msi.log" >&2
  echo "release: building the installer failed (log above)" >&2
  exit 1
fi
artefacts+=("$msi")

rm -f "$out/SHA256SUMS"
names=()
for artefact in "${artefacts[@]}"; do
  cp "$artefact" "$out/"
  names+=("$(basename "$artefact")")
done
(cd "$out" && printf '%s\n' "${names[@]}" | sort | xargs sha256sum >SHA256SUMS)
echo "release of $commit in $out:"
sed 's/^/  /' "$out/SHA256SUMS"
