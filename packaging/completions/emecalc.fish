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
complete -c emecalc -l moon -d 'Write the Moon seen from the station'
complete -c emecalc -l at -x -d 'The UTC time, as 2027-01-03T20:00Z'
complete -c emecalc -l from -x -d 'The first UTC time of a span'
complete -c emecalc -l to -x -d 'The last UTC time of a span'
complete -c emecalc -l step -x -d 'The step of a span: 30s, 10m, 1h, 1d, 1h30m'
complete -c emecalc -l locator -x -d 'The station as a Maidenhead locator'
complete -c emecalc -l position -x -d 'The station: LAT,LON[,HEIGHT]'
complete -c emecalc -l dx -x -d 'The other station as a Maidenhead locator'
complete -c emecalc -l dx-position -x -d 'The other station: LAT,LON[,HEIGHT]'
complete -c emecalc -l frequency -x -d 'The frequency in MHz'
complete -c emecalc -l windows -d 'The windows in which the Moon is high enough'
complete -c emecalc -l min-elevation -x -d 'The lowest elevation of a window'
complete -c emecalc -s h -l help -d 'Show the usage text'
complete -c emecalc -s V -l version -d 'Show the version and the licence'
