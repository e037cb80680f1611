# Checks of a built Debian package, for scripts/test: its name and control fields, its
# file list, the programs run from the package's files, and lintian.
#   check_package DEB FILE-LIST VERSION ROOT
# FILE-LIST holds the installed files relative to the prefix; ROOT is an empty folder
# to extract the package into.

check_package() {
  local deb=$1 list=$2 version=$3 root=$4

  local name
  name="vardek_${version}_$(dpkg --print-architecture).deb"
  [ "$(basename "$deb")" = "$name" ] || package_fault "package named $(basename "$deb"), not $name"

  local field
  for field in Package:vardek Version:"$version" Section:comm Priority:optional; do
    [ "$(dpkg-deb -f "$deb" "${field%%:*}")" = "${field#*:}" ] ||
      package_fault "control field ${field%%:*} is not ${field#*:}"
  done
  dpkg-deb -f "$deb" Maintainer | grep -q '<.*@.*>' || package_fault "no maintainer address"
  dpkg-deb -f "$deb" Description | grep -q . || package_fault "no description"
  local library
  for library in libc6 libncursesw6 libstdc++6; do
    dpkg-deb -f "$deb" Depends | grep -qw "$library" || package_fault "Depends lacks $library"
  done

  # Exactly the installed files under /usr, and nothing else but their folders.
  local expected contents
  expected=$(sed 's|^|usr/|' "$list" | LC_ALL=C sort)
  contents=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $6 }' |
    LC_ALL=C sort)
  [ "$contents" = "$expected" ] ||
    package_fault "package files differ from $list:$(diff <(echo "$expected") <(echo "$contents"))"

  # The programs as installed from the package.
  dpkg-deb -x "$deb" "$root"
  local output
  output=$("$root/usr/bin/vardek" --version) && [ "${output%%$'\n'*}" = "vardek $version" ] ||
    package_fault "vardek --version from the package: $output"
  output=$("$root/usr/bin/vardek" --help) && [ "${output%% *}" = "Uso:" ] ||
    package_fault "vardek --help from the package: $output"
  output=$("$root/usr/bin/vardek-sim" --version) &&
    [ "${output%%$'\n'*}" = "vardek-sim (vardek) $version" ] ||
    package_fault "vardek-sim --version from the package: $output"

  # Errors fail; what lintian says otherwise is shown (docs/packaging.md lists it).
  lintian --fail-on error --display-info "$deb" || package_fault "lintian reports errors"
}

package_fault() {
  echo "package check failed: $*" >&2
  exit 1
}
