#!/usr/bin/env bash
# scripts/check-layers on a planted tree: the machine's headers are refused above the
# seam (curses outside src/host/curses, the POSIX calls outside src/host) and taken
# below it and in vardek-sim, which is its own host.
#   check_layers_test.sh PROJECT-FOLDER
set -euo pipefail

project=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/docs" "$tree/src/model" "$tree/src/cli" "$tree/src/tones" "$tree/src/options" \
  "$tree/src/host/posix" "$tree/src/host/curses" "$tree/tools/vardek-sim" "$tree/tools/simdevice"
cp "$project/docs/architecture.md" "$tree/docs/"
plant() { printf '#include <%s>\n' "$2" >"$tree/$1"; }
plant src/model/planted.cpp curses.h
plant src/cli/planted.cpp fcntl.h
plant src/cli/serial.cpp linux/serial.h
plant src/cli/termbits.cpp asm/termbits.h
plant src/tones/planted.cpp fcntl.h
plant src/tones/terminal.cpp sys/termios.h
plant src/options/planted.cpp sys/fcntl.h
plant tools/simdevice/planted.cpp sys/ioctl.h
plant tools/vardek-sim/planted.cpp ncursesw/curses.h
plant src/host/posix/allowed.cpp fcntl.h
plant src/host/curses/allowed.cpp curses.h
plant tools/vardek-sim/allowed.cpp termios.h
plant src/cli/allowed.cpp string

status=0
output=$(python3 "$project/scripts/check-layers" "$tree") || status=$?
expected="src/cli/planted.cpp:1: src/cli may not include the machine's header <fcntl.h>
src/cli/serial.cpp:1: src/cli may not include the machine's header <linux/serial.h>
src/cli/termbits.cpp:1: src/cli may not include the machine's header <asm/termbits.h>
src/model/planted.cpp:1: src/model may not include the curses header <curses.h>
src/options/planted.cpp:1: src/options may not include the machine's header <sys/fcntl.h>
src/tones/planted.cpp:1: src/tones may not include the machine's header <fcntl.h>
src/tones/terminal.cpp:1: src/tones may not include the machine's header <sys/termios.h>
tools/simdevice/planted.cpp:1: tools/simdevice may not include the machine's header <sys/ioctl.h>
tools/vardek-sim/planted.cpp:1: tools/vardek-sim may not include the curses header <ncursesw/curses.h>"
if [ "$status" -ne 1 ] || [ "$output" != "$expected" ]; then
  echo "check-layers gave status $status and:"
  echo "$output"
  echo "expected status 1 and:"
  echo "$expected"
  exit 1
fi
