#!/usr/bin/env bash
# The README and the man page show every option of the command line with an example of it,
# and both name the nine quantities and the licence.
# Usage: documentation_test.sh SOURCE_FOLDER
set -u
cd "$1"
status=0
# The man page's source with its minus signs written plainly.
man_text=$(sed 's/\\-/-/g' docs/emecalc.1)
for option in --format --header --sweep; do
  grep -q -e "emecalc --solve.*$option" README.md ||
    { echo "README.md has no example of $option" >&2; status=1; }
  grep -q -e "emecalc --solve.*$option" <<<"$man_text" ||
    { echo "the man page has no example of $option" >&2; status=1; }
done
# The Moon's mode: an example of it in the README, of each of its options in the man page.
grep -q -e "emecalc --moon .*--locator" README.md ||
  { echo "README.md has no example of --moon" >&2; status=1; }
for option in --locator --position --dx --frequency --at --from --to --step --windows \
  --min-elevation; do
  grep -q -e "emecalc --moon.*$option" <<<"$man_text" ||
    { echo "the man page has no example of --moon with $option" >&2; status=1; }
done
grep -q -e "emecalc --solve.* moon " <<<"$man_text" ||
  { echo "the man page has no example of moon in --solve" >&2; status=1; }
for word in tx_power_w tx_feedline_loss_db tx_antenna_gain_dbi path_loss_db rx_antenna_gain_dbi \
  rx_feedline_loss_db rx_noise_figure_db rx_bandwidth_hz snr_db MIT; do
  grep -q -e "$word" README.md || { echo "README.md does not name $word" >&2; status=1; }
  grep -q -e "$word" <<<"$man_text" || { echo "the man page does not name $word" >&2; status=1; }
done
exit $status
