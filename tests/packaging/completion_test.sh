#!/usr/bin/env bash
# Sources the bash completion of vardek and vardek-sim and checks what it offers for a
# table of command lines, first on its own and then, where it is installed, with
# bash-completion loaded (whose file completion it then uses).
#   completion_test.sh COMPLETION-FILE [VARDEK-SIM [VARDEK [OPTION-TABLE-DUMP]]]
# With VARDEK-SIM, every option its --help lists must be offered too; with VARDEK, every
# option of its --help and of each command's --help, for the commands the binary knows
# (the command-line mode need not be built). With OPTION-TABLE-DUMP (which prints vardek's
# option table), the completion's lists of commands, of each mode's options, of the long
# options and of the options that take a value must be the table's.
set -uo pipefail

completion=$(realpath "$1")
simulator=${2:+$(realpath "$2")}
vardek=${3:+$(realpath "$3")}
table_dump=${4:+$(realpath "$4")}
failures=0
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() {
  printf 'FAIL: %s\n' "$*"
  failures=$((failures + 1))
}

# Runs the completion registered for the program in $1 on the words given, the last one
# being completed, as bash would split the line ("=" is a word of its own), and prints
# the candidates sorted, blank-separated.
candidates() {
  local function
  function=$(complete -p "$1" 2>/dev/null | sed -n 's/.*-F \([^ ]*\) .*/\1/p')
  [ -n "$function" ] || {
    echo "no completion for $1"
    return
  }
  COMP_WORDS=("$@")
  COMP_CWORD=$(($# - 1))
  COMP_LINE="$*"
  COMP_POINT=${#COMP_LINE}
  COMPREPLY=()
  "$function" "$1" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}" 2>/dev/null
  printf '%s\n' "${COMPREPLY[@]}" | sed '/^$/d' | LC_ALL=C sort | paste -sd ' ' -
}

# expect "CANDIDATES" WORD... : the completion of the words offers exactly CANDIDATES.
expect() {
  local wanted=$1 got
  shift
  got=$(candidates "$@")
  [ "$got" = "$(printf '%s\n' $wanted | LC_ALL=C sort | paste -sd ' ' -)" ] ||
    fail "[$*] offered \"$got\", expected \"$wanted\""
}

run_cases() {
  # The ports of this machine; with none, a port is completed as a file.
  local ports
  ports=$(_vardek_ports /dev | LC_ALL=C sort | paste -sd ' ' -)
  ports=${ports:-DEK.VAR DEK.bak simlink}

  # Commands, and the options of each command; options may stand before the command.
  expect "read diff write show set ports tones plans check preview" vardek ""
  expect "write" vardek w
  expect "--com1 --com2 --help --version" vardek --
  expect "-h -V --com1 --com2 --help --version" vardek -
  expect "-o --output -q --quiet --port --com1 --com2 --wait --trace -h --help -V --version" vardek read -
  expect "--dry-run" vardek --com1 /dev/ttyS0 write --d
  expect "--no-verify" vardek write --log out.log --no
  expect "--json" vardek --port = /dev/ttyS0 diff --j
  expect "--probe" vardek ports --p
  expect "--force --plan --approx --help --version" vardek set --
  expect "--format" vardek show --f
  expect "asterisk freeswitch" vardek show --format ""
  expect "ring.toff1= ring.ton1= ring.freq= ring=" vardek set ring
  expect "--force" vardek write --f
  expect "--tone" vardek preview -o - --to
  expect "dtmf1 dtmf2" vardek preview --tone dt
  expect "DEK.VAR DEK.bak" vardek preview --tone=ring DEK
  expect "DEK.VAR DEK.bak" vardek tones --svg DEK
  # After "--" nothing is an option.
  expect "" vardek show -- --j

  # Field names of set, completed up to the "=".
  expect "occupato.toff1= occupato.ton1= occupato.freq=" vardek set occupato.
  expect "dtmf1= dtmf2=" vardek set DEK.VAR dtmf
  expect "anomalia.freq=" vardek set dtmf1 = 123 anomalia.f
  expect "" vardek set centrale.freq = ""

  # Files: the operand of diff, write, show and set, and the values of -o and --log.
  expect "DEK.VAR DEK.bak" vardek show DEK
  expect "DEK.VAR DEK.bak" vardek set D
  expect "" vardek show DEK.VAR DEK
  expect "DEK.VAR DEK.bak" vardek diff DEK.VAR DEK
  expect "" vardek diff a.var b.var DEK
  expect "DEK.VAR DEK.bak" vardek read -o DEK
  expect "DEK.VAR DEK.bak" vardek write --log = DEK
  expect "DEK.VAR DEK.bak" vardek ports --probe --trace DEK
  # Grouped short options and long prefixes, as the program reads them.
  expect "DEK.VAR DEK.bak" vardek read -qo DEK
  expect "--port" vardek -qoDEK.VAR read --por
  expect "DEK.VAR DEK.bak" vardek write --lo DEK
  expect "DEK.VAR DEK.bak" vardek write --lo = DEK
  expect "DEK.VAR DEK.bak" vardek diff --tr DEK

  # Ports: those that exist; another path (a simulator's link) as a file.
  expect "$ports" vardek --port ""
  expect "$ports" vardek --com2 = ""
  expect "$ports" vardek ports --com1 ""
  expect "$ports" vardek --por ""
  expect "./simlink" vardek --com1 ./sim
  expect "" vardek --wait ""

  # vardek-sim.
  expect "--link --log --lines --line-fault" vardek-sim --l
  expect "break framing" vardek-sim --line-fault ""
  expect "" vardek-sim --flood ""
  expect "DEK.VAR DEK.bak" vardek-sim --eeprom DEK
  expect "--version" vardek-sim --ve
}

# The port list of a made-up device folder: the by-id links first (a dangling one left
# out), then the serial ttys that exist; consoles and other devices are no ports.
check_port_list() {
  local dev=$scratch/dev got wanted
  mkdir -p "$dev/serial/by-id"
  touch "$dev/ttyS0" "$dev/ttyUSB0" "$dev/ttyACM1" "$dev/tty1" "$dev/ttyprintk" "$dev/null"
  ln -s ../../ttyUSB0 "$dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0"
  ln -s ../../ttyUSB9 "$dev/serial/by-id/usb-gone-if00-port0"
  got=$(_vardek_ports "$dev" | paste -sd ' ' -)
  wanted="$dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0 $dev/ttyS0"
  wanted+=" $dev/ttyUSB0 $dev/ttyACM1"
  [ "$got" = "$wanted" ] || fail "ports listed \"$got\", expected \"$wanted\""
}

# The options the help text on standard input lists (on lines starting with blanks and
# a dash, before the description), and those offered for the words given, are the same.
check_help_options() {
  local help option listed offered
  help=$(cat)
  listed=" $(sed -n 's/^  \( *-[^ ,]*\(, --[^ ]*\)\{0,1\}\).*/\1/p' <<<"$help" |
    tr ', ' '\n\n' | sed '/^$/d' | LC_ALL=C sort | paste -sd ' ' -) "
  offered=" $(candidates "$@") "
  for option in $listed; do
    [[ $offered == *" $option "* ]] || fail "[$*] does not offer $option"
  done
  for option in $offered; do
    [[ $listed == *" $option "* ]] || fail "[$*] offers $option, which the help does not list"
  done
}

check_program_options() {
  # Not through a pipe: the checks must count their failures in this shell.
  [ -z "$simulator" ] || check_help_options vardek-sim - < <("$simulator" --help)
  [ -n "$vardek" ] || return 0
  check_help_options vardek - < <("$vardek" --help)
  local command help
  for command in read diff write show set ports preview; do
    help=$("$vardek" "$command" --help 2>/dev/null) || continue
    check_help_options vardek "$command" - <<<"$help"
  done
}

# same_words WHAT "LIST" "OTHER LIST": the two lists hold the same words, in any order.
same_words() {
  local one two
  one=$(printf '%s\n' $2 | LC_ALL=C sort -u | paste -sd ' ' -)
  two=$(printf '%s\n' $3 | LC_ALL=C sort -u | paste -sd ' ' -)
  [ "$one" = "$two" ] || fail "$1: the completion has \"$one\", the table \"$two\""
}

# The completion's lists against vardek's option table (and vardek-sim's --help for the
# options of vardek-sim that take a value).
check_option_table() {
  [ -n "$table_dump" ] || return 0
  local table mode valued
  table=$("$table_dump")
  same_words "commands" "$_vardek_commands" "$(awk '$1 == "command" { print $2 }' <<<"$table")"
  for mode in vardek $(awk '$1 == "command" { print $2 }' <<<"$table"); do
    same_words "options of $mode" "${_vardek_command_options[$mode]}" \
      "$(awk -v mode="$mode" '$1 == mode { print $2 }' <<<"$table")"
  done
  same_words "long options" "$_vardek_long_options" \
    "$(awk '$1 != "command" && $2 ~ /^--/ { print $2 }' <<<"$table")"
  valued=$(awk '$3 == "value" { print $2 }' <<<"$table")
  [ -z "$simulator" ] || valued+=" $("$simulator" --help | sed -n 's/^  \(--[a-z-]*\) [A-Z].*/\1/p')"
  same_words "options that take a value" "$_vardek_valued_options" "$valued"
  # _vardek_takes_value reads a group of short options as ending in -o.
  same_words "short options that take a value" "-o" \
    "$(awk '$2 ~ /^-[^-]/ && $3 == "value" { print $2 }' <<<"$table")"
}

# bash-completion sources a completion file inside a function, so must this test.
load_completion() {
  # shellcheck source=completion/vardek.bash
  source "$completion"
}

mkdir -p "$scratch/files"
cd "$scratch/files" || exit 1
touch DEK.VAR DEK.bak simlink

load_completion
check_port_list
run_cases
check_program_options
check_option_table

for bash_completion in /usr/share/bash-completion/bash_completion; do
  [ -r "$bash_completion" ] || continue
  # shellcheck source=/dev/null
  source "$bash_completion"
  declare -F _filedir >/dev/null || fail "bash-completion defines no _filedir"
  load_completion
  run_cases
done

if [ "$failures" -ne 0 ]; then
  echo "$failures completion check(s) failed"
  exit 1
fi
echo "completion checks passed"
