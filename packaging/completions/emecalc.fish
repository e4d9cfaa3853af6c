# fish completion for emecalc: options, the formats of --format, the quantities of --sweep,
# files. Installed as share/fish/vendor_completions.d/emecalc.fish.

complete -c emecalc -s s -l solve -d 'Solve from the command line instead of the screens'
complete -c emecalc -l format -x -a 'csv json text' -d 'The form of each station'
complete -c emecalc -l header -d 'With csv, a line of the nine names first'
complete -c emecalc -l sweep -x -d 'Solve for each value: NAME=FROM:TO:STEP' -a '(
    for name in tx_power_w tx_feedline_loss_db tx_antenna_gain_dbi path_loss_db \
        rx_antenna_gain_dbi rx_feedline_loss_db rx_noise_figure_db rx_bandwidth_hz snr_db
        echo $name=
    end)'
complete -c emecalc -s h -l help -d 'Show the usage text'
complete -c emecalc -s V -l version -d 'Show the version and the licence'
