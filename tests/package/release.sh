# The release made twice: scripts/release.sh from two copies of the checkout,
# and what its files must be. Sourced by scripts/test-package.sh.

# A copy of this checkout at DEST: a clone, with the changes not yet
# committed and the files not yet added, so that what is tested is what is
# here.
copy_checkout() {  # copy_checkout DEST
  git clone -q . "$1" || return
  git diff HEAD --binary >"$work/uncommitted.patch"
  if [ -s "$work/uncommitted.patch" ]; then git -C "$1" apply "$work/uncommitted.patch" || return; fi
  git ls-files -z --others --exclude-standard | tar -c --null -T - | tar -x -C "$1"
}

# Makes a release from a copy of this checkout at SOURCE into NAME/out,
# keeping its build in NAME/build, under the umask, time zone and locale
# given; further words (faketime and its options) go before release.sh.
make_release() {  # make_release NAME SOURCE UMASK TZ LOCALE [COMMAND...]
  local name=$1 source=$2 mask=$3 zone=$4 locale=$5
  shift 5
  mkdir -p "$work/$name"
  copy_checkout "$source" >"$work/$name.log" 2>&1 &&
    (cd "$source" && umask "$mask" && TZ=$zone LC_ALL=$locale TUNZO_RELEASE_BUILD=$work/$name/build \
      "$@" scripts/release.sh "$work/$name/out") >>"$work/$name.log" 2>&1
  local status=$?
  [ $status -eq 0 ] || tail -n 40 "$work/$name.log" >&2
  return $status
}

# The two releases hold the same files, byte for byte; diffoscope says how
# any that differ differ.
compare_releases() {  # compare_releases DIR_A DIR_B
  expect_eq "both releases hold the same files" "$(ls "$1")" "$(ls "$2")"
  local file differing=""
  for file in $(ls "$1"); do
    cmp -s "$1/$file" "$2/$file" && continue
    differing+=" $file"
    if [ -f "$2/$file" ] && command -v diffoscope >/dev/null; then
      echo "diffoscope $file (first 200 lines):"
      diffoscope --text - "$1/$file" "$2/$file" 2>&1 | head -n 200
    fi
  done
  expect_eq "the second release is bit for bit the first" "" "$differing"
  # The symbol file stays in the build: rebuilt from the commit, it still
  # names the shipped program's addresses.
  local symbols=mingw-i686/src/platform/win32/Tunzo.dbg
  if [ -f "$work/release-a/build/$symbols" ]; then
    check "Tunzo.dbg is the same in both builds" cmp -s "$work/release-a/build/$symbols" "$work/release-b/build/$symbols"
  fi
}

# SHA256SUMS lists every other file of the release, and they match it.
check_release() {  # check_release DIR
  expect_eq "SHA256SUMS lists every file of the release" "$(ls "$1" | grep -vx SHA256SUMS)" \
    "$(awk '{print $2}' "$1/SHA256SUMS" | sort)"
  check "sha256sum -c SHA256SUMS" sh -c "cd '$1' && sha256sum --quiet -c SHA256SUMS"
  # Unpacked, nothing in it names the folders the releases were built in.
  local unpacked="$work/release-unpacked" artefact
  mkdir -p "$unpacked"
  for artefact in "$1"/*.deb; do dpkg -x "$artefact" "$unpacked/$(basename "$artefact")"; done
  for artefact in "$1"/*.zip; do unzip -q "$artefact" -d "$unpacked/$(basename "$artefact")"; done
  expect_eq "no file of the release names a build folder" "" "$(grep -rlF "$work" "$unpacked" "$1")"
}
