# bash completion for vardek and vardek-sim                  -*- shell-script -*-
# SPDX-License-Identifier: MIT
#
# Installed as "vardek" in bash-completion's completions folder, with "vardek-sim" a
# link to it, so that bash-completion loads it for either program. It needs nothing of
# bash-completion itself: its file completion is used when it is loaded.

_vardek_commands="read diff write show set ports"

_vardek_fields="centrale.toff1 centrale.ton1 centrale.freq centrale.ton2
libero.toff1 libero.ton1 libero.freq
occupato.toff1 occupato.ton1 occupato.freq
anomalia.toff1 anomalia.ton1 anomalia.freq
dtmf1 dtmf2"

_vardek_port_options="--port --com1 --com2 --wait --trace"

# The options each command takes, and those of vardek without a command. Global (-g):
# bash-completion sources this file inside a function.
declare -gA _vardek_command_options=(
    [vardek]="--com1 --com2 --help --version"
    [read]="-o --output -q --quiet $_vardek_port_options --help"
    [diff]="--json $_vardek_port_options --help"
    [write]="--dry-run --no-verify --log --json -q --quiet $_vardek_port_options --help"
    [show]="--json --help"
    [set]="--force --help"
    [ports]="--probe --trace --json --com1 --com2 --help"
)

# The options of either program that take a value.
_vardek_valued_options="-o --output --log --trace --port --com1 --com2 --wait --link --eeprom --probe-reply
--wrong-checksum --lines --answer-delay --ack-delay --reply-byte --extra-after-ack --flood
--line-fault --connect --break-on"

_vardek_sim_options="--link --connect --break-on --eeprom --pace --log --silent --probe-reply --wrong-checksum
--lines --cr-only --answer-delay --ack-delay --reply-byte --extra-after-ack --flood
--line-fault --help --version"

# Whether OPTION takes a value.
_vardek_takes_value()
{
    [[ " ${_vardek_valued_options//$'\n'/ } " == *" $1 "* ]]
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
        -o | --output | --log | --trace | --link | --eeprom | --connect) _vardek_reply_files "$cur" ;;
        --line-fault) _vardek_reply_words "break framing" "$cur" ;;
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
        diff | write | show) ((operands)) || _vardek_reply_files "$cur" ;;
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
