# bash completion for ulkctl. Commands and options are read from ulkctl's
# own --help, so they always match the installed program.

# Options of one command, "--name" or "--name=" when it takes a value.
_ulkctl_options()
{
    "$1" "$2" --help 2>/dev/null | awk '
        /^ +-/ {
            sub(/^ +/, "")
            n = index($0, "  ")
            term = n ? substr($0, 1, n - 1) : $0
            k = split(term, t, " ")
            for (i = 1; i <= k; ++i) {
                if (t[i] !~ /^-/) continue
                sub(/,$/, "", t[i])
                print t[i] ((i < k && t[i + 1] !~ /^-/) ? "=" : "")
            }
        }'
}

# A field of every attached cradle ("deviceNum" or "path").
_ulkctl_cradles()
{
    "$1" devices --json 2>/dev/null |
        sed -n 's/^ *"'"$2"'": "\([^"]\{1,\}\)".*/\1/p'
}

# Completes the last item of a comma-separated list with the items not yet in it.
_ulkctl_list()
{
    local head=${cur%"${cur##*,}"} item words=""
    for item in $1; do
        [[ ,$head == *,"$item",* ]] || words+=" $item"
    done
    COMPREPLY=($(compgen -P "$head" -W "$words" -- "${cur##*,}"))
    compopt -o nospace
}

_ulkctl()
{
    local cur prev words cword
    _init_completion -n : || return

    local ulkctl=${words[0]} command="" i
    for ((i = 1; i < cword; i++)); do
        if [[ ${words[i]} != -* ]]; then
            command=${words[i]}
            break
        fi
    done

    if [[ -z $command ]]; then
        if [[ $cur == -* ]]; then
            COMPREPLY=($(compgen -W '--help --version' -- "$cur"))
        else
            COMPREPLY=($(compgen -W "$("$ulkctl" --help 2>/dev/null |
                awk '/^commands:$/ { c = 1; next } c && /^ *$/ { exit } c { print $1 }')" -- "$cur"))
        fi
        return
    fi

    local options
    options=$(_ulkctl_options "$ulkctl" "$command")

    case $prev in
        --device)
            COMPREPLY=($(compgen -W "$(_ulkctl_cradles "$ulkctl" deviceNum)" -- "$cur"))
            return
            ;;
        --path)
            COMPREPLY=($(compgen -W "$(_ulkctl_cradles "$ulkctl" path)" -- "$cur"))
            __ltrim_colon_completions "$cur"
            return
            ;;
        -o | --output)
            _filedir ulk
            return
            ;;
        --csv)
            _filedir csv
            return
            ;;
        --mode)
            COMPREPLY=($(compgen -W '/manufacturing /MODE:' -- "$cur"))
            [[ ${COMPREPLY[0]-} == /MODE: ]] && compopt -o nospace
            return
            ;;
        --filter)
            _ulkctl_list 'Measurement Charge PowerONOFF BatteryEmpty Unlock Flashlight InvalidPassword
                SettingMenu ChangingPassword ChangingAlarms ChangingRange SetTime Calibration
                ConnectingPC ChangePC'
            return
            ;;
        --hide)
            _ulkctl_list 'CH4 CO2 CO O2 H2S'
            return
            ;;
    esac
    # Any other option that takes a value: nothing to offer.
    if [[ $prev == -* ]] && grep -qx -- "$prev=" <<<"$options"; then
        return
    fi

    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$(sed 's/=$//' <<<"$options") --help" -- "$cur"))
        return
    fi
    case $command in
        log) _filedir ulk ;;
        program) _filedir prs ;;
    esac
}
complete -F _ulkctl ulkctl
