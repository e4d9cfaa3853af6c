#!/usr/bin/env fish
# Loads emecalc's fish completion and checks the candidates fish offers for command lines
# (complete -C, the list that Tab shows).
# Usage: fish_completion_test.fish FILE_OF_THE_COMPLETION
source $argv[1]
set files (mktemp -d)
touch $files/stations.csv
set failures 0

# expect LINE CANDIDATE...: the candidates offered for the line, without their descriptions.
function expect
    set -l line $argv[1]
    set -l got (complete -C"$line" | string replace -r '\t.*' '')
    if test "$got" != "$argv[2..-1]"
        echo "fish: '$line' offers '$got', not '$argv[2..-1]'" >&2
        set failures (math $failures + 1)
    end
end

expect 'emecalc --format=' --format=csv --format=json --format=text
expect 'emecalc --format ' csv json text
expect 'emecalc --sweep=rx_' --sweep=rx_antenna_gain_dbi= --sweep=rx_bandwidth_hz= \
    --sweep=rx_feedline_loss_db= --sweep=rx_noise_figure_db=
expect 'emecalc --sweep tx_p' tx_power_w=
expect 'emecalc --he' --header --help
expect 'emecalc --dx' --dx --dx-position
expect 'emecalc --mi' --min-elevation
expect 'emecalc --solve --ver' --version
expect "emecalc --solve $files/sta" $files/stations.csv
rm -r $files
test $failures -eq 0
