# shellcheck shell=bash
# The Debian packages the scripts need, and the functions that make sure of them.
#
# Each stage's packages are named once, here: scripts/test asks for all of them at once,
# and the README's table is the same list (the test scripts_package_list compares them).
# A name with N stands for the fuzz targets' clang version, chosen on the machine
# (vardek_choose_fuzz_clang).
# shellcheck disable=SC2034  # the lists are read by the scripts that source this file
# libsndfile1-dev for the preview's audio files, found through pkg-config.
VARDEK_BUILD_PACKAGES=(cmake g++ ninja-build libncurses-dev libsndfile1-dev pkg-config)
# tmux for the end-to-end tests, git for the diff driver the README sets up, multimon-ng
# (with sox, which it reads WAV files through) and librsvg2-bin for the preview's checks.
# shellcheck disable=SC2034
VARDEK_TEST_PACKAGES=(libgtest-dev libgmock-dev tmux python3 git multimon-ng sox librsvg2-bin)
# groff for the manual pages' lint, bash-completion for the completion test and the
# package's completion folder (found through the build's pkg-config), dpkg-dev for the
# package's Depends, file for CPack's package step, lintian to check the package.
# shellcheck disable=SC2034
VARDEK_PACKAGE_PACKAGES=(groff-base bash-completion dpkg-dev file lintian)
# shellcheck disable=SC2034
VARDEK_FUZZ_PACKAGES=(clang-N libclang-rt-N-dev)
# The clang versions the fuzz targets build with, newest first (Debian 12 offers 14 to 16
# and 19, Debian 13 17 to 19); scripts/test and scripts/fuzz take the same one.
# shellcheck disable=SC2034
VARDEK_FUZZ_CLANG_VERSIONS=(19 18 17 16 15 14)
# The QEMU guest of the real-UART checks, which run on amd64 only.
# shellcheck disable=SC2034
VARDEK_UART_PACKAGES=(qemu-system-x86 busybox-static cpio)
# scripts/clean-room's fresh roots (not scripts/test's: it runs inside them).
# shellcheck disable=SC2034
VARDEK_CLEAN_ROOM_PACKAGES=(mmdebstrap)

# Sets VARDEK_FUZZ_CLANG to the clang version of the fuzz targets: the newest whose clang
# and libclang-rt dev package are both installed, else the newest whose two packages apt
# can install (the package lists are fetched first where they are missing, as root).
vardek_choose_fuzz_clang() {
  local version
  for version in "${VARDEK_FUZZ_CLANG_VERSIONS[@]}"; do
    if [ -z "$(vardek_missing_packages "${VARDEK_FUZZ_PACKAGES[@]//-N/-$version}")" ]; then
      VARDEK_FUZZ_CLANG=$version
      return 0
    fi
  done
  local attempt
  for attempt in lists fetched; do
    local candidates
    candidates=$(for version in "${VARDEK_FUZZ_CLANG_VERSIONS[@]}"; do
      apt-cache policy "${VARDEK_FUZZ_PACKAGES[@]//-N/-$version}" 2>/dev/null
    done | awk '/^[^ ]/ { name = $1 } /^ +Candidate:/ && $2 != "(none)" { print name }')
    for version in "${VARDEK_FUZZ_CLANG_VERSIONS[@]}"; do
      # Both packages among the candidates.
      if ! grep -qvxF -f <(tr -d : <<<"$candidates") \
        <(printf '%s\n' "${VARDEK_FUZZ_PACKAGES[@]//-N/-$version}"); then
        VARDEK_FUZZ_CLANG=$version
        return 0
      fi
    done
    if [ "$attempt" = fetched ] || [ "$(id -u)" -ne 0 ] || ! command -v apt-get >/dev/null 2>&1 ||
      ! apt-get update -qq </dev/null >/dev/null 2>&1; then
      break
    fi
  done
  echo "No clang of versions ${VARDEK_FUZZ_CLANG_VERSIONS[*]} with its libclang-rt-N-dev" \
    "can be installed with apt here (the fuzz targets need one)" >&2
  exit 1
}

# The fuzz stage's packages under the chosen clang version.
vardek_fuzz_packages() {
  echo "${VARDEK_FUZZ_PACKAGES[@]//-N/-$VARDEK_FUZZ_CLANG}"
}

# Every package scripts/test needs on this machine (after vardek_choose_fuzz_clang).
vardek_test_packages() {
  local packages=("${VARDEK_BUILD_PACKAGES[@]}" "${VARDEK_TEST_PACKAGES[@]}"
    "${VARDEK_PACKAGE_PACKAGES[@]}" "${VARDEK_FUZZ_PACKAGES[@]//-N/-$VARDEK_FUZZ_CLANG}")
  if [ "$(dpkg --print-architecture 2>/dev/null)" = amd64 ]; then
    packages+=("${VARDEK_UART_PACKAGES[@]}")
  fi
  echo "${packages[@]}"
}

# The given packages that are not installed, on one line.
vardek_missing_packages() {
  local missing=() package
  for package in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$package")
    fi
  done
  echo "${missing[*]}"
}

# Installs the given packages with apt-get, waiting for a dpkg lock another install
# holds; apt's output goes to the log file LOG. Fails with apt's status.
vardek_apt_install() {
  local log=$1
  shift
  { apt-get update && DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 \
    install -y --no-install-recommends "$@"; } </dev/null >"$log" 2>&1
}

# Makes sure the given packages are installed: installs the missing ones when run as root
# with apt-get, with one line on the terminal and apt's own output in a log file that is
# named if the install fails; otherwise names all the missing ones and stops.
require_packages() {
  local missing
  read -ra missing <<<"$(vardek_missing_packages "$@")"
  [ ${#missing[@]} -eq 0 ] && return 0

  if [ "$(id -u)" -eq 0 ] && command -v apt-get >/dev/null 2>&1; then
    echo "Installing: ${missing[*]}"
    local log
    log=$(mktemp -t vardek-apt.XXXXXX --suffix=.log)
    if ! vardek_apt_install "$log" "${missing[@]}"; then
      echo "Installing the packages failed; apt-get's output is in $log" >&2
      exit 1
    fi
    rm -f "$log"
  else
    echo "Missing Debian packages: ${missing[*]}" >&2
    echo "Install them with: sudo apt-get install ${missing[*]}" >&2
    exit 1
  fi
}
