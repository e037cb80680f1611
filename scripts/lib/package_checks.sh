# shellcheck shell=bash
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

  check_documents "$root"

  # Errors fail, and so does a binary built without the hardening flags; what lintian
  # says otherwise is shown (docs/packaging.md lists it).
  local report
  report=$(lintian --fail-on error --display-info "$deb" 2>&1) || {
    echo "$report"
    package_fault "lintian reports errors"
  }
  echo "$report"
  ! grep -q 'hardening-no-' <<<"$report" || package_fault "built without a hardening flag"
}

# The doc folder as Debian policy wants it: its files over 4 kB compressed (copyright
# apart), and the installed README's references resolving there, every document it names
# in the folder under the same path (gzipped or not) and every manual page installed.
check_documents() {
  local root=$1
  local doc="$root/usr/share/doc/vardek"
  local large
  large=$(find "$doc" -type f -size +4k ! -name '*.gz' ! -name copyright)
  [ -z "$large" ] || package_fault "uncompressed files over 4 kB: ${large//$root/}"

  local readme reference
  readme=$(zcat -f "$doc"/README.md*)
  while read -r reference; do
    [ -e "$doc/$reference" ] || [ -e "$doc/$reference.gz" ] ||
      package_fault "the installed README names $reference, which /usr/share/doc/vardek lacks"
  done < <(grep -oE '[A-Za-z0-9_./-]*[A-Za-z0-9_-]\.md|LICENSE|examples/[A-Za-z0-9_.]*[A-Za-z0-9]' \
    <<<"$readme" | sort -u)
  while read -r reference; do
    [ -e "$root/usr/share/man/man1/$reference.1.gz" ] ||
      package_fault "the installed README names the manual page $reference, which is not installed"
  done < <(grep -oE '[`]man [a-z-]+[`]' <<<"$readme" | sed 's/^.man \(.*\).$/\1/' | sort -u)
}

package_fault() {
  echo "package check failed: $*" >&2
  exit 1
}
