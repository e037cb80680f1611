#!/usr/bin/env bash
# The clean room's archive: a machine's Debian 12 entries, turned to Debian 13, from both
# source formats; backports, third-party archives and disabled entries left out.
#   debian_sources_test.sh PROJECT-FOLDER
set -uo pipefail
# shellcheck source=scripts/lib/debian_sources.sh
source "$1/scripts/lib/debian_sources.sh"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

cat >"$dir/sources.list" <<'LIST'
# the installer's lines
deb http://deb.debian.org/debian bookworm main contrib
deb-src http://deb.debian.org/debian bookworm main
deb [arch=amd64 signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://mirror.example/debian bookworm-updates main
deb http://security.debian.org/debian-security bookworm-security main
deb http://deb.debian.org/debian bookworm-backports main
deb https://packages.example.com/apt bookworm-stable main
LIST
cat >"$dir/debian.sources" <<'DEB822'
Types: deb deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates bookworm-backports
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Enabled: no

Types: deb
URIs: https://deb.example.org/node
Suites: nodistro
Components: main
DEB822

failed=0
expect() {
  local what=$1 file=$2 expected=$3
  if [ "$(cat "$file" 2>/dev/null)" != "$expected" ]; then
    echo "$what differs:"
    diff <(echo "$expected") "$file"
    failed=$((failed + 1))
  fi
}

written=$(debian_sources bookworm trixie "$dir/out" "$dir/sources.list" "$dir/debian.sources" \
  "$dir/missing.list")
expect "the one-line entries" "$dir/out/debian.list" \
  "deb http://deb.debian.org/debian trixie main contrib
deb [arch=amd64 signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://mirror.example/debian trixie-updates main
deb http://security.debian.org/debian-security trixie-security main"
expect "the deb822 entries" "$dir/out/debian.sources" \
  "Types: deb
URIs: http://deb.debian.org/debian
Suites: trixie trixie-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg"
if [ "$written" != "$dir/out/debian.list"$'\n'"$dir/out/debian.sources" ]; then
  echo "the files named: $written"
  failed=$((failed + 1))
fi
# Nothing of the release: no file, and a failure.
if debian_sources trixie bookworm "$dir/none" "$dir/sources.list" >/dev/null; then
  echo "a machine without the release's entries gave some"
  failed=$((failed + 1))
fi

echo "$((4 - failed)) passed, $failed failed"
[ "$failed" -eq 0 ]
