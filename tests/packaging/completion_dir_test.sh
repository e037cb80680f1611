#!/usr/bin/env bash
# Where the completion goes when bash-completion's pkg-config file is not found: the
# folder bash-completion loads completions from under the prefix, never etc/ under it
# (/usr/etc/bash_completion.d for --prefix /usr, which nothing reads).
#   completion_dir_test.sh PROJECT-FOLDER
set -uo pipefail
project=$1
build=$(mktemp -d)
trap 'rm -rf "$build"' EXIT

# pkg-config searches one folder holding every library's file but bash-completion.pc,
# which is as good as missing.
pc_folder="$build/pkgconfig"
mkdir -p "$pc_folder"
IFS=: read -ra pc_path <<<"$(pkg-config --variable=pc_path pkg-config)"
for folder in "${pc_path[@]}"; do
  for pc in "$folder"/*.pc; do
    [ -e "$pc" ] && [ ! -e "$pc_folder/${pc##*/}" ] && cp "$pc" "$pc_folder/"
  done
done
rm -f "$pc_folder/bash-completion.pc"
output=$(PKG_CONFIG_LIBDIR="$pc_folder" PKG_CONFIG_PATH="" cmake -S "$project" -B "$build/tree" \
  -DCMAKE_INSTALL_PREFIX=/usr -DVARDEK_TESTS=OFF 2>&1) || {
  echo "configuring failed: $output"
  exit 1
}
line=$(grep -- '-- Bash completion goes to ' <<<"$output")
if [ "$line" != "-- Bash completion goes to share/bash-completion/completions" ]; then
  echo "without bash-completion.pc: ${line:-no line about the completion}"
  exit 1
fi
grep -q '/share/bash-completion/completions' "$build/tree/cmake_install.cmake" || {
  echo "cmake_install.cmake does not install into share/bash-completion/completions"
  exit 1
}
echo "1 passed, 0 failed"
