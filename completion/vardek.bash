# bash completion for vardek and vardek-sim                  -*- shell-script -*-
# SPDX-License-Identifier: MIT
#
# Installed as "vardek" in bash-completion's completions folder, with "vardek-sim" a
# link to it, so that bash-completion loads it for either program. It needs nothing of
# bash-completion itself: its file completion is used when it is loaded. Its lists of
# commands and options follow vardek's option table (src/options/program_options.cpp);
# tests/packaging/completion_test.sh fails when they differ.

_vardek_commands="read diff write show set ports tones plans check preview"

_vardek_fields="centrale.toff1 centrale.ton1 centrale.freq centrale.ton2
libero.toff1 libero.ton1 libero.freq
occupato.toff1 occupato.ton1 occupato.freq
anomalia.toff1 anomalia.ton1 anomalia.freq
dtmf1 dtmf2
dial.toff1 dial.ton1 dial.freq dial.ton2
ring.toff1 ring.ton1 ring.freq
busy.toff1 busy.ton1 busy.freq
congestion.toff1 congestion.ton1 congestion.freq
dial ring busy congestion centrale libero occupato anomalia"

# The national plans' codes, as "vardek plans" lists them (its first column).
_vardek_plans()
{
    "${COMP_WORDS[0]}" plans 2>/dev/null | cut -f1
}

_vardek_port_options="--port --com1 --com2 --wait --trace"

_vardek_general_options="-h --help -V --version"

# The options each command takes, and those of vardek without a command (before the
# command only these are offered, though the program takes a command's options there
# too). Global (-g): bash-completion sources this file inside a function.
declare -gA _vardek_command_options=(
    [vardek]="--com1 --com2 $_vardek_general_options"
    [read]="-o --output -q --quiet $_vardek_port_options $_vardek_general_options"
    [diff]="--json $_vardek_port_options $_vardek_general_options"
    [write]="--dry-run --no-verify --force --log --json -q --quiet $_vardek_port_options
$_vardek_general_options"
    [show]="--json --format $_vardek_port_options $_vardek_general_options"
    [set]="--force --plan --approx $_vardek_general_options"
    [tones]="--json --svg $_vardek_port_options $_vardek_general_options"
    [plans]="--json $_vardek_general_options"
    [check]="--plan --json $_vardek_port_options $_vardek_general_options"
    [ports]="--probe --trace --json --com1 --com2 $_vardek_general_options"
    [preview]="-o --output --tone --seconds --rate --digit-ms $_vardek_port_options
$_vardek_general_options"
)

# Every long option of vardek, for reading a prefix as the program does.
_vardek_long_options="--output --quiet --dry-run --no-verify --force --log --json --probe
--port --com1 --com2 --wait --trace --plan --approx --format --tone --seconds --rate --digit-ms
--svg --help --version"

# The options of either program that take a value.
_vardek_valued_options="-o --output --log --trace --port --com1 --com2 --wait --plan --format
--tone --seconds --rate --digit-ms --svg --link --eeprom --probe-reply
--wrong-checksum --lines --answer-delay --ack-delay --reply-byte --extra-after-ack --flood
--line-fault --connect --break-on"

_vardek_sim_options="--link --connect --break-on --eeprom --pace --log --silent --probe-reply --wrong-checksum
--lines --cr-only --answer-delay --ack-delay --reply-byte --extra-after-ack --flood
--line-fault --help --version"

# The long option of vardek that WORD names, whole or as the only option it is a prefix
# of; else WORD itself.
_vardek_long_name()
{
    local word=$1 option found=
    for option in $_vardek_long_options; do
        [[ $option == "$word" ]] && { printf '%s' "$word"; return; }
        if [[ $option == "$word"* ]]; then
            [[ -n $found ]] && { printf '%s' "$word"; return; }
            found=$option
        fi
    done
    printf '%s' "${found:-$word}"
}

# Whether OPTION takes a value as the next word: a long one (or its prefix), or a group
# of short ones ending in -o ("-qo FILE"; "-qoFILE" holds its value).
_vardek_takes_value()
{
    local option=$1
    if [[ $option == -[!-]?* ]]; then
        option=${option#-}
        option=${option%%o*}o
        [[ -$option == "$1" ]]
        return
    fi
    [[ $option == --?* ]] && option=$(_vardek_long_name "$option")
    [[ " ${_vardek_valued_options//$'\n'/ } " == *" $option "* ]]
}

# The serial ports under the device folder ROOT (normally /dev), one a line: the stable
# /dev/serial/by-id links first, then the serial tty devices that exist.
_vardek_ports()
{
    local root=$1 path
    for path in "$root"/serial/by-id/* "$root"/ttyS* "$root"/ttyUSB* "$root"/ttyACM* \
        "$root"/ttyAMA* "$root"/rfcomm*; do
        [[ -e $path ]] && printf '%s\n' "$path"
    done
}

# Sets COMPREPLY to the words of LIST that start with CUR.
_vardek_reply_words()
{
    local list=$1 cur=$2
    mapfile -t COMPREPLY < <(compgen -W "$list" -- "$cur")
}

_vardek_reply_files()
{
    local cur=$1
    if declare -F _filedir >/dev/null; then
        _filedir
    else
        compopt -o filenames 2>/dev/null
        mapfile -t COMPREPLY < <(compgen -f -- "$cur")
    fi
}

# A port: the known ones that match, else any file (a simulator's link, say).
_vardek_reply_ports()
{
    local cur=$1
    _vardek_reply_words "$(_vardek_ports /dev)" "$cur"
    ((${#COMPREPLY[@]})) || _vardek_reply_files "$cur"
}

# Completes the value of OPTION; returns 1 when OPTION takes no value.
_vardek_reply_value()
{
    local option=$1 cur=$2
    case $option in
        --port | --com1 | --com2) _vardek_reply_ports "$cur" ;;
        -o | -[!-]*o | --output | --log | --trace | --svg | --link | --eeprom | --connect) _vardek_reply_files "$cur" ;;
        --line-fault) _vardek_reply_words "break framing" "$cur" ;;
        --plan) _vardek_reply_words "$(_vardek_plans)" "$cur" ;;
        --format) _vardek_reply_words "asterisk freeswitch" "$cur" ;;
        --tone) _vardek_reply_words "dial ring busy congestion dtmf1 dtmf2" "$cur" ;;
        --break-on) _vardek_reply_words "X Y Z" "$cur" ;;
        *)
            _vardek_takes_value "$option" || return 1
            COMPREPLY=()
            ;;
    esac
}

# Sets cur, the word being completed, and value_of, the option whose value it is, if
# any, as bash splits "--com1=PATH" at the "="; then completes such a value. Returns 0
# when it did.
_vardek_start()
{
    cur=${COMP_WORDS[COMP_CWORD]} value_of=
    COMPREPLY=()
    local prev=${COMP_WORDS[COMP_CWORD - 1]}
    if [[ $cur == "=" ]]; then
        cur= value_of=$prev
    elif [[ $prev == "=" ]] && ((COMP_CWORD > 1)); then
        value_of=${COMP_WORDS[COMP_CWORD - 2]}
    elif _vardek_takes_value "$prev"; then
        value_of=$prev
    fi
    [[ $value_of == --?* ]] && value_of=$(_vardek_long_name "$value_of")
    [[ -n $value_of ]] && _vardek_reply_value "$value_of" "$cur"
}

_vardek()
{
    local cur value_of
    _vardek_start && return
    # "set NAME=VALUE": no completion for the value.
    [[ -n $value_of && $value_of != -* ]] && return

    # The command and the operands before the current word; options may stand anywhere
    # before "--".
    local command= operands=0 options_end= i word
    for ((i = 1; i < COMP_CWORD; i++)); do
        word=${COMP_WORDS[i]}
        if [[ $word == "=" ]]; then
            ((i++))
        elif [[ -z $options_end && $word == -- ]]; then
            options_end=1
        elif [[ -z $options_end && $word == -* ]]; then
            _vardek_takes_value "$word" && [[ ${COMP_WORDS[i + 1]} != "=" ]] && ((i++))
        elif [[ -z $command ]]; then
            [[ " $_vardek_commands " == *" $word "* ]] && command=$word
            # Anything else is left to vardek to refuse.
            [[ -n $command ]] || return
        else
            ((operands++))
        fi
    done

    if [[ -z $options_end && $cur == -* ]]; then
        _vardek_reply_words "${_vardek_command_options[${command:-vardek}]}" "$cur"
        return
    fi
    case $command in
        "") _vardek_reply_words "$_vardek_commands" "$cur" ;;
        diff) ((operands > 1)) || _vardek_reply_files "$cur" ;;
        write | show | tones | check | preview) ((operands)) || _vardek_reply_files "$cur" ;;
        set)
            # The first operand may be the file; NAME= is completed without a blank.
            local files=()
            if ((operands == 0)) && [[ $cur != *=* ]]; then
                _vardek_reply_files "$cur"
                files=("${COMPREPLY[@]}")
            fi
            _vardek_reply_words "$_vardek_fields" "$cur"
            local fields=("${COMPREPLY[@]/%/=}")
            COMPREPLY=("${files[@]}" "${fields[@]}")
            ((${#fields[@]})) && compopt -o nospace 2>/dev/null
            ;;
    esac
}

_vardek_sim()
{
    local cur value_of
    _vardek_start && return
    _vardek_reply_words "$_vardek_sim_options" "$cur"
}

complete -F _vardek vardek
complete -F _vardek_sim vardek-sim
