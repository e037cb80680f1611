# shellcheck shell=bash
# The Debian packages the scripts need, and the function that makes sure of them.
#
# Each stage's packages are named once, here: scripts/test asks for all of them at once,
# and the README's table is the same list (the test scripts_package_list compares them).
# shellcheck disable=SC2034  # the lists are read by the scripts that source this file
# libsndfile1-dev for the preview's audio files, found through pkg-config.
VARDEK_BUILD_PACKAGES=(cmake g++ ninja-build libncurses-dev libsndfile1-dev pkg-config)
# tmux for the end-to-end tests, git for the diff driver the README sets up, multimon-ng
# (with sox, which it reads WAV files through) and librsvg2-bin for the preview's checks.
# shellcheck disable=SC2034
VARDEK_TEST_PACKAGES=(libgtest-dev libgmock-dev tmux python3 git multimon-ng sox librsvg2-bin)
# groff for the manual pages' lint, bash-completion for the completion test and the
# package's completion folder (found through the build's pkg-config), dpkg-dev for the
# package's Depends, lintian to check it.
# shellcheck disable=SC2034
VARDEK_PACKAGE_PACKAGES=(groff-base bash-completion dpkg-dev lintian)
# shellcheck disable=SC2034
VARDEK_FUZZ_PACKAGES=(clang-14 libclang-rt-14-dev)
# The QEMU guest of the real-UART checks, which run on amd64 only.
# shellcheck disable=SC2034
VARDEK_UART_PACKAGES=(qemu-system-x86 busybox-static cpio)

# Every package scripts/test needs on this machine.
vardek_test_packages() {
  local packages=("${VARDEK_BUILD_PACKAGES[@]}" "${VARDEK_TEST_PACKAGES[@]}"
    "${VARDEK_PACKAGE_PACKAGES[@]}" "${VARDEK_FUZZ_PACKAGES[@]}")
  if [ "$(dpkg --print-architecture 2>/dev/null)" = amd64 ]; then
    packages+=("${VARDEK_UART_PACKAGES[@]}")
  fi
  echo "${packages[@]}"
}

# Makes sure the given packages are installed: installs the missing ones when run as root
# with apt-get, with one line on the terminal and apt's own output in a log file that is
# named if the install fails; otherwise names all the missing ones and stops.
require_packages() {
  local missing=()
  local package
  for package in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$package")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0

  if [ "$(id -u)" -eq 0 ] && command -v apt-get >/dev/null 2>&1; then
    echo "Installing: ${missing[*]}"
    local log
    log=$(mktemp -t vardek-apt.XXXXXX --suffix=.log)
    if ! { apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y \
      --no-install-recommends "${missing[@]}"; } </dev/null >"$log" 2>&1; then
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
