# bash completion for emecalc: options, the formats of --format, the quantities of --sweep,
# the moon of --solve's fourth value, files. Installed as share/bash-completion/completions/emecalc.

_emecalc()
{
    local cur prev words cword split
    _init_completion -s || return

    local quantities='tx_power_w tx_feedline_loss_db tx_antenna_gain_dbi path_loss_db
        rx_antenna_gain_dbi rx_feedline_loss_db rx_noise_figure_db rx_bandwidth_hz snr_db'
    case $prev in
        --format)
            COMPREPLY=($(compgen -W 'csv json text' -- "$cur"))
            return
            ;;
        --sweep)
            # NAME=, then FROM:TO:STEP, which is typed.
            if [[ $cur != *=* ]]; then
                COMPREPLY=($(compgen -W "$quantities" -S = -- "$cur"))
                compopt -o nospace
            fi
            return
            ;;
        -h | --help | -V | --version | --at | --from | --to | --step | --locator | --position | \
            --dx | --dx-position | --frequency | --min-elevation)
            # A value that is typed: a time, a duration, a locator, a position or a number.
            return
            ;;
    esac
    $split && return

    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W '--solve --format= --header --sweep= --moon --at= --from= --to=
            --step= --locator= --position= --dx= --dx-position= --frequency= --windows
            --min-elevation= --help --version' -- "$cur"))
        [[ ${COMPREPLY-} == *= ]] && compopt -o nospace
        return
    fi
    # The fourth of nine values may be moon: the Moon's path loss.
    if [[ moon == "$cur"* && -n $cur ]]; then
        COMPREPLY=(moon)
        return
    fi
    _filedir
}
complete -F _emecalc emecalc
