# bash completion for flushcfg                                   -*- shell-script -*-
# Installed as share/bash-completion/completions/flushcfg; bash-completion loads it on first use.

_flushcfg_commands="check install uninstall reset-monsters export import help"

# The command word's position after the options that come before it, or 0 when none yet.
_flushcfg_command_at()
{
    local i
    for ((i = 1; i < cword; i++)); do
        case ${words[i]} in
            -C) ((i++)) ;;
            -*) ;;
            *)
                echo "$i"
                return
                ;;
        esac
    done
    echo 0
}

# How many arguments without a dash stand between the command and the word being completed,
# not counting the values of the options that take one.
_flushcfg_positionals_before()
{
    local i count=0
    for ((i = $1 + 1; i < cword; i++)); do
        case ${words[i]} in
            -f | --format | -o | --output) ((i++)) ;;
            -) ((count++)) ;;
            -*) ;;
            *) ((count++)) ;;
        esac
    done
    echo "$count"
}

# The words that begin with what is typed.
_flushcfg_offer()
{
    mapfile -t COMPREPLY < <(compgen -W "$1" -- "$cur")
}

_flushcfg()
{
    local cur prev words cword split
    _init_completion -s || return

    local at
    at=$(_flushcfg_command_at)
    if ((at == 0)); then
        case $prev in
            -C)
                _filedir -d
                return
                ;;
        esac
        if [[ $cur == -* ]]; then
            _flushcfg_offer '-C --quiet --help --version'
        else
            _flushcfg_offer "$_flushcfg_commands"
        fi
        return
    fi

    local command=${words[at]} options="" positionals
    positionals=$(_flushcfg_positionals_before "$at")
    case $command in
        help)
            ((positionals == 0)) && _flushcfg_offer "$_flushcfg_commands"
            return
            ;;
        check)
            [[ $prev == --format ]] && { _flushcfg_offer 'text json'; return; }
            options="--format"
            ;;
        reset-monsters)
            options="--yes"
            ;;
        export)
            case $prev in
                -f | --format)
                    _flushcfg_offer 'json csv'
                    return
                    ;;
                -o | --output)
                    _filedir
                    return
                    ;;
            esac
            options="--format --output"
            if ((positionals == 0)) && [[ $cur != -* ]]; then
                _flushcfg_offer 'players monsters'
                return
            fi
            ;;
        import)
            options="--dry-run --if-unchanged"
            if [[ $cur != -* ]] && ((positionals < 2)); then
                if ((positionals == 0)); then
                    _flushcfg_offer 'players monsters'
                else
                    _filedir
                fi
                return
            fi
            ;;
    esac
    [[ $split == true ]] && return
    _flushcfg_offer "$options --help"
} &&
    complete -F _flushcfg flushcfg

# ex: filetype=sh
