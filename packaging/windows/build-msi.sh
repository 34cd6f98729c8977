#!/usr/bin/env bash
# Builds the Windows installer (.msi) from the release .zip, with msitools'
# wixl, so that the installed files are byte for byte the .zip's.
#
# Usage: packaging/windows/build-msi.sh ZIP OUTPUT.msi [VERSION]
#   ZIP      the i686 release .zip (cpack -G ZIP of the mingw-i686 build)
#   VERSION  the product version; by default project()'s in CMakeLists.txt.
#            Tests give a lower one to try an upgrade.
#   SOURCE_DATE_EPOCH (environment): the time written into the package; by
#            default the source's last commit's.
#
# The same inputs give the same bytes, whatever the folder, umask, time zone,
# locale or clock: wixl writes the clock's time and a random package code
# into the summary information, so it runs on a clock stopped at
# SOURCE_DATE_EPOCH (faketime), and the package code is then set to a UUID
# made from the package's bytes (msibuild -s). The files go into the
# package's cabinet with SOURCE_DATE_EPOCH as their time and fixed modes.
set -euo pipefail
umask 022
export LC_ALL=C TZ=UTC

here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)

die() { echo "build-msi.sh: $*" >&2; exit 1; }
[ $# -ge 2 ] && [ $# -le 3 ] || die "usage: build-msi.sh ZIP OUTPUT.msi [VERSION]"
zip=$1 output=$2
version=${3:-$(sed -n 's/^project(Tunzo VERSION \([0-9][0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")}
[[ "$version" =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] || die "not a version of three numbers: '$version'"
[ -f "$zip" ] || die "no such .zip: $zip"
for tool in wixl msibuild faketime unzip sha1sum; do
  command -v "$tool" >/dev/null || die "$tool is missing (scripts/install-deps.sh windows)"
done
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(git -C "$source_dir" log -1 --format=%ct 2>/dev/null) ||
    die "set SOURCE_DATE_EPOCH: the source is no git checkout"
fi

# The upgrade code of tunzo.wxs: the namespace of the codes made here.
readonly UPGRADE_CODE=3FC168E9-049D-4496-8FCF-5DA33E305EB2

# A name-based UUID (version 5: SHA-1 of namespace and name), upper case.
uuid5() {  # uuid5 NAMESPACE NAME
  local namespace_bytes hex
  namespace_bytes=$(sed 's/-//g; s/../\\x&/g' <<<"$1")
  hex=$({ printf "$namespace_bytes"; printf '%s' "$2"; } | sha1sum | cut -c1-32)
  printf '%s-%s-5%s-%x%s-%s\n' "${hex:0:8}" "${hex:8:4}" "${hex:13:3}" \
    $(((0x${hex:16:1} & 0x3) | 0x8)) "${hex:17:3}" "${hex:20:12}" | tr '[:lower:]' '[:upper:]'
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
files=$work/files
unzip -q "$zip" -d "$files"
for name in Tunzo.exe TunzoCheck.exe README.txt LICENSE.txt TunzoTask.xml; do
  [ -f "$files/$name" ] || die "$zip lacks $name"
done
chmod 0644 "$files"/*
touch -d "@$SOURCE_DATE_EPOCH" "$files"/*
cp "$source_dir/src/platform/win32/resources/tunzo.ico" "$work/tunzo.ico"

# A new product code for each version, the same for every build of one.
product_code=$(uuid5 "$UPGRADE_CODE" "Tunzo $version")
frozen_clock=$(date -u -d "@$SOURCE_DATE_EPOCH" '+%Y-%m-%d %H:%M:%S')
# Runs a command on the clock stopped at SOURCE_DATE_EPOCH. Under a faketime
# of its own (a test that makes the release again at another date) faketime
# would set the stopped clock as an offset from that fake time, so the package
# would be dated by when it was built after all: the outer faketime's
# variables and preloaded library are left out.
frozen() {
  local unset_faketime=() preload name
  for name in $(compgen -e); do
    [[ "$name" == FAKETIME* ]] && unset_faketime+=(-u "$name")
  done
  preload=$(tr ':' '\n' <<<"${LD_PRELOAD:-}" | { grep -v libfaketime || true; } | paste -sd: -)
  env "${unset_faketime[@]}" LD_PRELOAD="$preload" faketime "$frozen_clock" "$@"
}
# wixl finds sources by paths relative to its folder only.
(cd "$work" && frozen wixl --arch x86 -D Version="$version" -D ProductCode="$product_code" \
  -D Files=files -D Icon=tunzo.ico -o tunzo.msi "$here/tunzo.wxs")
# The install folder at the end of the system's PATH (the "*" of the name:
# the machine's variable; "=": set on install; "-": removed on uninstall;
# "[~];" before the value: appended to what is there). wixl 0.101 cannot
# write the Environment table, so it and its two standard actions, at their
# usual places in the sequence, are added here, for tunzo.wxs's component
# SystemPath.
(cd "$work" && frozen msibuild tunzo.msi \
  -q 'CREATE TABLE `Environment` (`Environment` CHAR(72) NOT NULL, `Name` CHAR(255) NOT NULL LOCALIZABLE, `Value` CHAR(255) LOCALIZABLE, `Component_` CHAR(72) NOT NULL PRIMARY KEY `Environment`)' \
  -q "INSERT INTO \`Environment\` (\`Environment\`, \`Name\`, \`Value\`, \`Component_\`) VALUES ('SystemPath', '=-*PATH', '[~];[INSTALLDIR]', 'SystemPath')" \
  -q "INSERT INTO \`InstallExecuteSequence\` (\`Action\`, \`Sequence\`) VALUES ('RemoveEnvironmentStrings', 3300)" \
  -q "INSERT INTO \`InstallExecuteSequence\` (\`Action\`, \`Sequence\`) VALUES ('WriteEnvironmentStrings', 5200)")
# The package code names these bytes: made from the package with a code of
# zeros in place of wixl's random one.
set_summary() {  # set_summary PACKAGE_CODE
  frozen msibuild "$work/tunzo.msi" -s "Tunzo $version" Tunzo "Intel;1033" "{$1}"
}
set_summary 00000000-0000-0000-0000-000000000000
set_summary "$(uuid5 "$UPGRADE_CODE" "package $(sha1sum <"$work/tunzo.msi" | cut -c1-40)")"
mv "$work/tunzo.msi" "$output"
